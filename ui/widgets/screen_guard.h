#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

namespace ui {

// Runs a screen handler under the program-wide busy flag: a click that
// arrives while another guarded action runs is ignored, and the flag is
// cleared however the work ends. A run-time error is reported (RunHandler)
// and the screen stays usable.
void RunGuarded(const char* procedureId, const std::function<void()>& work, const char* abendLogName = nullptr);

// Keeps `widget` disabled while a run pumps events, and enabled and focused
// again however the run ends. Of a window only the contents are disabled:
// the dialogs it owns (the run's progress) stay as usable and legible as
// they are.
class ScreenDisabled {
public:
    explicit ScreenDisabled(QWidget& widget);
    ~ScreenDisabled();
    ScreenDisabled(const ScreenDisabled&) = delete;
    ScreenDisabled& operator=(const ScreenDisabled&) = delete;

private:
    QWidget& widget_;
    std::vector<QPointer<QWidget>> disabled_;
};

}  // namespace ui

/*
 * RunGuarded runs a handler only when it wins the busy flag. ScreenDisabled disables a widget, or
 * a window's direct non-window children, for its own lifetime.
 */
#include "ui/widgets/screen_guard.h"

#include <QWidget>

#include "ui/widgets/busy_guard.h"
#include "ui/widgets/handler_report.h"

namespace ui {

void RunGuarded(const char* procedureId, const std::function<void()>& work, const char* abendLogName) {
    const BusyGuard busy;
    if (!busy.entered()) return;
    RunHandler(procedureId, work, abendLogName);
}

ScreenDisabled::ScreenDisabled(QWidget& widget) : widget_(widget) {
    if (!widget.isWindow()) {
        disabled_.emplace_back(&widget);
    } else {
        for (QWidget* part : widget.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Only parts that are enabled now are recorded, so parts that were already disabled
            // stay disabled afterwards.
            if (!part->isWindow() && part->isEnabled()) disabled_.emplace_back(part);
        }
    }
    for (QWidget* part : disabled_) part->setEnabled(false);
}

ScreenDisabled::~ScreenDisabled() {
    for (QWidget* part : disabled_) {
        // A QPointer becomes null if its part was deleted meanwhile, so that part is skipped.
        if (part != nullptr) part->setEnabled(true);
    }
    widget_.setFocus();
}

}  // namespace ui

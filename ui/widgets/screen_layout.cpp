/*
 * A ScreenLayout owned by the MDI area watches the area's viewport and lays out the menu and
 * screens again on each resize, except during start-up; KeepScreensPlaced creates one and lays out
 * at once.
 */
#include "ui/widgets/screen_layout.h"

#include <QEvent>
#include <QMdiArea>
#include <QWidget>

#include "common/state/run_state.h"
#include "ui/widgets/screen_placement.h"

namespace ui {

namespace {

class ScreenLayout : public QObject {
public:
    ScreenLayout(QMdiArea& area, QWidget& menu, std::vector<QWidget*> screens)
        : QObject(&area), area_(area), menu_(menu), screens_(std::move(screens)) {
        area.viewport()->installEventFilter(this);
    }

    void LayOut() {
        // The menu is sized first because each screen starts at the menu's right edge.
        FitFormToScreenHeight(area_, Window(menu_));
        for (QWidget* screen : screens_) PlaceScreenOnLoad(area_, Window(menu_), Window(*screen));
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize && !common::State().StartingUp) LayOut();
        // Returning false lets the viewport handle the resize as usual too.
        return false;
    }

private:
    // The forms sit inside their windows, so the parent widget is the window that gets moved and
    // sized.
    static QWidget& Window(QWidget& screen) { return *screen.parentWidget(); }

    QMdiArea& area_;
    QWidget& menu_;
    std::vector<QWidget*> screens_;
};

}  // namespace

void KeepScreensPlaced(QMdiArea& area, QWidget& menu, std::vector<QWidget*> screens) {
    (new ScreenLayout(area, menu, std::move(screens)))->LayOut();
}

}  // namespace ui

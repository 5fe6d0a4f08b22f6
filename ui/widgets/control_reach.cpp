/*
 * Scrolls each enclosing scroll area so the control's middle, with margins covering the whole
 * control, comes into view, then checks that this middle is unclipped and on its screen.
 */
#include "ui/widgets/control_reach.h"

#include <QScreen>
#include <QScrollArea>
#include <QWidget>

namespace ui {

bool ScrollIntoReach(QWidget& control) {
    if (!control.isVisible()) return false;
    const QPoint middle = control.rect().center();
    // The whole control: a text box's own wish is only its cursor at the left.
    const int xMargin = control.width() / 2 + 1;
    const int yMargin = control.height() / 2 + 1;
    for (QWidget* holder = control.parentWidget(); holder != nullptr; holder = holder->parentWidget()) {
        auto* scroll = qobject_cast<QScrollArea*>(holder);
        if (scroll == nullptr || scroll->widget() == nullptr || !scroll->widget()->isAncestorOf(&control)) continue;
        // The middle is mapped into the content widget, whose coordinates ensureVisible expects;
        // nearer scroll areas scroll before outer ones.
        const QPoint at = control.mapTo(scroll->widget(), middle);
        scroll->ensureVisible(at.x(), at.y(), xMargin, yMargin);
    }
    return control.visibleRegion().contains(middle) &&
           control.screen()->geometry().contains(control.mapToGlobal(middle));
}

}  // namespace ui

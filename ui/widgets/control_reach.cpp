#include "ui/widgets/control_reach.h"

#include <QScreen>
#include <QScrollArea>
#include <QWidget>

namespace ui {

bool ScrollIntoReach(QWidget& control) {
    if (!control.isVisible()) return false;
    for (QWidget* holder = control.parentWidget(); holder != nullptr; holder = holder->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(holder)) scroll->ensureWidgetVisible(&control, 0, 0);
    }
    const QPoint middle = control.rect().center();
    return control.visibleRegion().contains(middle) && control.screen()->geometry().contains(control.mapToGlobal(middle));
}

}  // namespace ui

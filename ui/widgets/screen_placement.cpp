/*
 * Computes geometry from the MDI area's viewport size: the menu at the left at full height, and
 * each screen filling the rest of the width.
 */
#include "ui/widgets/screen_placement.h"

#include <QMdiArea>
#include <QWidget>
#include <algorithm>

namespace ui {

QSize UsableScreenSize(const QMdiArea& area) { return area.viewport()->size(); }

void FitFormToScreenHeight(const QMdiArea& area, QWidget& screen) {
    screen.setGeometry(0, 0, screen.width(), UsableScreenSize(area).height());
}

void PlaceScreenOnLoad(const QMdiArea& area, const QWidget& menu, QWidget& screen) {
    const QSize usable = UsableScreenSize(area);
    const int left = menu.x() + menu.width();
    // max(1, ...) keeps the width positive: a 300-wide menu in a 250-wide area gives a width of 1.
    screen.setGeometry(left, 0, std::max(1, usable.width() - left), usable.height());
}

}  // namespace ui

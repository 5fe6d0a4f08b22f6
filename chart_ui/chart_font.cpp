#include "chart_ui/chart_font.h"

#include <QStringList>

namespace chart_ui {

QFont ChartFont(int points) {
    // The scale labels, dates and prices are half-width text, drawn in a
    // Latin monospace face: the Gothic face's point is a comma-like dot at
    // the labels' small sizes ("5.275" read "5,275"). Japanese text falls
    // back to the Gothic face.
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("IPAGothic")});
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(points > 0 ? points : 9);
    return font;
}

}  // namespace chart_ui

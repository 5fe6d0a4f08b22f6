// The chart's half-width labels as painted at their size: the price scale's
// decimal point reads as a point, its longest label fits the scale, and one
// label's line fits the room the charts keep between labels.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "chart_ui/chart_font.h"
#include "chart_ui/chart_picture.h"
#include "chart_ui/chart_window.h"
#include "chart_ui/drawing_painter.h"
#include "charts/price_axis.h"

namespace {

constexpr charts::Rgb kGrey{150, 150, 150};
constexpr double kTop = 4;

QImage Painted(const char* text) {
    charts::DrawingList list;
    list.width = 120;
    list.Text(2, kTop, text, kGrey, charts::kScaleLabelFontSize);
    chart_ui::DrawingPainter painter;
    painter.SetList(std::move(list));
    QImage image(120, 24, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter on(&image);
    painter.Paint(on, QRectF(0, 0, 120, 24));
    return image;
}

// The scale's labels are half-width figures at 8 points: the point between
// their digits must read as a point, not a comma, and the widest of them
// (thirteen characters before the padding) must still fit the scale.
TEST(ChartScaleLabels, TheDecimalPointReadsAsAPointAndTheWidestLabelFits) {
    // The point's pixels: where the label differs from the same without it.
    const QImage withPoint = Painted("5.275");
    const QImage without = Painted("5 275");
    int top = withPoint.height();
    int bottom = -1;
    for (int y = 0; y < withPoint.height(); ++y) {
        for (int x = 0; x < withPoint.width(); ++x) {
            if (withPoint.pixel(x, y) == without.pixel(x, y)) continue;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    ASSERT_GE(bottom, 0) << "no point painted";
    const QFont font = chart_ui::ChartFont(charts::kScaleLabelFontSize);
    QImage probe(1, 1, QImage::Format_RGB32);
    const double baseline = kTop + QFontMetricsF(font, &probe).ascent();
    // A comma is taller and hangs below the line the digits stand on.
    EXPECT_LE(bottom + 1, std::lround(baseline)) << "rows " << top << "-" << bottom << ", baseline " << baseline;
    EXPECT_LE(bottom - top + 1, 2) << "rows " << top << "-" << bottom;

    chart_ui::ChartWindow window;
    const QWidget& scale = *window.controls().Picture2;
    EXPECT_LE(QFontMetricsF(font, &scale).horizontalAdvance(QString(13, QLatin1Char('0'))), scale.width());
    // The charts keep labels this far apart so that none overlaps another.
    EXPECT_LE(QFontMetricsF(font, &scale).height(), charts::kScaleLabelHeight);
}

}  // namespace

#pragma once
#include "charts/chart_settings.h"

namespace charts {

enum class ChartKind { Candlestick = 1, Kagi = 2 };

// A rectangle of the drawing surface; right = left + width, bottom = top + height.
struct ChartPane {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    double right = 0;
    double bottom = 0;
};

// The drawing state of one chart: the settings it is drawn by, the panes of
// the layout, the bar geometry and the date labels drawn so far.
struct ChartContext : ChartSettings {
    ChartContext() = default;
    explicit ChartContext(const ChartSettings& settings) : ChartSettings(settings) {}

    double marginLeft = 1;
    double marginRight = 10;
    double marginTop = 10;
    double marginBottom = 15;

    ChartPane plot;
    double upperSpacer = 0;
    double lowerSpacer = 0;
    ChartPane price;
    ChartPane dateBand;
    ChartPane volume;

    double pitch = 0;
    double bodyWidth = 0;
    double gap = 0;

    double lastLabelX = -1000;
    long lastLabelMonth = 0;  // year × 100 + month of the last date label

    double logBase = 2;
};

}  // namespace charts

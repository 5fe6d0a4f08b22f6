#pragma once
#include <QFont>

namespace chart_ui {

// The font of every chart text: a monospace face whose half-width digits,
// points and blanks are all one width, so that the blank-padded scale labels
// line up, with a Gothic face for the Japanese labels.
QFont ChartFont(int points);

}  // namespace chart_ui

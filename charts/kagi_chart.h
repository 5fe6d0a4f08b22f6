#pragma once
#include <span>

#include "analysis/kagi/kagi_line_rec.h"
#include "analysis/kagi/kesen_params.h"
#include "charts/chart_settings.h"
#include "charts/chart_target.h"
#include "charts/drawing_list.h"

namespace charts {

// The Kagi chart of a stock's judged lines (the line series of its judgement
// for the screens): one bar per line, coloured by direction or, with turn
// colouring, by the last turn and split at the turn price, with the labels of
// the features and rules that `params` shows, the date marks, the price scale
// and the title, by `settings`. Fewer than two lines are nothing to draw:
// false, with `scene` as it was.
bool AGKSN00M(const ChartFrame& frame, const ChartTarget& target, const ChartSettings& settings,
              const analysis::KesenParamSet& params, std::span<const analysis::KagiLineRec> lines, ChartScene& scene);

}  // namespace charts

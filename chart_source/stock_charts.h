#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "charts/chart_target.h"
#include "charts/drawing_list.h"
#include "common/state/env_rec.h"
#include "marketdata/prices/price_series.h"

namespace chart_source {

// Where the chart window's drawings come from: the stock's series, loaded by
// the chart settings, and for the Kagi chart the lines of its judgement for
// the screens, handed to the charts as data with the chart settings and the
// price unit of the stock's currency, read once a drawing; what cannot be
// drawn is told to the user here. The run environment is set up at the first
// drawing and kept.
class StockCharts {
public:
    // False, after the user was told, when the stock has no series rows.
    bool DrawCandlestick(const charts::ChartFrame& frame, const charts::ChartTarget& target, charts::ChartScene& scene);

    // Judges the stock for the screens, which writes its chart-line files for
    // the readers of files, and draws the judged lines; the files are deleted
    // once the stock is judged. False, after the user was told, when the stock
    // has no series rows, no price-band table or fewer than two lines.
    bool DrawKagi(const charts::ChartFrame& frame, const charts::ChartTarget& target, charts::ChartScene& scene);

    // Lays the last chart drawn out again for another frame, from the rows,
    // lines and settings it was drawn from: nothing is read or judged again
    // and nothing is told. False when there is none (none drawn yet, the
    // last drawing failed, or Forget since).
    bool Redraw(const charts::ChartFrame& frame, charts::ChartScene& scene) const;
    void Forget() { drawn_ = nullptr; }

private:
    using Drawing = std::function<bool(const charts::ChartFrame&, charts::ChartScene&)>;
    // Draws and, when that succeeds, keeps the drawing for Redraw.
    bool DrawAndKeep(Drawing drawing, const charts::ChartFrame& frame, charts::ChartScene& scene);

    common::EnvRec& Env();
    bool LoadSeries(const charts::ChartTarget& target, std::vector<marketdata::PriceRec>& chart);

    std::optional<common::EnvRec> env_;
    Drawing drawn_;
};

}  // namespace chart_source

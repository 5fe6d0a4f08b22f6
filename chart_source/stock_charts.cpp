/*
 * Loads a stock's price series and draws it as a candlestick or Kagi chart. Each successful
 * drawing is kept as a closure, so Redraw can lay it out again without reading anything. Every
 * Draw call first forgets the previous drawing. LoadSeries warns the user when there are no rows.
 * The closure then takes the target, the settings read at that moment and the loaded data.
 * DrawAndKeep stores the closure only when the drawing succeeds. The run environment is built on
 * the first Env call and reused afterwards.
 */
#include "chart_source/stock_charts.h"

#include <string>

#include "analysis/kagi/chart_price_series.h"
#include "analysis/run/single_judgement.h"
#include "chart_source/stored_chart_settings.h"
#include "charts/candlestick_chart.h"
#include "charts/kagi_chart.h"
#include "common/files/file_ops.h"
#include "common/files/file_registry.h"
#include "common/logs/message_box.h"
#include "common/screens/message_style.h"
#include "common/tasks/run_env.h"
#include "marketdata/prices/chart_line_files.h"
#include "marketdata/prices/no_series_message.h"

namespace chart_source {

namespace {

// Warning shown when the judged Kagi lines cannot be drawn.
constexpr const char* kNoLinesWarning = "引き線する鉤足がありません。 ";

// The binary files and their text exports, with and without "-Temp": none
// outlasts the drawing it was judged for.
void DeleteJudgedChartLineFiles(common::EnvRec& env, const marketdata::Key& key) {
    // Four files are deleted: the binary file and its ".txt" export, each with and without the
    // temp suffix.
    const std::string binary = common::CFFIL03M(marketdata::kChartLineFileNumber);
    for (const char* suffix : {"", marketdata::kChartLineTempSuffix}) {
        for (const std::string& extension : {binary, std::string(".txt")}) {
            common::CFFIL70M(marketdata::CFKSN54M(env, key, marketdata::kChartLineFileNumber, suffix, extension));
        }
    }
}

}  // namespace

common::EnvRec& StockCharts::Env() {
    // The first call builds a default record and fills it with CCENV00M; later calls return the
    // same record.
    if (!env_) common::CCENV00M(env_.emplace());
    return *env_;
}

bool StockCharts::LoadSeries(const charts::ChartTarget& target, std::vector<marketdata::PriceRec>& chart) {
    std::vector<marketdata::PriceRec> daily;
    // A failed load and an empty chart both lead to the same warning; the daily rows are not used
    // afterwards.
    if (analysis::LoadChartPriceSeries(0, Env(), target.key, target.currencyCode, daily, chart) && !chart.empty()) {
        return true;
    }
    common::ShowWarning(marketdata::kNoPriceSeriesMessage, common::msg_style::kExclamation);
    return false;
}

bool StockCharts::DrawAndKeep(Drawing drawing, const charts::ChartFrame& frame, charts::ChartScene& scene) {
    // A failed drawing leaves drawn_ as it was, which is empty after the Forget in each Draw
    // method.
    if (!drawing(frame, scene)) return false;
    drawn_ = std::move(drawing);
    return true;
}

bool StockCharts::Redraw(const charts::ChartFrame& frame, charts::ChartScene& scene) const {
    // An empty drawn_ returns false without calling anything.
    return drawn_ && drawn_(frame, scene);
}

bool StockCharts::DrawCandlestick(const charts::ChartFrame& frame, const charts::ChartTarget& target,
                                  charts::ChartScene& scene) {
    // Forgetting first means a failure further on leaves nothing for Redraw.
    Forget();
    std::vector<marketdata::PriceRec> chart;
    if (!LoadSeries(target, chart)) return false;
    // The closure holds copies of the target and settings and owns the rows, so Redraw needs no
    // reload; the settings are read once, here.
    Drawing draw = [target, settings = ReadChartSettings(target.currencyCode), chart = std::move(chart)](
                       const charts::ChartFrame& at, charts::ChartScene& drawn) {
        return charts::AGCDL00M(at, target, settings, chart, drawn);
    };
    return DrawAndKeep(std::move(draw), frame, scene);
}

bool StockCharts::DrawKagi(const charts::ChartFrame& frame, const charts::ChartTarget& target,
                           charts::ChartScene& scene) {
    Forget();
    std::vector<marketdata::PriceRec> chart;
    if (!LoadSeries(target, chart)) return false;
    analysis::ScreenJudgement judged;
    const bool isJudged = analysis::ASKCM03M(target.key, static_cast<long>(chart.size()), chart, judged);
    // The files are deleted before the judgement result is checked, so they are removed even when
    // judging fails.
    DeleteJudgedChartLineFiles(Env(), target.key);
    if (!isJudged) return false;  // the judgement told why
    Drawing draw = [target, settings = ReadChartSettings(target.currencyCode), judged = std::move(judged)](
                       const charts::ChartFrame& at, charts::ChartScene& drawn) {
        return charts::AGKSN00M(at, target, settings, judged.params, judged.lines, drawn);
    };
    // Only the Kagi path warns when the drawing itself fails; a failed candlestick drawing reports
    // nothing here.
    if (DrawAndKeep(std::move(draw), frame, scene)) return true;
    common::ShowWarning(kNoLinesWarning, common::msg_style::kExclamation);
    return false;
}

}  // namespace chart_source

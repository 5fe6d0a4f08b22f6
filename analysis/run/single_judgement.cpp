/*
 * Judges one stock from a screen. It loads the price bands (id "00") and the judgement conditions
 * into the caller's result, and notes the key as the selected stock. It runs AKAGI41M over a blank
 * company record with at most priceCount of the given prices. It writes the day records to the
 * temporary chart-line file and the lines to the plain one. ASKCM03M wraps this with start and end
 * logs. On a trapped error it logs, shows the message, writes an abend line and ends the program.
 */
#include "analysis/run/single_judgement.h"

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/kagi/judgement_bands.h"
#include "analysis/kagi/kagi_lines.h"
#include "analysis/kagi/kesen_settings.h"
#include "analysis/results/chart_line_file.h"
#include "common/files/file_registry.h"
#include "common/logs/logs.h"
#include "common/logs/message_box.h"
#include "common/screens/ui_seam.h"
#include "common/state/procedure_guard.h"
#include "common/state/run_state.h"
#include "common/tasks/run_env.h"
#include "marketdata/companies/code_master.h"
#include "platform/trapped_error.h"

namespace analysis {

namespace {

constexpr const char* kOwnId = "ASKCM03M";
constexpr const char* kVbError = "ＶＢエラーを検出しました。　";

bool JudgeStock(const marketdata::Key& key, long priceCount, std::span<const marketdata::PriceRec> prices,
                ScreenJudgement& judged) {
    // A fresh environment is built on each call.
    common::EnvRec env;
    common::CCENV00M(env);
    std::vector<marketdata::PriceLimitRec> bands;
    // Without a band table nothing is loaded or written, so judged.params is left unchanged.
    if (!LoadJudgementBands(env, kOwnId, "00", bands)) return false;

    KesenParamSet& params = judged.params;
    LoadKesenParams(params);
    // The selected stock is updated before judging, even when judging later fails.
    marketdata::KeyToLine(key, common::State().selectedStockKey);
    marketdata::CdmRec company;
    marketdata::InitCdmRec(company, 0);
    company.Key = key;
    // Example: 300 prices with priceCount 250 give 250 rows; 400 gives 300; a negative count gives
    // 0.
    const std::size_t rows = std::min(prices.size(), static_cast<std::size_t>(std::max(priceCount, 0L)));
    std::vector<KagiDayRec> days;
    std::vector<KagiLineRec>& lines = judged.lines;
    const std::vector<marketdata::PriceValues> values = marketdata::ValuesOf(prices.first(rows));
    // A failed judgement writes neither file.
    if (!AKAGI41M(params, company, bands, days, lines, values)) return false;
    const std::string extension = common::CFFIL03M(marketdata::kChartLineFileNumber);
    CFKSN52M(env, key, marketdata::kChartLineFileNumber, marketdata::kChartLineTempSuffix, extension, DayRecords(days));
    CFKSN52M(env, key, marketdata::kChartLineFileNumber, "", extension, lines);
    return true;
}

}  // namespace

bool ASKCM03M(const marketdata::Key& key, long priceCount, std::span<const marketdata::PriceRec> prices,
              ScreenJudgement& judged) {
    common::RunState& state = common::State();
    // The procedure id is cleared; the guard names this function instead.
    state.procedureId.clear();
    common::FunctionIdGuard guard(kOwnId);
    common::WriteRunLog(common::LogSwitch(1), kOwnId, common::log_tag::kStart, "00",
                        std::string(kOwnId) + " Start : " + state.context.processName);
    bool judgedStock = false;
    try {
        judgedStock = JudgeStock(key, priceCount, prices, judged);
    } catch (const platform::TrappedError& error) {
        common::LogVbError(kVbError, 16, kOwnId, error);
        common::ShowVbErrorMessage(kVbError, 16, error);
        common::WriteAbendLine(kOwnId);
        // judgedStock stays false on this path.
        common::EndProgram();
    }
    common::WriteRunLog(common::LogSwitch(1), kOwnId, common::log_tag::kEnd, "00",
                        std::string(kOwnId) + " End   : " + state.context.processName);
    // False when the bands are missing, the judgement fails or an error was trapped.
    return judgedStock;
}

}  // namespace analysis

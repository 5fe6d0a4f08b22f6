/*
 * Sets each code-master record's price-history stamp and dates from the daily series file held for
 * it. AHPJP50M loads the company table, walks it under a progress form and has SetDatesFromSeries
 * update each record in memory. Only after the walk is the whole table written as ".tmp" and the
 * code master refreshed. When no company loads, nothing is written. Start and end are logged
 * around the run.
 */
#include "collect/prices/price_history_dates.h"

#include <string>
#include <vector>

#include "collect/prices/price_log_lines.h"
#include "common/files/file_numbers.h"
#include "common/logs/logs.h"
#include "common/screens/ui_seam.h"
#include "common/state/procedure_guard.h"
#include "common/state/run_state.h"
#include "common/tasks/run_env.h"
#include "marketdata/companies/code_master.h"
#include "marketdata/prices/price_series.h"
#include "marketdata/records/company_code.h"
#include "marketdata/split_runs/split_run_frame.h"
#include "platform/files/unreadable_file.h"
#include "platform/numbers/date.h"

namespace collect {

namespace {

constexpr const char* kOwnId = "AHPJP50M";
constexpr const char* kForm = "FormProgress1";
// Index of the price-history entries in a record's Term and ProcMark arrays.
constexpr long kPriceKind = 1;

void SetDatesFromSeries(common::EnvRec& env, marketdata::CdmRec& rec) {
    std::vector<marketdata::PriceRec> rows;
    marketdata::TermRec& term = rec.Term[kPriceKind];
    bool held = false;
    try {
        // A code AcceptStockCode rejects short-circuits the load, so no file is read and the
        // record gets stamp "9" with no dates.
        held = marketdata::AcceptStockCode(kOwnId, rec.Key) &&
               marketdata::LoadPriceSeries(common::file_number::kPriceSeries, env, rec.Key, "D", "", ".txt", rows);
    } catch (const platform::UnreadableFile& error) {
        // Whether the stock holds a series is not known: its record stays.
        LogUnreadableSeriesFile(
            kOwnId, "株価時系列ファイルを読み込めないため、日付を設定しませんでした。　" + PriceStockText(rec), error);
        return;
    }
    if (held) {
        rec.ProcMark[kPriceKind].MarkFlag = "1";
        // The first and last rows give the series' first and last dates, taken from the date at
        // the start of column 0.
        term.FirstDate = platform::LeadingDateText(rows.front().Text[0]);
        term.LastDate = platform::LeadingDateText(rows.back().Text[0]);
    } else {
        rec.ProcMark[kPriceKind].MarkFlag = "9";
        term.FirstDate.clear();
        term.LastDate.clear();
    }
}

}  // namespace

void AHPJP50M() {
    common::ProcedureIdGuard guard(kOwnId);
    const std::string processName = common::State().context.processName;
    common::WriteRunLog(common::LogSwitch(1), kOwnId, common::log_tag::kStart, "00",
                        std::string(kOwnId) + " Start : " + processName);
    common::State().CancelRequested = false;
    common::EnvRec env;
    common::CCENV00M(env);
    common::MSGRec msg;
    msg.ProgressForm = &common::Ui().progress->Show(kForm);
    msg.DisplayOn = true;
    msg.Caption = "株価時系列の日付設定";
    msg.LabelText2 = "\r\n\r\n企業一覧（国内）の収集準備中";
    common::ShowProgress(msg);

    marketdata::CdmTbl companies;
    // When no company loads, only a warning is logged and the code master is left as it was.
    if (!marketdata::CFCDM11M(msg, marketdata::kCodeMasterFileNumber, 0, 0, "", "", "", "", env, {}, companies)) {
        common::WriteRunLog(common::LogSwitch(1), kOwnId, common::log_tag::kWarning, "02",
                            "処理対象の企業が存在しません（アプリケーションエラーの可能性があります）　");
    } else {
        const long n = static_cast<long>(companies.size());
        // The count runs from 1 so the progress shows "i of n"; the table index is i - 1.
        for (long i = 1; i <= n; ++i) {
            marketdata::CdmRec& rec = companies[static_cast<std::size_t>(i - 1)];
            marketdata::ShowCompanyProgress(msg, rec, i, n);
            SetDatesFromSeries(env, rec);
        }
        marketdata::WriteCodeMaster(marketdata::kCodeMasterFileNumber, 0, 0, "", ".tmp", n, env, companies);
        marketdata::RefreshCodeMaster(marketdata::kCodeMasterFileNumber, 0, 0, "", env, msg);
    }
    // The form is unloaded on both paths, with or without companies.
    common::Ui().progress->Unload(kForm);
    common::WriteRunLog(common::LogSwitch(1), kOwnId, common::log_tag::kEnd, "00",
                        std::string(kOwnId) + " End   : " + processName);
}

}  // namespace collect

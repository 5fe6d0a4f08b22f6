#include "collect/prices/price_history_part.h"

#include <vector>

#include "collect/child/child_collection.h"
#include "collect/prices/price_history_stock.h"
#include "common/files/file_numbers.h"
#include "common/files/text_file_write.h"
#include "common/logs/logs.h"
#include "common/settings/system_state_file.h"
#include "common/state/procedure_guard.h"
#include "common/state/run_state.h"
#include "common/tasks/task_files.h"
#include "marketdata/companies/code_master.h"
#include "marketdata/records/company_code.h"
#include "marketdata/records/key_layout.h"
#include "marketdata/split_runs/split_run_frame.h"
#include "platform/numbers/date.h"
#include "platform/text/utf8_text.h"

namespace collect {

namespace {

constexpr const char* kOwnId = "AHPJP30M";
constexpr long kPriceKind = 1;

std::string CandleCaption(const std::string& candle) {
    if (candle == "D") return "(日足)";
    if (candle == "W") return "(週足)";
    if (candle == "M") return "(月足)";
    return "";
}

// The series a company is collected into for the candle setting, the daily
// one last. A setting the settings screen has never written (blank) or that
// names no candle collects the daily series, which everything else reads.
std::vector<std::string> CandlesOf(const std::string& candle) {
    if (candle == "A") return {"W", "M", "D"};
    if (candle == "W" || candle == "M") return {candle};
    return {"D"};
}

void StampCollection(marketdata::CdmRec& company) {
    const platform::DateTime now = platform::Now();
    marketdata::ProcMarkRec& stamp = company.ProcMark[kPriceKind];
    stamp.MarkDate = platform::DateText(now.date);
    stamp.MarkTime = platform::TimeText(now.hour, now.minute, now.second);
    company.Key.Flag1 = "0";
}

// The count of the companies of the part whose series (any of them) could
// not be collected, when there were any.
void LogFailedCompanies(long failed) {
    if (failed == 0) return;
    common::WriteRunLog(common::LogSwitch(1), kOwnId, common::log_tag::kWarning, "03",
                        common::State().context.processName + "の収集に失敗した銘柄数=" + std::to_string(failed));
}

// Collects the companies in order; the end letter of the part ("S" after a
// cancel, which has already been reported).
std::string CollectCompanies(long processKind, common::EnvRec& env, common::MSGRec& msg, common::TSDRec& task,
                             marketdata::CdmTbl& companies, const common::SystemStateRec& settings) {
    const std::string workPath = marketdata::PartWorkFilePath(env, task.ProcIdx, task.TaskSequence);
    const std::vector<std::string> candles = CandlesOf(platform::TrimBlanks(settings.Candle));
    const long n = static_cast<long>(companies.size());
    long failed = 0;
    for (long i = 1; i <= n; ++i) {
        marketdata::CdmRec& company = companies[static_cast<std::size_t>(i - 1)];
        marketdata::ShowCompanyProgress(msg, company, i, n);
        // A code that cannot name the stock's files or its page address makes
        // the stock a failed one: its files and dates stay as they are.
        const bool accepted = marketdata::AcceptStockCode(kOwnId, company.Key);
        bool collected = accepted;
        for (const std::string& candle : accepted ? candles : std::vector<std::string>{}) {
            const StockEnd end = AHPJP41M(processKind, env, msg, company, settings, candle, task);
            if (end == StockEnd::Cancelled) {
                LogFailedCompanies(failed);
                return "S";
            }
            collected = collected && end == StockEnd::Collected;
        }
        failed += collected ? 0 : 1;
        // The line is written last: a company without its line is collected
        // again when the part resumes, which gives the same files.
        StampCollection(company);
        std::string line;
        marketdata::CdmRecToLine(company, line);
        common::AppendLineToFile(workPath, line);
    }
    LogFailedCompanies(failed);
    return "Z";
}

void CollectPart(long processKind, common::EnvRec& env, common::MSGRec& msg, common::TSDRec& task) {
    const common::ProcessContext& context = common::State().context;
    // Also after a failed run ("E"): the companies an earlier run of the part
    // finished are kept rather than collected again.
    marketdata::RecoverPartList(env, msg, task.ProcIdx, task.TaskSequence);

    marketdata::CdmTbl companies;
    common::SortKeyRec keys;
    marketdata::SetKeyLayout3(keys);
    const bool found = marketdata::CFCDM10M(marketdata::kCodeMasterFileNumber, task.ProcIdx, task.TaskSequence, "",
                                            context.countryCode, "", "1", env, keys, companies);
    std::string end = "Z";
    if (found) {
        common::SetTaskDetailStatus(common::file_number::kRunReport, "S", "B", env, task);
        common::State().TaskPhase = "01";
        common::SystemStateRec settings;
        common::ReadSystemStateFile(env, settings);
        msg.Caption = "株価時系列データの収集" + CandleCaption(platform::TrimBlanks(settings.Candle));
        end = CollectCompanies(processKind, env, msg, task, companies, settings);
        if (end == "S") return;
        msg.lngNumerator = 1;
        msg.lngDenominator = 1;
    } else {
        // Nothing left to collect is a finished part, not one the parent waits for.
        common::WriteRunLog(common::LogSwitch(1), kOwnId, common::log_tag::kWarning, "02",
                            "処理対象の企業が存在しません（アプリケーションエラーの可能性があります）　");
    }
    common::SetTaskDetailStatus(common::file_number::kEndReport, "S", end, env, task);
}

}  // namespace

bool AHPJP30M(long processKind, const std::string&, common::EnvRec& env, common::MSGRec& msg, common::TSDRec& task) {
    common::ProcedureIdGuard guard(kOwnId);
    OpenChildCollection(kOwnId, msg, common::State().context.processName + "の収集準備中");

    CollectPart(processKind, env, msg, task);

    CloseChildCollection(kOwnId);
    return true;
}

}  // namespace collect

/*
 * Collects one currency's rate history as a child task. It reads pages of the site's history
 * table, starting from today and going back, until a page shows the last date already stored. The
 * new rows are then written to a temporary file and passed on with the currency's history file.
 * HistoryCollection holds the paging state across pages. CollectPages fetches each page by row
 * offset; ReadPage checks the page's table, currency and unit and appends its rows; EndPagingShort
 * decides whether rows cut short may still be written. CollectHistory runs this between task
 * status updates and returns the end letter that AEXCG30M reports.
 */
#include "collect/rates/fx_history_collector.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "collect/child/child_collection.h"
#include "collect/child/repeated_page.h"
#include "collect/rates/exchange_rate_files.h"
#include "collect/rates/fx_history_file.h"
#include "collect/rates/fx_history_page.h"
#include "collect/rates/rate_unit.h"
#include "collect/web/page_fetch.h"
#include "collect/web/page_stock.h"
#include "common/files/file_numbers.h"
#include "common/files/file_ops.h"
#include "common/files/file_registry.h"
#include "common/logs/logs.h"
#include "common/markets/currencies.h"
#include "common/state/procedure_guard.h"
#include "common/state/run_state.h"
#include "common/tasks/task_files.h"
#include "common/tasks/task_stop_check.h"
#include "common/text/text_compare.h"
#include "platform/numbers/date.h"
#include "platform/text/utf8_text.h"

namespace collect {

namespace {

constexpr const char* kOwnId = "AEXCG30M";
// The offset grows by this much per page: 0, 20, 40 and so on.
constexpr long kPageRows = 20;

// Only Complete lets the gathered rows be written; Stopped and Failed write nothing.
enum class Paging { Complete, Stopped, Failed };

void LogWarning(const std::string& code, const std::string& message) {
    common::WriteRunLog(common::LogSwitch(1), kOwnId, common::log_tag::kWarning, code, message);
}

class HistoryCollection {
public:
    HistoryCollection(common::EnvRec& env, common::MSGRec& msg, common::TSDRec& task, std::string lastStored)
        : env_(env),
          msg_(msg),
          task_(task),
          lastStored_(std::move(lastStored)),
          toDate_(platform::DateText(platform::Now().date)) {}

    // Gathers the rows newer than the history, up to and including its last
    // date when a page shows it.
    Paging CollectPages();
    std::vector<FxHistoryRec>& Rows() { return rows_; }

private:
    // Reads the page's rows; nullopt when paging goes on, Failed for a page
    // without the history table or of another currency.
    std::optional<Paging> ReadPage(const FetchRec& fetch);
    // Paging that the site could not take further back, for `reason`.
    Paging EndPagingShort(const std::string& reason, const std::string& url);

    common::EnvRec& env_;
    common::MSGRec& msg_;
    common::TSDRec& task_;
    // Built from env_ and task_, which are declared above it and so are already set when it is
    // built.
    common::TaskStopCheck stop_{env_, task_};
    // The last date of the stored history, or kNoFxHistoryDate when there is none.
    std::string lastStored_;
    // Starts at today, then follows the date of the last row gathered; it is shown only in the
    // progress text.
    std::string toDate_;
    // Rows of every page read so far, in page order.
    std::vector<FxHistoryRec> rows_;
};

Paging HistoryCollection::CollectPages() {
    const common::ProcessContext& context = common::State().context;
    FetchRec fetch;
    for (long offset = 0;; offset += kPageRows) {
        // A stop request is honoured before each fetch, never in the middle of a page.
        if (stop_.Requested()) return Paging::Stopped;
        msg_.LabelText2 = "\r\n\r\n" + lastStored_ + " ～ " + toDate_ + "\r\n";
        common::ShowProgress(msg_);
        fetch.Url = FillFxHistoryUrl(context.urlTemplate1, context.currencyCode, offset);
        // A failed fetch ends paging as Failed, so rows already gathered are dropped rather than
        // written with a gap.
        if (CWHTM12M(context.processName, kOwnId, fetch, PageText(), PageLink(), false) < 1) {
            if (!rows_.empty()) {
                LogWarning("01", "収集途中のページ取得失敗のため、収集済みの" + std::to_string(rows_.size()) +
                                     "件は書き込みません　" + fetch.Url);
            }
            return Paging::Failed;
        }
        // Marks where this page's rows begin, so the page can be compared with the rows before it.
        const std::size_t pageStart = rows_.size();
        if (const std::optional<Paging> end = ReadPage(fetch)) return *end;
        const auto same = [](const FxHistoryRec& a, const FxHistoryRec& b) {
            return a.Date == b.Date && a.Rates == b.Rates;
        };
        // A page that repeats earlier rows is removed again and ends paging short.
        if (RepeatsRowsBefore(rows_, pageStart, same)) {
            rows_.resize(pageStart);
            return EndPagingShort(kRepeatedPageWarning, fetch.Url);
        }
        // Rows beyond the room are cut off, and paging ends short.
        if (rows_.size() > kPagedRowRoom) {
            rows_.resize(kPagedRowRoom);
            return EndPagingShort(kRowRoomWarning, fetch.Url);
        }
        if (!rows_.empty()) toDate_ = rows_.back().Date;
    }
}

// Rows that stop short of the stored history would leave a gap before it:
// they are written only when there is no history yet.
Paging HistoryCollection::EndPagingShort(const std::string& reason, const std::string& url) {
    LogWarning("03", common::State().context.processName + reason + url);
    // With no stored history, rows that stop short are still written (Complete); otherwise they
    // would leave a gap, so nothing is written (Failed).
    return lastStored_ == kNoFxHistoryDate ? Paging::Complete : Paging::Failed;
}

std::optional<Paging> HistoryCollection::ReadPage(const FetchRec& fetch) {
    const std::string& processName = common::State().context.processName;
    FxColumnMap map;
    const std::int32_t header = FindFxHistoryHeader(PageText(), map);
    // Skipping a page without the table would leave its rows missing for
    // good once the rows after it are merged.
    if (header == 0) {
        LogWarning("02", processName + "の収集失敗（履歴表の特定不能）　" + fetch.Url);
        return Paging::Failed;
    }
    // Another currency's rates, or rates in another unit, would be filed as
    // this one's.
    const std::string& code = common::State().context.currencyCode;
    const std::string places[] = {TitlePlace(fetch).text, HeadingPlace(PageText(), header).text};
    const PageRates rates = ReadPageRates(places, *common::FindCurrency(code));
    if (!rates.otherCurrency.empty()) {
        LogWarning("04",
                   processName + "のページが別の通貨です。　ページの通貨=<" + rates.otherCurrency + ">　" + fetch.Url);
        return Paging::Failed;
    }
    if (!rates.unknownUnit.empty()) {
        LogWarning(
            "06", processName + "のページのレートの単位が読めません。　単位=<" + rates.unknownUnit + ">　" + fetch.Url);
        return Paging::Failed;
    }
    const std::size_t first = rows_.size();
    std::vector<RefusedFxRow> refused;
    // Appends this page's accepted rows to rows_ and lists the refused ones; the row it returns is
    // where HasNextFxPage looks for a next page.
    const std::int32_t end =
        ReadFxHistoryRows(PageText(), map, header + 1, code, rates.per, platform::Now().date, rows_, refused);
    for (const RefusedFxRow& row : refused) {
        LogWarning("05", processName + "の行を除外（" + row.why + "）　日付=<" + row.dateText + ">　" + fetch.Url);
    }
    // Only this page's rows are searched. For dates 05, 04, 03 with 04 stored, rows end at 04: the
    // stored date itself is kept.
    for (std::size_t i = first; i < rows_.size(); ++i) {
        if (common::TextEquals(rows_[i].Date, lastStored_)) {
            rows_.resize(i + 1);
            return Paging::Complete;
        }
    }
    // A page without rows ends the table even when it offers a next page.
    if ((rows_.size() == first && refused.empty()) || !HasNextFxPage(PageText(), end)) return Paging::Complete;
    return std::nullopt;
}

// Keeps the first of each run of consecutive rows of one date.
void CollapseSameDates(std::vector<FxHistoryRec>& rows) {
    const auto sameDate = [](const FxHistoryRec& a, const FxHistoryRec& b) { return a.Date == b.Date; };
    // Only neighbouring rows are compared, so equal dates that are not next to each other both
    // stay.
    rows.erase(std::unique(rows.begin(), rows.end(), sameDate), rows.end());
}

void WriteAndMerge(common::EnvRec& env, common::MSGRec& msg, const std::string& namePart, const std::string& base,
                   std::vector<FxHistoryRec>& rows) {
    // Same-date rows are collapsed before the line count is taken, so the file gets one line per
    // remaining row.
    CollapseSameDates(rows);
    std::vector<std::string> lines;
    CFEXC51M(static_cast<long>(rows.size()), rows, lines);
    CFEXCS1M(lines);
    CFEXC53M(env, kExchangeRateFileNumber, static_cast<long>(lines.size()), namePart, ".tmp", lines);
    CFEXCR0M(base, ".tmp", common::CFFIL03M(kExchangeRateFileNumber), env, msg);
}

// The end letter of the task: "S" after a stop request, else "Z".
std::string CollectHistory(common::EnvRec& env, common::MSGRec& msg, common::TSDRec& task) {
    const common::ProcessContext& context = common::State().context;
    const std::string currencyName = platform::TrimBlanks(context.currencyName);
    const std::string namePart = "(" + currencyName + ")";
    const std::string base = common::CFFIL02M({kExchangeRateFileNumber, 0, 0, namePart, ""}, env);
    common::CFFIL70M(base + ".tmp");

    std::vector<FxHistoryRec> stored;
    LoadFxHistory(env, namePart, "", stored);
    // Only the last stored date is needed, so the loaded rows are released before paging.
    HistoryCollection collection(env, msg, task, stored.empty() ? kNoFxHistoryDate : stored.back().Date);
    stored.clear();

    common::SetTaskDetailStatus(common::file_number::kRunReport, "S", "B", env, task);
    common::State().TaskPhase = "01";
    msg.Caption = "為替情報" + namePart + "の収集中";
    const Paging paging = collection.CollectPages();
    // A stopped task writes nothing; a failed one also writes nothing but still ends with "Z".
    if (paging == Paging::Stopped) return "S";
    if (paging == Paging::Complete && !collection.Rows().empty()) {
        WriteAndMerge(env, msg, namePart, base, collection.Rows());
    }
    return "Z";
}

}  // namespace

bool AEXCG30M(long, const std::string&, common::EnvRec& env, common::MSGRec& msg, common::TSDRec& task) {
    common::ProcedureIdGuard guard(kOwnId);
    OpenChildCollection(kOwnId, msg, common::State().context.processName + "の収集準備中");

    const std::string end = CollectHistory(env, msg, task);

    // Reports the end letter from CollectHistory: "S" or "Z".
    common::SetTaskDetailStatus(common::file_number::kEndReport, "S", end, env, task);
    CloseChildCollection(kOwnId);
    return true;
}

}  // namespace collect

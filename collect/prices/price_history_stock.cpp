#include "collect/prices/price_history_stock.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "collect/child/process_stamp.h"
#include "collect/child/repeated_page.h"
#include "collect/prices/event_rows.h"
#include "collect/prices/market_suffix.h"
#include "collect/prices/moving_averages.h"
#include "collect/prices/price_log_lines.h"
#include "collect/prices/price_merge.h"
#include "collect/prices/price_page_fold.h"
#include "collect/prices/price_request.h"
#include "collect/prices/price_row_files.h"
#include "collect/prices/price_table.h"
#include "collect/prices/price_url.h"
#include "collect/web/page_fetch.h"
#include "collect/web/page_stock.h"
#include "common/files/data_file.h"
#include "common/files/file_numbers.h"
#include "common/files/file_ops.h"
#include "common/logs/logs.h"
#include "common/settings/settings.h"
#include "common/state/procedure_guard.h"
#include "common/state/run_state.h"
#include "common/tasks/task_files.h"
#include "common/tasks/task_stop_check.h"
#include "marketdata/companies/market_report.h"
#include "marketdata/prices/chart_line_files.h"
#include "marketdata/prices/price_series.h"
#include "platform/files/unreadable_file.h"
#include "platform/numbers/date.h"
#include "platform/numbers/date_parse.h"
#include "platform/text/utf8_text.h"

namespace collect {

namespace {

constexpr const char* kOwnId = "AHPJP41M";
constexpr long kPriceKind = 1;
constexpr int kMaxRecoveries = 10;
constexpr const char* kNoDate = "1900/01/01";
constexpr const char* kDaily = "D";  // the series the judgement reads
constexpr platform::Date kEarliest{1900, 1, 1};

using Rows = std::vector<marketdata::PriceRec>;

void RunLog(const std::string& tag, const std::string& code, const std::string& text) {
    common::WriteRunLog(common::LogSwitch(1), kOwnId, tag, code, text);
}

std::string Trim(const std::string& text) { return platform::TrimBlanks(text); }

platform::Date Today() { return platform::Now().date; }

platform::Date DateOr(const std::string& text, platform::Date fallback) {
    const std::optional<platform::Date> date = platform::ParseDate(Trim(text));
    return date ? *date : fallback;
}

// The stock's two files of one candle: the series (1014) and its dividend
// and split rows (1015), each as ".txt", with ".tmp" while written and ".bak"
// as the backup kept after a split.
class StockFiles {
public:
    StockFiles(common::EnvRec& env, const marketdata::Key& key, const std::string& candle)
        : env_(env), namePart_(marketdata::PriceFileNamePart(key, candle)) {}

    std::string Path(long fileNumber, const char* extension) const {
        return common::BuildDataFilePath(fileNumber, 0, 0, namePart_, extension, env_);
    }
    bool Load(long fileNumber, Rows& rows) const {
        return marketdata::LoadPriceSeriesByNumber(env_, fileNumber, namePart_, ".txt", rows);
    }
    // The rows written to ".tmp", which then takes the place of ".txt" in one
    // rename: a stock stopped at any point keeps a whole file.
    void Replace(long fileNumber, const Rows& rows) const {
        CFHPC50M(env_, fileNumber, rows, namePart_, ".tmp");
        Rename(fileNumber, ".tmp", ".txt");
    }
    void Rename(long fileNumber, const char* from, const char* to) const {
        common::CFFIL60M(Path(fileNumber, from), Path(fileNumber, to));
    }
    void Delete(long fileNumber, const char* extension) const { common::CFFIL70M(Path(fileNumber, extension)); }
    // The ".txt" as it stands, as the backup ".bak".
    void Backup(long fileNumber) const {
        Delete(fileNumber, ".bak");
        common::CopyFileIfAbsent(Path(fileNumber, ".txt"), Path(fileNumber, ".bak"));
    }

private:
    common::EnvRec& env_;
    std::string namePart_;
};

// The rows of a stock: the series held, the rows collected and the two
// merged. They take the room of the stock before: the first touch of a fresh
// page costs a fault, and a series of thousands of rows would spend more on
// those than on its rows.
struct StockRows {
    Rows held;
    Rows collected;
    Rows merged;
};

StockRows& RoomOfRows() {
    static StockRows rows;
    return rows;
}

// One pass over a stock; a split found after the data held asks for another.
enum class Outcome { Done, Failed, Cancelled, Restart };

// How the paging of a stock ended: the data ran out or reached the first
// date asked for; the site said it has no data (further); the paging
// stopped early; cancelled; a page failed or was not whole.
enum class Paging { Complete, NoData, Short, Cancelled, PageFailed };

// Days between two dates, both included; none when `first` is after `last`.
struct DateSpan {
    platform::Date first;
    platform::Date last;
    bool Empty() const { return first > last; }
    std::string Text() const { return platform::DateText(first) + "～" + platform::DateText(last); }
};

// One pass over a stock. The pass after a new split recollects the whole
// history while the files held stay in place: they give way only to a
// recollection that ends with rows, so a failed one keeps them. A pass that
// writes nothing leaves the stock's dates those of the series it holds.
class StockCollection {
public:
    StockCollection(common::EnvRec& env, common::MSGRec& msg, marketdata::CdmRec& company,
                    const common::SystemStateRec& settings, const std::string& candle, common::TSDRec& task,
                    bool recollecting)
        : env_(env),
          msg_(msg),
          company_(company),
          settings_(settings),
          candle_(candle),
          task_(task),
          stop_(env, task),
          files_(env, company.Key, candle),
          held_(RoomOfRows().held),
          collected_(RoomOfRows().collected),
          merged_(RoomOfRows().merged),
          recollecting_(recollecting) {}

    Outcome Run();

private:
    void BuildRequest();
    void ReadHeldSeries();
    void DropRowsAfterTheRunsDay();
    void ChoosePeriod();
    void ProbeMarketSuffix();
    bool IsAnotherStocksPage(std::int32_t tableRow, const std::string& suffix);
    void ShowPageProgress(const std::string& extra);
    Paging CollectPages();
    std::optional<Paging> FoldPage();
    Paging EndPagingShort(const std::string& reason);
    Paging JoinHeldSeries(Paging paging);
    DateSpan Gap() const;
    Paging AskForTheGap(const DateSpan& gap);
    Paging RefuseGap(const std::string& why);
    bool HandleEventRows(Rows& splitRows);
    void StartAgainAfterSplit();
    void KeepSeriesTerm();
    bool MergeAndWrite(const Rows& splitRows);
    void PutInPlace(long fileNumber, const Rows& rows);
    void ForgetChartLines();

    common::EnvRec& env_;
    common::MSGRec& msg_;
    marketdata::CdmRec& company_;
    const common::SystemStateRec& settings_;
    std::string candle_;
    common::TSDRec& task_;
    common::TaskStopCheck stop_;
    StockFiles files_;

    PriceUrlTemplate template_;
    PriceRequest request_;
    FetchRec fetch_;
    PriceColumnMap columns_;
    Rows& held_;
    Rows& collected_;
    Rows& merged_;
    Rows heldSplits_;
    bool recollecting_;
    bool fromNothing_ = false;
    // The dates of the series file as it is held: those of the stock while
    // nothing new is written.
    marketdata::TermRec seriesTerm_{kNoDate, kNoDate};
    // The date the collected rows have to reach to join the series held
    // without a gap, the day before the first date asked for when that lies
    // after the data held; none while nothing is held.
    std::optional<platform::Date> joinDate_;
};

Outcome StockCollection::Run() {
    if (!GetPriceUrlTemplate(Trim(company_.Key.Market), Trim(company_.Key.Category), template_)) {
        return Outcome::Done;
    }
    BuildRequest();
    files_.Delete(common::file_number::kPriceSeries, ".tmp");
    files_.Delete(common::file_number::kSplit, ".tmp");
    // The rows of the stock before go; their room stays.
    held_.clear();
    collected_.clear();
    try {
        if (!recollecting_) files_.Load(common::file_number::kSplit, heldSplits_);
        ReadHeldSeries();
    } catch (const platform::UnreadableFile& error) {
        // Collected rows would take the place of rows that cannot be read:
        // the stock fails, its files and its dates stay as they are, and the
        // part goes on with the next stock.
        LogUnreadableSeriesFile(
            kOwnId, "株価時系列ファイルを読み込めないため、収集しませんでした。　" + PriceStockText(company_), error);
        return Outcome::Failed;
    }
    ChoosePeriod();
    collected_.reserve(kPagedRowRoom);
    if (request_.MarketSuffix.empty() && ExchangeCount(request_.Country) > 0) ProbeMarketSuffix();

    switch (JoinHeldSeries(CollectPages())) {
        case Paging::Cancelled:
            common::SetTaskDetailStatus(common::file_number::kEndReport, "S", "S", env_, task_);
            return Outcome::Cancelled;
        case Paging::PageFailed:
            // The rows of the pages before would leave a gap between them and
            // the data held: the stock keeps its files.
            KeepSeriesTerm();
            return Outcome::Failed;
        case Paging::Complete:
        case Paging::NoData:
        case Paging::Short: break;
    }
    Rows splitRows = heldSplits_;
    if (HandleEventRows(splitRows)) return Outcome::Restart;
    if (request_.PeriodMode == "4" && collected_.size() > 1) {
        common::WriteRunLog(
            true, "@@@@@@@@", common::log_tag::kInfo, "01",
            "過去データの収集発生。　  " + platform::DateText(request_.ToDate) + "  " + PriceStockText(company_));
    }
    const bool written = MergeAndWrite(splitRows);
    msg_.LabelText4.clear();
    return written ? Outcome::Done : Outcome::Failed;
}

void StockCollection::BuildRequest() {
    const marketdata::Key& key = company_.Key;
    request_.Country = Trim(key.Market);
    request_.SubCode = Trim(key.IndCode0020);
    request_.Category = Trim(key.Category);
    request_.Code = Trim(key.CorpCode);
    request_.PeriodMode = Trim(settings_.PeriodMode);
    request_.Candle = candle_;
    request_.MarketSuffix = Trim(marketdata::StoredMarketSuffix(company_));
    request_.BackupFlag = Trim(settings_.BackupFlag);
    request_.FromDate = kEarliest;
    request_.ToDate = DateOr(settings_.ToDate, Today());
    request_.PositionDate = request_.ToDate;
    request_.GetLine = std::stol(template_.LinesPerPage);
}

void StockCollection::ReadHeldSeries() {
    marketdata::TermRec& term = company_.Term[kPriceKind];
    const bool held = files_.Load(common::file_number::kPriceSeries, held_);
    if (held)
        seriesTerm_ = {std::string(platform::LeadingDateText(held_.front().Text[0])),
                       std::string(platform::LeadingDateText(held_.back().Text[0]))};
    // A recollection starts from nothing; the files held stay until it ends.
    if (recollecting_) held_.clear();
    DropRowsAfterTheRunsDay();
    fromNothing_ = held_.empty();
    std::size_t definite = 0;
    while (definite < held_.size() && Trim(held_[definite].Text[7]).empty()) ++definite;

    std::string code;
    std::string text;
    if (fromNothing_ || definite == 0) {
        term.FirstDate = kNoDate;
        term.LastDate = Trim(settings_.ToDate);
        request_.LastHeldDate = DateOr(term.LastDate, request_.ToDate);
        code = fromNothing_ ? "04" : "01";
        text = fromNothing_ ? "株価時系列が存在しない（なし・なし）　　"
                            : "株価時系列の最初に、暫定情報がある（あり・なし）　　";
    } else {
        term.FirstDate = platform::LeadingDateText(held_.front().Text[0]);
        term.LastDate = platform::LeadingDateText(held_[definite - 1].Text[0]);
        request_.LastHeldDate = DateOr(term.LastDate, kEarliest);
        request_.FromDate = request_.LastHeldDate;
        joinDate_ = request_.LastHeldDate;
        const bool allDefinite = definite == held_.size();
        code = allDefinite ? "03" : "02";
        text = allDefinite ? "株価時系列に、暫定情報が存在しない（なし・あり）　　"
                           : "株価時系列の途中に、暫定情報がある（あり・あり）　　";
    }
    RunLog(common::log_tag::kDebug, code, text + platform::DateText(request_.LastHeldDate));
}

// A row held that is dated after the run's day (stored before such rows were
// refused) would make every run ask only from it, and the days up to it
// would never come: it goes, and the run asks from the last row before it.
void StockCollection::DropRowsAfterTheRunsDay() {
    const std::string today = platform::DateText(Today());
    std::erase_if(held_, [&](const marketdata::PriceRec& row) {
        const std::string date(platform::LeadingDateText(row.Text[0]));
        if (date <= today) return false;
        RunLog(common::log_tag::kWarning, "09",
               "株価時系列データの日付が収集日より後です（除外）。　" + PriceStockText(company_) + "　日付=<" + date +
                   ">");
        return true;
    });
}

void StockCollection::ChoosePeriod() {
    const marketdata::TermRec& term = company_.Term[kPriceKind];
    const std::string& mode = request_.PeriodMode;
    if (mode == "1") {
        const std::optional<platform::Date> last = platform::ParseDate(Trim(term.LastDate));
        if (last && request_.FromDate > *last) request_.FromDate = *last;
    } else if (mode == "2") {
        request_.FromDate = kEarliest;
    } else if (mode == "3") {
        request_.FromDate = DateOr(settings_.FromDate, kEarliest);
        request_.ToDate = DateOr(settings_.ToDate, Today());
        request_.PositionDate = request_.ToDate;
    } else if (mode == "4") {
        request_.FromDate = kEarliest;
        const std::string first = Trim(term.FirstDate);
        request_.ToDate = first.empty() || first == kNoDate ? Today() : DateOr(first, Today());
        request_.PositionDate = request_.ToDate;
    }
    // A period asked for after the data held leaves the days between out by
    // the user's choice.
    if (joinDate_) joinDate_ = std::max(*joinDate_, platform::AddDays(request_.FromDate, -1));
}

// Tries the market's exchanges in turn; the first whose page shows a price
// table is kept in the record, so the next collection asks no more.
void StockCollection::ProbeMarketSuffix() {
    const std::string address = FillPriceUrl(template_, request_);
    for (int attempt = 1; attempt <= ExchangeCount(request_.Country); ++attempt) {
        std::string suffix;
        fetch_.Url = SetMarketSuffix(attempt, request_.Country, address, suffix);
        if (CWHTM14M(common::State().context.processName, std::string(kOwnId) + "(1)：", fetch_, PageText(),
                     PageLink()) <= 0) {
            continue;
        }
        const std::int32_t header = ParsePriceTable(request_.Category, columns_, fetch_, PageText());
        if (header > 0 && !IsAnotherStocksPage(header, suffix)) {
            request_.MarketSuffix = Trim(suffix);
            marketdata::StoredMarketSuffix(company_) = request_.MarketSuffix;
            return;
        }
    }
}

// A page that names another stock than the one asked for (a site that mixed
// up its answers) is not taken as this stock's: logged, it fails the fetch.
// The page of the exchange whose `suffix` the address carries must be that
// exchange's stock.
bool StockCollection::IsAnotherStocksPage(std::int32_t tableRow, const std::string& suffix) {
    const CodePlace places[] = {TitlePlace(fetch_), HeadingPlace(PageText(), tableRow)};
    const common::Market& market = CodeMarketOf(request_.Country);
    const std::optional<std::string> other =
        AnotherStockStated(places, AskedStockCode(request_.Code, suffix, market), market);
    if (!other) return false;
    RunLog(common::log_tag::kWarning, "07",
           "株価時系列データのページが別の銘柄です。　" + PriceStockText(company_) + "　ページの銘柄=<" + *other + ">");
    RunLog(common::log_tag::kWarning, "07", fetch_.Url);
    return true;
}

void StockCollection::ShowPageProgress(const std::string& extra) {
    msg_.LabelText3 = "\t" + platform::DateText(request_.FromDate) + " ～ " +
                      platform::DateText(request_.PositionDate) + "\r\n" + extra;
    common::ShowProgress(msg_);
}

// Pages until the data runs out or reaches the first wanted date, a page
// brings only rows collected before or the rows fill the room of a stock. A
// cancel or stop request is looked for before every page.
Paging StockCollection::CollectPages() {
    const std::string firstWanted = platform::DateText(request_.FromDate);
    for (;;) {
        if (stop_.Requested()) return Paging::Cancelled;
        ShowPageProgress("");
        fetch_.Url = FillMarketSuffix(FillPriceUrl(template_, request_), Trim(request_.MarketSuffix));
        const std::size_t pageStart = collected_.size();
        if (const std::optional<Paging> end = FoldPage()) return *end;
        if (collected_.size() > kPagedRowRoom) {
            collected_.resize(kPagedRowRoom);
            return EndPagingShort(kRowRoomWarning);
        }
        // A page of fewer rows than a full one, the table's header alone
        // included, is the site's last, also when days that came while the
        // run paged pushed only rows collected before onto it.
        if (request_.PageRows < request_.GetLine) return Paging::Complete;
        // A full page all of whose rows were collected before: a site that
        // shows one page whatever the position asked for would show it for
        // ever.
        if (collected_.size() == pageStart && request_.RepeatedRows > 0) return EndPagingShort(kRepeatedPageWarning);
        request_.GetPosition += request_.GetLine;
        if (!collected_.empty() && platform::LeadingDateText(collected_.back().Text[0]) <= firstWanted)
            return Paging::Complete;
    }
}

// Paging that the site could not take further back, for `reason`.
Paging StockCollection::EndPagingShort(const std::string& reason) {
    RunLog(common::log_tag::kWarning, "06", reason + PriceStockText(company_));
    RunLog(common::log_tag::kWarning, "06", fetch_.Url);
    request_.TotalRows = static_cast<long>(collected_.size());
    return Paging::Short;
}

// The days between the data held and the oldest date the pages reached (by
// a row collected, or by one left out as its prices cannot be true: the site
// has the day all the same); up to the last date asked for when they reached
// none.
DateSpan StockCollection::Gap() const {
    platform::Date oldest = request_.PositionDate;
    if (!collected_.empty()) {
        // The oldest row, wherever a page put it: a site may give its rows
        // oldest first.
        const auto byDate = [](const marketdata::PriceRec& a, const marketdata::PriceRec& b) {
            return platform::LeadingDateText(a.Text[0]) < platform::LeadingDateText(b.Text[0]);
        };
        const marketdata::PriceRec& oldestRow = *std::min_element(collected_.begin(), collected_.end(), byDate);
        platform::Date reached;
        if (platform::ParseDateInto(platform::LeadingDateText(oldestRow.Text[0]), reached))
            oldest = std::min(oldest, reached);
        oldest = platform::AddDays(oldest, -1);
    }
    return {platform::AddDays(*joinDate_, 1), oldest};
}

// Whether the rows collected join the series held. Paging that ended
// anywhere but at the data held (a last page, the site's no-data page after a
// full one, a page that ended early) leaves days between them and the data
// held, which would be a gap that no later run fills, as it asks only from
// the newest date held: the site is asked for them once more. A stock that
// holds nothing takes what the site has, unless paging stopped before any
// row; a recollection after a split would replace the whole history, and
// keeps the files held unless its data ran out.
Paging StockCollection::JoinHeldSeries(Paging paging) {
    if (paging == Paging::Cancelled || paging == Paging::PageFailed) return paging;
    if (recollecting_ || !joinDate_) {
        const bool stoppedShort = paging == Paging::Short && (recollecting_ || collected_.empty());
        return stoppedShort ? Paging::PageFailed : Paging::Complete;
    }
    // Nothing for the dates asked: there is nothing to join.
    if (paging == Paging::NoData && collected_.empty()) return Paging::Complete;
    const DateSpan gap = Gap();
    return gap.Empty() ? Paging::Complete : AskForTheGap(gap);
}

// Asks the site for the days of `gap` alone, through the period of the
// request (the oldest date reached stays that of the pages before). Their
// rows are collected as any other; what the site still leaves out when it
// has no more rows for them is its own gap, merged with a warning that names
// it. An answer that fails, or stops short, fails the stock.
Paging StockCollection::AskForTheGap(const DateSpan& gap) {
    const PriceRequest asked = request_;
    request_.FromDate = gap.first;
    request_.ToDate = gap.last;
    request_.GetPosition = 0;
    const Paging answer = CollectPages();
    // The dates of the stock's request (a split is new up to its To date).
    request_.FromDate = asked.FromDate;
    request_.ToDate = asked.ToDate;
    if (answer == Paging::Cancelled) return answer;
    if (answer == Paging::PageFailed || answer == Paging::Short)
        return RefuseGap("空白期間" + gap.Text() + "の確認失敗");
    if (const DateSpan left = Gap(); !left.Empty()) {
        RunLog(common::log_tag::kWarning, "10",
               "株価時系列データの空白期間はサイトにデータがありません。　" + PriceStockText(company_) +
                   "　期間=" + left.Text());
        RunLog(common::log_tag::kWarning, "10", fetch_.Url);
    }
    return Paging::Complete;
}

// Names the stock, the page and `why` its rows are not written.
Paging StockCollection::RefuseGap(const std::string& why) {
    RunLog(common::log_tag::kWarning, "08",
           "株価時系列データが保有データまで届かないため書き込みません（" + why + "）。　" + PriceStockText(company_) +
               "　保有最終日=" + platform::DateText(request_.LastHeldDate));
    RunLog(common::log_tag::kWarning, "08", fetch_.Url);
    return Paging::PageFailed;
}

// Fetches and folds the current page, refetching a page whose table cannot
// be found; how paging ends when it ends here.
std::optional<Paging> StockCollection::FoldPage() {
    const std::string processName = common::State().context.processName;
    for (int recovery = 0;;) {
        if (CWHTM12M(processName, std::string(kOwnId) + "(2)：", fetch_, PageText(), PageLink(), false) < 1) {
            return Paging::PageFailed;
        }
        std::int32_t header = ParsePriceTable(request_.Category, columns_, fetch_, PageText());
        if (header < 0) return Paging::NoData;
        if (header == 0) {
            header = FindPriceTableByShape(request_.Category, columns_, fetch_, PageText());
            if (header > 0) {
                RunLog(common::log_tag::kWarning, "03", "編集位置の補正完了　　　　" + PriceStockText(company_));
                RunLog(common::log_tag::kWarning, "03", fetch_.Url);
            }
        }
        if (header > 0) {
            if (IsAnotherStocksPage(header, request_.MarketSuffix)) return Paging::PageFailed;
            request_.RowIndex = header + 1;
            switch (AHPJP44M(company_, request_, columns_, collected_, fetch_, PageText())) {
                case PageFold::Whole: return std::nullopt;
                case PageFold::EndedEarly: return Paging::Short;
                case PageFold::NotWhole: return Paging::PageFailed;
            }
        }
        if (header < 0) return Paging::NoData;
        if (recovery > kMaxRecoveries) {
            RunLog(common::log_tag::kWarning, "04",
                   "編集位置の特定・補正不能　" + PriceStockText(company_) + "  R=" + std::to_string(recovery));
            RunLog(common::log_tag::kWarning, "04", fetch_.Url);
            return Paging::PageFailed;
        }
        ++recovery;
        ShowPageProgress("\r\n\r\n補正のリカバリー中  R=" + std::to_string(recovery));
    }
}

// Sets the dividend and split rows apart. True when a new split means that
// the whole history has to be collected again; otherwise the event rows are
// merged into the split file (`splitRows`).
bool StockCollection::HandleEventRows(Rows& splitRows) {
    if (collected_.empty()) return false;
    Rows events;
    std::string splitDate;
    if (!SeparateEventRows(collected_, events, splitDate)) return false;
    request_.EventRowCount = static_cast<long>(events.size());
    request_.TotalRows = static_cast<long>(collected_.size());
    // A split is new when it lies after the data held and within the dates
    // collected: a page may show one dated after them, which the collection
    // started again would find again, without end.
    const bool newSplit =
        splitDate > platform::DateText(request_.LastHeldDate) && splitDate <= platform::DateText(request_.ToDate);
    // The recollection itself starts nothing again: once per stock and call.
    if (!recollecting_ && request_.PeriodMode != "4" && newSplit) {
        StartAgainAfterSplit();
        return true;
    }
    MergePriceRowsByDate(heldSplits_, events, splitRows);
    // A recollection puts its split rows in place with its series.
    if (!recollecting_) files_.Replace(common::file_number::kSplit, splitRows);
    return false;
}

void StockCollection::StartAgainAfterSplit() {
    RunLog(common::log_tag::kWarning, "05", "株式分割発生の為、株価データを全件再収集　" + PriceStockText(company_));
    common::WriteSetting("MirControl\\HpGet\\HpSplit", "1");
    msg_.LabelText4 = "株式分割発生の為、株価データを全件再収集中";
}

// The dates of the series file held (both "1900/01/01" without one).
void StockCollection::KeepSeriesTerm() { company_.Term[kPriceKind] = seriesTerm_; }

// Chart lines and bar data of an older series no longer fit the new one.
void StockCollection::ForgetChartLines() {
    ClearProcessStamp(2, company_);
    ClearProcessStamp(3, company_);
    marketdata::DeleteChartLineFiles(env_, company_.Key);
}

// False when a recollection found no rows: it has failed, and the files
// held stay.
bool StockCollection::MergeAndWrite(const Rows& splitRows) {
    marketdata::TermRec& term = company_.Term[kPriceKind];
    if (request_.TotalRows < 1) {
        KeepSeriesTerm();
        return !recollecting_;
    }
    // The chart lines are of the series held: they go with it after a split,
    // and a daily series collected from nothing has none of its own yet. The
    // other candles are not judged: theirs leave the chart lines alone.
    if (recollecting_ || (fromNothing_ && candle_ == kDaily)) ForgetChartLines();
    MergePriceRowsByDate(held_, collected_, merged_);
    ComputeMovingAverages(merged_);
    marketdata::CheckStockSplit(company_, merged_, splitRows);
    term.FirstDate = platform::LeadingDateText(merged_.front().Text[0]);
    term.LastDate = platform::LeadingDateText(merged_.back().Text[0]);
    // The series first: once it is new, a stopped call is not taken for a
    // new split again.
    PutInPlace(common::file_number::kPriceSeries, merged_);
    if (recollecting_) PutInPlace(common::file_number::kSplit, splitRows);
    return true;
}

// The rows in place of the file's ".txt", which goes when there are none. A
// recollection keeps the file it replaces as ".bak" when the settings ask,
// and the ".txt" is never missing in between.
void StockCollection::PutInPlace(long fileNumber, const Rows& rows) {
    if (recollecting_) {
        if (request_.BackupFlag == "1") {
            files_.Backup(fileNumber);
        } else {
            files_.Delete(fileNumber, ".bak");
        }
    }
    if (rows.empty()) {
        files_.Delete(fileNumber, ".txt");
    } else {
        files_.Replace(fileNumber, rows);
    }
}

}  // namespace

// Every kind of process collects a stock's pages alike.
StockEnd AHPJP41M([[maybe_unused]] long processKind, common::EnvRec& env, common::MSGRec& msg,
                  marketdata::CdmRec& company, const common::SystemStateRec& settings, const std::string& candle,
                  common::TSDRec& task) {
    common::ProcedureIdGuard guard(kOwnId);
    common::State().CancelRequested = false;
    for (bool recollecting = false;; recollecting = true) {
        StockCollection stock(env, msg, company, settings, candle, task, recollecting);
        switch (stock.Run()) {
            case Outcome::Done: return StockEnd::Collected;
            case Outcome::Failed:
                // The stock's warning, as every collector writes one for a
                // company whose pages it could not have.
                RunLog(common::log_tag::kWarning, "00",
                       common::State().context.processName + "無し(2) " + Trim(company.Key.CorpCode) + ":" +
                           marketdata::CompanyName(company));
                return StockEnd::Failed;
            case Outcome::Cancelled: return StockEnd::Cancelled;
            case Outcome::Restart: break;
        }
    }
}

}  // namespace collect

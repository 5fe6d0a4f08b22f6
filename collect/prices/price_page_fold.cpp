#include "collect/prices/price_page_fold.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>

#include "collect/prices/price_log_lines.h"
#include "collect/prices/price_page_candle.h"
#include "collect/prices/price_sites.h"
#include "collect/web/report_numbers.h"
#include "common/logs/logs.h"
#include "common/settings/settings.h"
#include "common/state/run_state.h"
#include "common/text/narrow_text.h"
#include "common/text/web_text.h"
#include "marketdata/prices/possible_prices.h"
#include "platform/numbers/date.h"
#include "platform/numbers/date_parse.h"
#include "platform/numbers/numeric_text.h"
#include "platform/text/utf8_text.h"

namespace collect {

namespace {

using marketdata::PriceRec;

constexpr const char* kConvertId = "AHPJP441";
constexpr const char* kFoldId = "AHPJP44M";

constexpr std::string_view kStockCategory = "1000";
constexpr int kLastImpossibleYear = 1969;  // the sources' "no date" rows read as 1969/12/31
constexpr std::size_t kRowLineColumns = 7;

// The run-log switches of "90:Worning" and "20:Info   " lines. A page that
// ends early says why at the default switches: the user has to learn that a
// stock was not collected whole.
constexpr int kWarningSwitch = 1;
constexpr int kInfoSwitch = 15;

// The forms of the row dates by country: a monthly row's label ("Mar 05")
// anywhere, else "9-Mar-05" for the United States and China and "Mar-9-05"
// elsewhere, pieces after the year ignored. Japanese dates are read as typed
// by hand, or by their digit runs. Price rows never lie in the future, so a
// two-digit year belongs to the latest century in which it is not after
// this year.
constexpr std::string_view kMonthLabel[] = {"b y"};
constexpr std::string_view kDayFirst[] = {"d-b-y", "d-b-y-*"};
constexpr std::string_view kMonthFirst[] = {"b-d-y", "b-d-y-*"};

// A row's date as the page wrote it; `monthOnly` when it named a month alone.
struct RowDate {
    platform::Date date;
    bool monthOnly = false;
};

bool HasThreeDigitRuns(std::string_view text) {
    int runs = 0;
    bool inRun = false;
    for (const char c : text) {
        const bool digit = c >= '0' && c <= '9';
        if (digit && !inRun) ++runs;
        inRun = digit;
    }
    return runs >= 3;
}

// `thisYear`: the year of the run's day, the latest a two-digit year stands for.
// Full-width digits and signs are read as their narrow forms.
std::optional<RowDate> ReadRowDate(const std::string& country, std::string_view written, int thisYear) {
    const std::string narrow = common::ToNarrow(written);
    const std::string_view text = narrow;
    if (const std::optional<platform::Date> month = platform::ParseDateForms(text, kMonthLabel, thisYear)) {
        return RowDate{*month, true};
    }
    const PriceSite* site = PriceSiteOf(country);
    if (site != nullptr && site->japaneseDates) {
        if (const std::optional<platform::Date> parsed = platform::ParseDate(text)) {
            return RowDate{*parsed, !HasThreeDigitRuns(text)};
        }
        const std::optional<platform::Date> runs = platform::ParseDigitRunsDate(text, thisYear);
        return runs ? std::optional<RowDate>(RowDate{*runs}) : std::nullopt;
    }
    // The sites of other families write the day first; a country without
    // price pages is read month first.
    const bool dayFirst = site != nullptr;
    const std::optional<platform::Date> date =
        platform::ParseDateForms(text, dayFirst ? std::span(kDayFirst) : std::span(kMonthFirst), thisYear);
    return date ? std::optional<RowDate>(RowDate{*date}) : std::nullopt;
}

void LogUnreadableDate(const std::string& dateText) {
    common::WriteErrorLog(common::State().errorLogOn, kConvertId, common::log_tag::kErrApl, "00",
                          "株価時系列の日付変換不能　日付=<" + dateText + ">");
}

std::string RowLine(const PriceRec& row) {
    std::string line = row.Text[0];
    for (std::size_t col = 1; col < kRowLineColumns; ++col) line += "\t" + row.Text[col];
    return line;
}

bool IsEventLine(const std::string& line) { return line.find_first_of("$:") != std::string::npos; }

std::span<const std::string> Prices(const PriceRec& row) { return std::span(row.Text).subspan(1, 4); }

// A dividend or split note: it stands in the open column and leaves the
// other prices empty.
bool IsEventRow(const PriceRec& row) {
    const auto prices = Prices(row);
    return std::any_of(prices.begin(), prices.end(), IsEventLine);
}

// A price row whose prices cannot be true (not all numbers, as a row cut
// short or read in the wrong charset gives, 0, negative, or out of order)
// would enter the series as a false row. A dividend or split note has none.
bool PossibleRow(const PriceRec& row) { return IsEventRow(row) || marketdata::HasPossiblePrices(row); }

// The row collected from `from` on that `rec` repeats: a price row of its
// date, or the same dividend or split note (two notes of a day are two
// rows). Pages give their rows newest first: the search back from the last
// row ends at the first later date.
const PriceRec* RepeatedRow(const std::vector<PriceRec>& rows, std::size_t from, const PriceRec& rec) {
    const bool note = IsEventRow(rec);
    for (std::size_t i = rows.size(); i-- > from;) {
        const PriceRec& row = rows[i];
        if (row.Text[0] > rec.Text[0]) break;
        if (row.Text[0] != rec.Text[0] || IsEventRow(row) != note) continue;
        if (!note || RowLine(row) == RowLine(rec)) return &row;
    }
    return nullptr;
}

void Warn(const std::string& code, const std::string& message) {
    common::WriteInfoLog(common::LogSwitch(kWarningSwitch), kFoldId, common::log_tag::kWarning, code, message);
}

void Inform(const std::string& code, const std::string& message) {
    common::WriteInfoLog(common::LogSwitch(kInfoSwitch), kFoldId, common::log_tag::kInfo, code, message);
}

}  // namespace

std::string AHPJP441(const std::string& country, const std::string& dateText) {
    const std::optional<RowDate> date = ReadRowDate(country, platform::TrimBlanks(dateText), platform::Now().date.year);
    if (!date) LogUnreadableDate(dateText);
    return date ? platform::DateText(date->date) : "";
}

namespace {

// Why a row of a page is taken or left out: each row is classified once.
enum class RowKind {
    NoRow,        // no date, a note in the date column above no prices, or the header repeated
    Unreadable,   // a row of prices whose date cannot be read
    EndOfDates,   // dated 1969 or earlier: the sources' rows without a date
    Impossible,   // prices that cannot be true
    AfterLatest,  // a price row after the run's day or the last date asked for
    Repeated,     // a row of a date collected on this page or the page before
    Taken,
};

struct PageRow {
    RowKind kind = RowKind::NoRow;
    std::string dateText;
    RowDate date;
    platform::Date key;  // the date the row is kept under
    PriceRec rec;
    const PriceRec* first = nullptr;  // the row a Repeated row repeats
};

// Folds the rows of one page into the stock's rows.
class PageFolder {
public:
    PageFolder(const marketdata::CdmRec& company, PriceRequest& request, const PriceColumnMap& map,
               std::vector<PriceRec>& rows, const FetchRec& fetch, const PageCellTable& pageText)
        : company_(company),
          request_(request),
          map_(map),
          rows_(rows),
          fetch_(fetch),
          pageText_(pageText),
          before_(rows.size()),
          // A date repeated across pages is looked for among the rows of
          // this page and the page before: a site whose pages shift while
          // the run pages repeats rows at their border.
          searchFrom_(before_ - std::min(before_, static_cast<std::size_t>(std::max(0L, request.PageRows)))),
          stock_(request.Category == kStockCategory),
          today_(platform::Now().date),
          latest_(std::min(request.ToDate, today_)),
          candle_(request.Candle),
          headerDate_(platform::TrimBlanks(pageText.At(static_cast<std::int32_t>(request.RowIndex) - 1, map.DateCol))) {
    }

    PageFold Fold();

private:
    PageRow Classify(std::int32_t row) const;
    std::string CellValue(std::int32_t row, std::int32_t col) const;

    const marketdata::CdmRec& company_;
    PriceRequest& request_;
    const PriceColumnMap& map_;
    std::vector<PriceRec>& rows_;
    const FetchRec& fetch_;
    const PageCellTable& pageText_;
    std::size_t before_;
    std::size_t searchFrom_;
    bool stock_;
    platform::Date today_;
    platform::Date latest_;
    PageCandle candle_;
    std::string headerDate_;  // the date column's label in the table's header
};

// A number beyond the range of amounts reads "0": kept, it would stop every
// later reading of the series. Full-width digits are digits.
std::string PageFolder::CellValue(std::int32_t row, std::int32_t col) const {
    return WithinRangeOrZero("株価", common::NumberTextOrSame(common::ToNarrow(pageText_.At(row, col))));
}

PageRow PageFolder::Classify(std::int32_t row) const {
    PageRow out;
    out.dateText = platform::TrimBlanks(pageText_.At(row, map_.DateCol));
    if (out.dateText.empty()) return out;
    PriceRec& rec = out.rec;
    const std::optional<RowDate> date = ReadRowDate(request_.Country, out.dateText, today_.year);
    if (!date) {
        // A long table repeats its header among its rows.
        if (out.dateText == headerDate_) return out;
        // A note under the table stands in the date column alone.
        const std::int32_t prices[] = {map_.OpenCol, map_.HighCol, map_.LowCol, map_.CloseCol};
        for (const std::int32_t col : prices) {
            if (!platform::TrimBlanks(pageText_.At(row, col)).empty()) {
                out.kind = RowKind::Unreadable;
                break;
            }
        }
        return out;
    }
    out.date = *date;
    const platform::Date& day = out.date.date;
    if (day.year <= kLastImpossibleYear) {
        out.kind = RowKind::EndOfDates;
        return out;
    }
    rec.Text[1] = CellValue(row, map_.OpenCol);
    rec.Text[2] = CellValue(row, map_.HighCol);
    rec.Text[3] = CellValue(row, map_.LowCol);
    rec.Text[4] = CellValue(row, map_.CloseCol);
    rec.Text[5] = stock_ ? CellValue(row, map_.VolumeCol) : "0";
    rec.Text[6] = stock_ ? CellValue(row, map_.AdjCloseCol) : "0";
    // A monthly row stands for its month, whichever trading day the page
    // names; dividend and split notes (no high) keep their own day.
    out.key = day;
    if (stock_ && request_.Candle == "M" && !rec.Text[2].empty()) out.key.day = 1;
    if (!PossibleRow(rec)) {
        out.kind = RowKind::Impossible;
        return out;
    }
    // A price row after the run's day or the last date asked for would end
    // the series past days the site has not given yet, and the next run
    // would ask only from it. A note may announce a coming split.
    if (out.key > latest_ && !IsEventRow(rec)) {
        out.kind = RowKind::AfterLatest;
        return out;
    }
    rec.Text[0] = platform::DateText(out.key);
    // One row a date: the first read, the newer page's, stays.
    out.first = RepeatedRow(rows_, searchFrom_, rec);
    out.kind = out.first != nullptr ? RowKind::Repeated : RowKind::Taken;
    return out;
}

PageFold PageFolder::Fold() {
    const std::int32_t firstRow = static_cast<std::int32_t>(request_.RowIndex);
    candle_.ReadStatements(fetch_, pageText_, firstRow - 1, map_, marketdata::CompanyName(company_));
    bool endedEarly = false;
    // Rows of the table that were left out still fill the page: a full page
    // with one of them is not the last page.
    long skippedRows = 0;
    std::string unreadable;
    long unreadableRows = 0;
    request_.RepeatedRows = 0;
    for (std::int32_t row = firstRow; row <= fetch_.RowCount && !endedEarly; ++row) {
        PageRow page = Classify(row);
        if (page.kind != RowKind::NoRow && page.kind != RowKind::Unreadable && page.kind != RowKind::EndOfDates &&
            !IsEventRow(page.rec)) {
            candle_.AddRow(page.date.date, page.date.monthOnly);
        }
        switch (page.kind) {
            case RowKind::NoRow: continue;
            case RowKind::Unreadable:
                LogUnreadableDate(page.dateText);
                unreadable += (unreadable.empty() ? "" : ",") + std::to_string(row - firstRow + 1);
                ++unreadableRows;
                break;
            case RowKind::EndOfDates:
                Warn("05", "株価時系列データの日付が不正です。　　" + PriceStockText(company_) + "　日付=<" +
                               page.dateText + ">");
                Warn("06", fetch_.Url);
                endedEarly = true;
                continue;
            case RowKind::Impossible:
                LogImpossiblePriceRow(kFoldId, company_, page.dateText, fetch_.Url);
                // The page reached its day all the same.
                if (page.key <= latest_) request_.PositionDate = page.key;
                break;
            case RowKind::AfterLatest:
                Warn("07", "株価時系列データの日付が収集期間外です（除外）。　　" + PriceStockText(company_) +
                               "　日付=<" + page.dateText + ">");
                Warn("08", fetch_.Url);
                break;
            case RowKind::Repeated: {
                request_.PositionDate = page.key;
                ++request_.RepeatedRows;
                const std::string held = RowLine(*page.first);
                const std::string current = RowLine(page.rec);
                if (held != current) {
                    common::WriteSetting(common::SettingKeyPath("HpGet", "HpDupSts"), "1");
                    Warn("01", "株価時系列データの日付が重複しています。　　" + PriceStockText(company_));
                    Warn("02", fetch_.Url);
                    Warn("03", held);
                    Warn("04", current);
                } else {
                    Inform("01", "株価時系列データの重複データを補正。　　" + PriceStockText(company_));
                    Inform("02", fetch_.Url);
                    Inform("03", held);
                }
                break;
            }
            case RowKind::Taken:
                request_.PositionDate = page.key;
                rows_.push_back(std::move(page.rec));
                continue;
        }
        ++skippedRows;
    }
    request_.PageRows = static_cast<long>(rows_.size() - before_) + skippedRows;
    request_.TotalRows = static_cast<long>(rows_.size());
    // Rows of prices whose dates cannot be read (read in another charset,
    // for one) leave days out that no later run asks for again.
    if (unreadableRows > 0) {
        Warn("09", "株価時系列データの日付が読めません。　　" + PriceStockText(company_) +
                       "　件数=" + std::to_string(unreadableRows) + "　行=<" + unreadable + ">");
        Warn("10", fetch_.Url);
        return PageFold::NotWhole;
    }
    if (const std::optional<std::string>& why = candle_.Mismatch()) {
        Warn("11", "株価時系列データのページが" + CandleName(request_.Candle) + "ではありません。　　" +
                       PriceStockText(company_) + "　理由=" + *why);
        Warn("12", fetch_.Url);
        return PageFold::NotWhole;
    }
    return endedEarly ? PageFold::EndedEarly : PageFold::Whole;
}

}  // namespace

PageFold AHPJP44M(const marketdata::CdmRec& company, PriceRequest& request, const PriceColumnMap& map,
                  std::vector<PriceRec>& rows, const FetchRec& fetch, const PageCellTable& pageText) {
    return PageFolder(company, request, map, rows, fetch, pageText).Fold();
}

}  // namespace collect

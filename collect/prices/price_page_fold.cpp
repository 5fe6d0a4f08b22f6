#include "collect/prices/price_page_fold.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>

#include "collect/prices/price_log_lines.h"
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
constexpr std::string_view kDayFirst[] = {"b y", "d-b-y", "d-b-y-*"};
constexpr std::string_view kMonthFirst[] = {"b y", "b-d-y", "b-d-y-*"};

std::optional<platform::Date> ReadRowDate(const std::string& country, std::string_view text) {
    const int thisYear = platform::Now().date.year;
    const PriceSite* site = PriceSiteOf(country);
    if (site != nullptr && site->japaneseDates) {
        if (const std::optional<platform::Date> month = platform::ParseDateForms(text, kMonthLabel, thisYear)) {
            return month;
        }
        if (const std::optional<platform::Date> parsed = platform::ParseDate(text)) return parsed;
        return platform::ParseDigitRunsDate(text, thisYear);
    }
    // The sites of other families write the day first; a country without
    // price pages is read month first.
    const bool dayFirst = site != nullptr;
    return platform::ParseDateForms(text, dayFirst ? std::span(kDayFirst) : std::span(kMonthFirst), thisYear);
}

// The row date, or nullopt after logging that it cannot be read.
std::optional<platform::Date> ConvertRowDate(const std::string& country, const std::string& dateText) {
    const std::optional<platform::Date> date = ReadRowDate(country, platform::TrimBlanks(dateText));
    if (!date) {
        common::WriteErrorLog(common::State().errorLogOn, kConvertId, common::log_tag::kErrApl, "00",
                              "株価時系列の日付変換不能　日付=<" + dateText + ">");
    }
    return date;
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

// A number beyond the range of amounts reads "0": kept, it would stop every
// later reading of the series. Full-width digits are digits.
std::string CellValue(const PageCellTable& pageText, std::int32_t row, std::int32_t col) {
    return WithinRangeOrZero("株価", common::NumberTextOrSame(common::ToNarrow(pageText.At(row, col))));
}

}  // namespace

std::string AHPJP441(const std::string& country, const std::string& dateText) {
    const std::optional<platform::Date> date = ConvertRowDate(country, dateText);
    return date ? platform::DateText(*date) : "";
}

bool AHPJP44M(const marketdata::CdmRec& company, PriceRequest& request, const PriceColumnMap& map,
              std::vector<PriceRec>& rows, const FetchRec& fetch, const PageCellTable& pageText) {
    const std::size_t before = rows.size();
    // A date repeated across pages is looked for among the rows of this page
    // and the page before: a site whose pages shift while the run pages
    // repeats rows at their border.
    const std::size_t searchFrom = before - std::min(before, static_cast<std::size_t>(std::max(0L, request.PageRows)));
    const bool stock = request.Category == kStockCategory;
    const platform::Date latest = std::min(request.ToDate, platform::Now().date);
    bool whole = true;
    // Rows of the table that were skipped still fill the page: a full page
    // with one of them is not the last page.
    long skippedRows = 0;
    long datedRows = 0;
    request.RepeatedRows = 0;
    for (std::int32_t row = static_cast<std::int32_t>(request.RowIndex); row <= fetch.RowCount; ++row) {
        const std::string dateText = platform::TrimBlanks(pageText.At(row, map.DateCol));
        if (dateText.empty()) continue;
        std::optional<platform::Date> date = ConvertRowDate(request.Country, dateText);
        if (!date) {
            ++skippedRows;
            continue;
        }
        ++datedRows;
        if (date->year <= kLastImpossibleYear) {
            Warn("05",
                 "株価時系列データの日付が不正です。　　" + PriceStockText(company) + "　日付=<" + dateText + ">");
            Warn("06", fetch.Url);
            whole = false;
            break;
        }
        PriceRec rec;
        rec.Text[1] = CellValue(pageText, row, map.OpenCol);
        rec.Text[2] = CellValue(pageText, row, map.HighCol);
        rec.Text[3] = CellValue(pageText, row, map.LowCol);
        rec.Text[4] = CellValue(pageText, row, map.CloseCol);
        rec.Text[5] = stock ? CellValue(pageText, row, map.VolumeCol) : "0";
        rec.Text[6] = stock ? CellValue(pageText, row, map.AdjCloseCol) : "0";
        // A monthly row stands for its month, whichever trading day the page
        // names; dividend and split notes (no high) keep their own day.
        if (stock && request.Candle == "M" && !rec.Text[2].empty()) date->day = 1;
        if (!PossibleRow(rec)) {
            LogImpossiblePriceRow(kFoldId, company, dateText, fetch.Url);
            // The page reached its day all the same.
            if (*date <= latest) request.PositionDate = *date;
            ++skippedRows;
            continue;
        }
        // A price row after the run's day or the last date asked for would
        // end the series past days the site has not given yet, and the next
        // run would ask only from it. A note may announce a coming split.
        if (*date > latest && !IsEventRow(rec)) {
            Warn("07", "株価時系列データの日付が収集期間外です（除外）。　　" + PriceStockText(company) + "　日付=<" +
                           dateText + ">");
            Warn("08", fetch.Url);
            ++skippedRows;
            continue;
        }
        rec.Text[0] = platform::DateText(*date);
        request.PositionDate = *date;

        // One row a date: the first read, the newer page's, stays.
        if (const PriceRec* first = RepeatedRow(rows, searchFrom, rec)) {
            ++request.RepeatedRows;
            const std::string held = RowLine(*first);
            const std::string current = RowLine(rec);
            if (held != current) {
                common::WriteSetting(common::SettingKeyPath("HpGet", "HpDupSts"), "1");
                Warn("01", "株価時系列データの日付が重複しています。　　" + PriceStockText(company));
                Warn("02", fetch.Url);
                Warn("03", held);
                Warn("04", current);
            } else {
                Inform("01", "株価時系列データの重複データを補正。　　" + PriceStockText(company));
                Inform("02", fetch.Url);
                Inform("03", held);
            }
            ++skippedRows;
            continue;
        }
        rows.push_back(std::move(rec));
    }
    // A page none of whose dates could be read (read in another charset, for
    // one) is no page of the site's last rows.
    if (whole && datedRows == 0 && skippedRows > 0) {
        Warn("09", "株価時系列データの日付が読めません。　　" + PriceStockText(company) +
                       "　件数=" + std::to_string(skippedRows));
        Warn("10", fetch.Url);
        whole = false;
    }
    request.PageRows = static_cast<long>(rows.size() - before) + skippedRows;
    request.TotalRows = static_cast<long>(rows.size());
    return whole;
}

}  // namespace collect

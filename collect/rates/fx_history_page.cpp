/*
 * Reads a currency's rate history out of a page's cell table. FindFxHistoryHeader scans for the
 * row where a "通貨種類" cell starts a header naming the date column and every rate code, with
 * MapFxHistoryColumns building the column map. ReadFxHistoryRows then reads the rows below through
 * that map until the date column stops holding date-shaped text. HasNextFxPage looks for the link
 * to the next page. FillFxHistoryUrl builds each page's address from a template, the currency code
 * and the row offset.
 */
#include "collect/rates/fx_history_page.h"

#include "collect/rates/exchange_rate_files.h"
#include "collect/rates/rate_cells.h"
#include "collect/web/page_cell_scan.h"
#include "common/text/narrow_text.h"
#include "common/text/web_text.h"
#include "platform/numbers/date.h"
#include "platform/numbers/date_parse.h"
#include "platform/text/utf8_text.h"

namespace collect {

namespace {

constexpr const char* kDateHeader = "通貨種類";
// Dates before this year are refused as outside the collection period.
constexpr int kFirstRateYear = 1970;

// A cell written as a date, year, month and day joined by "/" or "-", whether
// or not it names a day of the calendar.
bool WrittenAsDate(std::string_view text) {
    std::size_t at = 0;
    // Both lambdas advance the shared position, so the parts are matched in order. digits takes at
    // most `most` digits and succeeds with at least `least`: "2025/2/30" passes as 4, 1 and 2
    // digits.
    const auto digits = [&](std::size_t least, std::size_t most) {
        const std::size_t start = at;
        while (at < text.size() && at - start < most && text[at] >= '0' && text[at] <= '9') ++at;
        return at - start >= least;
    };
    const auto separator = [&] {
        if (at >= text.size() || (text[at] != '/' && text[at] != '-')) return false;
        ++at;
        return true;
    };
    // The final check rejects trailing text: in "2025/02/300" the day takes "30" and the "0" left
    // over fails the match.
    return digits(4, 4) && separator() && digits(1, 2) && separator() && digits(1, 2) && at == text.size();
}

std::string Cell(const PageCellTable& table, std::int32_t row, std::int32_t col) {
    return platform::TrimBlanks(table.At(row, col));
}

}  // namespace

std::string FillFxHistoryUrl(const std::string& urlTemplate, const std::string& currencyCode, long offset) {
    std::string url = urlTemplate;
    common::ReplaceInPlace(url, "@Country@", currencyCode);
    // The offset goes in as decimal text: offset 20 turns "@Next@" into "20".
    common::ReplaceInPlace(url, "@Next@", std::to_string(offset));
    return url;
}

int MapFxHistoryColumns(const PageCellTable& table, std::int32_t row, std::int32_t fromCol, FxColumnMap& map) {
    FxColumnMap found;
    int matched = 0;
    bool repeated = false;
    // A slot that is already nonzero means the same header appeared twice in the row. The count
    // still rises, but the repeat makes the function return 0 regardless.
    const auto take = [&](std::int32_t& column, std::int32_t col) {
        repeated = repeated || column != 0;
        column = col;
        ++matched;
    };
    for (const PageCellTable::Cell& stored : table.CellsOf(row, fromCol)) {
        const std::int32_t col = stored.col;
        const std::string cell = platform::TrimBlanks(table.Text(stored));
        if (cell == kDateHeader) take(found.DateCol, col);
        for (std::size_t i = 0; i < kRateCodes.size(); ++i) {
            if (cell == kRateCodes[i]) take(found.RateCols[i], col);
        }
    }
    // On a repeat the caller's map is left untouched, and 0 is below any acceptance threshold.
    if (repeated) return 0;
    map = found;
    return matched;
}

std::int32_t FindFxHistoryHeader(const PageCellTable& table, FxColumnMap& map) {
    std::int32_t header = 0;
    std::int32_t triedRow = 0;
    ScanPageCells(table, 1, 1, [&](std::int32_t row, std::int32_t col, const std::string& cell) {
        // A later start in a row maps a part of the cells the first start
        // mapped, so it cannot match more: each row is mapped once.
        if (row == triedRow || cell.find(kDateHeader) == std::string::npos) return true;
        triedRow = row;
        FxColumnMap candidate;
        // Repeats return 0, so the count can be at most the number of rate codes plus one.
        // Exceeding the code count therefore means the date column and every rate column were each
        // found exactly once.
        if (MapFxHistoryColumns(table, row, col, candidate) <= static_cast<std::int32_t>(kRateCodes.size()))
            return true;
        map = candidate;
        header = row;
        // Returning false stops the scan at the first row that qualifies.
        return false;
    });
    return header;
}

std::int32_t ReadFxHistoryRows(const PageCellTable& table, const FxColumnMap& map, std::int32_t firstRow,
                               const std::string& currencyCode, std::int64_t per, const platform::Date& runDay,
                               std::vector<FxHistoryRec>& rows, std::vector<RefusedFxRow>& refused) {
    std::int32_t row = firstRow;
    // Rows are counted from 1. Running off the table returns RowCount() + 1.
    for (; row <= table.RowCount(); ++row) {
        const std::string dateText = Cell(table, row, map.DateCol);
        // Full-width digits are digits, as in the rate cells.
        const std::string narrowDate = common::ToNarrow(dateText);
        const std::optional<platform::Date> date = platform::ParseDate(narrowDate);
        if (!date) {
            // Text that is not shaped like a date ends the table. A date-shaped text naming no
            // real day, such as "2025/02/30", is refused and reading goes on.
            if (!WrittenAsDate(narrowDate)) break;
            refused.push_back({dateText, "存在しない日付"});
            continue;
        }
        // With runDay 2024/05/10, a row dated 2024/05/11 is refused, and so is one dated
        // 1969/12/31.
        if (*date > runDay || date->year < kFirstRateYear) {
            refused.push_back({dateText, "収集期間外の日付"});
            continue;
        }
        FxHistoryRec rec;
        rec.Currency = currencyCode;
        // The date is stored in DateText's form rather than as the cell wrote it, so that rows of
        // one day agree under the history file's date key.
        rec.Date = platform::DateText(*date);
        std::size_t i = 0;
        for (; i < rec.Rates.size(); ++i) {
            const std::string cell = Cell(table, row, map.RateCols[i]);
            // Blank or dash-only cells are kept as written and are not divided by per.
            if (GivesNoRate(cell)) {
                rec.Rates[i] = cell;
                continue;
            }
            const std::optional<std::string> rate = RateOfCell(cell, per);
            // Breaking leaves i on the offending rate, and the check below uses it to name that
            // rate code in the reason.
            if (!rate) break;
            rec.Rates[i] = *rate;
        }
        if (i < rec.Rates.size()) {
            refused.push_back({dateText, std::string(kRateCodes[i]) + "のレートが不正"});
            continue;
        }
        rows.push_back(std::move(rec));
    }
    return row;
}

bool HasNextFxPage(const PageCellTable& table, std::int32_t fromRow) {
    bool found = false;
    ScanPageCells(table, fromRow, 1, [&](std::int32_t, std::int32_t, const std::string& cell) {
        // found is recomputed for every cell and requires both phrases in the same cell. Stopping
        // the scan at the first match keeps later cells from resetting it.
        found = cell.find("次の") != std::string::npos && cell.find("件を表示する") != std::string::npos;
        return !found;
    });
    return found;
}

}  // namespace collect

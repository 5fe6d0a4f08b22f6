#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "collect/web/label_lookup.h"
#include "collect/web/page_cell_table.h"
#include "collect/web/page_fetch.h"
#include "common/markets/markets.h"

namespace collect {

// A place where a page says whose page it is: its title, its heading, or the
// cell its reader takes the stock's name or code from. Anywhere else a page
// may name other stocks (a related one beside its heading, the asked one in
// its footer) without saying anything about itself.
struct CodePlace {
    std::string text;
    // Whether a lone word of a code's form states the code there ("株価速報
    // 騰訊 00700"). A title holds numbers of every kind: it states its code
    // in brackets or after a colon only.
    bool words = true;
};

// The page's title, which the cell tables do not hold.
CodePlace TitlePlace(const FetchRec& fetch);
// The cell at (row, col); an empty place outside the table.
CodePlace CellPlace(const PageCellTable& table, std::int32_t row, std::int32_t col);
// The heading of the table at row `tableRow` (the table the page is read
// for): the first text of the last row above it that holds one.
CodePlace HeadingPlace(const PageCellTable& table, std::int32_t tableRow);
// The cell in `direction` from the first cell, row by row, that contains
// `label` (with `exact`, that is the label); an empty place when there is
// none.
CodePlace LabelledPlace(const PageCellTable& table, std::string_view label, LabelDirection direction,
                        bool exact = false);

// The market by whose rules the pages of a stock of `country` state codes;
// a country without a row of its own states them as the portals do.
const common::Market& CodeMarketOf(std::string_view country);

// The codes of stocks of `market` that a place states, in the order it
// states them. First the codes it states plainly, as the text after the last
// colon in the market's brackets ("【東証1部：7203】", "(NasdaqGS:AAPL)",
// "(600000.SS)") or of a word with a colon ("第一市場:1001"); then, where the
// place takes words and the market's codes are numbers, every word between
// blanks and brackets. A code has the form of the market's codes as pages
// write them: four to six digits and capitals opening with a digit, after a
// "^" and one of the market's exchange suffixes (common::Market), or a US
// ticker whose share class may follow a "/" too. A currency code in
// brackets, "(USD)", is a currency. Wide characters count as narrow ones.
std::vector<std::string> StatedStockCodes(const CodePlace& place, const common::Market& market);

// A code as it compares within the market: narrow, in capitals, without the
// "^" by which the code master marks some listings, without one of the
// market's exchange suffixes, the share class after "." whether the page
// writes ".", "-" or "/" ("BRK-B", "BRK.B", "BRK/B"), a number without its
// leading zeros ("00700", "0700").
std::string ComparableStockCode(std::string_view code, const common::Market& market);

// Whether two spellings name one stock of the market.
bool IsSameStockCode(std::string_view a, std::string_view b, const common::Market& market);

// The code of another stock than `code` that the page states at `places`:
// the first code of the first place whose codes are all others. A page that
// states `code` at every place that states a code is `code`'s, and so is a
// page that states none (as pages without their code in view are taken).
std::optional<std::string> AnotherStockStated(std::span<const CodePlace> places, const std::string& code,
                                              const common::Market& market);

}  // namespace collect

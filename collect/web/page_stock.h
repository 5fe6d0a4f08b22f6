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
// for): the texts of the last row above it that holds one, joined by a
// blank, so that a name row with its code in a cell of its own states it.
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
// states them. A code is stated plainly in the market's brackets, alone or
// after a colon ("【東証1部：7203】", "(NasdaqGS:AAPL)", "(600000.SS)"), or
// after a word and a colon ("第一市場:1001"); where the place takes words
// and the market's codes are numbers, as any word between blanks and
// brackets too. A number that the place gives as a quantity is no code: one
// after a label that names a quantity ("(単位:1000)", "出来高 12000", "終値:
// 2500") or before its unit ("2024 年", "2500 円"); nor are the minutes of a
// time ("4:00PM"). A code has the form of the market's codes as pages write
// them: the width of one of its exchanges (common::Market), with that
// exchange's suffix or none, after a "^"; four to six digits and capitals
// opening with a digit in a market without exchanges; or a US ticker whose
// share class may follow a "/" too. A currency code in brackets, "(USD)", is
// a currency. Wide characters count as narrow ones.
std::vector<std::string> StatedStockCodes(const CodePlace& place, const common::Market& market);

// A code as stored codes of the market compare: narrow, in capitals, without
// the "^" by which the code master marks some listings, the share class
// after "." whether the code writes ".", "-" or "/" ("BRK-B", "BRK.B",
// "BRK/B"), a number without its leading zeros, followed by the suffixes of
// the exchanges whose codes have its width ("0700" and "00700" are one Hong
// Kong code, "000618" a Shanghai or Shenzhen one). Two codes without an
// exchange's suffix are one code when these are equal.
std::string ComparableStockCode(std::string_view code, const common::Market& market);

// Whether two spellings name one listing of the market: the same code as
// ComparableStockCode compares it, of one exchange. A spelling with an
// exchange's suffix names that exchange's listing alone, and only with a
// code of its width; one without names any exchange whose codes have its
// width. So "0700.HK" and "00700" are one stock, "000718.SZ" and "0718" two,
// "000001.SS" and "000001.SZ" two, "1001.T" and "1001" one.
bool IsSameStockCode(std::string_view a, std::string_view b, const common::Market& market);

// The code of another stock than `code` (which may carry the suffix of the
// asked stock's exchange, where it is known) that the page states at
// `places`: a place is read for the stock it is about, the first code it
// states (the one its name carries, "【1001】 … 関連銘柄：【1002】" states
// 1001), and the first place whose code is another's gives it. A page that
// states `code` at every place that states a code is `code`'s, and so is a
// page that states none (as pages without their code in view are taken).
std::optional<std::string> AnotherStockStated(std::span<const CodePlace> places, const std::string& code,
                                              const common::Market& market);

// The asked stock's code as AnotherStockStated compares it: with the suffix
// of its exchange where `exchangeText` (the market suffix its records keep,
// or the one a price collection tries) names one of the market's whose
// codes have the code's width.
std::string AskedStockCode(const std::string& code, std::string_view exchangeText, const common::Market& market);

}  // namespace collect

#pragma once
#include <cstdint>
#include <string>

#include "collect/web/page_cell_table.h"
#include "collect/web/page_fetch.h"

namespace collect {

// The code of the stock that a price page of `country` names in its title
// or above its table (rows before `tableRow`), "" when it names none.
// Japanese pages name it in 【】 ("トヨタ自動車(株)【7203】", "【東証1部：7203】"),
// the portal in parentheses ("Apple Inc. (NasdaqGS:AAPL)", "Tencent
// (0700.HK)"): the text after the last colon, when it has the form of a code
// of the market (a Japanese or Chinese code opens with a digit). The first
// such text counts, the title's before the cells'.
std::string PriceTableStockCode(const std::string& country, const FetchRec& fetch, const PageCellTable& pageText,
                                std::int32_t tableRow);

// True when a page that names the stock `named` names another than `code`.
// A page names a stock by its code, alone or with a market suffix, in either
// letter case, a number with or without leading zeros.
bool NamesAnotherStock(const std::string& named, const std::string& code);

}  // namespace collect

#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "collect/web/page_cell_table.h"
#include "collect/web/page_fetch.h"

namespace collect {

// The codes that a page about a stock of `country` names in its title or in
// its heading (rows 1 to `lastRow`), the title's first. Japanese pages name
// their stock in 【】 ("トヨタ自動車(株)【7203】", "【東証1部：7203】"), the
// portals and the China-stock site in parentheses ("Apple Inc.
// (NasdaqGS:AAPL)", "Tencent (0700.HK)"): the text after the last colon,
// when it has the form of a code of the market (a Japanese or Chinese code
// opens with a digit, a US ticker is in capitals, so that "(Daily)" names
// nothing).
std::vector<std::string> PageStockCodes(const std::string& country, const FetchRec& fetch,
                                        const PageCellTable& pageText, std::int32_t lastRow);

// True when a page that names the stocks `named` names others than `code`
// only. A page names a stock by its code, alone or with a market suffix, in
// either letter case, with or without a leading "^", a number with or
// without leading zeros. A page that names `code` anywhere is its page
// whatever else it names in brackets (a currency, a related stock), so that
// only a page that is plainly another stock's fails.
bool NamesAnotherStock(const std::vector<std::string>& named, const std::string& code);

}  // namespace collect

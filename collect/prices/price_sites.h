#pragma once
#include <string_view>

#include "common/markets/markets.h"

namespace collect {

// One family of price pages (common::PriceFamily): the site and how its
// addresses and pages write months, codes and dates.
struct PriceSite {
    common::PriceFamily family;
    const char* site;  // HpGet\Site<site> names the host
    // The page's path with placeholders; "@Market@" follows "@Code@" where
    // the site addresses a stock by code and exchange, and goes for a market
    // without exchange suffixes.
    const char* path;
    const char* linesPerPage;
    int january;         // the month number of January in addresses
    bool japaneseDates;  // row dates as "2004/1/5" or "2004年1月5日"; else "5-Jan-04"
};

// The price site of a market code; null for a market without price pages.
const PriceSite* PriceSiteOf(std::string_view marketCode);

}  // namespace collect

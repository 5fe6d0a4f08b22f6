#pragma once
#include <string>

#include "collect/prices/price_request.h"

namespace collect {

// The page address of one market's price table, with placeholders between
// "@" signs, and how many rows one page holds.
struct PriceUrlTemplate {
    std::string Country;       // "JPN", "USA", "CHN"
    std::string DataKind;      // "1000" stock or "0010" index: both share the template
    std::string UrlTemplate;   // absolute address
    std::string LinesPerPage;  // "50" or "66"
};

// The template of a market and category (trimmed codes), from the market's
// price site (price_sites.h): hosts come from the settings
// HpGet\SiteJpPrices (Japan) and HpGet\SiteUsPortal (United States, China).
// False, and `tpl` untouched, for a market without price pages or another
// category.
bool GetPriceUrlTemplate(const std::string& country, const std::string& dataKind, PriceUrlTemplate& tpl);

// The address with every placeholder filled from the request except
// "@Market@", which FillMarketSuffix fills afterwards. Days carry no leading
// zero; months count from the site's January ("01"-"12" on the Japanese
// page, "00"-"11" on the US portal); the candle letter goes in lower case. Error 52 for a code that
// cannot fill an address (common::RequireSafeNamePart).
std::string FillPriceUrl(const PriceUrlTemplate& tpl, const PriceRequest& request);

}  // namespace collect

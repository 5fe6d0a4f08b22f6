/*
 * Builds the address of a market's price page in two steps. GetPriceUrlTemplate takes the template
 * and page size from the market's price site. When the market has no exchange suffixes, it also
 * fills the market suffix with blank. FillPriceUrl then puts the request's code, dates, paging
 * values and candle into the "@...@" placeholders. Months pass through MonthText, which shifts
 * them by the site's january value.
 */
#include "collect/prices/price_url.h"

#include <cctype>

#include "collect/prices/market_suffix.h"
#include "collect/prices/price_sites.h"
#include "common/files/name_part.h"
#include "common/startup/process_context.h"
#include "common/text/web_text.h"
#include "platform/numbers/number_format.h"

namespace collect {

namespace {

std::string Digits(long value, const char* format) {
    return platform::FormatNumber(static_cast<double>(value), format);
}

// Each site counts months from its own January.
std::string MonthText(const std::string& country, int month) {
    const PriceSite* site = PriceSiteOf(country);
    // With month 3, a site whose january is 1 gives 3 and one whose january is 0 gives 2; a
    // country without a price site counts from 0, like the second.
    return Digits(site != nullptr ? month - 1 + site->january : month - 1, "00");
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

bool GetPriceUrlTemplate(const std::string& country, const std::string& dataKind, PriceUrlTemplate& tpl) {
    // Only these two categories have price pages, and both use the same template.
    if (dataKind != "1000" && dataKind != "0010") return false;
    const PriceSite* site = PriceSiteOf(country);
    if (site == nullptr) return false;
    const common::Market& market = *common::FindMarket(country);
    tpl.Country = market.code;
    tpl.DataKind = dataKind;
    tpl.UrlTemplate = common::SiteBase(site->site) + site->path;
    // A market without exchange suffixes gets its market placeholder filled with blank here, so no
    // suffix is left to fill later.
    if (market.exchangeSuffixes.empty()) tpl.UrlTemplate = FillMarketSuffix(tpl.UrlTemplate, "");
    tpl.LinesPerPage = site->linesPerPage;
    return true;
}

std::string FillPriceUrl(const PriceUrlTemplate& tpl, const PriceRequest& request) {
    // The code is checked before it is placed into any part of the address.
    common::RequireSafeNamePart(request.Code, "FillPriceUrl");
    std::string url = tpl.UrlTemplate;
    common::ReplaceInPlace(url, "@Code@", request.Code);
    common::ReplaceInPlace(url, "@FromYear@", Digits(request.FromDate.year, "0000"));
    common::ReplaceInPlace(url, "@FromDay@", std::to_string(request.FromDate.day));
    common::ReplaceInPlace(url, "@ToYear@", Digits(request.ToDate.year, "0000"));
    common::ReplaceInPlace(url, "@ToDay@", std::to_string(request.ToDate.day));
    common::ReplaceInPlace(url, "@GetLine@", std::to_string(request.GetLine));
    common::ReplaceInPlace(url, "@GetPosition@", std::to_string(request.GetPosition));
    common::ReplaceInPlace(url, "@Candle@", Lower(request.Candle));
    common::ReplaceInPlace(url, "@FromMonth@", MonthText(tpl.Country, request.FromDate.month));
    common::ReplaceInPlace(url, "@ToMonth@", MonthText(tpl.Country, request.ToDate.month));
    return url;
}

}  // namespace collect

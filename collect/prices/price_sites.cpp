#include "collect/prices/price_sites.h"

namespace collect {

namespace {

// The Japanese page has a fixed size of 50 rows and takes no row count.
constexpr PriceSite kSites[] = {
    {common::PriceFamily::kJapanPortal, "JpPrices",
     "/t?c=@FromYear@&a=@FromMonth@&b=@FromDay@&f=@ToYear@&d=@ToMonth@&e=@ToDay@&g=@Candle@&s=@Code@"
     "&y=@GetPosition@&z=@Code@",
     "50", 1, true},
    {common::PriceFamily::kUsPortal, "UsPortal",
     "/q/hp?s=@Code@@Market@&a=@FromMonth@&b=@FromDay@&c=@FromYear@&d=@ToMonth@&e=@ToDay@&f=@ToYear@"
     "&g=@Candle@&z=@GetLine@&y=@GetPosition@",
     "66", 0, false},
};

}  // namespace

const PriceSite* PriceSiteOf(std::string_view marketCode) {
    const common::Market* market = common::FindMarket(marketCode);
    if (market == nullptr) return nullptr;
    for (const PriceSite& site : kSites) {
        if (site.family == market->priceFamily) return &site;
    }
    return nullptr;
}

}  // namespace collect

#include "collect/company_lists/list_collectors.h"

#include "collect/company_lists/cn_company_list.h"
#include "collect/company_lists/jp_company_list.h"
#include "collect/company_lists/us_company_list.h"
#include "common/markets/markets.h"

namespace collect {

namespace {

struct MarketCollector {
    const common::Market& market;
    const ListCollectorKind& (*kind)();
};

// A new market's collector joins here.
const MarketCollector kCollectors[] = {
    {common::kJapan, JapanListCollector},
    {common::kChina, ChinaListCollector},
    {common::kUsa, UsaListCollector},
};

}  // namespace

const ListCollectorKind& ListCollectorOf(std::string_view marketCode) {
    for (const MarketCollector& collector : kCollectors) {
        if (marketCode == collector.market.code) return collector.kind();
    }
    return JapanListCollector();
}

}  // namespace collect

/*
 * Picks the company-list collector for a market code by scanning a fixed table of collector
 * accessors in order and comparing each one's home market code.
 */
#include "collect/company_lists/list_collectors.h"

#include "collect/company_lists/cn_company_list.h"
#include "collect/company_lists/jp_company_list.h"
#include "collect/company_lists/us_company_list.h"
#include "common/markets/markets.h"

namespace collect {

namespace {

// A new market's collector joins here.
constexpr const ListCollectorKind& (*kCollectors[])() = {JapanListCollector, ChinaListCollector, UsaListCollector};

}  // namespace

const ListCollectorKind& ListCollectorOf(std::string_view marketCode) {
    for (const auto collector : kCollectors) {
        if (marketCode == collector().home.code) return collector();
    }
    // An empty or unmatched code falls back to the Japanese collector, so callers always get a
    // collector.
    return JapanListCollector();
}

}  // namespace collect

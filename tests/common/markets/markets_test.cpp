#include "common/markets/markets.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/markets/currencies.h"

namespace {

using common::kCurrencies;
using common::kMarkets;

TEST(MarketTable, CodesAndNamesAreUnique) {
    std::set<std::string> codes{common::kAllMarkets.code};
    std::set<std::string> names{common::kAllMarkets.name};
    for (const common::Market& market : kMarkets) {
        EXPECT_EQ(std::string(market.code).size(), 3U) << market.code;  // the Key's market field is 3 wide
        EXPECT_TRUE(codes.insert(market.code).second) << market.code;
        EXPECT_TRUE(names.insert(market.name).second) << market.name;
    }
}

TEST(MarketTable, EachMarketsCurrencyIsInTheCurrencyTable) {
    for (const common::Market& market : kMarkets) {
        EXPECT_NE(common::FindCurrency(market.currencyCode), nullptr) << market.code;
    }
    // Country index n has currency index n: the rate settings are read by either.
    for (std::size_t i = 0; i < kMarkets.size(); ++i) {
        EXPECT_STREQ(kMarkets[i].currencyCode, kCurrencies[i].code) << i;
    }
}

// The screens' places run 1..n without a gap, and only stock markets, which
// have their collectors and files, take one.
TEST(MarketTable, ScreenPlacesCoverTheStockMarkets) {
    std::set<int> places;
    for (const common::Market& market : kMarkets) {
        const bool stockMarket = market.priceFamily != common::PriceFamily::kNone;
        EXPECT_EQ(market.screenPlace > 0, stockMarket) << market.code;
        EXPECT_EQ(market.companyListFile != 0, stockMarket) << market.code;
        EXPECT_EQ(market.reportFile != 0, stockMarket) << market.code;
        EXPECT_EQ(market.industryFile != 0, stockMarket) << market.code;
        if (market.screenPlace > 0) {
            EXPECT_TRUE(places.insert(market.screenPlace).second) << market.code;
        }
    }
    ASSERT_EQ(places.size(), common::kScreenMarketCount);
    EXPECT_EQ(*places.rbegin(), static_cast<int>(common::kScreenMarketCount));
    for (std::size_t i = 0; i < common::kScreenMarketCount; ++i) {
        EXPECT_EQ(common::kScreenMarkets[i]->screenPlace, static_cast<int>(i) + 1);
    }
    EXPECT_EQ(common::kAllMarketsSwitch, static_cast<int>(common::kScreenMarketCount) + 1);
}

// Each data file number belongs to one market only.
TEST(MarketTable, FileNumbersAreUnique) {
    std::set<long> numbers;
    for (const common::Market& market : kMarkets) {
        for (const long number : {market.companyListFile, market.profileFile, market.reportFile, market.industryFile}) {
            if (number != 0) {
                EXPECT_TRUE(numbers.insert(number).second) << market.code << " " << number;
            }
        }
    }
}

// The country index is in every process number and the screen place in
// every stored check box: both are formats, pinned here.
TEST(MarketTable, CountryAndScreenOrders) {
    std::string countries;
    for (const common::Market& market : kMarkets) countries += std::string(market.code) + " ";
    EXPECT_EQ(countries, "JPN CHN USA HKG TWN GBR XEU ");
    std::string screens;
    for (const common::Market* market : common::kScreenMarkets) screens += std::string(market->name) + " ";
    EXPECT_EQ(screens, "国内 米国 中国 ");
    EXPECT_EQ(common::StockMarketCodes(), (std::vector<std::string>{"CHN", "JPN", "USA"}));
    EXPECT_STREQ(common::MarketSwitchCaption(common::kAllMarketsSwitch), "ﾃｽﾄ用");
    EXPECT_STREQ(common::MarketSwitchCaption(2), "米国");
}

TEST(MarketTable, LookUps) {
    EXPECT_EQ(&common::MarketOfCountryIndex(2), &common::kChina);
    EXPECT_EQ(&common::MarketOfCountryIndex(0), &common::kAllMarkets);
    EXPECT_EQ(&common::MarketOfCountryIndex(static_cast<long>(kMarkets.size()) + 1), &common::kAllMarkets);
    for (const common::Market& market : kMarkets) {
        EXPECT_EQ(&common::MarketOfCountryIndex(common::CountryIndexOf(market)), &market) << market.code;
    }
    EXPECT_EQ(common::CountryIndexOf(common::kAllMarkets), 0);
    EXPECT_EQ(common::FindMarket("USA"), &common::kUsa);
    EXPECT_EQ(common::FindMarket("usa"), nullptr);  // stored bytes
    EXPECT_EQ(common::FindMarket("ALL"), nullptr);
    EXPECT_EQ(common::MatchMarket("ｕｓａ"), &common::kUsa);  // as text
    EXPECT_EQ(common::MatchMarket("all"), &common::kAllMarkets);
    EXPECT_EQ(common::MatchMarket("KOR"), nullptr);
}

TEST(CurrencyTable, CodesNamesAndRateColumnsAreUnique) {
    std::set<std::string> codes;
    std::set<std::string> names;
    std::set<int> columns;
    for (const common::CurrencyRow& currency : kCurrencies) {
        EXPECT_EQ(std::string(currency.code).size(), 3U) << currency.code;
        EXPECT_TRUE(codes.insert(currency.code).second) << currency.code;
        // A stored name, or the start of one, must name one currency only:
        // no two currencies' names may begin with the same character.
        for (const char* name : {currency.name, currency.rateName, currency.unitName}) {
            if (name == nullptr) continue;
            const std::string first = std::string(name).substr(0, 3);  // one CJK character in UTF-8
            for (const common::CurrencyRow& other : kCurrencies) {
                if (&other == &currency) continue;
                for (const char* otherName : {other.name, other.rateName, other.unitName}) {
                    if (otherName != nullptr) {
                        EXPECT_FALSE(std::string(otherName).starts_with(first)) << name;
                    }
                }
            }
        }
        EXPECT_TRUE(names.insert(currency.name).second) << currency.name;
        EXPECT_TRUE(columns.insert(currency.rateColumn).second) << currency.code;
        EXPECT_TRUE(currency.priceDecimals == 0 || currency.priceDecimals == 2 || currency.priceDecimals == 3)
            << currency.code;
    }
    EXPECT_EQ(*columns.begin(), 0);
    EXPECT_EQ(*columns.rbegin(), static_cast<int>(kCurrencies.size()) - 1);
    // The rate lines hold the currencies in this order: a file format.
    const std::string order = [] {
        std::string text;
        for (const char* code : common::kRateColumnCodes) text += std::string(code) + " ";
        return text;
    }();
    EXPECT_EQ(order, "CNY USD JPY HKD TWD XEU GBP ");
}

TEST(CurrencyTable, LookUps) {
    EXPECT_EQ(common::FindCurrency("GBP"), &kCurrencies[5]);
    EXPECT_EQ(common::FindCurrency("gbp"), nullptr);
    EXPECT_EQ(common::MatchCurrency("ｇｂｐ"), &kCurrencies[5]);
    EXPECT_EQ(common::MatchCurrency("EUR"), nullptr);
}

}  // namespace

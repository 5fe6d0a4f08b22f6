#include "common/currency_scale.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "common/markets/markets.h"
#include "common/text/text_compare.h"

namespace {

using platform::Currency;

TEST(CurrencyScale, ScaleByCode) {
    EXPECT_EQ(common::CurrencyPriceScale("CNY"), Currency(1000));
    for (const char* code : {"HKD", "USD", "TWD", "GBP", "XEU"}) {
        EXPECT_EQ(common::CurrencyPriceScale(code), Currency(100)) << code;
    }
    EXPECT_EQ(common::CurrencyPriceScale("usd"), Currency(100));
    EXPECT_EQ(common::CurrencyPriceScale("Cny"), Currency(1000));
    EXPECT_EQ(common::CurrencyPriceScale("ＵＳＤ"), Currency(100));  // compared as text
    EXPECT_EQ(common::CurrencyPriceScale("JPY"), Currency(1));
    EXPECT_EQ(common::CurrencyPriceScale(""), Currency(1));
    EXPECT_EQ(common::CurrencyPriceScale("USD "), Currency(1));  // not trimmed
}

TEST(CurrencyScale, UnitByCode) {
    EXPECT_EQ(common::CurrencyPriceUnit("CNY").ToText(), "0.001");
    EXPECT_EQ(common::CurrencyPriceUnit("gbp").ToText(), "0.01");
    EXPECT_EQ(common::CurrencyPriceUnit("XEU").ToText(), "0.01");
    EXPECT_EQ(common::CurrencyPriceUnit("JPY"), Currency(1));
    EXPECT_EQ(common::CurrencyPriceUnit("EUR"), Currency(1));
}

// Every form in which a stock's currency is stored names one code: the code
// the US and Japanese collectors store, the name a Chinese quote page gives,
// the first character the name index keeps of it; blank or unknown texts
// fall back to the market's currency.
TEST(CurrencyScale, StockCurrencyCodeOfEveryStoredForm) {
    struct Case {
        const char* stored;
        const char* market;
        const char* code;
    };
    const Case cases[] = {
        {"JPY", "JPN", "JPY"},
        {"USD", "USA", "USD"},
        {" usd ", "USA", "USD"},
        {"ＣＮＹ", "CHN", "CNY"},
        {"人民元", "CHN", "CNY"},
        {"人", "CHN", "CNY"},
        {"中国元", "CHN", "CNY"},
        {"元", "CHN", "CNY"},
        {"日本円", "JPN", "JPY"},
        {"円", "JPN", "JPY"},
        {"米ドル", "USA", "USD"},
        {"米", "USA", "USD"},
        {"英国ポンド", "", "GBP"},
        {"ユーロ", "", "XEU"},
        {"台", "", "TWD"},
        // A Chinese stock traded in another currency keeps it.
        {"香港ドル", "CHN", "HKD"},
        {"香", "CHN", "HKD"},
        {"米ドル", "CHN", "USD"},
        {"", "CHN", "CNY"},
        {"", "JPN", "JPY"},
        {"   ", "USA ", "USD"},
        {"ルーブル", "CHN", "CNY"},
        {"", "", ""},
        {"X", "ZZZ", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(common::StockCurrencyCode(c.stored, c.market, {}), c.code) << c.stored << " " << c.market;
    }
}

// A stock without a stored currency takes that of the exchange it is listed
// on, known by its price pages' suffix or a market name: a Chinese stock
// listed in Hong Kong trades in Hong Kong dollars. A stored currency stays.
TEST(CurrencyScale, StockCurrencyCodeOfTheExchangeWithoutAStoredOne) {
    struct Case {
        const char* stored;
        const char* market;
        std::array<std::string_view, 3> listing;  // empty texts tell nothing
        const char* code;
    };
    const Case cases[] = {
        {"", "CHN", {".hk"}, "HKD"},
        {"", "CHN", {" .HK "}, "HKD"},
        {"", "CHN", {"", "香港メイン"}, "HKD"},
        {"", "CHN", {"", "", "香港ＧＥＭ"}, "HKD"},
        {"", "CHN", {".ss", "香港メインボード"}, "CNY"},  // the first text that names an exchange decides
        {"", "CHN", {"", "上海Ａ"}, "CNY"},
        {"", "CHN", {".sz"}, "CNY"},
        {"", "CHN", {"", "不動産"}, "CNY"},
        {"人民元", "CHN", {".hk"}, "CNY"},
        {"", "JPN", {"", "香港"}, "JPY"},  // only China's stocks are addressed by exchange
    };
    for (const Case& c : cases) {
        const auto& [first, second, third] = c.listing;
        EXPECT_EQ(common::StockCurrencyCode(c.stored, c.market, {first, second, third}), c.code)
            << c.stored << " " << c.market << " " << first << second << third;
    }
}

// The exchanges are written in their compared form, so a text is compared
// with them as they stand.
TEST(CurrencyScale, ExchangesAreWrittenComparable) {
    for (const common::Market& market : common::kMarkets) {
        for (const common::Exchange& exchange : market.exchanges) {
            EXPECT_EQ(common::NormalizeForCompare(exchange.suffix), exchange.suffix);
            EXPECT_EQ(common::NormalizeForCompare(exchange.listingName), exchange.listingName);
            EXPECT_NE(common::FindMarket(exchange.currencyCountry), nullptr) << exchange.suffix;
        }
        // The suffixes the price pages try, where they try any, are the exchanges'.
        if (market.exchangeSuffixes.empty()) continue;
        ASSERT_EQ(market.exchanges.size(), market.exchangeSuffixes.size());
        for (std::size_t i = 0; i < market.exchanges.size(); ++i) {
            EXPECT_STREQ(market.exchanges[i].suffix, market.exchangeSuffixes[i]);
        }
    }
}

}  // namespace

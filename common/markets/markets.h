#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// The family of page readers that collects a market's price histories.
enum class PriceFamily {
    kNone,         // no price pages: a country of the exchange rates only
    kJapanPortal,  // the Japanese price site
    kUsPortal,     // the US portal, which also quotes other markets' stocks
};

// How a market writes its stock codes on pages: numbers ("7203", "600000")
// or capital letters ("IBM").
enum class StockCodeForm { kDigits, kCapitals };

// One exchange of a market, as pages name its stocks: code plus the
// exchange's suffix ("600000.ss", "7203.t"). Suffix and listing name are
// written in their compared form (common/text/text_compare.h: small
// letters). Its codes are written with `shortestCode` to `longestCode`
// characters, a shorter number padded with zeros ("0700", "00700"): a code
// of another width is another exchange's.
struct Exchange {
    const char* suffix;       // ".hk"
    const char* listingName;  // the start of the market names the sites give its stocks ("香港メインボード")
    const char* currencyCountry;  // the country whose currency its stocks trade in ("HKG")
    std::size_t shortestCode;
    std::size_t longestCode;
};

// One country of the system. The stock markets, those with a screen place,
// are collected and judged; the others only have exchange rates. A row's
// place in kMarkets, counted from 1, is its country index (the last digit of
// a process number).
struct Market {
    const char* code;          // country code: the Key's market, file and list names ("JPN")
    const char* name;          // the screens' caption, process names and file-name parts ("国内")
    const char* currencyCode;  // its currency in kCurrencies ("JPY")
    int screenPlace;           // 1-based place on the screens and in their settings; 0: not a stock market
    PriceFamily priceFamily;
    StockCodeForm codeForm;
    // The brackets around a stock's code in its pages' titles and headings.
    std::array<const char*, 2> codeBrackets;
    // Its exchanges; for a market whose stocks the portal's price pages
    // address as code plus exchange, in the order those pages try them, and
    // their suffixes alone, which the pages try (none for a market whose
    // price site takes the code alone).
    std::span<const Exchange> exchanges;
    std::span<const char* const> exchangeSuffixes;
    bool sectorFromIndustry;  // a found industry (level 0050) also gives its sector (0040)
    bool hasReutersIndustry;  // level 0060, the research provider's industry, is looked up
    long companyListFile;     // file numbers of its company list, profiles and reports; 0: none
    long profileFile;
    long reportFile;
    long industryFile;  // the industry rows its company-list collector reads
};

// Hong Kong first, then Shanghai, then Shenzhen. A six-digit code is
// Shanghai's or Shenzhen's, one of four or five Hong Kong's: "000618" and
// "0618" are two stocks, as are "000001.ss" and "000001.sz".
inline constexpr Exchange kChinaExchanges[] = {
    {".hk", "香港", "HKG", 4, 5}, {".ss", "上海", "CHN", 6, 6}, {".sz", "深", "CHN", 6, 6}};
inline constexpr auto kChinaExchangeSuffixes = [] {
    std::array<const char*, std::size(kChinaExchanges)> suffixes{};
    for (std::size_t i = 0; i < suffixes.size(); ++i) suffixes[i] = kChinaExchanges[i].suffix;
    return suffixes;
}();

// Japan's securities code names a stock on every exchange of the country.
inline constexpr Exchange kJapanExchanges[] = {
    {".t", "東証", "JPN", 4, 4}, {".n", "名証", "JPN", 4, 4}, {".s", "札証", "JPN", 4, 4}, {".f", "福証", "JPN", 4, 4}};

// Country index 1 to 7, one row per country in the columns of Market: code,
// name, currency, screen place, price family, stock codes, code brackets,
// exchanges and their suffixes; then the industry levels (sector from
// industry, Reuters industry) and the files (company list, profiles,
// reports, industries).
// clang-format off
inline constexpr std::array<Market, 7> kMarkets{{
    {"JPN", "国内", "JPY", 1, PriceFamily::kJapanPortal, StockCodeForm::kDigits,   {"【", "】"}, kJapanExchanges, {},
     false,  true,    1003, 1007,   1011,  3002},
    {"CHN", "中国", "CNY", 3, PriceFamily::kUsPortal,    StockCodeForm::kDigits,   {"(", ")"}, kChinaExchanges, kChinaExchangeSuffixes,
     true,   false,   1004, 1008,   1012,  3004},
    {"USA", "米国", "USD", 2, PriceFamily::kUsPortal,    StockCodeForm::kCapitals, {"(", ")"}, {}, {},
     false,  false,   1006, 0,      1013,  3003},
    {"HKG", "香港", "HKD", 0, PriceFamily::kNone,        StockCodeForm::kDigits,   {"(", ")"}, {}, {},
     false,  false,   0,    0,      0,     0},
    {"TWN", "台湾", "TWD", 0, PriceFamily::kNone,        StockCodeForm::kDigits,   {"(", ")"}, {}, {},
     false,  false,   0,    0,      0,     0},
    {"GBR", "英国", "GBP", 0, PriceFamily::kNone,        StockCodeForm::kDigits,   {"(", ")"}, {}, {},
     false,  false,   0,    0,      0,     0},
    {"XEU", "欧州", "XEU", 0, PriceFamily::kNone,        StockCodeForm::kDigits,   {"(", ")"}, {}, {},
     false,  false,   0,    0,      0,     0},
}};
// clang-format on

// The markets whose own collectors name them.
inline constexpr const Market& kJapan = kMarkets[0];
inline constexpr const Market& kChina = kMarkets[1];
inline constexpr const Market& kUsa = kMarkets[2];

// Country index 0 and any index outside the table: every market at once.
inline constexpr Market kAllMarkets{
    "ALL", "全国", "ALL", 0, PriceFamily::kNone, StockCodeForm::kDigits, {"(", ")"}, {}, {}, false, false, 0, 0, 0, 0};

// A market whose stocks the programs collect and judge.
constexpr bool IsStockMarket(const Market& market) { return market.screenPlace > 0; }

// The stock markets, as many as the screens show.
inline constexpr std::size_t kScreenMarketCount =
    static_cast<std::size_t>(std::count_if(kMarkets.begin(), kMarkets.end(), IsStockMarket));

// The stock markets in their screen order.
inline constexpr std::array<const Market*, kScreenMarketCount> kScreenMarkets = [] {
    std::array<const Market*, kScreenMarketCount> markets{};
    for (const Market& market : kMarkets) {
        if (IsStockMarket(market)) markets[static_cast<std::size_t>(market.screenPlace - 1)] = &market;
    }
    return markets;
}();

// The market switches of the analysis information and the judgement run:
// one per screen market, then one more that selects every market.
inline constexpr int kAllMarketsSwitch = static_cast<int>(kScreenMarketCount) + 1;
inline constexpr const char* kAllMarketsSwitchCaption = "ﾃｽﾄ用";
// The warning of a run asked for with no market of its own chosen.
inline constexpr const char* kChooseMarketMessage = "国を選択して下さい。　";

// The caption of market switch n: the market's name, "ﾃｽﾄ用" for the switch
// of every market.
const char* MarketSwitchCaption(int n);

// The row of a country index; kAllMarkets outside 1..kMarkets.size().
const Market& MarketOfCountryIndex(long countryIndex);

// The 1-based country index of a row of kMarkets; 0 for kAllMarkets.
long CountryIndexOf(const Market& market);

// The exchange of `market` that a text of a stock's records names: its
// suffix, or a market name that starts with its listing name (both compared
// as text); null for none.
const Exchange* NamedExchange(const Market& market, std::string_view text);

// The market of a country code as stored (exact bytes); null for none.
const Market* FindMarket(std::string_view code);

// The market whose code the text equals as text (common/text/text_compare.h:
// case and width ignored), "ALL" included; null for none.
const Market* MatchMarket(std::string_view text);

// The codes of the stock markets in alphabetical order, as the lists offer
// them for choosing ("CHN", "JPN", "USA").
std::vector<std::string> StockMarketCodes();

}  // namespace common

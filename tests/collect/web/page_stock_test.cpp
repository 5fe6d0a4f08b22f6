// Where a page says whose page it is, what it says there, and when that
// makes it another stock's (or currency's) page.
#include "collect/web/page_stock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/markets/markets.h"
#include "tests/collect/laid_out_page.h"

namespace {

using collect::CodePlace;

std::string Joined(const std::vector<std::string>& codes) {
    std::string joined;
    for (const std::string& code : codes) joined += (joined.empty() ? "" : " ") + code;
    return joined;
}

// A title states its code in brackets or after a colon; a cell also as a
// lone word, where the market's codes are numbers; in the order of its text.
// A number given as a quantity (after its label, before its unit) or of no
// exchange's width is no code, nor are the minutes of a time.
TEST(PageStock, CodesAPlaceStates) {
    const struct {
        const char* country;
        const char* text;
        bool words;  // a cell, not a title
        const char* stated;
    } cases[] = {
        {"JPN", "トヨタ自動車(株)【7203】：株価時系列", false, "7203"},
        {"JPN", "【東証プライム】 トヨタ自動車(株) 【東証1部：7203】", true, "7203"},
        {"JPN", "【新】テスト(株)【130A】", false, "130A"},
        {"JPN", "【注目】", true, ""},
        {"JPN", "現在の日時 15:10 第一工業 第一市場:1001", true, "1001"},
        {"JPN", "現在の日時 15:10 第一工業 第一市場：１００１", true, "1001"},
        {"JPN", "1001 株価時系列", true, "1001"},
        {"JPN", "1001 株価時系列", false, ""},
        {"JPN", "第一工業 (1001)", true, "1001"},
        {"JPN", "2024年3月期 決算", true, ""},
        {"USA", "Apple Inc. (NasdaqGS:AAPL) Historical Prices", false, "AAPL"},
        {"USA", "Berkshire Hathaway (BRK.B)", true, "BRK.B"},
        {"USA", "Berkshire Hathaway (NYSE:BRK/B)", true, "BRK/B"},
        {"USA", "Data provided by Data Systems (CSI)", true, "CSI"},
        {"USA", "Historical Prices (Daily) (USD)", true, ""},
        {"USA", "IBM Corp NYSE AAPL", true, ""},
        {"USA", "Apple Inc. NasdaqGS:AAPL", true, "AAPL"},
        {"CHN", "Tencent Holdings (Hong Kong) (0700.HK)", false, "0700.HK"},
        {"CHN", "Historical Prices (Shanghai)", false, ""},
        {"CHN", "株価速報 中華1集団 600418", true, "600418"},
        {"CHN", "600418.SS", true, "600418.SS"},
        {"CHN", "中華1集団 600418 株価", false, ""},
        {"CHN", "財務：600418", false, "600418"},
        {"JPN", "第一工業【1001】 関連銘柄：【1002】", false, "1001 1002"},
        {"JPN", "1002 関連 第一工業【1001】", true, "1002 1001"},
        {"JPN", "第一工業【1001.T】", false, "1001.T"},
        {"JPN", "(単位:1000)", true, ""},
        {"JPN", "（単位：１０００株）", true, ""},
        {"JPN", "終値 2500 出来高:1200", true, ""},
        {"JPN", "2024 年 第一工業 1001 2500 円", true, "1001"},
        {"JPN", "日本郵船 9101", true, "9101"},
        {"JPN", "第一工業 10010", true, ""},
        {"CHN", "(単位:1000)", false, ""},
        {"CHN", "出来高 12000 株価 2500", true, ""},
        {"CHN", "中華(000718.SZ)", false, "000718.SZ"},
        {"CHN", "騰訊 0618.HK", true, "0618.HK"},
        {"CHN", "中華 1234567", true, ""},
        {"CHN", "株価速報 3SBio 01530", true, "01530"},
        {"USA", "Volume (UNIT:AAPL)", false, "AAPL"},
        {"CHN", "As of 4:00PM HKT", true, ""},
        {"CHN", "騰訊 10:30AM (0700.HK)", false, "0700.HK"},
        {"JPN", "現在の日時 10:30AM 第一工業 第一市場:1001", true, "1001"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Joined(collect::StatedStockCodes({c.text, c.words}, *common::FindMarket(c.country))), c.stated)
            << c.country << " " << c.text << " " << c.words;
    }
}

// Share-class spellings and the padding of one exchange's codes are one code,
// and so is the suffix of the code's own exchange; a listing compares without
// its "^". A suffix or a width of another exchange is another stock.
TEST(PageStock, SpellingsOfOneCode) {
    const struct {
        const char* country;
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"USA", "BRK-B", "BRK.B", true},
        {"USA", "BRK/B", "BRK.B", true},
        {"USA", "BF.B", "BF-B", true},
        {"USA", "brk.b", "BRK-B", true},
        {"USA", "BRK.A", "BRK.B", false},
        {"USA", "BRK", "BRK.B", false},
        {"USA", "^ZCI", "ZCI", true},
        {"USA", "AAPL", "AAP", false},
        {"CHN", "600418.SS", "600418", true},
        {"CHN", "600418.ss", "600418", true},
        {"CHN", "0700.HK", "00700", true},
        {"CHN", "00700", "^00700", true},
        {"CHN", "600418", "000618", false},
        {"CHN", "600418.XX", "600418", false},
        {"JPN", "01001", "1001", false},
        {"JPN", "１００１", "1001", true},
        {"JPN", "1001", "10010", false},
        {"JPN", "1001.T", "1001", true},
        {"JPN", "1001.t", "1001.T", true},
        {"JPN", "1001.N", "1001.T", false},
        {"JPN", "130a", "130A", true},
        {"CHN", "000718.SZ", "0718", false},
        {"CHN", "0618.HK", "000618", false},
        {"CHN", "0618", "000618", false},
        {"CHN", "000001.SS", "000001.SZ", false},
        {"CHN", "000718", "000718.SZ", true},
        {"CHN", "0700", "00700", true},
        {"CHN", "000718.HK", "000718", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(collect::IsSameStockCode(c.a, c.b, *common::FindMarket(c.country)), c.same)
            << c.country << " " << c.a << " " << c.b;
    }
}

// Each place that states codes must state the asked one; a page that states
// none anywhere it says whose it is counts as the asked stock's.
TEST(PageStock, AnotherStocksPageStatesOthersWhereItSaysWhoseItIs) {
    const struct {
        const char* country;
        std::vector<CodePlace> places;
        const char* code;
        const char* another;  // "" none
    } cases[] = {
        {"JPN", {{"株価", false}, {"", true}}, "1002", ""},
        {"JPN", {{"第一工業 - 株価", false}, {"現在の日時 15:10 第一工業 第一市場:1001", true}}, "1002", "1001"},
        {"JPN", {{"第一工業【1001】", false}, {"関連銘柄【1002】", true}}, "1002", "1001"},
        {"JPN", {{"第一工業【1001】 関連【1002】", false}}, "1002", "1001"},
        {"JPN", {{"第一工業【1001】 関連【1002】", false}}, "1001", ""},
        {"JPN", {{"第一工業【1001】", false}, {"第一工業(株) 1002 東証1部", true}}, "1001", "1002"},
        {"JPN", {{"第一工業【1001】", false}, {"(単位:1000)", true}}, "1001", ""},
        {"JPN", {{"第一工業【1001.T】", false}}, "1001", ""},
        {"JPN", {{"第一工業【1002.T】", false}}, "1001", "1002.T"},
        {"CHN", {{"中華(000718.SZ)", false}}, "0718", "000718.SZ"},
        {"CHN", {{"企業情報", false}, {"0618.HK", true}}, "000618", "0618.HK"},
        {"CHN", {{"中華(000718.SS)", false}}, "000718.sz", "000718.SS"},
        {"CHN", {{"中華(000718.SZ)", false}}, "000718.sz", ""},
        {"CHN", {{"騰訊(0700.HK)", false}, {"00700", true}}, "00700", ""},
        {"JPN", {{"", false}, {"1002 株価時系列", true}}, "1002", ""},
        {"CHN", {{"企業情報", false}, {"600418", true}}, "000618", "600418"},
        {"CHN", {{"中華(600418.SS)", false}, {"600418", true}}, "600418", ""},
        {"USA", {{"BF.B: Summary", false}, {"Brown-Forman (NYSE:BF.B)", true}}, "BF-B", ""},
        {"USA", {{"Historical Prices (USD)", false}}, "AAPL", ""},
        {"USA", {{"Apple (AAPL)", false}}, "IBM", "AAPL"},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> another =
            collect::AnotherStockStated(c.places, c.code, *common::FindMarket(c.country));
        EXPECT_EQ(another.value_or(""), c.another) << c.country << " " << c.code << " " << c.places[0].text;
    }
}

// The asked code carries its exchange's suffix where its records keep one
// that fits it.
TEST(PageStock, AskedCodeWithItsExchange) {
    EXPECT_EQ(collect::AskedStockCode("000718", ".sz", common::kChina), "000718.sz");
    EXPECT_EQ(collect::AskedStockCode("000718", " ", common::kChina), "000718");
    EXPECT_EQ(collect::AskedStockCode("600000", ".hk", common::kChina), "600000");
    EXPECT_EQ(collect::AskedStockCode("IBM", ".ss", common::kUsa), "IBM");
}

// The places of a laid-out page: its title, the heading right above its
// table (the whole row, not a row above that, nor a text below the table),
// and a labelled cell.
TEST(PageStock, PlacesOfAPage) {
    const collect_test::LaidOutPage page = collect_test::LayOutPage(
        "<html><head><title>第一工業【1001】</title></head><body><table><tr><td>注目【1002】</td><td>x</td></tr>"
        "</table><p>1001 株価時系列</p>"
        "<table><tr><td>証券コード</td><td>600418</td></tr><tr><td>日付</td><td>始値</td></tr></table>"
        "<p>関連銘柄【1002】</p></body></html>");
    EXPECT_EQ(collect::TitlePlace(page.fetch).text, "第一工業【1001】");
    EXPECT_FALSE(collect::TitlePlace(page.fetch).words);
    EXPECT_EQ(collect::HeadingPlace(page.text, 4).text, "1001 株価時系列");
    EXPECT_EQ(collect::HeadingPlace(page.text, 2).text, "注目【1002】 x");
    EXPECT_EQ(collect::HeadingPlace(page.text, 1).text, "");
    EXPECT_EQ(collect::LabelledPlace(page.text, "証券コード", collect::kRight).text, "600418");
    EXPECT_EQ(collect::LabelledPlace(page.text, "証券", collect::kRight, true).text, "");
    EXPECT_EQ(collect::LabelledPlace(page.text, "市場", collect::kRight).text, "");
}

}  // namespace

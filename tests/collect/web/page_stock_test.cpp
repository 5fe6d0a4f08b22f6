// The stock that a page names in its title or heading, and whether it is
// another stock than the one asked for.
#include "collect/web/page_stock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collect/web/page_cell_scan.h"
#include "tests/collect/laid_out_page.h"

namespace {

// A page of the title, the text above the table, a price table of one row
// and the text below it; the codes the page names above its table (its
// heading), joined by blanks.
std::string NamedCodes(const std::string& country, const std::string& title, const std::string& above,
                       const std::string& below = "") {
    const collect_test::LaidOutPage page = collect_test::LayOutPage(
        "<html><head><title>" + title + "</title></head><body><p>" + above +
        "</p><table><tr><th>Date</th><th>Open</th><th>High</th><th>Low</th><th>Close</th></tr>"
        "<tr><td>9-Mar-05</td><td>1</td><td>2</td><td>3</td><td>4</td></tr></table><p>" +
        below + "</p></body></html>");
    std::int32_t header = 0;
    collect::ScanPageCells(page.text, 1, 1, [&](std::int32_t row, std::int32_t, const std::string& text) {
        if (text == "Date") header = row;
        return header == 0;
    });
    EXPECT_GT(header, 0);
    std::string joined;
    for (const std::string& code : collect::PageStockCodes(country, page.fetch, page.text, header - 1)) {
        joined += (joined.empty() ? "" : " ") + code;
    }
    return joined;
}

TEST(PageStock, CodeNamedAboveTheTable) {
    const struct {
        const char* country;
        const char* title;
        const char* above;
        const char* below;
        const char* named;
    } cases[] = {
        {"JPN", "トヨタ自動車(株)【7203】：株価時系列", "", "", "7203"},
        {"JPN", "株価時系列", "【東証プライム】 トヨタ自動車(株) 【東証1部：7203】", "", "7203"},
        {"JPN", "【新】テスト(株)【130A】", "", "", "130A"},
        {"JPN", "株価時系列", "【注目】", "関連銘柄【7201】", ""},
        {"JPN", "【1001】の株価時系列", "【東証1部：7203】", "", "1001 7203"},
        {"JPN", "【1001&#12305;の株価", "", "", "1001"},
        {"USA", "Apple Inc. (NasdaqGS:AAPL) Historical Prices", "", "", "AAPL"},
        {"USA", "Historical Prices", "Berkshire Hathaway (BRK.B)", "", "BRK.B"},
        {"USA", "Historical Prices", "", "Data provided by Data Systems (CSI)", ""},
        {"USA", "Apple Inc. (AAPL)", "Historical Prices (Daily) (USD)", "", "AAPL USD"},
        {"CHN", "Tencent Holdings (Hong Kong) (0700.HK)", "", "", "0700.HK"},
        {"CHN", "Historical Prices", "(Shanghai)", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NamedCodes(c.country, c.title, c.above, c.below), c.named) << c.country << " " << c.title;
    }
}

TEST(PageStock, AnotherStocksPageNamesOnlyOtherCodes) {
    const struct {
        std::vector<std::string> named;
        const char* code;
        bool another;
    } cases[] = {
        {{}, "1002", false},
        {{"1001", "1002"}, "1002", false},
        {{"USD"}, "AAPL", true},
        {{"AAPL", "USD"}, "AAPL", false},
        {{"1001", "7203"}, "1002", true},
        {{"1002"}, "1002", false},
        {{"1001"}, "1002", true},
        {{"01001"}, "1001", false},
        {{"1001"}, "10010", true},
        {{"aapl"}, "AAPL", false},
        {{"AAPL"}, "AAP", true},
        {{"BRK.B"}, "BRK.B", false},
        {{"0700.HK"}, "0700", false},
        {{"0700.HK"}, "0700", false},
        {{"0700.HK"}, "00700", false},
        {{"0700.HK"}, "0701", true},
        {{"600000.SS"}, "0700", true},
        {{"00700"}, "^00700", false},
        {{"^ZCI"}, "ZCI", false},
        {{"00939"}, "^00700", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(collect::NamesAnotherStock(c.named, c.code), c.another)
            << (c.named.empty() ? "" : c.named.front()) << " " << c.code;
    }
}

}  // namespace

// The market table against the data files and process names it gives: each
// market's stems produce the names the collectors and existing data folders
// use.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "common/files/file_registry.h"
#include "common/markets/markets.h"
#include "common/startup/process_context.h"
#include "common/state/run_state.h"
#include "common/tasks/run_env.h"
#include "tests/support/fake_ui.h"
#include "tests/support/program_folder.h"

namespace {

// The data file names and process names expected for one stock market. An empty profile matches a
// file number of 0.
struct MarketFiles {
    const char* companyList;
    const char* profile;  // "" for none
    const char* report;
    const char* industry;
    const char* priceProcess;  // the process name of its price collection
    const char* currencyName;
};

// Only stock markets are listed, and USA has no profile file.
const std::map<std::string, MarketFiles> kExpected{
    {"JPN",
     {"企業一覧(国内).txt", "企業情報(国内).txt", "マーケット速報(国内).txt", "IndustryJpn.txt",
      "株価時系列データ（国内）", "日本円"}},
    {"CHN",
     {"企業一覧(中国).txt", "企業情報(中国).txt", "マーケット速報(中国).txt", "IndustryChn.txt",
      "株価時系列データ（中国）", "人民元"}},
    {"USA",
     {"企業一覧(米国).txt", "", "マーケット速報(米国).txt", "IndustryUsa.txt", "株価時系列データ（米国）", "米ドル"}},
};

class MarketFilesTest : public ::testing::Test {
protected:
    void SetUp() override { common::CCENV00M(env_); }

    // A file number of 0 gives "", matching a missing profile. Any other number is turned into a
    // .txt path by CFFIL02M, and the WebData prefix is stripped from it.
    std::string FileName(long number) {
        return number == 0 ? "" : common::CFFIL02M({number, 0, 0, "", ".txt"}, env_).substr(WebData().size());
    }
    // The prefix that FileName removes. If CFFIL02M put the file elsewhere, the substr would leave
    // the wrong text and the comparison would fail.
    std::string WebData() const { return folder_.data().string() + "/WebData/"; }

    testsupport::ProgramFolder folder_;
    testsupport::FakeUi ui_;
    common::EnvRec env_;
};

TEST_F(MarketFilesTest, EachStockMarketsFilesAndProcessNames) {
    // Counts the stock markets walked. Comparing the count with kExpected's size catches table
    // entries that match no market, while the ASSERT inside the loop catches markets missing from
    // the table.
    std::size_t walked = 0;
    for (const common::Market& market : common::kMarkets) {
        if (!common::IsStockMarket(market)) continue;
        ++walked;
        const auto expected = kExpected.find(market.code);
        ASSERT_NE(expected, kExpected.end()) << market.code;
        const MarketFiles& files = expected->second;
        EXPECT_EQ(FileName(market.companyListFile), files.companyList) << market.code;
        EXPECT_EQ(FileName(market.profileFile), files.profile) << market.code;
        EXPECT_EQ(FileName(market.reportFile), files.report) << market.code;
        EXPECT_EQ(FileName(market.industryFile), files.industry) << market.code;

        // Sets process 1 with the market's country index. This fills State().context, whose names
        // are then checked against the market.
        common::SetProcessContext(1, common::CountryIndexOf(market));
        const common::ProcessContext& context = common::State().context;
        EXPECT_EQ(context.processName, files.priceProcess) << market.code;
        EXPECT_EQ(context.countryCode, market.code);
        EXPECT_EQ(context.currencyCode, market.currencyCode);
        EXPECT_EQ(context.currencyName, files.currencyName) << market.code;
    }
    EXPECT_EQ(walked, kExpected.size());
}

// Every market at once goes by its own name; a process without markets by none.
TEST_F(MarketFilesTest, EveryMarketAtOnce) {
    // Country index 0 selects all markets at once, so every field takes the ALL form.
    common::SetProcessContext(1, 0);
    const common::ProcessContext& context = common::State().context;
    EXPECT_EQ(context.countryCode, "ALL");
    EXPECT_EQ(context.processName, "株価時系列データ（全国）");
    EXPECT_EQ(context.currencyName, "全国");
    EXPECT_EQ(context.currencyCode, "ALL");
}

}  // namespace

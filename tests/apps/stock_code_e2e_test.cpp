// Codes in the code master that cannot name a file or fill a page address,
// as a list of an earlier day or a hand-edited file may have left there: a
// whole price-history run, with the real Mirelda as the child copies, passes
// each over as a failed stock, logged, and collects every other stock.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/settings/batch_request.h"
#include "marketdata/companies/code_master.h"
#include "platform/text/utf8_text.h"
#include "tests/apps/price_installation.h"

namespace {

namespace fs = std::filesystem;

constexpr long kUsaPrices = 13;

TEST(StockCodeEndToEnd, CodesThatCannotNameAFileAreFailedStocksAndTheRunGoesOn) {
    const std::vector<std::string> refused = {"..", "a/b", "../../x", "AB&s=1"};
    const std::vector<price_e2e::Stock> stocks = {
        {"JPN", "1301", ""}, {"JPN", "..", ""},      {"JPN", "1302", ""},   {"USA", "a/b", ""},
        {"USA", "IBM", ""},  {"USA", "../../x", ""}, {"USA", "AB&s=1", ""}, {"USA", "KO", ""},
    };
    price_e2e::PriceInstallation run(stocks, {2026, 11, 2}, 2);

    run.Run();

    EXPECT_TRUE(run.ui.presenter->boxes.empty());
    EXPECT_EQ(run.CtrStatus(), "Z/00");
    EXPECT_EQ(run.MireldaInstallation::CtrStatus(kUsaPrices), "Z/00");
    EXPECT_EQ(common::ReadSetting("MirControl\\Common\\Batch"), common::EncodeBatchRequest({}));
    EXPECT_EQ(run.ErrorLog().find("子プロセスが報告なしで終了しました"), std::string::npos) << run.ErrorLog();
    EXPECT_EQ(run.ErrorLog().find("E0:ErrApl"), std::string::npos) << run.ErrorLog();

    // Each good stock has its series; no file is named by a refused code.
    std::set<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(run.folder.root())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Chart-", 0) == 0 || name.rfind("Split-", 0) == 0) written.insert(name);
        EXPECT_EQ(name.find(".."), std::string::npos) << entry.path();
        EXPECT_EQ(name.find("&"), std::string::npos) << entry.path();
    }
    EXPECT_EQ(written, (std::set<std::string>{"Chart-JPN-D-1000-1301.txt", "Chart-JPN-D-1000-1302.txt",
                                              "Chart-USA-D-1000-IBM.txt", "Chart-USA-D-1000-KO.txt"}));

    // The refused stocks are logged and done, their lines kept in the code master.
    const std::string log = run.RunLog();
    marketdata::CdmTbl master;
    ASSERT_TRUE(marketdata::CFCDM10M(marketdata::kCodeMasterFileNumber, 0, 0, "", "", "", "", run.env, {}, master));
    std::set<std::string> kept;
    for (const marketdata::CdmRec& rec : master) {
        const std::string code = platform::TrimBlanks(rec.Key.CorpCode);
        kept.insert(code);
        EXPECT_EQ(rec.Key.Flag1, "0") << code;
    }
    for (const std::string& code : refused) {
        EXPECT_TRUE(kept.contains(code)) << code;
        const std::string market = code == ".." ? "JPN-" : "USA-";
        EXPECT_NE(log.find("AHPJP30M,90:Worning,00,コードがファイル名やアドレスに使えない為、企業を飛ばしました：" +
                           market + code),
                  std::string::npos)
            << code;
    }
}

}  // namespace

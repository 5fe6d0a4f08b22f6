// The judgement run with the real Korvane as the child copies, over a
// price-band table and price series that are there but cannot be read: each
// is named, none is taken for a missing file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "analysis/results/judge_result_file.h"
#include "analysis/run/batch_runner.h"
#include "common/files/data_file.h"
#include "common/files/text_file_write.h"
#include "common/settings/batch_request.h"
#include "common/settings/settings.h"
#include "common/state/run_state.h"
#include "marketdata/prices/price_band.h"
#include "marketdata/prices/price_series.h"
#include "tests/apps/judgement_installation.h"
#include "tests/support/judgement_market.h"
#include "tests/support/unreadable_paths.h"

namespace {

namespace fs = std::filesystem;
using judgement_e2e::Installation;

constexpr long kRows = 300;

// A user's table that cannot be read stops the judgement before any child
// starts, told once in a box that names it and why; judged by other bands
// than the user's, every result would change. Mended, the run goes through.
TEST(JudgementFilesEndToEnd, BandTableThatCannotBeReadStopsTheJudgement) {
    for (const testsupport::UnreadableCase& c : testsupport::UnreadableCases()) {
        SCOPED_TRACE(c.name);
        Installation run(kRows);
        const std::string table = run.DataPath(marketdata::kPriceBandFileNumber, 0, 0, "");
        fs::remove(table);
        testsupport::MakeUnreadable(table, c.kind);
        const std::string requested = common::ReadSetting("MirControl\\Common\\Batch");

        analysis::RunBatch();
        ASSERT_EQ(run.ui.presenter->boxes.size(), 1u);
        const std::string& text = run.ui.presenter->boxes[0].text;
        EXPECT_TRUE(text.starts_with("値幅表を読み込めない為、鉤足判定または鉤足グラフの描画が出来ません。　")) << text;
        EXPECT_NE(text.find(table + "\r\n" + c.reason), std::string::npos) << text;
        EXPECT_EQ(run.ui.presenter->boxes[0].style, 16);
        EXPECT_NE(run.ErrorLog().find("値幅表を読み込めない為"), std::string::npos);
        EXPECT_NE(run.ErrorLog().find(table + "　" + c.reason), std::string::npos) << run.ErrorLog();
        // Nothing began: the request stays for the run after the table is mended.
        EXPECT_NE(run.Ctr().Status, "B");
        EXPECT_FALSE(fs::exists(run.DataPath(100, Installation::kProcess, 0, "")));
        EXPECT_FALSE(fs::exists(analysis::CountryDataFilePath(run.env, 40001, 0, 0, "JPN", "", ".dat")));
        EXPECT_EQ(common::ReadSetting("MirControl\\Common\\Batch"), requested);
        EXPECT_EQ(common::ReadSetting("MirControl\\Common\\Exec"), "");

        // The user's own table, of other widths than the built-in ones.
        fs::remove_all(table);
        common::CFFIL30M(std::vector<std::string>{"1000\t999999999\t300\t1", "1\t999\t30\t1"}, table);
        run.ui.presenter->boxes.clear();
        fs::remove(common::State().errorLogPath);
        analysis::RunBatch();
        EXPECT_TRUE(run.ui.presenter->boxes.empty());
        EXPECT_EQ(run.ExpectCompleteRun().size(), 2u);
    }
}

// A company whose series is a folder, a link loop or an empty file is
// named in the error log with why; the other companies are judged and the
// run ends as usual.
TEST(JudgementFilesEndToEnd, SeriesThatCannotBeReadAreNamedAndTheRunGoesOn) {
    Installation run(kRows);
    const auto seriesPath = [&run](long n) {
        const marketdata::CdmRec company = testsupport::MarketCompany(testsupport::MarketCompanyCode(n));
        return common::BuildDataFilePath(marketdata::kPriceSeriesFileNumber, 0, 0,
                                         marketdata::PriceFileNamePart(company.Key, "D"), ".txt", run.env);
    };
    for (long n = 0; n < 3; ++n) fs::remove(seriesPath(n));
    testsupport::MakeUnreadable(seriesPath(0), testsupport::Unreadable::kFolder);
    testsupport::MakeUnreadable(seriesPath(1), testsupport::Unreadable::kLinkLoop);
    testsupport::WriteBytes(seriesPath(2), "");

    analysis::RunBatch();
    EXPECT_TRUE(run.ui.presenter->boxes.empty());
    EXPECT_EQ(run.ExpectCompleteRun().size(), 2u);
    const std::string log = run.ErrorLog();
    EXPECT_NE(log.find(seriesPath(0) + ": フォルダです"), std::string::npos) << log;
    EXPECT_NE(log.find(seriesPath(1) + ": シンボリックリンクが循環しています"), std::string::npos) << log;
    EXPECT_NE(log.find("株価時系列ファイルが空です。　" + seriesPath(2)), std::string::npos) << log;
}

}  // namespace

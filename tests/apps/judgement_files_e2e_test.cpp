// The judgement run with the real Korvane as the child copies, over a
// price-band table and price series that are there but cannot be read: each
// is named, none is taken for a missing file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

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

// The judgement run over a table that cannot be read: it stops before any
// child starts, told once in the band table's box, which names the file and
// shows `why`, and in the error log, which holds `logged`.
void ExpectStoppedBeforeItBegan(Installation& run, const std::string& why, const std::string& logged) {
    const std::string requested = common::ReadSetting("MirControl\\Common\\Batch");
    analysis::RunBatch();
    ASSERT_EQ(run.ui.presenter->boxes.size(), 1u);
    const std::string& text = run.ui.presenter->boxes[0].text;
    EXPECT_TRUE(text.starts_with("値幅表を読み込めない為、鉤足判定または鉤足グラフの描画が出来ません。　")) << text;
    EXPECT_NE(text.find(why), std::string::npos) << text;
    EXPECT_EQ(run.ui.presenter->boxes[0].style, 16);
    EXPECT_NE(run.ErrorLog().find("値幅表を読み込めない為"), std::string::npos);
    EXPECT_NE(run.ErrorLog().find(logged), std::string::npos) << run.ErrorLog();
    // Nothing began: the request stays for the run after the table is mended.
    EXPECT_NE(run.Ctr().Status, "B");
    EXPECT_FALSE(fs::exists(run.DataPath(100, Installation::kProcess, 0, "")));
    EXPECT_FALSE(fs::exists(analysis::CountryDataFilePath(run.env, 40001, 0, 0, "JPN", "", ".dat")));
    EXPECT_EQ(common::ReadSetting("MirControl\\Common\\Batch"), requested);
    EXPECT_EQ(common::ReadSetting("MirControl\\Common\\Exec"), "");
}

// The built-in bands as the table file's lines, highest first.
std::vector<std::string> BuiltInBandLines() {
    std::vector<marketdata::PriceLimitRec> bands;
    marketdata::BuildBuiltInPriceBands(bands);
    std::vector<std::string> lines;
    for (const marketdata::PriceLimitRec& band : bands) {
        lines.push_back(band.BandLowText + "\t" + band.BandHighText + "\t" + band.WidthText + "\t" + band.TickText);
    }
    return lines;
}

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
        ExpectStoppedBeforeItBegan(run, table + "\r\n" + c.reason, table + "　" + c.reason);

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

// A table of which no line gives a row (saved as CSV, with the columns
// separated by commas), and one whose bands share prices, are tables that
// cannot be read: the built-in bands never stand in for the user's.
TEST(JudgementFilesEndToEnd, BandTableWithoutUsableRowsStopsTheJudgement) {
    std::string csv;
    for (std::string line : BuiltInBandLines()) {
        std::replace(line.begin(), line.end(), '\t', ',');
        csv += line + "\r\n";
    }
    const struct {
        const char* name;
        std::string bytes;
        const char* why;
        const char* logged;
    } cases[] = {
        {"saved as CSV", csv, "次の値幅表には読める行がありません。　", "値幅表に読める行がありません。　"},
        {"bands sharing prices", "1000\t999999999\t300\t1\r\n1\t1500\t30\t1\r\n",
         "次の値幅表には価格の帯が重なる行があります。　", "値幅表の帯が重なっています。　"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Installation run(kRows);
        const std::string table = run.DataPath(marketdata::kPriceBandFileNumber, 0, 0, "");
        testsupport::WriteBytes(table, c.bytes);
        ExpectStoppedBeforeItBegan(run, std::string(c.why) + "\r\n\r\n" + table, c.logged + table);
        EXPECT_EQ(testsupport::ReadBytes(table), c.bytes);
    }
}

// The built-in bands saved from low to high, or with full-width digits,
// judge every company as the bands saved from the highest down do, with no
// box: a lookup in file order would give every price the lowest band.
TEST(JudgementFilesEndToEnd, BandTableInAnyOrderOrFullWidthJudgesAlike) {
    std::map<std::string, std::string> reference;
    {
        Installation run(kRows);
        analysis::RunBatch();
        EXPECT_TRUE(run.ui.presenter->boxes.empty());
        reference = run.ExpectCompleteRun();
        ASSERT_GE(reference["40001"].size(), 20 * analysis::kKagiJudgeRecSize);
    }
    const std::vector<std::string> lines = BuiltInBandLines();
    std::vector<std::string> fullWidth;
    for (const std::string& line : lines) {
        std::string wide;
        for (const char c : line) {
            wide += c >= '0' && c <= '9'
                        ? std::string("０１２３４５６７８９").substr(3 * static_cast<std::size_t>(c - '0'), 3)
                        : std::string(1, c);
        }
        fullWidth.push_back(wide);
    }
    const struct {
        const char* name;
        std::vector<std::string> lines;
    } cases[] = {{"low to high", {lines.rbegin(), lines.rend()}}, {"full-width digits", fullWidth}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Installation run(kRows);
        common::CFFIL30M(c.lines, run.DataPath(marketdata::kPriceBandFileNumber, 0, 0, ""));
        analysis::RunBatch();
        EXPECT_TRUE(run.ui.presenter->boxes.empty());
        EXPECT_EQ(run.ExpectCompleteRun(), reference);
    }
}

// A company's series held newest first, with a day twice (its last line the
// true one), and a company that stands twice in the code master are judged
// as the series in date order and the code once: the same results, each
// told once in the error log, the files left as they are.
TEST(JudgementFilesEndToEnd, SeriesNewestFirstAndCodeTwiceJudgeAsInOrder) {
    std::map<std::string, std::string> reference;
    {
        Installation run(kRows);
        analysis::RunBatch();
        reference = run.ExpectCompleteRun();
    }
    Installation run(kRows);
    const marketdata::CdmRec first = testsupport::MarketCompany(testsupport::MarketCompanyCode(0));
    const std::string series = common::BuildDataFilePath(
        marketdata::kPriceSeriesFileNumber, 0, 0, marketdata::PriceFileNamePart(first.Key, "D"), ".txt", run.env);
    std::vector<marketdata::PriceRec> rows = testsupport::MarketCompanySeries(0, kRows);
    std::vector<std::string> lines;
    marketdata::PriceRecsToLines(rows, lines);
    std::reverse(lines.begin(), lines.end());
    // A day twice: the earlier line a price the day never had.
    std::string wrong = lines[10];
    wrong.replace(wrong.find('\t'), std::string::npos, "\t1\t99999\t1\t50000\t100\t50000");
    lines.insert(lines.begin() + 5, wrong);
    common::CFFIL30M(lines, series);
    const std::string seriesBytes = testsupport::ReadBytes(series);

    marketdata::CdmRec twice = testsupport::MarketCompany(testsupport::MarketCompanyCode(7));
    std::string twiceLine;
    marketdata::CdmRecToLine(twice, twiceLine);
    common::AppendLineToFile(run.DataPath(marketdata::kCodeMasterFileNumber, 0, 0, ""), twiceLine);

    analysis::RunBatch();
    EXPECT_TRUE(run.ui.presenter->boxes.empty());
    EXPECT_EQ(run.ExpectCompleteRun(), reference);
    EXPECT_EQ(testsupport::ReadBytes(series), seriesBytes);
    const std::string log = run.ErrorLog();
    EXPECT_NE(log.find("株価時系列の行が日付順でない為、日付順に並べ替えて読み込みました。　" + series),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("株価時系列に同じ日付の行がある為、その日付の最後の行だけを読み込みました。　" + series + "　" +
                       rows[static_cast<std::size_t>(kRows) - 11].Text[0]),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("コードマスターに同じコードが重複している為、最初の行だけを処理します。　JPN-1000-" +
                       testsupport::MarketCompanyCode(7)),
              std::string::npos)
        << log;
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

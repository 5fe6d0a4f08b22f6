// Whole price-history runs with the real Mirelda as the child copies and a
// loopback price site: the parent runs in this process, so that a test can
// cancel it or kill one of its children in the middle of a stock.
#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/files/data_file.h"
#include "common/settings/system_state_file.h"
#include "common/startup/batch_chain.h"
#include "marketdata/companies/code_master.h"
#include "marketdata/prices/price_series.h"
#include "platform/numbers/date_parse.h"
#include "platform/text/utf8_text.h"
#include "tests/apps/child_signaller.h"
#include "tests/apps/price_installation.h"
#include "tests/support/price_site.h"
#include "tests/support/small_disk.h"
#include "tests/support/unreadable_paths.h"

namespace {

using namespace std::chrono_literals;
using price_e2e::PriceInstallation;
namespace fs = std::filesystem;

constexpr long kStocks = 30;
constexpr platform::Date kFirst{2025, 3, 3};  // about 460 daily rows: ten pages a stock

// A Japanese market of kStocks stocks; stock 3 pays a dividend and stock 5
// had a split in its past.
class JapaneseMarket : public PriceInstallation {
public:
    JapaneseMarket() : PriceInstallation(price_e2e::JapaneseStocks(kStocks), kFirst, 3) {
        site.AddDividend("JPN", price_e2e::StockCode(3), platform::AddDays(price_e2e::kToDate, -40), "12.5");
        site.AddSplit("JPN", price_e2e::StockCode(5), platform::AddDays(price_e2e::kToDate, -200), 1, 2);
    }
};

// The run's files: the series equal the model, the run is complete and no
// part or task file, nor a task's work folder, is left.
std::map<std::string, std::string> ExpectCompleteRun(PriceInstallation& run) {
    EXPECT_EQ(run.CtrStatus(), "Z/00");
    EXPECT_EQ(common::ReadSetting("MirControl\\Common\\Batch"), common::EncodeBatchRequest({}));
    EXPECT_EQ(common::ReadSetting("MirControl\\Common\\Cancel"), "");
    EXPECT_EQ(run.site.Violations(), std::vector<std::string>{});
    EXPECT_EQ(run.ErrorLog().find("E0:ErrApl"), std::string::npos) << run.ErrorLog();
    std::map<std::string, std::string> files = run.DataFiles();
    for (const auto& [name, bytes] : files) {
        EXPECT_EQ(name.find("011"), std::string::npos) << "left behind: " << name;
    }
    for (const auto& entry : fs::directory_iterator(run.env.folder(common::Folder::Temp))) {
        EXPECT_NE(entry.path().filename().string().rfind("Htm011", 0), 0u) << "left behind: " << entry.path();
    }
    return files;
}

void ExpectSameFiles(const std::map<std::string, std::string>& files,
                     const std::map<std::string, std::string>& reference) {
    EXPECT_EQ(mirelda_e2e::FileDifferences(files, reference), std::vector<std::string>{});
}

TEST(PriceHistoryEndToEnd, InterruptedRunsGiveTheFilesOfAnUninterruptedOne) {
    std::map<std::string, std::string> reference;
    {
        JapaneseMarket run;
        run.Run();
        EXPECT_TRUE(run.ui.presenter->boxes.empty());
        reference = ExpectCompleteRun(run);
        // Every stock's series, and the split file of the two with events.
        long series = 0;
        for (const auto& [name, bytes] : reference) series += name.find("-JPN-D-1000-") != std::string::npos;
        EXPECT_EQ(series, kStocks + 2);
    }
    for (const int pages : {2, 10}) {
        SCOPED_TRACE(pages);
        JapaneseMarket run;
        {
            // The child of stock 17, once the site has served `pages` of its
            // pages: in the middle of the stock, or about when the child
            // writes its last page's rows.
            const std::string code = price_e2e::StockCode(17);
            const e2e::ChildSignaller killer(
                SIGKILL, [&] { return run.site.Requests("JPN", code) >= pages; },
                [&](const std::string& sequence) {
                    const std::string list =
                        common::BuildDataFilePath(1, price_e2e::kProcess, std::stol(sequence), "", "", run.env);
                    return fs::exists(list) &&
                           testsupport::ReadBytes(list).find("\t" + code + " ") != std::string::npos;
                });
            run.Run();
            ASSERT_TRUE(killer.signalled());
        }
        EXPECT_NE(run.ErrorLog().find("子プロセスが報告なしで終了しました"), std::string::npos);
        ExpectSameFiles(ExpectCompleteRun(run), reference);
    }
    {
        JapaneseMarket run;
        // Once the site has served 60 pages: the children are in the middle of their parts.
        run.InstallCancelAfter([&run] { return run.site.Requests("/t") >= 60; });
        run.Run();
        ASSERT_EQ(run.ui.presenter->boxes.size(), 1u);
        EXPECT_EQ(run.ui.presenter->boxes[0].text, "株価時系列データ（国内）の収集を中断します。　");
        EXPECT_EQ(run.CtrStatus(), "B/02");

        EXPECT_TRUE(run.ResumeAfterCancel());
        ExpectSameFiles(ExpectCompleteRun(run), reference);
    }
}

// Six Japanese stocks of two pages each, then two US stocks, collected by one chain.
class JapanThenUs : public PriceInstallation {
public:
    JapanThenUs() : PriceInstallation(Stocks(), {2026, 8, 3}, 2) {}

private:
    static std::vector<price_e2e::Stock> Stocks() {
        std::vector<price_e2e::Stock> stocks = price_e2e::JapaneseStocks(6);
        stocks.push_back({"USA", "IBM", ""});
        stocks.push_back({"USA", "KO", ""});
        return stocks;
    }
};

// A cancel at any step of the Japanese run ends the run at once (the chain
// stops before the US market); the resume collects what is left, each page
// asked for once (a market that came to its end is not collected again), and
// gives the files of an unbroken run.
TEST(PriceHistoryEndToEnd, CancelAtEveryStepEndsTheRunAndTheResumeFinishesIt) {
    std::map<std::string, std::string> reference;
    int japanPages = 0;
    int usPages = 0;
    {
        JapanThenUs run;
        run.Run();
        reference = ExpectCompleteRun(run);
        japanPages = run.site.Requests("/t");
        usPages = run.site.Requests("/q/hp");
        const std::string log = run.RunLog();
        EXPECT_NE(log.find("AHPJP00M_Step02 Start Step01 : 株価時系列データ（国内）"), std::string::npos) << log;
        EXPECT_NE(log.find("AHPJP00M_Step02 Start Step02 : 株価時系列データ（国内）"), std::string::npos) << log;
    }
    struct Moment {
        const char* step;     // the Japanese run's step the cancel comes in
        const char* stopsAt;  // its control record when the chain has stopped
    };
    // In step 02 before any child starts, when the parent used to forget the cancel.
    const Moment moments[] = {{"B/01", "B/02"}, {"B/02", "B/02"}, {"B/03", "Z/00"}, {"B/04", "Z/00"}};
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.step);
        JapanThenUs run;
        run.InstallCancelAfter([&run, &moment] { return run.CtrStatus() == moment.step; });
        run.Run();
        ASSERT_TRUE(run.cancelled);
        EXPECT_EQ(run.CtrStatus(), moment.stopsAt);
        EXPECT_EQ(run.site.Requests("/q/hp"), 0);

        EXPECT_TRUE(run.ResumeAfterCancel());
        ExpectSameFiles(ExpectCompleteRun(run), reference);
        EXPECT_EQ(run.site.Requests("/t"), japanPages);
        EXPECT_EQ(run.site.Requests("/q/hp"), usPages);
    }
}

}  // namespace

namespace {

// One batch collects the US and the Chinese market, each by its own run; the
// Chinese stocks' exchanges are found and kept in the code master.
TEST(PriceHistoryEndToEnd, ChainCollectsTheUsAndChineseMarkets) {
    const std::vector<price_e2e::Stock> stocks = {
        {"USA", "IBM", ""},     {"USA", "KO", ""},        {"USA", "XOM", ""},
        {"CHN", "0700", ".hk"}, {"CHN", "600000", ".ss"}, {"CHN", "000001", ".sz"},
    };
    const platform::Date first{2026, 1, 5};
    PriceInstallation run(stocks, first, 2);
    run.Run();

    EXPECT_TRUE(run.ui.presenter->boxes.empty());
    EXPECT_EQ(common::ReadSetting("MirControl\\Common\\Batch"), common::EncodeBatchRequest({}));
    EXPECT_EQ(run.site.Violations(), std::vector<std::string>{});
    const std::map<std::string, std::string> files = run.DataFiles();
    for (const price_e2e::Stock& stock : stocks) {
        SCOPED_TRACE(stock.code);
        const auto series = files.find("Apps/HpData/Chart/Chart-" + stock.country + "-D-1000-" + stock.code + ".txt");
        ASSERT_NE(series, files.end());
        EXPECT_EQ(
            std::count(series->second.begin(), series->second.end(), '\n'),
            static_cast<long>(run.site.ExpectedRows(stock.country, stock.code, 'D', first, price_e2e::kToDate).size()));
    }
    marketdata::CdmTbl master;
    ASSERT_TRUE(marketdata::CFCDM10M(marketdata::kCodeMasterFileNumber, 0, 0, "", "CHN", "", "", run.env, {}, master));
    std::map<std::string, std::string> suffixes;
    for (marketdata::CdmRec& rec : master) {
        suffixes[platform::TrimBlanks(rec.Key.CorpCode)] = marketdata::StoredMarketSuffix(rec);
    }
    EXPECT_EQ(suffixes, (std::map<std::string, std::string>{{"0700", ".hk"}, {"600000", ".ss"}, {"000001", ".sz"}}));
}

}  // namespace

namespace {

// A stock whose series file is a folder or a link loop fails alone: the
// other stocks of its part are collected, its path stays as it was, the run
// ends as usual, and the error log names the stock, the file and why. An
// empty series file holds no rows: its stock is collected whole.
TEST(PriceHistoryEndToEnd, SeriesThatCannotBeReadFailsItsStockAlone) {
    const platform::Date first{2026, 8, 3};
    PriceInstallation run(price_e2e::JapaneseStocks(6), first, 2);
    const auto series = [&run](long n) {
        return common::BuildDataFilePath(marketdata::kPriceSeriesFileNumber, 0, 0,
                                         "-JPN-D-1000-" + price_e2e::StockCode(n), "", run.env);
    };
    const std::map<long, testsupport::UnreadableCase> unreadable = {
        {1, {testsupport::Unreadable::kFolder, "folder", "フォルダです"}},
        {4, {testsupport::Unreadable::kLinkLoop, "link loop", "シンボリックリンクが循環しています"}},
    };
    for (const auto& [n, c] : unreadable) testsupport::MakeUnreadable(series(n), c.kind);
    testsupport::WriteBytes(series(3), "");

    run.Run();

    EXPECT_TRUE(run.ui.presenter->boxes.empty());
    EXPECT_EQ(run.CtrStatus(), "Z/00");
    EXPECT_EQ(common::ReadSetting("MirControl\\Common\\Batch"), common::EncodeBatchRequest({}));
    const std::string errors = run.ErrorLog();
    const std::string log = run.RunLog();
    EXPECT_EQ(errors.find("E0:ErrApl"), std::string::npos) << errors;
    EXPECT_EQ((errors + log).find("エラーが多発しています"), std::string::npos);
    for (long n = 0; n < 6; ++n) {
        const std::string code = price_e2e::StockCode(n);
        SCOPED_TRACE(code);
        const auto bad = unreadable.find(n);
        if (bad == unreadable.end()) {
            const std::string bytes = testsupport::ReadBytes(series(n));
            EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'),
                      static_cast<long>(run.site.ExpectedRows("JPN", code, 'D', first, price_e2e::kToDate).size()));
            continue;
        }
        EXPECT_EQ(fs::symlink_status(series(n)).type(), n == 1 ? fs::file_type::directory : fs::file_type::symlink);
        EXPECT_EQ(run.site.Requests("JPN", code), 0);
        EXPECT_NE(errors.find("株価時系列ファイルを読み込めないため、収集しませんでした。　" + code + " : 銘柄" + code +
                              "　" + series(n) + ": " + bad->second.reason),
                  std::string::npos)
            << errors;
        EXPECT_NE(log.find("無し(2) " + code + ":"), std::string::npos) << log;
    }
}

}  // namespace

namespace {

// Columns 0-6 of the lines of a series file.
std::vector<testsupport::PriceLine> SeriesRows(const std::string& path) {
    std::vector<testsupport::PriceLine> rows;
    std::istringstream in(platform::FromCp932(testsupport::ReadBytes(path)).text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream columns(line.substr(0, line.find('\r')));
        testsupport::PriceLine row;
        for (std::string& column : row) std::getline(columns, column, '\t');
        rows.push_back(row);
    }
    return rows;
}

// True pages in the forms a market's holidays give them, in each market:
// daily rows with a week off between them, a week's row on its first
// trading day (a Tuesday after a Monday holiday), none for a week off, a
// month's row on the month's first trading day, and, on the next run, pages
// of one row. Every candle is collected whole; no page is refused.
TEST(PriceHistoryEndToEnd, TruePagesInUnusualFormsAreTaken) {
    const std::vector<price_e2e::Stock> stocks = {{"JPN", "1301", ""}, {"USA", "IBM", ""}, {"CHN", "600000", ".ss"}};
    const platform::Date first{2025, 12, 1};
    PriceInstallation run(stocks, first, 2);
    std::vector<platform::Date> holidays = {{2025, 12, 31}, {2026, 1, 1}, {2026, 1, 2}, {2026, 1, 5}, {2026, 7, 20}};
    for (platform::Date d{2026, 5, 4}; d <= platform::Date{2026, 5, 8}; d = platform::AddDays(d, 1)) {
        holidays.push_back(d);
    }
    for (const price_e2e::Stock& stock : stocks) run.site.AddHolidays(stock.country, stock.code, holidays);
    const auto collect = [&run](char candle) {
        common::SystemStateRec settings;
        common::ReadSystemStateFile(run.env, settings);
        settings.Candle = std::string(1, candle);
        common::WriteSystemStateFile(run.env, settings);
        run.Request({26, 27, 28});
        run.Run();
    };
    for (const char candle : {'D', 'W', 'M', 'D'}) {
        SCOPED_TRACE(candle);
        collect(candle);
        for (const price_e2e::Stock& stock : stocks) {
            SCOPED_TRACE(stock.code);
            const std::string path =
                common::BuildDataFilePath(marketdata::kPriceSeriesFileNumber, 0, 0,
                                          "-" + stock.country + "-" + candle + "-1000-" + stock.code, "", run.env);
            EXPECT_EQ(SeriesRows(path),
                      run.site.ExpectedRows(stock.country, stock.code, candle, first, price_e2e::kToDate));
        }
    }
    const std::string log = run.RunLog();
    EXPECT_EQ(log.find("ではありません。"), std::string::npos) << log;
    EXPECT_EQ(log.find("無し(2)"), std::string::npos) << log;
    EXPECT_EQ(log.find("空白期間"), std::string::npos) << log;
    EXPECT_EQ(run.site.Violations(), std::vector<std::string>{});
}

// A held series that a spreadsheet saved (dates without their leading
// zeros, LF line ends, no line end after the last row) is the same series:
// the next run gives one row a date, in date order, with dates as the
// collector writes them.
TEST(PriceHistoryEndToEnd, HeldSeriesSavedByASpreadsheetIsMergedDateByDate) {
    const std::vector<price_e2e::Stock> stocks = {{"JPN", "1301", ""}};
    const platform::Date first{2026, 9, 1};
    PriceInstallation run(stocks, first, 1);
    const platform::Date held = platform::AddDays(price_e2e::kToDate, -20);
    run.CollectDailyPricesUpTo(held);
    run.Run();
    const std::string path =
        common::BuildDataFilePath(marketdata::kPriceSeriesFileNumber, 0, 0, "-JPN-D-1000-1301", "", run.env);
    ASSERT_EQ(SeriesRows(path), run.site.ExpectedRows("JPN", "1301", 'D', first, held));
    std::string saved;
    for (const testsupport::PriceLine& row : SeriesRows(path)) {
        const std::optional<platform::Date> date = platform::ParseDate(row[0]);
        ASSERT_TRUE(date);
        if (!saved.empty()) saved += '\n';
        saved += std::to_string(date->year) + "/" + std::to_string(date->month) + "/" + std::to_string(date->day);
        for (std::size_t c = 1; c < row.size(); ++c) saved += "\t" + row[c];
    }
    testsupport::WriteBytes(path, saved);

    run.CollectDailyPricesUpTo(price_e2e::kToDate);
    run.Request({26});
    run.Run();

    EXPECT_EQ(SeriesRows(path), run.site.ExpectedRows("JPN", "1301", 'D', first, price_e2e::kToDate));
    const std::string errors = run.ErrorLog();
    EXPECT_EQ(errors.find("日付順でない"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("同じ日付の行"), std::string::npos) << errors;
}

// A collection whose disk runs full says so, with the path, and stops as a
// cancel does, so that it resumes once there is room: no fifty restarts of
// the parts that end in "エラーが多発しています" and the developer's address.
// The series folder is a small disk, full.
TEST(PriceHistoryEndToEnd, FullDiskStopsTheRunSayingSoAndTheResumeFinishesIt) {
    PriceInstallation run(price_e2e::JapaneseStocks(6), kFirst, 2);
    std::unique_ptr<testsupport::SmallDisk> disk =
        testsupport::SmallDisk::Over(run.env.folder(common::Folder::Chart), 64 * 1024);
    if (!disk) GTEST_SKIP() << "no file system can be mounted here";
    disk->Fill();
    EXPECT_THROW(run.Run(), testsupport::ProgramEnded);
    const std::vector<testsupport::ShownBox>& boxes = run.ui.presenter->boxes;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].style, 16);
    EXPECT_TRUE(boxes[0].text.starts_with("ディスクの空き容量が不足しています。 (" +
                                          run.env.folder(common::Folder::DataRoot) + ")\r\n\r\n"))
        << boxes[0].text;
    EXPECT_EQ(boxes[0].text.find("開発者"), std::string::npos) << boxes[0].text;
    const std::string errors = run.ErrorLog();
    EXPECT_EQ((errors + run.RunLog()).find("エラーが多発しています"), std::string::npos) << errors;
    EXPECT_NE(errors.find("ディスクの空き容量が不足したため、処理を中断しました"), std::string::npos) << errors;
    EXPECT_EQ(common::ReadSetting("MirControl\\Common\\Cancel"), "1");

    disk.reset();
    run.ui.presenter->boxes.clear();
    ASSERT_TRUE(run.ResumeAfterCancel());
    EXPECT_EQ(run.CtrStatus(), "Z/00");
    EXPECT_EQ(common::ReadSetting("MirControl\\Common\\Cancel"), "");
    for (long n = 0; n < 6; ++n) {
        const std::string code = price_e2e::StockCode(n);
        const std::string bytes = testsupport::ReadBytes(
            common::BuildDataFilePath(marketdata::kPriceSeriesFileNumber, 0, 0, "-JPN-D-1000-" + code, "", run.env));
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'),
                  static_cast<long>(run.site.ExpectedRows("JPN", code, 'D', kFirst, price_e2e::kToDate).size()))
            << code;
    }
}

}  // namespace

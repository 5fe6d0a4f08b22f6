// One stock's price history collected from a loopback site generated from a
// price model: paging, the series held, dividend and split rows, a new split,
// the Chinese exchange suffix, failing pages and a cancel.
#include "collect/prices/price_history_stock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "collect/web/html_tag_table.h"
#include "common/files/data_file.h"
#include "common/files/file_registry.h"
#include "common/files/log_switch_file.h"
#include "common/logs/logs.h"
#include "common/settings/settings.h"
#include "common/startup/process_context.h"
#include "common/state/run_state.h"
#include "common/tasks/run_env.h"
#include "common/tasks/task_files.h"
#include "common/tasks/waits.h"
#include "marketdata/companies/code_master.h"
#include "marketdata/prices/chart_line_files.h"
#include "marketdata/prices/price_series.h"
#include "platform/text/cp932.h"
#include "platform/text/utf8_text.h"
#include "tests/collect/page_server.h"
#include "tests/support/file_bytes.h"
#include "tests/support/price_site.h"
#include "tests/support/program_folder.h"
#include "tests/support/unreadable_paths.h"

namespace {

namespace fs = std::filesystem;
using collect::StockEnd;
using platform::Date;
using testsupport::PriceLine;

constexpr Date kToDate{2026, 12, 4};
constexpr long kProcess = 11;

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
    return parts;
}

class PriceHistoryStock : public ::testing::Test {
protected:
    void SetUp() override {
        common::CCENV00M(env_);
        common::SetTaskWorkPaths(kProcess, 1, env_);
        common::SetProcessContext(1, 1);
        collect::BuildHtmlTagTable();
        common::SetWaitScaleForTests(0.01f);
        site_.UseAsPriceSites();

        common::TSCRec control;
        common::InitTaskControlRec(kProcess, 1, env_, control);
        common::InitTaskDetailRec(kProcess, 1, env_, control, task_);

        settings_.Candle = "D";
        settings_.PeriodMode = "1";
        settings_.ToDate = platform::DateText(kToDate);
        settings_.BackupFlag = "0";
    }
    void TearDown() override { common::SetWaitScaleForTests(1.0f); }

    static marketdata::CdmRec Company(const std::string& country, const std::string& code) {
        marketdata::CdmRec rec;
        marketdata::InitCdmRec(rec, 1);
        rec.Key.Market = country;
        rec.Key.Category = "1000";
        rec.Key.CorpCode = code;
        rec.InfoText[171 - 133] = "銘柄" + code;
        return rec;
    }

    collect::StockEnd Collect(marketdata::CdmRec& company, const std::string& candle = "D") {
        common::MSGRec msg;
        return collect::AHPJP41M(1, env_, msg, company, settings_, candle, task_);
    }

    fs::path File(const marketdata::CdmRec& company, long fileNumber, const std::string& candle,
                  const std::string& extension = ".txt") {
        return common::BuildDataFilePath(fileNumber, 0, 0, marketdata::PriceFileNamePart(company.Key, candle),
                                         extension, env_);
    }

    // Columns 0-6 of the file's lines.
    std::vector<PriceLine> Rows(const marketdata::CdmRec& company, long fileNumber, const std::string& candle = "D") {
        std::vector<PriceLine> rows;
        const fs::path path = File(company, fileNumber, candle);
        if (!fs::exists(path)) return rows;
        for (const std::string& line : Split(platform::FromCp932(testsupport::ReadBytes(path)).text, '\n')) {
            const std::vector<std::string> columns = Split(line.substr(0, line.find('\r')), '\t');
            PriceLine row;
            for (std::size_t c = 0; c < row.size() && c < columns.size(); ++c) row[c] = columns[c];
            rows.push_back(row);
        }
        return rows;
    }

    // The log's text, "" while nothing was written to it.
    static std::string LogText(const std::string& path) {
        return fs::exists(path) ? platform::FromCp932(testsupport::ReadBytes(path)).text : "";
    }

    // The stock collected up to `heldTo` from `site` (the site's stock then
    // reaching kToDate); the series file's bytes.
    std::string HoldUpTo(testsupport::PriceSite& site, marketdata::CdmRec& company, Date heldTo) {
        const std::string country = platform::TrimBlanks(company.Key.Market);
        const std::string code = platform::TrimBlanks(company.Key.CorpCode);
        settings_.ToDate = platform::DateText(heldTo);
        EXPECT_EQ(Collect(company), StockEnd::Collected);
        site.SetLastDate(country, code, kToDate);
        settings_.ToDate = platform::DateText(kToDate);
        return testsupport::ReadBytes(File(company, 1014, "D"));
    }

    testsupport::ProgramFolder folder_;
    testsupport::PriceSite site_;
    common::EnvRec env_;
    common::TSDRec task_;
    common::SystemStateRec settings_;
};

// A stock without a series is collected from the start of its data, page by
// page, until a short page or the no-data page ends it.
TEST_F(PriceHistoryStock, NewStockIsCollectedWholePageByPage) {
    struct Case {
        const char* country;
        const char* code;
        Date first;
        const char* path;
        int pages;
    };
    // 120 weekdays: pages of 50, 50 and 20 rows; 132 weekdays: two full pages
    // of 66 rows, then a page without rows.
    const Case cases[] = {{"JPN", "7203", {2026, 6, 22}, "/t", 3}, {"USA", "IBM", {2026, 6, 4}, "/q/hp", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        site_.AddStock(c.country, c.code, c.first, kToDate);
        marketdata::CdmRec company = Company(c.country, c.code);
        const int before = site_.Requests(c.path);

        EXPECT_EQ(Collect(company), StockEnd::Collected);

        const std::vector<PriceLine> expected = site_.ExpectedRows(c.country, c.code, 'D', c.first, kToDate);
        EXPECT_EQ(Rows(company, 1014), expected);
        EXPECT_EQ(site_.Requests(c.path) - before, c.pages);
        EXPECT_EQ(company.Term[1].FirstDate, expected.front()[0]);
        EXPECT_EQ(company.Term[1].LastDate, "2026/12/04");
    }
    EXPECT_EQ(site_.Violations(), std::vector<std::string>{});
}

// A later collection asks only from the last definite date held; provisional
// rows are replaced by the collected rows of their dates.
TEST_F(PriceHistoryStock, LaterCollectionStartsAtTheLastDefiniteDate) {
    const Date first{2026, 1, 5};
    site_.AddStock("JPN", "7203", first, {2026, 11, 20});
    marketdata::CdmRec company = Company("JPN", "7203");
    settings_.ToDate = "2026/11/20";
    ASSERT_EQ(Collect(company), StockEnd::Collected);

    // Two provisional rows beyond the data held, as the market report leaves them.
    const fs::path series = File(company, 1014, "D");
    std::string bytes = testsupport::ReadBytes(series);
    bytes += "2026/11/23\t1\t1\t1\t1\t1\t1\t*\r\n2026/11/24\t2\t2\t2\t2\t2\t2\t*\r\n";
    testsupport::WriteBytes(series, bytes);
    site_.SetLastDate("JPN", "7203", kToDate);
    settings_.ToDate = platform::DateText(kToDate);
    const int before = site_.Requests("/t");

    ASSERT_EQ(Collect(company), StockEnd::Collected);

    EXPECT_EQ(Rows(company, 1014), site_.ExpectedRows("JPN", "7203", 'D', first, kToDate));
    EXPECT_EQ(site_.Requests("/t") - before, 1);  // 11 rows from 2026/11/20 on fit one page
    EXPECT_EQ(company.Term[1].LastDate, "2026/12/04");
    EXPECT_EQ(site_.Violations(), std::vector<std::string>{});
}

// The period modes: "2" asks for everything again, "3" for the given period
// only, "4" for the past before the first date held; each merges what it
// gets into the series held.
TEST_F(PriceHistoryStock, PeriodModesChooseTheDatesAskedFor) {
    struct Case {
        const char* mode;
        Date heldFrom;
        Date from;  // the settings' From date (mode "3")
        Date to;    // the settings' To date
        Date expectFirst;
        int pages;
    };
    const Case cases[] = {
        {"2", {2026, 10, 1}, {}, kToDate, {2026, 6, 1}, 3},
        {"3", {2026, 10, 1}, {2026, 8, 3}, {2026, 8, 31}, {2026, 8, 3}, 1},
        {"4", {2026, 10, 1}, {}, kToDate, {2026, 6, 1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        testsupport::PriceSite site;
        site.UseAsPriceSites();
        site.AddStock("JPN", "7203", {2026, 6, 1}, kToDate);
        marketdata::CdmRec company = Company("JPN", "7203");
        // The series held: October on.
        settings_.PeriodMode = "3";
        settings_.FromDate = platform::DateText(c.heldFrom);
        settings_.ToDate = platform::DateText(kToDate);
        fs::remove(File(company, 1014, "D"));
        ASSERT_EQ(Collect(company), StockEnd::Collected);
        const int before = site.Requests("/t");

        settings_.PeriodMode = c.mode;
        settings_.FromDate = platform::DateText(c.from);
        settings_.ToDate = platform::DateText(c.to);
        ASSERT_EQ(Collect(company), StockEnd::Collected);

        std::vector<PriceLine> expected = site.ExpectedRows("JPN", "7203", 'D', c.expectFirst, kToDate);
        if (std::string(c.mode) == "3") {
            // August, then the October on already held: September stays out.
            std::erase_if(expected, [](const PriceLine& row) { return row[0].starts_with("2026/09"); });
        }
        EXPECT_EQ(Rows(company, 1014), expected);
        EXPECT_EQ(site.Requests("/t") - before, c.pages);
        EXPECT_EQ(site.Violations(), std::vector<std::string>{});
    }
}

// Dividend and split rows go to the split file, never into the series.
TEST_F(PriceHistoryStock, EventRowsGoToTheSplitFile) {
    const Date first{2026, 9, 1};
    site_.AddStock("USA", "IBM", first, kToDate);
    site_.AddDividend("USA", "IBM", {2026, 10, 7}, "0.25");
    site_.AddSplit("USA", "IBM", {2026, 9, 15}, 1, 2);
    marketdata::CdmRec company = Company("USA", "IBM");

    ASSERT_EQ(Collect(company), StockEnd::Collected);

    EXPECT_EQ(Rows(company, 1014), site_.ExpectedRows("USA", "IBM", 'D', first, kToDate));
    const std::vector<PriceLine> events = Rows(company, 1015);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0][0], "2026/09/15");
    EXPECT_NE(events[0][1].find(':'), std::string::npos);
    EXPECT_EQ(events[1][0], "2026/10/07");
    EXPECT_NE(events[1][1].find('$'), std::string::npos);
}

// A split newer than the data held makes the stock start again from nothing:
// with the backup flag the old files stay as ".bak", the chart-line stamps go,
// and the event is flagged for the run. A row held that the site no longer
// shows is gone from the new series.
TEST_F(PriceHistoryStock, NewSplitCollectsTheWholeHistoryAgain) {
    const Date first{2026, 8, 3};
    site_.AddStock("JPN", "7203", first, {2026, 11, 2});
    marketdata::CdmRec company = Company("JPN", "7203");
    settings_.ToDate = "2026/11/02";
    ASSERT_EQ(Collect(company), StockEnd::Collected);
    testsupport::WriteBytes(File(company, 1014, "D"),
                            "2026/07/31\t9\t9\t9\t9\t9\t9\r\n" + testsupport::ReadBytes(File(company, 1014, "D")));
    const std::string oldSeries = testsupport::ReadBytes(File(company, 1014, "D"));

    site_.SetLastDate("JPN", "7203", kToDate);
    site_.AddSplit("JPN", "7203", {2026, 11, 16}, 1, 3);
    settings_.ToDate = platform::DateText(kToDate);
    settings_.BackupFlag = "1";
    company.ProcMark[2] = {"1", "2026/11/03", "10:00:00"};
    company.Term[2] = {"2026/08/03", "2026/11/02"};
    common::WriteSetting("MirControl\\HpGet\\HpSplit", "0");

    ASSERT_EQ(Collect(company), StockEnd::Collected);

    EXPECT_EQ(Rows(company, 1014), site_.ExpectedRows("JPN", "7203", 'D', first, kToDate));
    EXPECT_EQ(testsupport::ReadBytes(File(company, 1014, "D", ".bak")), oldSeries);
    ASSERT_EQ(Rows(company, 1015).size(), 1u);
    EXPECT_EQ(Rows(company, 1015)[0][0], "2026/11/16");
    EXPECT_EQ(company.ProcMark[2].MarkFlag, "");
    EXPECT_EQ(company.Term[2].FirstDate, "");
    EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\HpSplit"), "1");
}

// A recollection after a new split whose pages fail keeps the files and
// dates held (no ".bak" is made of them); the next collection finds the
// split again and recollects, keeping the backup when asked.
TEST_F(PriceHistoryStock, FailedRecollectionAfterASplitKeepsTheSeriesHeld) {
    const Date first{2026, 8, 3};
    for (const std::string backup : {"0", "1"}) {
        SCOPED_TRACE(backup);
        const std::string code = backup == "1" ? "6758" : "7203";
        site_.AddStock("JPN", code, first, {2026, 11, 2});
        site_.AddDividend("JPN", code, {2026, 9, 15}, "10");
        marketdata::CdmRec company = Company("JPN", code);
        settings_.ToDate = "2026/11/02";
        settings_.BackupFlag = backup;
        ASSERT_EQ(Collect(company), StockEnd::Collected);
        const std::string series = testsupport::ReadBytes(File(company, 1014, "D"));
        const std::string splits = testsupport::ReadBytes(File(company, 1015, "D"));
        const marketdata::TermRec term = company.Term[1];

        site_.SetLastDate("JPN", code, kToDate);
        site_.AddSplit("JPN", code, {2026, 11, 16}, 1, 3);
        settings_.ToDate = platform::DateText(kToDate);
        site_.FailAfterPages("JPN", code, 1);  // the page since the data held comes, the recollection's fail
        EXPECT_EQ(Collect(company), StockEnd::Failed);

        EXPECT_EQ(testsupport::ReadBytes(File(company, 1014, "D")), series);
        EXPECT_EQ(testsupport::ReadBytes(File(company, 1015, "D")), splits);
        EXPECT_FALSE(fs::exists(File(company, 1014, "D", ".bak")));
        EXPECT_EQ(company.Term[1].FirstDate, term.FirstDate);
        EXPECT_EQ(company.Term[1].LastDate, term.LastDate);

        site_.SetFailing("JPN", code, false);
        EXPECT_EQ(Collect(company), StockEnd::Collected);
        EXPECT_EQ(Rows(company, 1014), site_.ExpectedRows("JPN", code, 'D', first, kToDate));
        EXPECT_EQ(Rows(company, 1015).size(), 2u);
        EXPECT_EQ(fs::exists(File(company, 1014, "D", ".bak")), backup == "1");
        if (backup == "1") {
            EXPECT_EQ(testsupport::ReadBytes(File(company, 1014, "D", ".bak")), series);
        }
        EXPECT_EQ(company.Term[1].LastDate, "2026/12/04");
    }
}

// A weekly or monthly series collected from nothing leaves the judgement's
// stamps and chart-line files alone: the judgement reads the daily series,
// whose first collection clears them.
TEST_F(PriceHistoryStock, OnlyADailySeriesFromNothingClearsTheChartLines) {
    site_.AddStock("JPN", "7203", {2026, 6, 1}, kToDate);
    marketdata::CdmRec company = Company("JPN", "7203");
    const fs::path chartLines = marketdata::CFKSN54M(env_, company.Key, marketdata::kChartLineFileNumber, "",
                                                     common::CFFIL03M(marketdata::kChartLineFileNumber));
    fs::create_directories(chartLines.parent_path());
    testsupport::WriteBytes(chartLines, "lines");
    company.ProcMark[2] = {"1", "2026/11/03", "10:00:00"};

    for (const char* candle : {"W", "M"}) {
        ASSERT_EQ(Collect(company, candle), StockEnd::Collected);
        EXPECT_EQ(company.ProcMark[2].MarkFlag, "1") << candle;
        EXPECT_TRUE(fs::exists(chartLines)) << candle;
    }
    ASSERT_EQ(Collect(company, "D"), StockEnd::Collected);
    EXPECT_EQ(company.ProcMark[2].MarkFlag, "");
    EXPECT_FALSE(fs::exists(chartLines));
}

// A Chinese stock's exchange is probed once (found at the second try here)
// and kept in its record, so the next collection asks no more.
TEST_F(PriceHistoryStock, ChineseSuffixIsProbedOnceAndKept) {
    const Date first{2026, 11, 2};
    site_.AddStock("CHN", "600000", first, kToDate, ".ss");
    marketdata::CdmRec company = Company("CHN", "600000");

    ASSERT_EQ(Collect(company), StockEnd::Collected);
    EXPECT_EQ(marketdata::StoredMarketSuffix(company), ".ss");
    EXPECT_EQ(Rows(company, 1014), site_.ExpectedRows("CHN", "600000", 'D', first, kToDate));
    const int afterFirst = site_.Requests("CHN", "600000");
    EXPECT_EQ(afterFirst, 3);  // ".hk", ".ss", then the page itself

    ASSERT_EQ(Collect(company), StockEnd::Collected);
    EXPECT_EQ(site_.Requests("CHN", "600000") - afterFirst, 1);
    EXPECT_EQ(site_.Violations(), std::vector<std::string>{});
}

// Weekly and monthly series are collected into files of their own. True
// pages in the forms holidays give them pass the check of their candle: a
// week's row on its first trading day, a month's on its first trading day,
// daily rows with a week between them.
TEST_F(PriceHistoryStock, WeeklyAndMonthlySeries) {
    const Date first{2024, 1, 1};
    // New Year (the week's row on a Thursday, the month's on the 4th), a
    // Monday holiday (the week's row on its Tuesday), a week off in May.
    const std::vector<Date> holidays = {{2024, 1, 1}, {2024, 1, 2}, {2024, 1, 3}, {2024, 7, 15}, {2026, 5, 4},
                                        {2026, 5, 5}, {2026, 5, 6}, {2026, 5, 7}, {2026, 5, 8}};
    for (const auto& [country, holidayed] :
         {std::pair{"JPN", false}, std::pair{"USA", false}, std::pair{"JPN", true}, std::pair{"USA", true}}) {
        SCOPED_TRACE(std::string(country) + (holidayed ? " with holidays" : ""));
        site_.AddStock(country, "1301", first, kToDate);
        if (holidayed) site_.AddHolidays(country, "1301", holidays);
        for (const char candle : {'D', 'W', 'M'}) {
            marketdata::CdmRec company = Company(country, "1301");
            fs::remove(File(company, 1014, std::string(1, candle)));
            ASSERT_EQ(Collect(company, std::string(1, candle)), StockEnd::Collected);
            EXPECT_EQ(Rows(company, 1014, std::string(1, candle)),
                      site_.ExpectedRows(country, "1301", candle, first, kToDate))
                << candle;
        }
    }
    EXPECT_EQ(site_.Violations(), std::vector<std::string>{});
}

// A page that cannot be fetched, or whose table stays missing after the
// refetches, leaves the stock's files and dates as they were (a stock that
// had none gets those of a stock without data); a table missing for a few
// fetches is waited out.
TEST_F(PriceHistoryStock, FailingPagesLeaveTheSeriesAsItWas) {
    const Date first{2026, 6, 1};
    // A stock that held nothing gets the dates of one without data.
    site_.AddStock("JPN", "6758", first, kToDate);
    site_.SetFailing("JPN", "6758", true);
    marketdata::CdmRec fresh = Company("JPN", "6758");
    EXPECT_EQ(Collect(fresh), StockEnd::Failed);
    EXPECT_EQ(fresh.Term[1].FirstDate, "1900/01/01");
    EXPECT_EQ(fresh.Term[1].LastDate, "1900/01/01");
    EXPECT_FALSE(fs::exists(File(fresh, 1014, "D")));

    site_.AddStock("JPN", "7203", first, {2026, 10, 30});
    marketdata::CdmRec company = Company("JPN", "7203");
    settings_.ToDate = "2026/10/30";
    ASSERT_EQ(Collect(company), StockEnd::Collected);
    const std::string held = testsupport::ReadBytes(File(company, 1014, "D"));
    const marketdata::TermRec term = company.Term[1];

    site_.SetLastDate("JPN", "7203", kToDate);
    settings_.ToDate = platform::DateText(kToDate);
    site_.SetFailing("JPN", "7203", true);
    EXPECT_EQ(Collect(company), StockEnd::Failed);
    EXPECT_EQ(testsupport::ReadBytes(File(company, 1014, "D")), held);
    EXPECT_EQ(company.Term[1].LastDate, term.LastDate);

    site_.SetFailing("JPN", "7203", false);
    site_.SetTablelessPages("JPN", "7203", 12);
    EXPECT_EQ(Collect(company), StockEnd::Failed);
    EXPECT_EQ(testsupport::ReadBytes(File(company, 1014, "D")), held);

    site_.SetTablelessPages("JPN", "7203", 3);
    EXPECT_EQ(Collect(company), StockEnd::Collected);
    EXPECT_EQ(Rows(company, 1014), site_.ExpectedRows("JPN", "7203", 'D', first, kToDate));
}

// A site that shows its first rows whatever the position asked for: paging
// ends at the page that repeats them, with a warning. Without a series held
// those rows are the series; a series whose last date is older than them
// asks for the days between, which the site gives in one page; a new split
// that asks for the whole history again keeps the files held.
TEST_F(PriceHistoryStock, PageRepeatingThePageBeforeEndsThePaging) {
    common::LoadLogSwitches(env_);
    struct Case {
        const char* name;
        Date heldTo;  // {} : no series held
        bool newSplit;
        int pages;
    };
    const Case cases[] = {{"none held", {}, false, 2},
                          {"held to August", {2026, 8, 31}, false, 3},
                          {"new split", {2026, 11, 20}, true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool failed = c.newSplit;
        testsupport::PriceSite site;
        site.UseAsPriceSites();
        site.AddStock("JPN", "7203", {2026, 6, 1}, c.heldTo.year != 0 ? c.heldTo : kToDate);
        marketdata::CdmRec company = Company("JPN", "7203");
        fs::remove(File(company, 1014, "D"));
        if (c.heldTo.year != 0) {
            settings_.ToDate = platform::DateText(c.heldTo);
            ASSERT_EQ(Collect(company), StockEnd::Collected);
        }
        const std::string before = c.heldTo.year != 0 ? testsupport::ReadBytes(File(company, 1014, "D")) : "";
        const marketdata::TermRec term = company.Term[1];
        site.SetLastDate("JPN", "7203", kToDate);
        if (c.newSplit) site.AddSplit("JPN", "7203", {2026, 11, 25}, 1, 2);
        site.IgnorePagePositions("JPN", "7203");
        settings_.ToDate = platform::DateText(kToDate);
        const int requests = site.Requests("/t");

        EXPECT_EQ(Collect(company), failed ? StockEnd::Failed : StockEnd::Collected);

        EXPECT_EQ(site.Requests("/t") - requests, c.pages);
        if (failed) {
            EXPECT_EQ(testsupport::ReadBytes(File(company, 1014, "D")), before);
            EXPECT_EQ(company.Term[1].LastDate, term.LastDate);
        } else if (c.heldTo.year != 0) {
            EXPECT_EQ(Rows(company, 1014), site.ExpectedRows("JPN", "7203", 'D', {2026, 6, 1}, kToDate));
        } else {
            // The newest fifty weekdays.
            const std::vector<PriceLine> expected = site.ExpectedRows("JPN", "7203", 'D', {2026, 9, 28}, kToDate);
            EXPECT_EQ(Rows(company, 1014), expected);
            EXPECT_EQ(company.Term[1].FirstDate, expected.front()[0]);
        }
        const std::string log = platform::FromCp932(testsupport::ReadBytes(common::State().runLogPath)).text;
        EXPECT_NE(log.find("同一ページの繰り返しのため、ページ送りを終了　7203 : 銘柄7203"), std::string::npos);
    }
}

// A page that ends early (a date repeated with another close, a row dated
// 1969/12/31) says why in the run log at the default switches. Its rows are
// merged when they reach the series held; when they stop short of it the
// site is asked for the days between, and no day of the site is missing.
TEST_F(PriceHistoryStock, PageEndingEarlyLeavesNoGapInTheSeries) {
    using Fault = testsupport::PriceSite::PageFault;
    common::LoadLogSwitches(env_);
    const struct {
        const char* name;
        Fault fault;
        Date heldTo;
        StockEnd firstEnd;
        const char* warning;
    } cases[] = {
        {"repeated date",
         Fault::RepeatedDate,
         {2026, 8, 31},
         StockEnd::Collected,
         ",01,株価時系列データの日付が重複しています。"},
        {"undated row",
         Fault::UndatedRow,
         {2026, 8, 31},
         StockEnd::Collected,
         ",05,株価時系列データの日付が不正です。"},
        // Five rows from the last date held: the page ends where the series begins.
        {"below the data held", Fault::UndatedRow, {2026, 11, 30}, StockEnd::Collected, ",05,"},
    };
    const Date first{2026, 6, 1};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::PriceSite site;
        site.UseAsPriceSites();
        site.AddStock("JPN", "7203", first, c.heldTo);
        marketdata::CdmRec company = Company("JPN", "7203");
        fs::remove(File(company, 1014, "D"));
        fs::remove(common::State().runLogPath);
        settings_.ToDate = platform::DateText(c.heldTo);
        ASSERT_EQ(Collect(company), StockEnd::Collected);
        const std::string held = testsupport::ReadBytes(File(company, 1014, "D"));
        const marketdata::TermRec term = company.Term[1];
        site.SetLastDate("JPN", "7203", kToDate);
        settings_.ToDate = platform::DateText(kToDate);
        site.SetFaultyPages("JPN", "7203", c.fault, site.Requests("JPN", "7203") + 1, 1);

        EXPECT_EQ(Collect(company), c.firstEnd);

        const std::string log = platform::FromCp932(testsupport::ReadBytes(common::State().runLogPath)).text;
        EXPECT_NE(log.find(std::string("AHPJP44M,90:Worning") + c.warning), std::string::npos) << log;
        const bool failed = c.firstEnd == StockEnd::Failed;
        EXPECT_EQ(log.find("AHPJP41M,90:Worning,00,株価時系列データ（国内）無し(2) 7203:銘柄7203") != std::string::npos,
                  failed);
        if (failed) {
            EXPECT_EQ(testsupport::ReadBytes(File(company, 1014, "D")), held);
            EXPECT_EQ(company.Term[1].LastDate, term.LastDate);
        }
        EXPECT_EQ(Collect(company), StockEnd::Collected);
        EXPECT_EQ(Rows(company, 1014), site.ExpectedRows("JPN", "7203", 'D', first, kToDate));
        EXPECT_EQ(company.Term[1].LastDate, "2026/12/04");
    }
}

// The first date that gives `rows` weekday rows up to kToDate.
Date FirstDateFor(long rows) {
    Date date = kToDate;
    for (long found = 0;; date = platform::AddDays(date, -1)) {
        const int weekday = platform::Weekday(date);
        if (weekday != 1 && weekday != 7 && ++found == rows) return date;
    }
}

// Rows collected that do not reach the series held leave days between,
// which no later run would ask for again: the site is asked for those days
// alone, once. Its rows for them fill the gap (the pages that looked like
// its last lied); its no-data answer shows that the gap is its own, and the
// rows are merged with a warning that names it; a failed answer fails the
// stock, which keeps its files, the log saying why, and the next collection
// leaves no day missing. A page with rows whose dates cannot be read is not
// whole: the stock fails. A stock that holds nothing takes what the site has.
TEST_F(PriceHistoryStock, GapBetweenTheRowsHeldAndCollectedIsAskedFor) {
    using Fault = testsupport::PriceSite::PageFault;
    common::LoadLogSwitches(env_);
    using Site = testsupport::PriceSite;
    struct Case {
        const char* name;
        Date heldTo;  // {} : nothing held
        std::function<void(Site&, const std::string&, const std::string&, int lines)> change;
        StockEnd end;
        Date siteFirst;      // the site's first row after the change ({}: unchanged)
        const char* warned;  // the gap the site does not have, or ""
        const char* logged;  // another line of the log, or ""
    };
    const Case cases[] = {
        {"short page",
         {2026, 8, 31},
         [](Site& site, const std::string& country, const std::string& code, int) {
             site.SetFaultyPages(country, code, Fault::ShortPage, site.Requests(country, code) + 1, 1);
         },
         StockEnd::Collected,
         {},
         "",
         ""},
        {"header alone",
         {2026, 8, 31},
         [](Site& site, const std::string& country, const std::string& code, int) {
             site.SetFaultyPages(country, code, Fault::HeaderOnly, site.Requests(country, code) + 1, 1);
         },
         StockEnd::Collected,
         {},
         "",
         ""},
        {"newest day held withdrawn",
         {2026, 8, 28},
         [](Site& site, const std::string& country, const std::string& code, int) {
             site.AddHolidays(country, code, {{2026, 8, 28}});
         },
         StockEnd::Collected,
         {},
         "2026/08/29～2026/08/30",
         ""},
        {"held before the site's oldest row",
         {2026, 8, 31},
         [](Site& site, const std::string& country, const std::string& code, int) {
             site.AddStock(country, code, {2026, 10, 1}, kToDate, "");
         },
         StockEnd::Collected,
         {2026, 10, 1},
         "2026/09/01～2026/09/30",
         ""},
        {"history ending on a full page",
         {2026, 8, 31},
         [](Site& site, const std::string& country, const std::string& code, int lines) {
             site.AddStock(country, code, FirstDateFor(lines), kToDate, "");
         },
         StockEnd::Collected,
         {1, 1, 1},  // FirstDateFor(lines)
         "",
         ""},
        {"gap answer failed",
         {2026, 8, 31},
         [](Site& site, const std::string& country, const std::string& code, int) {
             site.SetFaultyPages(country, code, Fault::ShortPage, site.Requests(country, code) + 1, 1);
             site.FailAfterPages(country, code, 1);
         },
         StockEnd::Failed,
         {},
         "",
         "AHPJP41M,90:Worning,08,株価時系列データが保有データまで届かないため書き込みません（空白期間2026/09/01～"
         "2026/11/22の確認失敗）。　"},
        {"gap answer busy",
         {2026, 8, 31},
         [](Site& site, const std::string& country, const std::string& code, int) {
             const int next = site.Requests(country, code) + 1;
             site.SetFaultyPages(country, code, Fault::ShortPage, next, 1);
             site.SetTablelessPages(country, code, 12, next + 1);
         },
         StockEnd::Failed,
         {},
         "",
         "AHPJP41M,90:Worning,04,編集位置の特定・補正不能　"},
        {"dates in another charset",
         {2026, 8, 31},
         [](Site& site, const std::string& country, const std::string& code, int) {
             site.SetFaultyPages(country, code, Fault::ForeignCharsetDates, site.Requests(country, code) + 2, 1);
         },
         StockEnd::Failed,
         {},
         "",
         "AHPJP44M,90:Worning,09,株価時系列データの日付が読めません。　　"},
        {"rows in another charset",
         {2026, 8, 31},
         [](Site& site, const std::string& country, const std::string& code, int) {
             site.SetFaultyPages(country, code, Fault::ForeignCharsetRows, site.Requests(country, code) + 1, 1);
         },
         StockEnd::Failed,
         {},
         "",
         "件数=10　行=<3,4,5,6,7,8,9,10,11,12>"},
        {"short page, nothing held",
         {},
         [](Site& site, const std::string& country, const std::string& code, int) {
             site.SetFaultyPages(country, code, Fault::ShortPage, site.Requests(country, code) + 1, 1);
         },
         StockEnd::Collected,
         {2026, 11, 23},  // the newest ten weekdays
         "",
         ""},
    };
    const Date first{2026, 6, 1};
    for (const auto& [country, code, lines] : {std::tuple{"JPN", "7203", 50}, std::tuple{"USA", "IBM", 66}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(country) + " " + c.name);
            Site site;
            site.UseAsPriceSites();
            const bool held = c.heldTo.year != 0;
            site.AddStock(country, code, first, held ? c.heldTo : kToDate);
            marketdata::CdmRec company = Company(country, code);
            fs::remove(File(company, 1014, "D"));
            fs::remove(common::State().runLogPath);
            const std::string bytes = held ? HoldUpTo(site, company, c.heldTo) : "";
            const std::vector<PriceLine> heldRows = Rows(company, 1014);
            c.change(site, country, code, lines);

            EXPECT_EQ(Collect(company), c.end);

            const std::string log = LogText(common::State().runLogPath);
            const std::string stock = std::string(code) + " : 銘柄" + code;
            const std::string warning =
                "AHPJP41M,90:Worning,10,株価時系列データの空白期間はサイトにデータがありません。　";
            // The site's history from a full page on: the days before it are the gap.
            const std::string warned =
                c.siteFirst.year == 1 ? "2026/09/01～" + platform::DateText(platform::AddDays(FirstDateFor(lines), -1))
                                      : c.warned;
            EXPECT_EQ(log.find(warning) != std::string::npos, !warned.empty()) << log;
            if (!warned.empty()) {
                EXPECT_NE(log.find(warning + stock + "　期間=" + warned + "\r\n"), std::string::npos);
            }
            if (*c.logged != '\0') {
                EXPECT_NE(log.find(c.logged), std::string::npos) << log;
            }
            if (c.end == StockEnd::Failed) {
                EXPECT_EQ(testsupport::ReadBytes(File(company, 1014, "D")), bytes);
                EXPECT_EQ(company.Term[1].LastDate, platform::DateText(c.heldTo));
                site.SetFailing(country, code, false);
                EXPECT_EQ(Collect(company), StockEnd::Collected);
            }
            // The rows held, then the site's.
            const Date siteFirst = c.siteFirst.year == 1 ? FirstDateFor(lines) : c.siteFirst;
            std::vector<PriceLine> expected = heldRows;
            const Date from = siteFirst.year != 0 ? siteFirst : platform::AddDays(c.heldTo, 1);
            for (const PriceLine& row : site.ExpectedRows(country, code, 'D', from, kToDate)) expected.push_back(row);
            EXPECT_EQ(Rows(company, 1014), expected);
            EXPECT_EQ(company.Term[1].LastDate, "2026/12/04");
            EXPECT_EQ(site.Violations(), std::vector<std::string>{});
        }
    }
}

// A site whose rows move on while the run pages repeats rows across pages:
// each is one row. Rows whose prices cannot be true are left out, logged
// with the stock, their date and the page; the rows around them, one in
// full-width digits among them, are taken, and the stock's latest price is
// the site's.
TEST_F(PriceHistoryStock, RowsRepeatedOrFalseLeaveTheOthersWhole) {
    using Fault = testsupport::PriceSite::PageFault;
    const Date first{2026, 6, 1};  // 135 weekdays: three daily pages
    for (const auto& [country, code] : {std::pair{"JPN", "7203"}, std::pair{"USA", "IBM"}}) {
        for (const Fault fault : {Fault::ShiftedRows, Fault::ImpossiblePrices}) {
            SCOPED_TRACE(std::string(country) + (fault == Fault::ShiftedRows ? " shifted" : " false"));
            testsupport::PriceSite site;
            site.UseAsPriceSites();
            site.AddStock(country, code, first, kToDate);
            site.SetFaultyPages(country, code, fault, 1, 3);
            marketdata::CdmRec company = Company(country, code);
            fs::remove(File(company, 1014, "D"));
            fs::remove(common::State().errorLogPath);

            ASSERT_EQ(Collect(company), StockEnd::Collected);

            std::vector<PriceLine> expected = site.ExpectedRows(country, code, 'D', first, kToDate);
            const std::vector<Date> falsified = site.FalsifiedDates(country, code);
            EXPECT_EQ(falsified.empty(), fault != Fault::ImpossiblePrices);
            std::erase_if(expected, [&](const PriceLine& row) {
                return std::find_if(falsified.begin(), falsified.end(), [&](const Date& date) {
                           return platform::DateText(date) == row[0];
                       }) != falsified.end();
            });
            EXPECT_EQ(Rows(company, 1014), expected);
            EXPECT_EQ(company.RptText[9], expected.back()[6]);
            const std::string errors = LogText(common::State().errorLogPath);
            const std::string refused =
                std::string("AHPJP44M,E0:ErrApl ,00,株価時系列の価格が不正です（除外）。　") + code + " : 銘柄" + code;
            std::size_t logged = 0;
            for (std::size_t at = errors.find(refused); at != std::string::npos; at = errors.find(refused, at + 1)) {
                ++logged;
            }
            EXPECT_EQ(logged, falsified.size()) << errors;
            EXPECT_EQ(site.Violations(), std::vector<std::string>{});
        }
    }
}

// Days that came while the run paged push the rows of its last full page
// onto the page after it, which then holds only rows collected before: the
// site's last page, not one it shows whatever is asked. A new stock is
// collected whole without a word of a repeated page, and so is the history
// collected again after a new split.
TEST_F(PriceHistoryStock, LastPageOfRowsPushedDownIsTheLast) {
    using Fault = testsupport::PriceSite::PageFault;
    common::LoadLogSwitches(env_);
    // Two full pages of rows: 100 weekdays, or 99 and the split's row.
    for (const bool newSplit : {false, true}) {
        SCOPED_TRACE(newSplit ? "new split" : "new stock");
        const Date first = newSplit ? Date{2026, 7, 21} : Date{2026, 7, 20};
        testsupport::PriceSite site;
        site.UseAsPriceSites();
        site.AddStock("JPN", "7203", first, kToDate);
        marketdata::CdmRec company = Company("JPN", "7203");
        fs::remove(File(company, 1014, "D"));
        fs::remove(common::State().runLogPath);
        if (newSplit) {
            HoldUpTo(site, company, {2026, 11, 20});
            site.AddSplit("JPN", "7203", {2026, 11, 25}, 1, 2);
        }
        // The page after the second full one: once more after the page of
        // the days after those held.
        site.SetFaultyPages("JPN", "7203", Fault::ShiftedRows, site.Requests("JPN", "7203") + (newSplit ? 4 : 3), 1);

        EXPECT_EQ(Collect(company), StockEnd::Collected);

        EXPECT_EQ(Rows(company, 1014), site.ExpectedRows("JPN", "7203", 'D', first, kToDate));
        EXPECT_EQ(LogText(common::State().runLogPath).find("同一ページの繰り返し"), std::string::npos);
        EXPECT_EQ(site.Violations(), std::vector<std::string>{});
    }
}

// A site that gives each page's rows oldest first: the rows up to the series
// held come in the pages of the dates asked, without a gap asked about or
// warned of.
TEST_F(PriceHistoryStock, RowsOldestFirstJoinTheSeriesHeld) {
    using Fault = testsupport::PriceSite::PageFault;
    common::LoadLogSwitches(env_);
    const Date first{2026, 6, 1};
    site_.AddStock("JPN", "7203", first, {2026, 8, 31});
    marketdata::CdmRec company = Company("JPN", "7203");
    HoldUpTo(site_, company, {2026, 8, 31});
    fs::remove(common::State().runLogPath);
    site_.SetFaultyPages("JPN", "7203", Fault::AscendingRows, site_.Requests("JPN", "7203") + 1, 9);
    const int requests = site_.Requests("/t");

    EXPECT_EQ(Collect(company), StockEnd::Collected);

    EXPECT_EQ(Rows(company, 1014), site_.ExpectedRows("JPN", "7203", 'D', first, kToDate));
    // 70 weekdays from the last date held: two pages.
    EXPECT_EQ(site_.Requests("/t") - requests, 2);
    EXPECT_EQ(LogText(common::State().runLogPath).find("空白期間"), std::string::npos);
    EXPECT_EQ(site_.Violations(), std::vector<std::string>{});
}

// A row held that is dated after the run's day (stored before such rows
// were refused) is dropped with a warning: the run asks from the last row
// before it, and the days up to the run's day come.
TEST_F(PriceHistoryStock, HeldRowAfterTheRunsDayIsDropped) {
    common::LoadLogSwitches(env_);
    const Date first{2026, 6, 1};
    site_.AddStock("JPN", "7203", first, {2026, 11, 20});
    marketdata::CdmRec company = Company("JPN", "7203");
    HoldUpTo(site_, company, {2026, 11, 20});
    const std::string future = platform::DateText(platform::AddDays(platform::Now().date, 400));
    testsupport::WriteBytes(File(company, 1014, "D"), testsupport::ReadBytes(File(company, 1014, "D")) + future +
                                                          "\t100\t110\t90\t105\t5000\t105\r\n");
    const int before = site_.Requests("/t");

    ASSERT_EQ(Collect(company), StockEnd::Collected);

    EXPECT_EQ(Rows(company, 1014), site_.ExpectedRows("JPN", "7203", 'D', first, kToDate));
    EXPECT_EQ(site_.Requests("/t") - before, 1);
    EXPECT_EQ(company.Term[1].LastDate, "2026/12/04");
    const std::string log = LogText(common::State().runLogPath);
    EXPECT_NE(
        log.find("AHPJP41M,90:Worning,09,株価時系列データの日付が収集日より後です（除外）。　7203 : 銘柄7203　日付=<" +
                 future + ">\r\n"),
        std::string::npos)
        << log;
}

// Whatever a collection that writes nothing met (a failed page, a page
// whose dates cannot be read, the site's no-data page), the stock's term is that of the
// series file it holds, not the one a run before left in its record.
TEST_F(PriceHistoryStock, TermIsThatOfTheSeriesHeldWhenNothingIsWritten) {
    using Fault = testsupport::PriceSite::PageFault;
    const Date first{2026, 6, 1};
    site_.AddStock("JPN", "7203", first, {2026, 11, 20});
    marketdata::CdmRec company = Company("JPN", "7203");
    const std::string held = HoldUpTo(site_, company, {2026, 11, 20});
    const struct {
        const char* name;
        std::function<void()> shape;
        StockEnd end;
    } cases[] = {
        {"failed page", [&] { site_.SetFailing("JPN", "7203", true); }, StockEnd::Failed},
        {"dates in another charset",
         [&] {
             site_.SetFailing("JPN", "7203", false);
             site_.SetFaultyPages("JPN", "7203", Fault::ForeignCharsetDates, site_.Requests("JPN", "7203") + 1, 1);
         },
         StockEnd::Failed},
        {"no data",
         [&] {
             site_.AddStock("JPN", "7203", {2027, 1, 4}, {2027, 2, 1});
         },
         StockEnd::Collected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const marketdata::TermRec& stale :
             {marketdata::TermRec{"1900/01/01", "1900/01/01"}, marketdata::TermRec{"2026/01/05", "2026/03/02"}}) {
            c.shape();
            company.Term[1] = stale;
            EXPECT_EQ(Collect(company), c.end);
            EXPECT_EQ(testsupport::ReadBytes(File(company, 1014, "D")), held);
            EXPECT_EQ(company.Term[1].FirstDate, "2026/06/01");
            EXPECT_EQ(company.Term[1].LastDate, "2026/11/20");
        }
    }
}

// A series or split file that is there but cannot be read fails the stock
// before a page is asked for: the path stays what it was, the other file and
// the record's term stay too, and the error log names the stock, the file
// and why. An empty series file holds no rows: the stock is collected whole.
TEST_F(PriceHistoryStock, FileThatCannotBeReadFailsTheStockAndStaysAsItIs) {
    common::LoadLogSwitches(env_);
    const Date first{2026, 11, 2};
    const struct {
        const char* code;
        long fileNumber;
        testsupport::Unreadable kind;
        const char* reason;
    } cases[] = {
        {"1301", 1014, testsupport::Unreadable::kFolder, "フォルダです"},
        {"1302", 1014, testsupport::Unreadable::kLinkLoop, "シンボリックリンクが循環しています"},
        {"1303", 1015, testsupport::Unreadable::kDanglingLink, "シンボリックリンクのリンク先がありません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        site_.AddStock("JPN", c.code, first, kToDate);
        marketdata::CdmRec company = Company("JPN", c.code);
        company.Term[1] = {"2026/01/05", "2026/03/02"};
        const fs::path other = File(company, c.fileNumber == 1014 ? 1015 : 1014, "D");
        testsupport::WriteBytes(other, "2026/03/02\t10\t11\t9\t10\t100\t10\r\n");
        testsupport::MakeUnreadable(File(company, c.fileNumber, "D"), c.kind);

        EXPECT_EQ(Collect(company), StockEnd::Failed);

        EXPECT_EQ(site_.Requests("JPN", c.code), 0);
        EXPECT_EQ(fs::symlink_status(File(company, c.fileNumber, "D")).type(),
                  c.kind == testsupport::Unreadable::kFolder ? fs::file_type::directory : fs::file_type::symlink);
        EXPECT_EQ(testsupport::ReadBytes(other), "2026/03/02\t10\t11\t9\t10\t100\t10\r\n");
        EXPECT_EQ(company.Term[1].FirstDate, "2026/01/05");
        EXPECT_EQ(company.Term[1].LastDate, "2026/03/02");
        const std::string log = LogText(common::State().errorLogPath);
        EXPECT_NE(log.find("AHPJP41M,90:Worning,00,株価時系列ファイルを読み込めないため、収集しませんでした。　" +
                           std::string(c.code) + " : 銘柄" + c.code + "　" + File(company, c.fileNumber, "D").string() +
                           ": " + c.reason + "\r\n"),
                  std::string::npos)
            << log;
    }

    site_.AddStock("JPN", "1304", first, kToDate);
    marketdata::CdmRec empty = Company("JPN", "1304");
    testsupport::WriteBytes(File(empty, 1014, "D"), "");
    EXPECT_EQ(Collect(empty), StockEnd::Collected);
    EXPECT_EQ(Rows(empty, 1014), site_.ExpectedRows("JPN", "1304", 'D', first, kToDate));
    EXPECT_NE(
        LogText(common::State().errorLogPath).find("株価時系列ファイルが空です。　" + File(empty, 1014, "D").string()),
        std::string::npos);
}

// A row dated after the To date (a year on, here) is not stored: the series
// ends at the last day the site has given, and the next run asks from it.
TEST_F(PriceHistoryStock, RowAfterTheToDateIsNotStored) {
    common::LoadLogSwitches(env_);
    const Date first{2026, 6, 1};
    site_.AddStock("JPN", "7203", first, kToDate);
    site_.SetFaultyPages("JPN", "7203", testsupport::PriceSite::PageFault::FutureRow, 1, 1);
    marketdata::CdmRec company = Company("JPN", "7203");

    EXPECT_EQ(Collect(company), StockEnd::Collected);

    EXPECT_EQ(Rows(company, 1014), site_.ExpectedRows("JPN", "7203", 'D', first, kToDate));
    EXPECT_EQ(company.Term[1].LastDate, "2026/12/04");
    const std::string log = platform::FromCp932(testsupport::ReadBytes(common::State().runLogPath)).text;
    EXPECT_NE(log.find("AHPJP44M,90:Worning,07,株価時系列データの日付が収集期間外です（除外）。　　7203 : 銘柄7203　"
                       "日付=<2027/12/4>\r\n"),
              std::string::npos)
        << log;
}

// A page of another stock, as a site that mixed up its answers gives, is a
// failed fetch, logged: its prices never become this stock's, which keeps its
// series until a later run gets its own pages. The page names its stock in
// its title, in 【】 on the Japanese site and in parentheses on the portal.
TEST_F(PriceHistoryStock, PageOfAnotherStockIsAFailedFetch) {
    common::LoadLogSwitches(env_);
    const Date first{2026, 6, 1};
    for (const auto& [country, code, other] : {std::tuple{"JPN", "1002", "1001"}, std::tuple{"USA", "IBM", "AAPL"}}) {
        SCOPED_TRACE(country);
        site_.AddStock(country, code, first, {2026, 11, 2});
        site_.AddStock(country, other, first, kToDate);
        marketdata::CdmRec company = Company(country, code);
        settings_.ToDate = "2026/11/02";
        ASSERT_EQ(Collect(company), StockEnd::Collected);
        const std::string held = testsupport::ReadBytes(File(company, 1014, "D"));
        site_.SetLastDate(country, code, kToDate);
        settings_.ToDate = platform::DateText(kToDate);
        site_.ServeOtherStock(country, code, other, site_.Requests(country, code) + 1, 1);

        EXPECT_EQ(Collect(company), StockEnd::Failed);

        EXPECT_EQ(testsupport::ReadBytes(File(company, 1014, "D")), held);
        EXPECT_EQ(company.Term[1].LastDate, "2026/11/02");
        const std::string log = platform::FromCp932(testsupport::ReadBytes(common::State().runLogPath)).text;
        EXPECT_NE(log.find(std::string("AHPJP41M,90:Worning,07,株価時系列データのページが別の銘柄です。　") + code +
                           " : 銘柄" + code + "　ページの銘柄=<" + other + ">\r\n"),
                  std::string::npos)
            << log;

        EXPECT_EQ(Collect(company), StockEnd::Collected);
        EXPECT_EQ(Rows(company, 1014), site_.ExpectedRows(country, code, 'D', first, kToDate));
    }
}

// A Chinese stock's exchange is not taken from another stock's page: the
// probe goes on to the exchange whose page is the stock's own.
TEST_F(PriceHistoryStock, ProbeTakesNoExchangeFromAnotherStocksPage) {
    const Date first{2026, 11, 2};
    site_.AddStock("CHN", "600000", first, kToDate, ".ss");
    site_.AddStock("CHN", "600016", first, kToDate, ".ss");
    site_.ServeOtherStock("CHN", "600000", "600016", 1, 1);  // the answer to ".hk"
    marketdata::CdmRec company = Company("CHN", "600000");

    ASSERT_EQ(Collect(company), StockEnd::Collected);

    EXPECT_EQ(marketdata::StoredMarketSuffix(company), ".ss");
    EXPECT_EQ(Rows(company, 1014), site_.ExpectedRows("CHN", "600000", 'D', first, kToDate));
}

// A page cut short in its table is a failed fetch, fetched again, never the
// last page; a page in ISO-2022-JP that names no charset reads as it should
// (read as something else, its weekly dates turned into false ones). Either
// way the series is the site's, row for row.
TEST_F(PriceHistoryStock, PagesThatComeWrongAreNotTakenAsTheyCome) {
    using Fault = testsupport::PriceSite::PageFault;
    const struct {
        const char* name;
        Fault fault;
        const char* candle;
        int nth;
        int count;
        int requests;
    } cases[] = {{"cut", Fault::CutShort, "D", 2, 2, 3 + 2},
                 {"iso-2022-jp", Fault::UndeclaredIso2022Jp, "W", 1, 10, 1}};
    const Date first{2026, 6, 1};  // 135 weekdays: three daily pages; one weekly page
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::PriceSite site;
        site.UseAsPriceSites();
        site.AddStock("JPN", "7203", first, kToDate);
        site.SetFaultyPages("JPN", "7203", c.fault, c.nth, c.count);
        marketdata::CdmRec company = Company("JPN", "7203");

        ASSERT_EQ(Collect(company, c.candle), StockEnd::Collected);

        EXPECT_EQ(Rows(company, 1014, c.candle), site.ExpectedRows("JPN", "7203", c.candle[0], first, kToDate));
        EXPECT_EQ(site.Requests("JPN", "7203"), c.requests);
        EXPECT_EQ(site.Violations(), std::vector<std::string>{});
    }
}

// A US price page of the rows given, in place of the price site: a row of
// two cells is an event row. Past 20 requests the page answers 404, so a
// collection that would ask for it without end ends all the same.
class FixedPricePage {
public:
    explicit FixedPricePage(const std::vector<std::vector<std::string>>& rows) {
        std::string table =
            "<table><tr><th>Date</th><th>Open</th><th>High</th><th>Low</th><th>Close</th>"
            "<th>Volume</th><th>Adj Close*</th></tr>";
        for (const std::vector<std::string>& row : rows) {
            table += "<tr><td>" + row[0] + "</td>";
            if (row.size() == 2) table += "<td colspan=\"6\">" + row[1] + "</td>";
            for (std::size_t c = 1; row.size() > 2 && c < row.size(); ++c) table += "<td>" + row[c] + "</td>";
            table += "</tr>";
        }
        page_ = "<html><body><p>Historical Prices</p>" + table + "</table></body></html>";
        common::WriteSetting("MirControl\\HpGet\\SiteUsPortal", server_.HostPort());
    }
    int Requests() { return server_.Hits("/q/hp"); }

private:
    std::string page_;
    testsupport::PageServer server_{[this](httplib::Server& s) {
        s.Get("/q/hp", [this](const httplib::Request&, httplib::Response& response) {
            if (++served_ > 20) {
                response.status = 404;
                return;
            }
            response.set_content(page_, "text/html");
        });
    }};
    std::atomic<int> served_ = 0;
};

// The file's lines split at TAB.
std::vector<std::vector<std::string>> FileLines(const fs::path& path) {
    std::vector<std::vector<std::string>> lines;
    for (const std::string& line : Split(platform::FromCp932(testsupport::ReadBytes(path)).text, '\n')) {
        lines.push_back(Split(line.substr(0, line.find('\r')), '\t'));
    }
    return lines;
}

// Character references of TAB, CR and LF in a page's cells: the series keeps
// seven columns a line (an adjusted close "104<TAB>*" would make a provisional
// row of eighth column "*") and gains no row of a date the page never gave;
// a price or volume cut by one is no number, and its row is left out.
TEST_F(PriceHistoryStock, ControlCharactersOfAPageStayOutOfTheSeries) {
    FixedPricePage page({{"4-Dec-26", "100", "110", "90", "105", "5000", "104&#9;*"},
                         {"3-Dec-26", "100", "110", "90&#10;2024/01/01", "105", "5000", "104"},
                         {"2-Dec-26", "100", "110", "90", "105", "5000", "104"},
                         {"1-Dec-26", "100", "110", "90", "105", "5&#13;000", "104"}});
    marketdata::CdmRec company = Company("USA", "IBM");

    ASSERT_EQ(Collect(company), StockEnd::Collected);

    const std::vector<std::vector<std::string>> lines = FileLines(File(company, 1014, "D"));
    ASSERT_EQ(lines.size(), 2u);
    for (const std::vector<std::string>& line : lines) EXPECT_EQ(line.size(), 7u) << line[0];
    EXPECT_EQ(lines[0][0], "2026/12/02");
    EXPECT_EQ(lines[1][0], "2026/12/04");
    EXPECT_EQ(lines[1][5], "5000");
    EXPECT_EQ(lines[1][6], "104 *");
}

// A price beyond the range of amounts is no price: its row is not stored,
// the rows around it are.
TEST_F(PriceHistoryStock, PriceBeyondRangeIsNotStored) {
    FixedPricePage page({{"4-Dec-26", "100", "110", "90", "1,000,000,000,000,000", "5000", "104"},
                         {"3-Dec-26", "100", "110", "90", "105", "5000", "104"}});
    marketdata::CdmRec company = Company("USA", "IBM");

    ASSERT_EQ(Collect(company), StockEnd::Collected);
    ASSERT_EQ(Collect(company), StockEnd::Collected);

    const std::vector<std::vector<std::string>> lines = FileLines(File(company, 1014, "D"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0][0], "2026/12/03");
}

// A split row dated after the To date is no new split: the stock is not
// collected again (for ever, as the page shows it again every time), and the
// row goes to the split file.
TEST_F(PriceHistoryStock, SplitAfterTheToDateIsNoNewSplit) {
    FixedPricePage page({{"10-Dec-26", "2 : 1 Stock Split"},
                         {"4-Dec-26", "100", "110", "90", "105", "5000", "104"},
                         {"3-Dec-26", "100", "110", "90", "105", "5000", "104"}});
    marketdata::CdmRec company = Company("USA", "IBM");

    ASSERT_EQ(Collect(company), StockEnd::Collected);

    EXPECT_EQ(page.Requests(), 1);
    EXPECT_EQ(Rows(company, 1014).size(), 2u);
    ASSERT_EQ(Rows(company, 1015).size(), 1u);
    EXPECT_EQ(Rows(company, 1015)[0][0], "2026/12/10");
}

// A cancel is seen before the first page: nothing is written, and the task is
// marked suspended.
TEST_F(PriceHistoryStock, CancelWritesNothingAndSuspendsTheTask) {
    site_.AddStock("JPN", "7203", {2026, 6, 1}, kToDate);
    marketdata::CdmRec company = Company("JPN", "7203");
    common::WriteSetting("MirControl\\Common\\Cancel", "1");

    EXPECT_EQ(Collect(company), StockEnd::Cancelled);

    EXPECT_FALSE(fs::exists(File(company, 1014, "D")));
    EXPECT_EQ(site_.Requests("/t"), 0);
    common::TSDRec report;
    ASSERT_TRUE(common::CFTSD10M(114, "", kProcess, 1, "S", env_, report));
    EXPECT_EQ(report.TaskStatus, "S");
}

}  // namespace

// The research-provider collector of a child copy, in process, against a
// loopback report site.
#include "collect/company_pages/research_collector.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/files/text_file_read.h"
#include "common/settings/settings.h"
#include "common/startup/process_context.h"
#include "common/tasks/task_files.h"
#include "common/tasks/waits.h"
#include "marketdata/companies/multex_record.h"
#include "marketdata/companies/research_fields.h"
#include "marketdata/split_runs/split_run_frame.h"
#include "platform/text/utf8_text.h"
#include "tests/collect/page_server.h"
#include "tests/collect/split_run_files.h"
#include "tests/support/research_pages.h"

namespace {

// The route below is registered under this same prefix, and the hit counts at the end of the first
// test are looked up by this prefix plus the stock code and ".html".
constexpr const char* kReportPath = "/report/sector33/brand_report/";

// Fixture that runs the collector in process, for process 7 part 1, against a loopback PageServer;
// its one route answers from pages_, so each test decides per stock code whether a report page, a
// redirect or a 404 comes back.
class ResearchCollector : public collect_test::SplitRunFiles {
protected:
    ResearchCollector()
        : SplitRunFiles(7, 1, 71, 1), server_([this](httplib::Server& s) {
              // The captured group is the file name without ".html", taken as the stock code; \w+
              // matches letters, digits and underscores only.
              s.Get(R"(/report/sector33/brand_report/(\w+)\.html)",
                    [this](const httplib::Request& request, httplib::Response& response) {
                        const std::string code = request.matches[1];
                        // The redirected code never gets a page of its own, whatever pages_ holds;
                        // the first test expects exactly one hit for it.
                        if (code == kRedirected) {
                            response.set_redirect("/report/");
                            return;
                        }
                        const auto page = pages_.find(code);
                        // Any code missing from pages_ gets 404, e.g. 9999 in the first test,
                        // which is then requested 10 times.
                        if (page == pages_.end()) {
                            response.status = 404;
                            return;
                        }
                        response.set_content(page->second, "text/html; charset=UTF-8");
                    });
          }) {
        // Scaling the waits to 0.01 keeps the repeated requests for an unreachable page quick; the
        // destructor puts the scale back to 1.0.
        common::SetWaitScaleForTests(0.01f);
        // Points the collector at the loopback server's host and port.
        common::WriteSetting("MirControl\\HpGet\\SiteReport", server_.HostPort());
        // The process context 7, 1 matches the first two arguments passed to SplitRunFiles above.
        common::SetProcessContext(7, 1);
        // The task starts at status "0"; the tests then expect EndReport() to give "Z".
        WriteTasks({"0"});
    }
    // Restores the normal wait scale so later tests do not run with shortened waits.
    ~ResearchCollector() override { common::SetWaitScaleForTests(1.0f); }

    std::vector<std::string> Lines(const std::string& path) {
        std::vector<std::string> lines;
        common::CFFIL21M(path, lines);
        return lines;
    }
    // Parses the part's work file back into stock records, one per line; a line that fails to
    // parse fails the test and prints the reason.
    marketdata::CdmTbl Listed() {
        const std::vector<std::string> lines = Lines(marketdata::PartWorkFilePath(env, process, 1));
        marketdata::CdmTbl stocks(lines.size());
        std::string problem;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_TRUE(marketdata::LineToCdmRec(lines[i], stocks[i], problem)) << problem;
        }
        return stocks;
    }
    std::string EndReport() {
        common::TSDRec report;
        // An unreadable task status gives "" rather than a stale value, so it can never match the
        // expected "Z".
        return common::CFTSD10M(114, "", process, 1, "S", env, report) ? report.TaskStatus : "";
    }
    void Collect() {
        common::MSGRec msg;
        // The collector is expected to return true even when single stocks fail; the tests check
        // such failures through flags and the log instead.
        EXPECT_TRUE(collect::AMLTX30M(7, "", env, msg, task));
    }

    static constexpr const char* kRedirected = "1333";
    std::map<std::string, std::string> pages_;  // code, page; other codes answer 404
    // Declared after pages_, so pages_ exists before the server starts and, since members are
    // destroyed in reverse order, outlives the handlers that read it.
    testsupport::PageServer server_;
};

// Stocks with a report, one the site redirects (no report page), one of the
// foreign section and one whose page cannot be fetched. Those without a
// report keep their research stamp but lose their industry name.
TEST_F(ResearchCollector, WritesEachReportAndListsEveryStock) {
    // Two stocks have report pages, 1333 is redirected, 8001 gets the page without a report, and
    // 9999 has no page and so gets 404.
    const std::vector<std::string> codes = {"1301", kRedirected, "7203", "8001", "9999"};
    pages_ = {{"1301", testsupport::ResearchReportPage("1301", "銘柄1301")},
              {"7203", testsupport::ResearchReportPage("7203", "銘柄7203")},
              {"8001", testsupport::NoResearchReportPage()}};
    marketdata::CdmTbl list;
    for (const std::string& code : codes) {
        marketdata::CdmRec stock = Company(code);
        // A stamp and an industry name set beforehand show which stocks keep them and which lose
        // them.
        marketdata::ResearchMark(stock) = {"1", "2007/01/05", "10:00:00"};
        marketdata::ResearchIndustryName(stock) = "旧業種";
        list.push_back(stock);
    }
    WriteList(process, 1, "", list);

    Collect();

    // The .tmp file holds one line per report that was read, in list order: here two, for 1301 and
    // 7203.
    const std::vector<std::string> lines = Lines(DataPath(marketdata::kMultexFileNumber, process, 1, ".tmp"));
    ASSERT_EQ(lines.size(), 2u);
    const marketdata::CdmTbl listed = Listed();
    ASSERT_EQ(listed.size(), codes.size());
    std::size_t report = 0;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        SCOPED_TRACE(codes[i]);
        marketdata::CdmRec stock = listed[i];
        EXPECT_EQ(platform::TrimBlanks(stock.Key.CorpCode), codes[i]);
        EXPECT_EQ(stock.Key.Flag1, "0");
        // 8001 has a page in pages_, but it is the page without a report, so it counts as not
        // read.
        const bool read = pages_.count(codes[i]) == 1 && codes[i] != "8001";
        EXPECT_EQ(stock.Key.Flag2, read ? "1" : "9");
        EXPECT_EQ(stock.Attr2, read ? "1" : "9");
        if (!read) {
            EXPECT_EQ(marketdata::ResearchMark(stock).MarkDate, "2007/01/05");
            EXPECT_EQ(marketdata::ResearchIndustryName(stock), "");
            continue;
        }
        marketdata::MultexRec rec;
        // report advances only for read stocks, so the k-th line is compared with the k-th stock
        // whose report was read.
        ASSERT_TRUE(marketdata::ParseMultexLine(lines[report++], rec));
        marketdata::MultexRec expected = testsupport::ExpectedResearchRecord(codes[i], "銘柄" + codes[i]);
        // The key is taken from the parsed line because the collector fills in the update date and
        // time; the rest of the record must match exactly once serialised.
        expected.Key = rec.Key;
        std::string got;
        std::string want;
        marketdata::MultexRecToLine(rec, got);
        marketdata::MultexRecToLine(expected, want);
        EXPECT_EQ(got, want);
        EXPECT_EQ(rec.Key.CorpCode, stock.Key.CorpCode);
        EXPECT_EQ(marketdata::ResearchMark(stock).MarkFlag, "1");
        EXPECT_EQ(marketdata::ResearchMark(stock).MarkDate, rec.Key.UpdateDate);
        EXPECT_EQ(marketdata::ResearchMark(stock).MarkTime, rec.Key.UpdateTime);
        EXPECT_EQ(marketdata::ResearchIndustryName(stock), testsupport::ResearchIndustryOf(codes[i]));
    }
    const std::string log = ReadLog(common::State().runLogPath);
    // Stocks whose page has no report are logged with (1), the one whose page could not be fetched
    // with (2).
    for (const char* line :
         {"90:Worning,00,ロイター業種無し(1) 1333:銘柄1333", "90:Worning,00,ロイター業種無し(1) 8001:銘柄8001",
          "90:Worning,00,ロイター業種無し(2) 9999:銘柄9999"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line;
    }
    // The redirect is the site's answer, not a failure: it is asked once.
    EXPECT_EQ(server_.Hits(std::string(kReportPath) + kRedirected + ".html"), 1);
    // The 404 page is asked 10 times before the stock is given up.
    EXPECT_EQ(server_.Hits(std::string(kReportPath) + "9999.html"), 10);
    // The part still ends with status "Z" despite the stocks it could not read.
    EXPECT_EQ(EndReport(), "Z");
}

// A site that mixed up its answers gives 1302 the report page of 1301, which
// names its stock above the report ("銘柄1301【1301】【東証1部】"): nothing of it
// becomes 1302's, one warning names both stocks, and the part goes on.
TEST_F(ResearchCollector, AnotherStocksPageIsNotRead) {
    // 1302 is served 1301's page, which names 1301 above its report.
    pages_ = {{"1301", testsupport::ResearchReportPage("1301", "銘柄1301")},
              {"1302", testsupport::ResearchReportPage("1301", "銘柄1301")}};
    marketdata::CdmTbl list;
    for (const char* code : {"1301", "1302"}) {
        marketdata::CdmRec stock = Company(code);
        marketdata::ResearchMark(stock) = {"1", "2007/01/05", "10:00:00"};
        list.push_back(stock);
    }
    WriteList(process, 1, "", list);

    Collect();

    const std::vector<std::string> lines = Lines(DataPath(marketdata::kMultexFileNumber, process, 1, ".tmp"));
    // Only 1301's record is written; nothing of the page served for 1302 reaches the file.
    ASSERT_EQ(lines.size(), 1u);
    marketdata::MultexRec rec;
    ASSERT_TRUE(marketdata::ParseMultexLine(lines[0], rec));
    EXPECT_EQ(platform::TrimBlanks(rec.Key.CorpCode), "1301");
    marketdata::CdmTbl listed = Listed();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].Key.Flag2, "1");
    EXPECT_EQ(marketdata::ResearchIndustryName(listed[0]), testsupport::ResearchIndustryOf("1301"));
    marketdata::CdmRec& notRead = listed[1];
    EXPECT_EQ(platform::TrimBlanks(notRead.Key.CorpCode), "1302");
    EXPECT_EQ(notRead.Key.Flag2, "9");
    EXPECT_EQ(notRead.Attr2, "9");
    EXPECT_EQ(marketdata::ResearchMark(notRead).MarkDate, "2007/01/05");
    EXPECT_EQ(marketdata::ResearchIndustryName(notRead), "");
    const std::string log = ReadLog(common::State().runLogPath);
    EXPECT_NE(log.find("AMLTX30M," + AnotherStockWarning("1302", "1301")), std::string::npos) << log;
    // The mismatch is reported only through the warning above, not as a stock without a report.
    EXPECT_EQ(log.find("無し("), std::string::npos) << log;
    EXPECT_EQ(EndReport(), "Z");
}

TEST_F(ResearchCollector, APartWithoutStocksIsAnApplicationError) {
    // No list was written for the part, so the collector finds no stocks.
    Collect();
    EXPECT_NE(
        ReadLog(common::State().errorLogPath).find("AMLTX30M,E0:ErrApl ,02,AMLTX30M(2)：企業一覧が存在しません。"),
        std::string::npos);
    // The error stops the part before the .tmp file is created.
    EXPECT_FALSE(std::filesystem::exists(DataPath(marketdata::kMultexFileNumber, process, 1, ".tmp")));
}

}  // namespace

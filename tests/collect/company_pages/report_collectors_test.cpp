// The market-report collectors of the three markets in process, on a part of
// companies served by a loopback site.
#include "collect/company_pages/report_collectors.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "common/files/text_file_read.h"
#include "common/settings/settings.h"
#include "common/tasks/task_files.h"
#include "common/tasks/waits.h"
#include "marketdata/companies/market_report.h"
#include "marketdata/prices/price_series.h"
#include "marketdata/split_runs/split_run_frame.h"
#include "platform/text/utf8_text.h"
#include "tests/collect/page_server.h"
#include "tests/collect/split_run_files.h"
#include "tests/support/quote_pages.h"

namespace {

// Process index passed to the base fixture, the process context and every collector call; the
// base's third argument is derived from it, so the China market (country 2) gets 6 * 10 + 2 = 62.
constexpr long kProcessIndex = 6;

// Everything that differs between the three markets: the country number, the key market each
// company of the part is given, the settings suffix of the site that is pointed at the loopback
// server, and the collector under test.
struct Market {
    long country;
    const char* code;  // Key market
    const char* site;
    // Called only by Collect, with the process index, an empty string, the fixture's env, a fresh
    // message record and the fixture's task.
    bool (*collector)(long, const std::string&, common::EnvRec&, common::MSGRec&, common::TSDRec&);
};

class ReportCollectors : public collect_test::SplitRunFiles {
protected:
    // The server member is already built when this body runs, so its host and port can go into the
    // site setting that the collector reads. Waits are scaled down to 1 % so the runs stay short.
    explicit ReportCollectors(const Market& market)
        : SplitRunFiles(kProcessIndex, market.country, kProcessIndex * 10 + market.country, 1), market_(market) {
        common::WriteSetting(std::string("MirControl\\HpGet\\Site") + market.site, server.HostPort());
        common::SetProcessContext(kProcessIndex, market.country);
        common::SetWaitScaleForTests(0.01f);
        WriteTasks({"0"});
    }
    // Restores the wait scale so later tests in the same process wait at full length.
    ~ReportCollectors() override { common::SetWaitScaleForTests(1.0f); }

    // Three routes: /q answers the Japanese and US collectors by the "s" parameter, and
    // /data/code.cgi and /data/zaimu.cgi answer the China collector's quote and financials
    // requests by "code". A page in `pages` or `financialsPages` takes precedence over the
    // generated one.
    void Serve(httplib::Server& s) {
        s.Get("/q", [this](const httplib::Request& request, httplib::Response& response) {
            const std::string code = request.get_param_value("s");
            // A test sets `missing` to one code to make that company a company not found. The 404
            // returns before `served` counts the request.
            if (code == missing) {
                response.status = 404;
                return;
            }
            // `served` is incremented before the comparison, so its first value is 1 and a
            // `cancelAt` of 0 never matches. With `cancelAt` 10, the cancel setting is written
            // while the tenth page is being answered, and the collector sees it only after that
            // company. Only /q requests are counted.
            if (++served == cancelAt) common::WriteSetting("MirControl\\Common\\Cancel", "1");
            if (const auto page = pages.find(code); page != pages.end()) {
                response.set_content(page->second, "text/html; charset=utf-8");
                return;
            }
            // Country 1 gets the Japanese page and any other country the US one. China quotes come
            // through /data/code.cgi instead.
            response.set_content(market_.country == 1 ? testsupport::JapanQuotePage(code, "銘柄" + code)
                                                      : testsupport::UsQuotePage(code, "Name" + code),
                                 "text/html; charset=utf-8");
        });
        s.Get("/data/code.cgi", [this](const httplib::Request& request, httplib::Response& response) {
            const std::string code = request.get_param_value("code");
            if (code == missing) {
                response.status = 404;
                return;
            }
            const auto page = pages.find(code);
            response.set_content(page != pages.end() ? page->second : testsupport::ChinaQuotePage(code, "名称" + code),
                                 "text/html; charset=utf-8");
        });
        // Unlike the quote routes, this one answers every code, including `missing`.
        s.Get("/data/zaimu.cgi", [this](const httplib::Request& request, httplib::Response& response) {
            const std::string code = request.get_param_value("code");
            const auto page = financialsPages.find(code);
            response.set_content(page != financialsPages.end() ? page->second : testsupport::ChinaFinancialsPage(code),
                                 "text/html; charset=utf-8");
        });
    }

    // Writes the companies to list file 1 in the order given. The placeholder market text is what
    // the tests look for afterwards: it is kept where a page was not read or the China collector
    // keeps the stored market, and replaced where the Japanese or US page names its own market.
    void WritePart(const std::vector<std::string>& codes) {
        marketdata::CdmTbl companies;
        for (const std::string& code : codes) {
            marketdata::CdmRec rec = Company(code);
            rec.Key.Market = market_.code;
            rec.InfoText[181 - 133] = "登録市場";
            companies.push_back(rec);
        }
        WriteList(process, 1, "", companies);
    }

    // The collector is expected to return true even when companies are not found, the site mixes
    // up its pages or the part is cancelled.
    void Collect() {
        common::MSGRec msg;
        EXPECT_TRUE(market_.collector(kProcessIndex, "", env, msg, task));
    }

    // Each line of the result .tmp file is one report, so the count equals the number of companies
    // whose page was read. A company not found leaves no line.
    std::vector<marketdata::RpiRec> Reports() {
        std::vector<std::string> lines;
        common::CFFIL21M(DataPath(common::State().context.resultFileNumber, process, 1, ".tmp"), lines);
        std::vector<marketdata::RpiRec> reports(lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_TRUE(marketdata::LineToRpiRec(lines[i], reports[i]));
        return reports;
    }

    // The part's work file holds one code-master line for every company that was handled,
    // including those not read (flag "9"). Companies skipped after a cancel have no line.
    std::vector<marketdata::CdmRec> Done() {
        std::vector<std::string> lines;
        common::CFFIL21M(marketdata::PartWorkFilePath(env, process, 1), lines);
        std::vector<marketdata::CdmRec> recs(lines.size());
        std::string problem;
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(marketdata::LineToCdmRec(lines[i], recs[i], problem));
        return recs;
    }

    // The part's companies come in code order; these pick one by its code.
    template <class Rec>
    static const Rec& ByCode(const std::vector<Rec>& recs, const std::string& code) {
        // Stored codes are padded with blanks, so they are trimmed before comparing. When no code
        // matches, the failure names the code and the first record is returned so the test can go
        // on.
        for (const Rec& rec : recs) {
            if (platform::TrimBlanks(rec.Key.CorpCode) == code) return rec;
        }
        ADD_FAILURE() << code;
        return recs.front();
    }

    // A quote that added its row to the series leaves the market values
    // marked as taken from the report (positions 60-62), not by the series.
    static void ExpectValuesOfTheReport(const marketdata::CdmRec& rec, const marketdata::RpiRec& report) {
        // The process mark and the report mark are both "1", and the report's date and time are
        // copied into the record.
        EXPECT_EQ(rec.ProcMark[1].MarkFlag, "1");
        EXPECT_EQ(rec.RptText[1], "1");
        EXPECT_EQ(rec.RptText[2], report.Key.UpdateDate);
        EXPECT_EQ(rec.RptText[3], report.Key.UpdateTime);
    }

    // Task status read through CFTSD10M. The tests expect "Z" after a part that ran to its end and
    // "S" after a cancel; an empty string means the status could not be read.
    std::string EndReport() {
        common::TSDRec report;
        return common::CFTSD10M(114, "", process, 1, "S", env, report) ? report.TaskStatus : "";
    }

    // A site that mixed up its answers gives `asked` the quote page of
    // `other`: nothing of it becomes `asked`'s (no report line, no market
    // values, no row in its series, flags "9"), one warning names both
    // stocks, and the part goes on to report `other` from its own page.
    void ExpectAnotherStocksQuoteIsNotRead(const std::string& asked, const std::string& other,
                                           std::string (*page)(const std::string& code, const std::string& name,
                                                               const testsupport::PageStatement&,
                                                               const testsupport::QuoteValues&)) {
        // Set as in the other tests that check the day's row in the series.
        common::WriteSetting("MirControl\\HpGet\\HpRepToHp", "1");
        // Under `asked`'s code the site serves a page generated for `other`, with default
        // statement and values.
        pages[asked] = page(other, "銘柄" + other, {}, {});
        WritePart({asked, other});
        Collect();

        // Only `other` leaves a report line, even though both pages claim to be `other`'s.
        const std::vector<marketdata::RpiRec> reports = Reports();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(platform::TrimBlanks(reports[0].Key.CorpCode), other);
        const std::vector<marketdata::CdmRec> done = Done();
        ASSERT_EQ(done.size(), 2u);
        const marketdata::CdmRec& notRead = ByCode(done, asked);
        EXPECT_EQ(notRead.Key.Flag2, "9");
        EXPECT_EQ(notRead.Attr2, "9");
        EXPECT_EQ(notRead.InfoText[181 - 133], "登録市場");
        EXPECT_EQ(notRead.RptText[1], "");
        EXPECT_EQ(notRead.Term[1].LastDate, "");
        std::vector<marketdata::PriceRec> rows;
        // No series file exists for `asked`, so the load fails. For `other`, the day's row created
        // one.
        EXPECT_FALSE(marketdata::LoadPriceSeries(1014, env, notRead.Key, "D", "", ".txt", rows));
        EXPECT_EQ(ByCode(done, other).Key.Flag2, "1");
        EXPECT_TRUE(marketdata::LoadPriceSeries(1014, env, ByCode(done, other).Key, "D", "", ".txt", rows));
        const std::string log = ReadLog(common::State().runLogPath);
        EXPECT_NE(log.find(AnotherStockWarning(asked, other)), std::string::npos) << log;
        EXPECT_EQ(log.find("無し("), std::string::npos) << log;
        EXPECT_EQ(EndReport(), "Z");
    }

    // Copied from the derived fixture's argument, so it outlives the temporary built in its
    // constructor.
    Market market_;
    std::string missing;
    std::map<std::string, std::string> pages;            // quote pages by code, in place of the generated ones
    std::map<std::string, std::string> financialsPages;  // likewise the Chinese financials pages
    // The default of 0 never triggers a cancel, as traced in Serve.
    int cancelAt = 0;
    // Atomic because the handlers run on the server's threads while the test thread reads the
    // count.
    std::atomic<int> served = 0;
    // Declared last so it is built after, and destroyed before, every field its handlers read.
    testsupport::PageServer server{[this](httplib::Server& s) { Serve(s); }};
};

// Each derived fixture binds one market. Its country number also chooses the generated page in
// Serve.
class JapanReports : public ReportCollectors {
protected:
    JapanReports() : ReportCollectors({1, "JPN", "Portal", collect::ARPJP30M}) {}
};
class ChinaReports : public ReportCollectors {
protected:
    ChinaReports() : ReportCollectors({2, "CHN", "ChinaStock", collect::ARPCH30M}) {}
};
class UsReports : public ReportCollectors {
protected:
    UsReports() : ReportCollectors({3, "USA", "UsPortal", collect::ARPUS30M}) {}
};

// Three companies: one is answered 404, and one shows no trade.
TEST_F(JapanReports, ReportsEveryCompanyAndAddsTheDaysQuote) {
    common::WriteSetting("MirControl\\HpGet\\HpRepToHp", "1");
    missing = "6758";
    WritePart({"7203", "6758", "8309"});
    Collect();

    const std::vector<marketdata::RpiRec> reports = Reports();
    // Two report lines, because the company not found leaves none.
    ASSERT_EQ(reports.size(), 2u);
    const testsupport::QuoteFigures figures = testsupport::QuoteFiguresOf("7203");
    const marketdata::RpiRec& toyota = ByCode(reports, "7203");
    // The Japanese price is in yen at a rate of "1", so the yen value in Text[23] and InfoText[22]
    // equals the price.
    EXPECT_EQ(toyota.Text[10], figures.price);
    EXPECT_EQ(toyota.Text[6], "JPY");
    EXPECT_EQ(toyota.Text[7], "1");
    EXPECT_EQ(toyota.Text[23], figures.price);
    EXPECT_EQ(toyota.Text[1], "");
    const std::vector<marketdata::CdmRec> done = Done();
    ASSERT_EQ(done.size(), 3u);
    const marketdata::CdmRec& read = ByCode(done, "7203");
    const marketdata::CdmRec& notFound = ByCode(done, "6758");
    EXPECT_EQ(read.Key.Flag2, "1");
    EXPECT_EQ(notFound.Key.Flag2, "9");
    EXPECT_EQ(notFound.Attr2, "9");
    // The placeholder market is replaced by the market the page's heading names.
    EXPECT_EQ(read.InfoText[181 - 133], "東証1部");
    EXPECT_EQ(read.ProcMark[6].MarkFlag, "1");
    EXPECT_EQ(read.RptText[9], figures.price);
    EXPECT_EQ(read.InfoText[22], figures.price);
    // The day's quote added a row dated today, which becomes the series' last date.
    EXPECT_EQ(read.Term[1].LastDate, platform::DateText(platform::Now().date));
    ExpectValuesOfTheReport(read, toyota);
    EXPECT_EQ(notFound.RptText[1], "");
    // "8309" shows no trade ("--- ---"): reported, but no row for its series.
    EXPECT_EQ(ByCode(reports, "8309").Text[10], "0");
    EXPECT_EQ(ByCode(done, "8309").Key.Flag2, "1");
    EXPECT_EQ(ByCode(done, "8309").Term[1].LastDate, "");
    EXPECT_EQ(EndReport(), "Z");
}

// The quote pages name their stock in their heading: 【東証1部：1001】 on the
// Japanese portal, "(NasdaqGS:AAPL)" on the US one, the title "(00939)" on
// the China-stock site.
TEST_F(JapanReports, AnotherStocksQuotePageIsNotRead) {
    ExpectAnotherStocksQuoteIsNotRead("1002", "1001", testsupport::JapanQuotePage);
}
TEST_F(ChinaReports, AnotherStocksQuotePageIsNotRead) {
    ExpectAnotherStocksQuoteIsNotRead("00700", "00939", testsupport::ChinaQuotePage);
}
TEST_F(UsReports, AnotherStocksQuotePageIsNotRead) {
    ExpectAnotherStocksQuoteIsNotRead("IBM", "AAPL", testsupport::UsQuotePage);
}

// Another stock's financials page is as good as none: the quote is reported
// without financials, and the warning names the page's stock.
TEST_F(ChinaReports, AnotherStocksFinancialsPageIsNotRead) {
    financialsPages["00700"] = testsupport::ChinaFinancialsPage("00939");
    WritePart({"00700", "00939"});
    Collect();

    const std::vector<marketdata::RpiRec> reports = Reports();
    ASSERT_EQ(reports.size(), 2u);
    const marketdata::RpiRec& tencent = ByCode(reports, "00700");
    EXPECT_EQ(tencent.Text[10], testsupport::QuoteFiguresOf("00700").price + ".40");
    EXPECT_EQ(tencent.Text[70], "");
    EXPECT_EQ(tencent.Text[37], "");
    EXPECT_EQ(ByCode(reports, "00939").Text[70], "202312");
    EXPECT_EQ(ByCode(Done(), "00700").Key.Flag2, "1");
    EXPECT_NE(ReadLog(common::State().runLogPath).find(AnotherStockWarning("00700", "00939")), std::string::npos);
    EXPECT_EQ(EndReport(), "Z");
}

// Codes 1301 to 1312 are requested in order, and the cancel is written while 1310 is answered.
TEST_F(JapanReports, ACancelAtTheTenthCompanyLeavesTheRestUnfetched) {
    std::vector<std::string> codes;
    for (int i = 1; i <= 12; ++i) codes.push_back(std::to_string(1300 + i));
    WritePart(codes);
    cancelAt = 10;
    Collect();
    // The last two companies are never requested, so exactly 10 pages are served. Done and Reports
    // each hold those 10 companies, and the status is "S" rather than "Z".
    EXPECT_EQ(served.load(), 10);
    EXPECT_EQ(Done().size(), 10u);
    EXPECT_EQ(Reports().size(), 10u);
    EXPECT_EQ(EndReport(), "S");
}

// A quote page may show a number no amount can hold: it is logged and
// stored as "0", and the part goes on with its next company.
TEST_F(JapanReports, AnAmountBeyondRangeIsStoredAsZero) {
    common::WriteSetting("MirControl\\HpGet\\HpRepToHp", "1");
    // The price cell holds 10^18 with separators.
    pages["1301"] =
        "<table><tr><td>現在の日時 15:00 日本水産(株) 【東証1部：1301】</td></tr>"
        "<tr><td>取引値</td><td>出来高</td></tr>"
        "<tr><td>12/30 1,000,000,000,000,000</td><td>1,000</td></tr></table>";
    WritePart({"1301", "7203"});
    Collect();

    const std::vector<marketdata::RpiRec> reports = Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(ByCode(reports, "1301").Text[10], "0");
    EXPECT_EQ(ByCode(Done(), "1301").Term[1].LastDate, "");  // no price, no row for the series
    EXPECT_EQ(ByCode(reports, "7203").Text[10], testsupport::QuoteFiguresOf("7203").price);
    // The search is a substring match, so it passes if the log holds the amount's digits without
    // separators.
    EXPECT_NE(ReadLog(common::State().errorLogPath).find("1000000000000000"), std::string::npos);
    EXPECT_EQ(EndReport(), "Z");
}

TEST_F(ChinaReports, AYenRateBeyondRangeIsStoredAsZero) {
    // A hand-written China quote whose yen rate is out of range, while the price itself is
    // readable.
    pages["00700"] =
        "<table><tr><td>> 中国株・企業情報</td></tr><tr><td>株価速報 騰訊控股 00700</td></tr>"
        "<tr><td>円換算用のレート：1000000000000000</td></tr>"
        "<tr><td>現在値</td><td>380.40</td></tr></table>";
    WritePart({"00700", "600000"});
    Collect();

    const std::vector<marketdata::RpiRec> reports = Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(ByCode(reports, "00700").Text[7], "0");
    EXPECT_EQ(ByCode(reports, "00700").Text[23], "");  // a rate of 0 converts nothing
    // The next company's generated page gives its rate as usual, so the out-of-range value did not
    // stop the part.
    EXPECT_EQ(ByCode(reports, "600000").Text[7], "19.5");
    EXPECT_EQ(EndReport(), "Z");
}

// The share ratios are computed from the financials page's share counts:
// a count no amount can hold is left blank, logged, gives no ratio, and the
// part goes on.
TEST_F(ChinaReports, AShareCountBeyondRangeGivesNoRatio) {
    // The issued count is out of range, while the floating A-share count is not. The second
    // company's generated financials page gives 60.000 for Text[37].
    financialsPages["00700"] =
        "<table><tr><td>決算年月</td><td>2023/12/31</td></tr>"
        "<tr><td>発行済み株数：1,000,000,000,000,000,000 百万株</td></tr>"
        "<tr><td>流通Ａ株：600 百万株</td></tr></table>";
    WritePart({"00700", "600000"});
    Collect();

    const std::vector<marketdata::RpiRec> reports = Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(ByCode(reports, "00700").Text[37], "0");
    EXPECT_EQ(ByCode(reports, "600000").Text[37], "60.000");
    // With no issued count, there is no ratio in Text[32].
    EXPECT_EQ(ByCode(reports, "00700").Text[32], "");
    EXPECT_NE(ReadLog(common::State().runLogPath).find("発行済み株数=<1,000,000,000,000,000,000 百万株>"),
              std::string::npos);
    EXPECT_EQ(EndReport(), "Z");
}

TEST_F(ChinaReports, KeepsTheStoredMarketAndReadsTheFinancials) {
    common::WriteSetting("MirControl\\HpGet\\HpRepToHp", "1");
    missing = "00005";
    // Company 00005 is answered 404 on the quote route.
    WritePart({"^00700", "00005", "600000"});
    Collect();

    // The quote page is asked without "^", the financials page with it.
    EXPECT_EQ(server.Hits("/data/zaimu.cgi"), 2);
    const std::vector<marketdata::RpiRec> reports = Reports();
    ASSERT_EQ(reports.size(), 2u);
    const marketdata::RpiRec& tencent = ByCode(reports, "^00700");
    // The generated quote page is named after the requested code, so "名称00700" shows the quote was
    // asked without "^".
    EXPECT_EQ(tencent.Text[2], "名称00700");
    EXPECT_EQ(tencent.Text[70], "202312");
    const std::vector<marketdata::CdmRec> done = Done();
    ASSERT_EQ(done.size(), 3u);
    const marketdata::CdmRec& read = ByCode(done, "^00700");
    // Unlike the Japanese and US collectors, the China one keeps the stored market.
    EXPECT_EQ(read.InfoText[181 - 133], "登録市場");
    EXPECT_EQ(read.RptText[10], "12500000");
    EXPECT_EQ(read.RptText[7], "19.5");
    EXPECT_EQ(read.InfoText[18], "1200000000");
    EXPECT_EQ(read.InfoText[10], "60.000");
    ExpectValuesOfTheReport(read, tencent);
    EXPECT_EQ(ByCode(done, "00005").Key.Flag2, "9");
    EXPECT_EQ(EndReport(), "Z");
}

TEST_F(UsReports, ReportsInDollarsAndTheirYenValue) {
    common::WriteSetting("MirControl\\HpGet\\HpRepToHp", "1");
    // The dollar rate comes from this setting and is reported in Text[7].
    common::WriteSetting("MirControl\\ComExcg\\ExcgUSD", "150");
    missing = "MSFT";
    WritePart({"AAPL", "MSFT", "IBM"});
    Collect();

    const std::vector<marketdata::RpiRec> reports = Reports();
    ASSERT_EQ(reports.size(), 2u);
    const testsupport::QuoteFigures figures = testsupport::QuoteFiguresOf("AAPL");
    const marketdata::RpiRec& apple = ByCode(reports, "AAPL");
    EXPECT_EQ(apple.Text[6], "USD");
    EXPECT_EQ(apple.Text[7], "150");
    // The expected yen value equals (price + 0.5) × 150; for example, a price of 100 gives 15075.
    EXPECT_EQ(apple.Text[23], std::to_string(std::stol(figures.price) * 150 + 75));
    const std::vector<marketdata::CdmRec> done = Done();
    ASSERT_EQ(done.size(), 3u);
    const marketdata::CdmRec& read = ByCode(done, "AAPL");
    // The market is taken from the page's heading, as in the Japanese test.
    EXPECT_EQ(read.InfoText[181 - 133], "NasdaqGS");
    EXPECT_EQ(read.InfoText[18], "1200000000");
    EXPECT_EQ(read.InfoText[37], "180000");  // millions of yen, at full precision
    ExpectValuesOfTheReport(read, apple);
    EXPECT_EQ(ByCode(done, "MSFT").Key.Flag2, "9");
    EXPECT_EQ(EndReport(), "Z");
}

// A code in the part that cannot fill the page's address (nor name the
// series the day's quote goes to) is a company not read, logged; no page is
// asked for it, and the part goes on.
TEST_F(UsReports, CodeThatCannotFillTheAddressIsACompanyNotRead) {
    common::WriteSetting("MirControl\\HpGet\\HpRepToHp", "1");
    // "AB&s=AAPL" would add a parameter to the address and "a/b" a path separator to the series
    // file name. IBM between them is an ordinary code.
    WritePart({"AB&s=AAPL", "IBM", "a/b"});
    Collect();

    // Only IBM's page is requested; the two bad codes are skipped before any request.
    EXPECT_EQ(served, 1);
    const std::vector<marketdata::RpiRec> reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(platform::TrimBlanks(reports[0].Key.CorpCode), "IBM");
    const std::vector<marketdata::CdmRec> done = Done();
    // The two skipped companies still get done lines, flagged "9".
    ASSERT_EQ(done.size(), 3u);
    const std::string log = ReadLog(common::State().runLogPath);
    for (const char* code : {"AB&s=AAPL", "a/b"}) {
        EXPECT_EQ(ByCode(done, code).Key.Flag2, "9") << code;
        // One warning line for each skipped code, naming the market and the code as stored.
        EXPECT_NE(log.find("ARPUS30M,90:Worning,00,コードがファイル名やアドレスに使えない為、企業を飛ばしました：USA-" +
                           std::string(code)),
                  std::string::npos)
            << code;
    }
    EXPECT_EQ(EndReport(), "Z");
}

}  // namespace

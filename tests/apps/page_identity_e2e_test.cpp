// A site that answers with well-formed pages of another stock (or currency),
// stating it where the page says whose it is but in a way of its own, or
// naming the asked stock beside it; and honest pages that spell their stock
// another way. Whole runs with the real Mirelda as the child copies: every
// page kind of every market where it exists files nothing of another
// stock's page, and takes a respelled page of its own stock.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/files/data_file.h"
#include "marketdata/companies/code_master.h"
#include "marketdata/companies/company_profile.h"
#include "marketdata/companies/market_report.h"
#include "marketdata/prices/price_series.h"
#include "platform/text/utf8_text.h"
#include "tests/apps/price_installation.h"
#include "tests/apps/report_installation.h"
#include "tests/support/rates_site.h"

namespace {

namespace fs = std::filesystem;

using testsupport::CompanySite;
using testsupport::PageStatement;

constexpr long kResearchFile = 1002;
// The 1-based TAB field of text n of a profile, report or research line.
constexpr std::size_t TextField(std::size_t n) { return 15 + n; }

std::string Name(const std::string& code) { return "会社" + code; }

PageStatement Plainly() {
    PageStatement statement;
    statement.plain = true;
    return statement;
}
PageStatement Spelled(const char* spelling) {
    PageStatement statement;
    statement.spelling = spelling;
    return statement;
}
PageStatement Beside(const char* aside) {
    PageStatement statement;
    statement.aside = aside;
    return statement;
}
PageStatement Related(const char* related) {
    PageStatement statement;
    statement.related = related;
    return statement;
}
// A Japanese price page whose name row gives its code in a cell of its own,
// headed with the title of `titled` ("" its own).
PageStatement NameInCells(const char* titled) {
    PageStatement statement;
    statement.nameCells = true;
    statement.titled = titled;
    return statement;
}
PageStatement WithUnitRow() {
    PageStatement statement;
    statement.unitRow = true;
    return statement;
}

// A company the collectors ask for, the company whose pages of the kinds
// `pages` the site gives it ("" its own), how those pages state their code,
// and whether they are read as the asked company's.
struct CompanyCase {
    const char* country;
    const char* asked;
    const char* served;
    unsigned pages;
    PageStatement statement;
    bool read;
};

const CompanyCase kCompanyCases[] = {
    // Another stock's pages stating its code without the site's brackets:
    // "第一市場:1402" on the Japanese quote, "株価速報 name 600418" and a code
    // cell of 600418 on the Chinese pages, "- NasdaqGS:TRX" on the US quote.
    {"JPN", "1401", "1402", CompanySite::kEveryPage, Plainly(), false},
    {"CHN", "000618", "600418", CompanySite::kEveryPage, Plainly(), false},
    {"USA", "TQX", "TRX", CompanySite::kEveryPage, Plainly(), false},
    // Another stock's pages naming the asked stock beside their heading and
    // in their footer.
    {"JPN", "1403", "1404", CompanySite::kEveryPage, Beside("1403"), false},
    {"CHN", "000619", "600419", CompanySite::kEveryPage, Beside("000619"), false},
    {"USA", "TSX", "TUX", CompanySite::kEveryPage, Beside("TSX"), false},
    // Another stock's pages naming the asked stock after their own in their
    // title, as a related stock.
    {"JPN", "1405", "1406", CompanySite::kEveryPage, Related("1405"), false},
    // Another exchange's stock of the same number: a Shenzhen stock's pages
    // asked for a Hong Kong stock, a Hong Kong stock's for a Shenzhen one;
    // another stock's pages with Tokyo's suffix.
    {"CHN", "0718", "000718", CompanySite::kEveryPage, Spelled("000718.SZ"), false},
    {"CHN", "000628", "0628", CompanySite::kEveryPage, Spelled("0628.HK"), false},
    {"JPN", "1407", "1408", CompanySite::kEveryPage, Spelled("1408.T"), false},
    // The Chinese financials alone of another stock: the quote is reported
    // without them.
    {"CHN", "600001", "600002", CompanySite::kFinancials, Plainly(), true},
    // A stock's own pages, stated plainly or spelled another way, or naming
    // a related stock after their own.
    {"JPN", "1402", "", CompanySite::kEveryPage, Plainly(), true},
    {"JPN", "1406", "", CompanySite::kEveryPage, Related("1405"), true},
    {"JPN", "1408", "", CompanySite::kEveryPage, Spelled("1408.T"), true},
    {"CHN", "600418", "", CompanySite::kEveryPage, Plainly(), true},
    {"CHN", "600000", "", CompanySite::kEveryPage, Spelled("600000.SS"), true},
    {"CHN", "00700", "", CompanySite::kEveryPage, Spelled("0700.HK"), true},
    {"CHN", "000718", "", CompanySite::kEveryPage, Spelled("000718.SZ"), true},
    {"USA", "BF-B", "", CompanySite::kEveryPage, Spelled("BF.B"), true},
    {"USA", "BRK-B", "", CompanySite::kEveryPage, Spelled("BRK/B"), true},
    {"USA", "TRX", "", CompanySite::kEveryPage, Plainly(), true},
};

std::vector<testsupport::SiteCompany> CaseCompanies() {
    std::map<std::string, testsupport::SiteCompany> companies;
    for (const CompanyCase& c : kCompanyCases) {
        companies[c.asked] = {c.country, c.asked, Name(c.asked)};
        if (*c.served != '\0') companies[c.served] = {c.country, c.served, Name(c.served)};
    }
    std::vector<testsupport::SiteCompany> list;
    for (const auto& [code, company] : companies) list.push_back(company);
    return list;
}

// The result files of a market's page kinds.
std::vector<long> ResultFiles(const std::string& country) {
    if (country == "JPN") {
        return {marketdata::kJapanProfileFileNumber, marketdata::kJapanReportFileNumber, kResearchFile};
    }
    if (country == "CHN") return {marketdata::kChinaProfileFileNumber, marketdata::kChinaReportFileNumber};
    return {marketdata::kUsaReportFileNumber};
}

TEST(PageIdentityEndToEnd, CompanyPagesOfAnotherStockAreNotReadInAnyMarket) {
    report_e2e::ReportInstallation run(CaseCompanies());
    for (const CompanyCase& c : kCompanyCases) {
        const std::string own = *c.served != '\0' ? c.served : c.asked;
        run.site.SetStatement(own, c.statement);
        if (own != c.asked) run.site.ServeOtherCompany(c.asked, own, c.pages);
    }
    run.Request({11, 13, 16, 17, 18, 21});
    run.Run();
    EXPECT_TRUE(run.ui.presenter->boxes.empty());
    run.ExpectCompleteRuns();

    const std::string log = run.RunLog();
    for (const CompanyCase& c : kCompanyCases) {
        SCOPED_TRACE(std::string(c.country) + " " + c.asked);
        marketdata::CdmRec rec = run.Company(c.country, c.asked);
        const bool series = fs::exists(common::BuildDataFilePath(
            marketdata::kPriceSeriesFileNumber, 0, 0, marketdata::PriceFileNamePart(rec.Key, "D"), "", run.env));
        const std::string warning =
            "のページが別の銘柄です。　" + std::string(c.asked) + ":" + Name(c.asked) + "　ページの銘柄=<";
        if (c.read) {
            for (const long file : ResultFiles(c.country)) EXPECT_TRUE(run.ResultLines(file).contains(c.asked)) << file;
            EXPECT_EQ(rec.Key.Flag2, "1");
            EXPECT_TRUE(series);  // the day's quote
            continue;
        }
        EXPECT_NE(log.find(warning + c.statement.Code(c.served) + ">"), std::string::npos) << log;
        for (const long file : ResultFiles(c.country)) EXPECT_FALSE(run.ResultLines(file).contains(c.asked)) << file;
        // Nothing of the other stock's pages in the asked one's record or series.
        EXPECT_FALSE(series);
        EXPECT_EQ(rec.Key.Flag2, "9");
        EXPECT_EQ(rec.RptText[9], "");
        EXPECT_EQ(rec.InfoText[5], "");
        EXPECT_NE(marketdata::MarketName(rec), "第一市場");
    }
    // The quote read, its financials of another stock not.
    const auto reports = run.ResultLines(marketdata::kChinaReportFileNumber);
    EXPECT_NE(reports.at("600001")[TextField(10)], "");
    EXPECT_EQ(reports.at("600001")[TextField(70)], "");
    EXPECT_EQ(reports.at("600418")[TextField(70)], "202312");
    EXPECT_NE(log.find("のページが別の銘柄です。　600001:" + Name("600001") + "　ページの銘柄=<600002>"),
              std::string::npos);
    // The fiscal month, however the Japanese quote writes March 2024.
    for (const auto& [code, fields] : run.ResultLines(marketdata::kJapanReportFileNumber)) {
        EXPECT_EQ(fields[TextField(70)], "202403") << code;
    }
}

// The numbers of a profile as its fields mean them: wide digits, millions of
// yen, a note after the unit shares; an age in years and months is no
// number of years, blank with a warning.
TEST(PageIdentityEndToEnd, ProfileNumbersAreReadAsTheirFieldsMeanThem) {
    report_e2e::ReportInstallation run;
    run.site.SetProfileValues("1301", {{"従業員数（単独）", "１，２３４人"},
                                       {"従業員数（連結）", "（１２，３４５人）"},
                                       {"単元株数", "1,000株（2026年4月より100株）"},
                                       {"平均年齢", "41歳6ヶ月"},
                                       {"平均年収", "7.12百万円"}});
    run.Request({11});
    run.Run();
    EXPECT_EQ(run.CtrStatus(report_e2e::kJapanProfiles), "Z/00");

    const std::vector<std::string> fields = run.ResultLines(marketdata::kJapanProfileFileNumber).at("1301");
    EXPECT_EQ(fields[TextField(22)], "1234");
    EXPECT_EQ(fields[TextField(23)], "12345");
    EXPECT_EQ(fields[TextField(28)], "1000");
    EXPECT_EQ(fields[TextField(36)], "");
    EXPECT_EQ(fields[TextField(37)], "7120");
    EXPECT_EQ(run.Company("JPN", "1301").InfoText[6], "1000");
    EXPECT_NE(run.RunLog().find(
                  "90:Worning,00,企業情報（国内）の数値が読めない為、空欄にしました。　1301:日本1工業　平均年齢=<"
                  "41歳6ヶ月>"),
              std::string::npos)
        << run.RunLog();
}

// A stock's price pages served as another stock's: its series is not
// written, the stock fails with a warning; respelled pages of its own are
// its own.
TEST(PageIdentityEndToEnd, PricePagesOfAnotherStockAreNotFiledInAnyMarket) {
    struct PriceCase {
        price_e2e::Stock stock;
        const char* served;       // "" its own pages
        PageStatement statement;  // how the served stock's pages state it
        bool collected;
    };
    const PriceCase cases[] = {
        {{"JPN", "1401", ""}, "1402", Plainly(), false},
        {{"JPN", "1402", ""}, "", Plainly(), true},
        {{"JPN", "1403", ""}, "1404", Beside("1403"), false},
        {{"JPN", "1404", ""}, "", Beside("1403"), true},
        {{"USA", "KO", ""}, "IBM", Plainly(), false},
        {{"USA", "IBM", ""}, "", Plainly(), true},
        {{"USA", "BF-B", ""}, "", Spelled("BF.B"), true},
        {{"CHN", "000618", ".sz"}, "600418", Plainly(), false},
        {{"CHN", "600418", ".ss"}, "", Plainly(), true},
        {{"CHN", "000619", ".sz"}, "600419", Beside("000619"), false},
        {{"CHN", "600419", ".ss"}, "", Beside("000619"), true},
        // A page headed with the asked stock's title whose name row names
        // another, in cells of its own; a title that names another stock.
        {{"JPN", "1405", ""}, "1406", NameInCells("1405"), false},
        {{"JPN", "1406", ""}, "", NameInCells("1405"), false},
        {{"JPN", "1407", ""}, "", NameInCells(""), true},
        // A title naming the asked stock after its own, as a related stock.
        {{"JPN", "1408", ""}, "1409", Related("1408"), false},
        {{"JPN", "1409", ""}, "", Related("1408"), true},
        // Tokyo's suffix; another exchange's stock of the same number.
        {{"JPN", "1410", ""}, "1411", Spelled("1411.T"), false},
        {{"JPN", "1411", ""}, "", Spelled("1411.T"), true},
        {{"CHN", "0718", ".hk"}, "000718", Spelled("000718.SZ"), false},
        {{"CHN", "000718", ".sz"}, "", Spelled("000718.SZ"), true},
        // A unit above the table is no code.
        {{"JPN", "1412", ""}, "", WithUnitRow(), true},
        {{"CHN", "600420", ".ss"}, "", WithUnitRow(), true},
    };
    std::vector<price_e2e::Stock> stocks;
    for (const PriceCase& c : cases) stocks.push_back(c.stock);
    const platform::Date first{2026, 9, 1};
    price_e2e::PriceInstallation run(stocks, first, 2);
    for (const PriceCase& c : cases) {
        const std::string own = *c.served != '\0' ? c.served : c.stock.code;
        run.site.SetStatement(c.stock.country, own, c.statement);
        if (own != c.stock.code) run.site.ServeOtherStock(c.stock.country, c.stock.code, own, 1, 1000);
    }
    run.Run();
    EXPECT_TRUE(run.ui.presenter->boxes.empty());
    for (const long process : {11L, 12L, 13L}) EXPECT_EQ(run.MireldaInstallation::CtrStatus(process), "Z/00");

    const std::map<std::string, std::string> files = run.DataFiles();
    const std::string log = run.RunLog();
    for (const PriceCase& c : cases) {
        SCOPED_TRACE(c.stock.code);
        const auto series =
            files.find("Apps/HpData/Chart/Chart-" + c.stock.country + "-D-1000-" + c.stock.code + ".txt");
        ASSERT_EQ(series != files.end(), c.collected);
        if (c.collected) {
            EXPECT_EQ(std::count(series->second.begin(), series->second.end(), '\n'),
                      static_cast<long>(
                          run.site.ExpectedRows(c.stock.country, c.stock.code, 'D', first, price_e2e::kToDate).size()));
            continue;
        }
        const std::string stated = *c.served != '\0' ? c.served : c.statement.titled;
        EXPECT_NE(log.find("株価時系列データのページが別の銘柄です。　" + c.stock.code + " : 銘柄" + c.stock.code +
                           "　ページの銘柄=<" + stated),
                  std::string::npos)
            << log;
    }
}

// A currency's rate history served as another currency's pages is not
// merged into its file; the other currencies are collected as ever.
TEST(PageIdentityEndToEnd, RatePagesOfAnotherCurrencyAreNotFiled) {
    mirelda_e2e::MireldaInstallation run(3);
    testsupport::RatesSite rates;
    rates.UseAsRateSites();
    const char* const currencies[] = {"JPY", "CNY", "USD", "HKD", "TWD", "GBP", "XEU"};
    const platform::Date first{2026, 11, 2};
    const platform::Date last{2026, 12, 4};
    for (const char* currency : currencies) rates.SetHistory(currency, first, last);
    rates.ServeOtherCurrency("CNY", "USD");
    run.Request({1});
    run.Run();
    EXPECT_EQ(run.CtrStatus(111), "Z/00");

    const auto history = [&run](const std::string& name) {
        const std::string path = common::BuildDataFilePath(1017, 0, 0, "(" + name + ")", "", run.env);
        return fs::exists(path) ? platform::FromCp932(testsupport::ReadBytes(path)).text : "";
    };
    EXPECT_EQ(history("人民元"), "");
    std::string dollars;
    for (const std::string& line : rates.ExpectedLines("USD", first, last)) dollars += line + "\r\n";
    EXPECT_EQ(history("米ドル"), dollars);
    EXPECT_NE(run.RunLog().find("のページが別の通貨です。　ページの通貨=<USD>"), std::string::npos) << run.RunLog();
}

}  // namespace

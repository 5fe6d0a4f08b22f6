// The company-list steps of the collection chain from an empty data folder,
// with the real Mirelda as the child copies and a loopback list site: the
// country lists, the industry list and a code master of every listed company;
// a second run keeps what other runs collected; a killed child and a cancel
// with its resume give the files of an unbroken run.
#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/files/data_file.h"
#include "marketdata/companies/code_master.h"
#include "marketdata/companies/company_list.h"
#include "marketdata/companies/industry_list.h"
#include "platform/text/utf8_text.h"
#include "tests/apps/child_signaller.h"
#include "tests/apps/mirelda_installation.h"
#include "tests/support/list_site.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr long kJapan = 41;
constexpr long kUsa = 43;
constexpr long kChina = 42;

// Industries of the three markets on the list site, their rows in the
// industry sources, and the chain's three company-list steps requested.
class ListInstallation : public mirelda_e2e::MireldaInstallation {
public:
    ListInstallation() : MireldaInstallation(3) {
        site.UseBrandSetting();
        site.AddIndustry("JPN", "5001", "水産・農林業", 45);
        site.AddIndustry("JPN", "5002", "鉱業", 20);
        site.AddIndustry("JPN", "5003", "建設業", 7);
        site.AddIndustry("JPN", "5004", "食料品", 23);
        site.AddIndustry("USA", "6001", "Banks", 6);
        site.AddIndustry("USA", "6002", "Software", 4);
        site.AddIndustry("CHN", "7001", "銀行", 5);
        site.AddIndustry("CHN", "7002", "不動産", 3);
        WriteSources();
        Request({6, 7, 8});
    }

    // The industry sources of the site's industries as they stand.
    void WriteSources() {
        WriteSource(marketdata::kJapanIndustryFileNumber, "", "JPN");
        WriteSource(marketdata::kUsaIndustryFileNumber, "", "USA");
        WriteSource(marketdata::kChinaIndustryFileNumber, "Market", "CHN");
    }

    // The lists, the industry files and the code master with the stamps of
    // their writing (the key's update date and time) blanked, and the site's
    // address, which differs from installation to installation, as "HOST".
    std::map<std::string, std::string> ListFiles() const {
        std::map<std::string, std::string> files =
            Files({"/CdmTrial", "/Ind", "/企業一覧", "/Nm"}, {"/CdmTrial", "/Ind", "/企業一覧"}, {15, 16});
        const std::string host = site.HostPort();
        for (auto& [name, bytes] : files) {
            for (std::size_t at = bytes.find(host); at != std::string::npos; at = bytes.find(host, at)) {
                bytes.replace(at, host.size(), "HOST");
            }
        }
        return files;
    }

    // The lines of a country's company list by code (the first of a code).
    std::map<std::string, marketdata::ListRec> CompanyList(long fileNumber) {
        std::map<std::string, marketdata::ListRec> companies;
        const std::string path = common::BuildDataFilePath(fileNumber, 0, 0, "", "", env);
        std::istringstream in(platform::FromCp932(testsupport::ReadBytes(path)).text);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            marketdata::ListRec company;
            if (marketdata::LineToListRec(line, company)) {
                companies.try_emplace(platform::TrimBlanks(company.Key.CorpCode), company);
            }
        }
        return companies;
    }

    marketdata::CdmTbl Master() {
        marketdata::CdmTbl master;
        marketdata::CFCDM10M(marketdata::kCodeMasterFileNumber, 0, 0, "", "", "", "", env, {}, master);
        return master;
    }

    // Market and code of every stock of the code master.
    std::set<std::pair<std::string, std::string>> MasterStocks() {
        std::set<std::pair<std::string, std::string>> stocks;
        for (const marketdata::CdmRec& rec : Master()) {
            if (platform::TrimBlanks(rec.Key.Category) == "1000") {
                stocks.insert({platform::TrimBlanks(rec.Key.Market), platform::TrimBlanks(rec.Key.CorpCode)});
            }
        }
        return stocks;
    }
    std::set<std::pair<std::string, std::string>> ListedStocks() const {
        std::set<std::pair<std::string, std::string>> stocks;
        for (const testsupport::ListedCompany& company : site.Listed()) stocks.insert({company.country, company.code});
        return stocks;
    }

    void ExpectCompleteRuns() {
        for (const long process : {kJapan, kUsa, kChina}) EXPECT_EQ(CtrStatus(process), "Z/00") << process;
        EXPECT_EQ(common::ReadSetting("MirControl\\Common\\Batch"), std::string(50, '0'));
        EXPECT_EQ(ErrorLog().find("E0:ErrApl"), std::string::npos) << ErrorLog();
        EXPECT_EQ(MasterStocks(), ListedStocks());
    }

    testsupport::ListSite site;

private:
    void WriteSource(long fileNumber, const std::string& namePart, const std::string& country) {
        std::vector<marketdata::IndustryRec> rows = site.IndustryRows(country);
        marketdata::BuildIndustryLines(fileNumber, 0, 0, namePart, "", env, rows);
    }
};

TEST(CompanyListEndToEnd, FromNothingToACodeMasterAndAgain) {
    ListInstallation run;
    run.Run();
    EXPECT_TRUE(run.ui.presenter->boxes.empty());
    run.ExpectCompleteRuns();
    EXPECT_TRUE(fs::exists(common::BuildDataFilePath(marketdata::kIndustryListFileNumber, 0, 0, "", "", run.env)));

    // What another run collected for a stock stays; a company new on a page enters.
    marketdata::CdmTbl master = run.Master();
    master[5].Term[1] = {"2020/01/06", "2026/12/04"};
    const std::string collected = platform::TrimBlanks(master[5].Key.CorpCode);
    marketdata::WriteCodeMaster(marketdata::kCodeMasterFileNumber, 0, 0, "", "", static_cast<long>(master.size()),
                                run.env, master);
    const testsupport::ListedCompany added = run.site.AddCompany("JPN", "5003");
    run.Request({6, 7, 8});
    run.Run();
    run.ExpectCompleteRuns();
    EXPECT_TRUE(run.MasterStocks().contains({"JPN", added.code}));
    for (const marketdata::CdmRec& rec : run.Master()) {
        if (platform::TrimBlanks(rec.Key.CorpCode) == collected) {
            EXPECT_EQ(rec.Term[1].FirstDate, "2020/01/06");
        }
    }
}

TEST(CompanyListEndToEnd, InterruptedRunsGiveTheFilesOfAnUninterruptedOne) {
    std::map<std::string, std::string> reference;
    {
        ListInstallation run;
        run.Run();
        run.ExpectCompleteRuns();
        reference = run.ListFiles();
    }
    {
        ListInstallation run;
        {
            // The child of the industry 5001, once the site has served two of its pages.
            const e2e::ChildSignaller killer(
                SIGKILL, [&run] { return run.site.Requests("JPN", "5001") >= 2; },
                [&run](const std::string& sequence) {
                    const std::string list = common::BuildDataFilePath(marketdata::kJapanIndustryFileNumber, kJapan,
                                                                       std::stol(sequence), "", "", run.env);
                    return fs::exists(list) && testsupport::ReadBytes(list).find("5001") != std::string::npos;
                });
            run.Run();
            ASSERT_TRUE(killer.signalled());
        }
        EXPECT_NE(run.ErrorLog().find("子プロセスが報告なしで終了しました"), std::string::npos);
        run.ExpectCompleteRuns();
        EXPECT_EQ(mirelda_e2e::FileDifferences(run.ListFiles(), reference), std::vector<std::string>{});
    }
    {
        ListInstallation run;
        run.InstallCancelAfter([&run] { return run.site.Requests("JPN", "5001") >= 2; });
        run.Run();
        ASSERT_EQ(run.ui.presenter->boxes.size(), 1u);
        EXPECT_EQ(run.ui.presenter->boxes[0].text, "企業一覧（国内）の収集を中断します。　");
        EXPECT_EQ(run.CtrStatus(kJapan), "B/02");

        EXPECT_TRUE(run.ResumeAfterCancel());
        run.ExpectCompleteRuns();
        EXPECT_EQ(mirelda_e2e::FileDifferences(run.ListFiles(), reference), std::vector<std::string>{});
    }
}

// The same code twice in one run, in two industries of two parts, twice in
// one industry, or in two spellings of one share class: the company keeps
// its first line (its name, its market) and the clash is logged, in every
// market.
TEST(CompanyListEndToEnd, ACodeListedTwiceKeepsItsFirstLine) {
    ListInstallation run;
    const std::string japanese = run.site.Listed("JPN").front().code;  // in 5001
    const std::string fourth = run.site.Listed("JPN").back().code;     // the last of 5004
    run.site.AddCompany("JPN", "5003", japanese, "偽物工業", "東証グロース");
    run.site.AddCompany("JPN", "5004", fourth, "偽物商事", "東証グロース");
    run.site.AddCompany("USA", "6001", "BRK-B", "Berkshire Hathaway");
    run.site.AddCompany("USA", "6002", "BRK.B", "Bogus Holdings");
    run.site.AddCompany("CHN", "7001", "000618", "本物集団", "深センＡ");
    run.site.AddCompany("CHN", "7002", "000618", "偽物集団", "上海Ａ");
    run.WriteSources();
    run.Run();
    for (const long process : {kJapan, kUsa, kChina}) EXPECT_EQ(run.CtrStatus(process), "Z/00") << process;
    EXPECT_EQ(run.ErrorLog().find("E0:ErrApl"), std::string::npos) << run.ErrorLog();

    const auto japan = run.CompanyList(common::kJapan.companyListFile);
    const auto usa = run.CompanyList(common::kUsa.companyListFile);
    const auto china = run.CompanyList(common::kChina.companyListFile);
    EXPECT_EQ(japan.size(), run.site.Listed("JPN").size() - 2);
    EXPECT_NE(japan.at(japanese).ListText[1], "偽物工業");
    EXPECT_EQ(japan.at(japanese).ListText[7], "東証プライム");
    EXPECT_NE(japan.at(fourth).ListText[1], "偽物商事");
    EXPECT_EQ(usa.at("BRK-B").ListText[1], "Berkshire Hathaway");
    EXPECT_FALSE(usa.contains("BRK.B"));
    EXPECT_EQ(china.at("000618").ListText[1], "本物集団");
    EXPECT_EQ(china.at("000618").ListText[14], "深センＡ");
    std::map<std::string, int> inMaster;
    for (const marketdata::CdmRec& rec : run.Master()) ++inMaster[platform::TrimBlanks(rec.Key.CorpCode)];
    for (const std::string& code : {japanese, fourth, std::string("BRK-B"), std::string("000618")}) {
        EXPECT_EQ(inMaster[code], 1) << code;
    }
    EXPECT_EQ(inMaster["BRK.B"], 0);

    const std::string log = run.RunLog();
    for (const std::string& clash :
         {"国内・企業一覧で同じコードの企業が重複しています（先の行を残します）。　" + japanese + "=<",
          "国内・企業一覧で同じコードの企業が重複しています（先の行を残します）。　" + fourth + "=<",
          std::string("米国・企業一覧で同じコードの企業が重複しています（先の行を残します）。　BRK-B=<Berkshire "
                      "Hathaway>　BRK-B=<Bogus Holdings>"),
          std::string("中国・企業一覧で同じコードの企業が重複しています（先の行を残します）。　000618=<本物集団>　"
                      "000618=<偽物集団>")}) {
        EXPECT_NE(log.find(clash), std::string::npos) << clash << "\n" << log;
    }
}

// A site that answers an industry's address with another industry's list
// page: in every market the page is refused with a warning, the industry is
// not counted finished, and no company is filed under the asked industry's
// codes. True pages that write their industry in another letter case, or
// name none, are taken.
TEST(CompanyListEndToEnd, AListPageOfAnotherIndustryIsRefused) {
    ListInstallation run;
    run.site.ServeOtherIndustry("JPN", "5002", "5003");
    run.site.ServeOtherIndustry("USA", "6002", "6001");
    run.site.ServeOtherIndustry("CHN", "7002", "7001");
    run.site.SetShownName("JPN", "5001", "");
    run.site.SetShownName("USA", "6001", "BANKS");
    run.site.SetShownName("CHN", "7001", "銀行・保険");  // names no other industry of the market
    run.Run();
    for (const long process : {kJapan, kUsa, kChina}) EXPECT_EQ(run.CtrStatus(process), "Z/00") << process;
    EXPECT_EQ(run.ErrorLog().find("E0:ErrApl"), std::string::npos) << run.ErrorLog();

    const std::string log = run.RunLog();
    for (const std::string& refused :
         {std::string("国内・企業一覧のページが別の業種です。　業種=<鉱業>　ページの業種=<建設業>    URL="),
          std::string("米国・企業一覧のページが別の業種です。　業種=<Software>　ページの業種=<Banks>    URL="),
          std::string("中国・企業一覧のページが別の業種です。　業種=<不動産>　ページの業種=<銀行>    URL=")}) {
        EXPECT_NE(log.find(refused), std::string::npos) << refused << "\n" << log;
    }
    EXPECT_EQ(log.find("業種=鉱業"), std::string::npos) << log;  // no count of a finished industry
    EXPECT_NE(log.find("業種=建設業"), std::string::npos) << log;

    // Every company listed once, under its own industry; the asked
    // industries' companies, never served, are not listed.
    std::set<std::pair<std::string, std::string>> expected;
    for (const auto& [country, industry] : std::vector<std::pair<std::string, std::string>>{
             {"JPN", "5001"}, {"JPN", "5003"}, {"JPN", "5004"}, {"USA", "6001"}, {"CHN", "7001"}}) {
        for (const std::string& code : run.site.Codes(country, industry)) expected.insert({country, code});
    }
    EXPECT_EQ(run.MasterStocks(), expected);
    for (const long file :
         {common::kJapan.companyListFile, common::kUsa.companyListFile, common::kChina.companyListFile}) {
        for (const auto& [code, company] : run.CompanyList(file)) {
            EXPECT_NE(platform::TrimBlanks(company.Key.IndCode0050), "5002") << code;
            EXPECT_NE(platform::TrimBlanks(company.Key.IndCode0050), "6002") << code;
            EXPECT_NE(platform::TrimBlanks(company.Key.IndCode0050), "7002") << code;
        }
    }
}

// A US list row writing a share class with a slash lists its company, kept
// in the spelling the portal's addresses take; a company the list holds,
// listed by a later run in another spelling of its code (a Hong Kong code
// padded to five digits), keeps the held spelling: one company in the list
// and the code master, with one warning.
TEST(CompanyListEndToEnd, OneCompanyPerCodeAcrossRuns) {
    ListInstallation run;
    run.site.AddCompany("USA", "6001", "BF/B", "Brown Fox Class B");
    run.site.AddCompany("CHN", "7001", "0700", "騰訊控股", "香港メインボード");
    run.WriteSources();
    run.Run();
    for (const long process : {kJapan, kUsa, kChina}) EXPECT_EQ(run.CtrStatus(process), "Z/00") << process;
    EXPECT_EQ(run.CompanyList(common::kUsa.companyListFile).at("BF-B").ListText[1], "Brown Fox Class B");
    EXPECT_TRUE(run.MasterStocks().contains({"USA", "BF-B"}));
    EXPECT_TRUE(run.MasterStocks().contains({"CHN", "0700"}));

    run.site.Respell("CHN", "0700", "00700");
    run.Request({6, 7, 8});
    run.Run();
    for (const long process : {kJapan, kUsa, kChina}) EXPECT_EQ(run.CtrStatus(process), "Z/00") << process;
    const auto china = run.CompanyList(common::kChina.companyListFile);
    EXPECT_TRUE(china.contains("0700"));
    EXPECT_FALSE(china.contains("00700"));
    std::map<std::pair<std::string, std::string>, int> inMaster;
    for (const marketdata::CdmRec& rec : run.Master()) {
        ++inMaster[{platform::TrimBlanks(rec.Key.Market), platform::TrimBlanks(rec.Key.CorpCode)}];
    }
    EXPECT_EQ(inMaster[std::make_pair(std::string("CHN"), std::string("0700"))], 1);
    EXPECT_EQ(inMaster[std::make_pair(std::string("CHN"), std::string("00700"))], 0);
    EXPECT_EQ(inMaster[std::make_pair(std::string("USA"), std::string("BF-B"))], 1);
    const std::string log = run.RunLog();
    const std::string warning =
        "中国・企業一覧で保有の企業のコードを別の表記で読みました（保有の表記を残します）。　0700=<";
    const std::size_t at = log.find(warning);
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_NE(log.find("　00700=<", at), std::string::npos) << log;
    EXPECT_EQ(log.find(warning, at + 1), std::string::npos) << log;
}

// A Japanese industry paged past its last page, which the site answers with
// 404 or with its "ページは見つかりません" page: the paging ends there and the
// industry counts as finished, as does the run.
TEST(CompanyListEndToEnd, APagePastTheLastThatIsNotFoundFinishesTheIndustry) {
    using PastLast = testsupport::ListSite::PastLast;
    ListInstallation run;
    run.site.SetListedCount("JPN", "5001", 65);  // four pages expected, three exist
    run.site.SetPastLastAnswer("5001", PastLast::kNotFoundStatus);
    run.site.SetListedCount("JPN", "5003", 30);  // two pages expected, one exists
    run.site.SetPastLastAnswer("5003", PastLast::kMissingPageText);
    run.WriteSources();
    run.Run();

    for (const long process : {kJapan, kUsa, kChina}) EXPECT_EQ(run.CtrStatus(process), "Z/00") << process;
    EXPECT_EQ(common::ReadSetting("MirControl\\Common\\Batch"), std::string(50, '0'));
    EXPECT_EQ(run.MasterStocks(), run.ListedStocks());
    EXPECT_EQ(run.site.Requests("JPN", "5001"), 3 + 10);  // the page past the last tried ten times
    EXPECT_EQ(run.site.Requests("JPN", "5003"), 2);
    EXPECT_EQ(run.ErrorLog().find("エラーが多発しています"), std::string::npos) << run.ErrorLog();
    const std::string log = run.RunLog();
    EXPECT_NE(log.find("取得予定件数=\t0065\t　　取得件数=\t0045\t　　業種=水産・農林業"), std::string::npos) << log;
    EXPECT_NE(log.find("取得予定件数=\t0030\t　　取得件数=\t0007\t　　業種=建設業"), std::string::npos) << log;
}

}  // namespace

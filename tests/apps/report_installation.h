#pragma once
// A fresh installation of Mirelda with a loopback company site and a code
// master of companies of the three markets, the chain's profile and report
// steps requested, and what those steps leave in the data files.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/files/data_file.h"
#include "marketdata/companies/code_master.h"
#include "platform/text/utf8_text.h"
#include "tests/apps/mirelda_installation.h"
#include "tests/support/company_site.h"

namespace report_e2e {

inline constexpr long kJapanProfiles = 51;
inline constexpr long kChinaProfiles = 52;
inline constexpr long kJapanReports = 61;
inline constexpr long kChinaReports = 62;
inline constexpr long kUsaReports = 63;
// A Japanese company the site does not know.
inline constexpr const char* kUnknown = "9998";

// Ten companies of each market on the company site and in the code master
// (one more Japanese company only in the code master), and `more` on both,
// and the chain's profile and report steps requested.
class ReportInstallation : public mirelda_e2e::MireldaInstallation {
public:
    explicit ReportInstallation(const std::vector<testsupport::SiteCompany>& more = {}) : MireldaInstallation(3) {
        site.UseAsCompanySites();
        marketdata::CdmTbl master;
        for (int n = 0; n < 10; ++n) {
            AddCompany(master, {"JPN", std::to_string(1301 + n), "日本" + std::to_string(n + 1) + "工業"});
            AddCompany(master, {"CHN", "0" + std::to_string(700 + n), "中華" + std::to_string(n + 1) + "集団"});
            AddCompany(master,
                       {"USA", "T" + std::string(1, static_cast<char>('A' + n)) + "X", "Corp" + std::to_string(n)});
        }
        Add(master, {"JPN", kUnknown, "未登録"});
        for (const testsupport::SiteCompany& company : more) AddCompany(master, company);
        marketdata::WriteCodeMaster(marketdata::kCodeMasterFileNumber, 0, 0, "", "", static_cast<long>(master.size()),
                                    env, master);
        Request({11, 13, 16, 17, 18});
    }

    // The result masters, the code master and the price series, with the
    // stamps of their writing blanked: the key's update date and time, the
    // profile and report marks and the time the report values were taken.
    std::map<std::string, std::string> ReportFiles() const {
        std::map<std::string, std::string> files =
            Files({"/CdmTrial"}, {"/CdmTrial"}, {15, 16, 37, 38, 40, 41, 61, 62});
        files.merge(Files({"/企業情報", "/マーケット速報"}, {"/企業情報", "/マーケット速報"}, {15, 16}));
        files.merge(Files({"/Chart/"}, {}, {}));
        return files;
    }

    marketdata::CdmRec Company(const std::string& market, const std::string& code) {
        marketdata::CdmTbl master;
        marketdata::CFCDM10M(marketdata::kCodeMasterFileNumber, 0, 0, "", market, "", "", env, {}, master);
        for (const marketdata::CdmRec& rec : master) {
            if (platform::TrimBlanks(rec.Key.CorpCode) == code) return rec;
        }
        ADD_FAILURE() << "no " << market << " " << code;
        return {};
    }

    // The lines of a result master by company code.
    std::map<std::string, std::vector<std::string>> ResultLines(long fileNumber) {
        std::map<std::string, std::vector<std::string>> lines;
        const std::string path = common::BuildDataFilePath(fileNumber, 0, 0, "", "", env);
        std::istringstream in(platform::FromCp932(testsupport::ReadBytes(path)).text);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::vector<std::string> fields;
            for (const std::string_view field : platform::SplitAt(line, '\t')) fields.emplace_back(field);
            if (fields.size() > 11) lines[platform::TrimBlanks(fields[11])] = fields;
        }
        return lines;
    }

    void ExpectCompleteRuns() {
        for (const long process : {kJapanProfiles, kChinaProfiles, kJapanReports, kChinaReports, kUsaReports}) {
            EXPECT_EQ(CtrStatus(process), "Z/00") << process;
        }
        EXPECT_EQ(common::ReadSetting("MirControl\\Common\\Batch"), std::string(50, '0'));
        EXPECT_EQ(ErrorLog().find("E0:ErrApl"), std::string::npos) << ErrorLog();
    }

    testsupport::CompanySite site;

private:
    void AddCompany(marketdata::CdmTbl& master, const testsupport::SiteCompany& company) {
        site.AddCompany(company);
        Add(master, company);
    }
    static void Add(marketdata::CdmTbl& master, const testsupport::SiteCompany& company) {
        marketdata::CdmRec rec;
        marketdata::InitCdmRec(rec, static_cast<std::int32_t>(master.size() + 1));
        marketdata::InitKey(company.country, "", "1000", "", rec.Key);
        rec.Key.CorpCode = marketdata::FitField(company.code, 20, "CorpCode");
        rec.Key.Flag1 = "1";
        rec.InfoText[171 - 133] = company.name;
        master.push_back(rec);
    }
};

}  // namespace report_e2e

/*
 * Tidies a company-list task's files when it is started again or its list is merged.
 * RecoverListTask trims the industry .tmp file to whole lines and commits the finished industries
 * into the task's industry list. KeepFirstLinePerCompany drops repeat lines for a company
 * identified by market plus comparable code, warning when a repeat differs beyond its timestamp.
 * KeepHeldSpellings rewrites a gathered line's code to the spelling an already-held list uses for
 * the same identity.
 */
#include "collect/company_lists/list_task_recovery.h"

#include <map>
#include <vector>

#include "collect/web/page_stock.h"
#include "common/files/data_file.h"
#include "common/files/file_registry.h"
#include "common/files/text_file_io.h"
#include "common/files/text_file_read.h"
#include "common/files/text_file_write.h"
#include "common/logs/logs.h"
#include "marketdata/companies/company_list.h"
#include "marketdata/companies/industry_list.h"
#include "marketdata/records/key.h"
#include "platform/text/utf8_text.h"

namespace collect {

void RecoverListTask(long fileNumber, long procIdx, long taskSeq, common::EnvRec& env, common::MSGRec& msg) {
    // Trimming first keeps a half-written last line, left by an interrupted append, out of the
    // commit.
    common::CutToWholeLines(common::BuildDataFilePath(fileNumber, procIdx, taskSeq, "", ".tmp", env));
    marketdata::CommitIndustryList(fileNumber, procIdx, taskSeq, "", ".tmp", common::CFFIL03M(fileNumber), env, msg);
}

namespace {

// The company as a run tells its companies apart: its market and its code as
// it compares.
std::string CompanyIdentity(const marketdata::ListRec& company) {
    const std::string market = platform::TrimBlanks(company.Key.Market);
    // The tab keeps market and code apart, so market "A" with code "BC" and market "AB" with code
    // "C" give different identities.
    return market + "\t" + ComparableStockCode(company.Key.CorpCode, CodeMarketOf(market));
}

// The line without the stamp of its writing, which differs between two
// listings of one company on the same page.
std::string Unstamped(marketdata::ListRec company) {
    // The record is taken by value, so clearing its stamp leaves the caller's record intact.
    company.Key.UpdateDate.clear();
    company.Key.UpdateTime.clear();
    std::string line;
    marketdata::ListRecToLine(company, line);
    return line;
}

std::string Shown(const marketdata::ListRec& company) {
    return platform::TrimBlanks(company.Key.CorpCode) + "=<" + company.ListText[1] + ">";
}

}  // namespace

void KeepFirstLinePerCompany(const std::string& path, const ListCollectorKind& kind) {
    common::CutToWholeLines(path);
    std::vector<std::string> lines;
    // A file that cannot be read is left untouched.
    if (!common::CFFIL21M(path, lines)) return;
    std::map<std::string, marketdata::ListRec> seen;
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
        marketdata::ListRec company;
        if (!marketdata::LineToListRec(line, company)) {
            // Lines that do not parse as records are kept in place and never de-duplicated.
            kept.push_back(line);
            continue;
        }
        // try_emplace keeps the first record for an identity; every later line with that identity
        // is dropped, clash or not.
        const auto [first, isNew] = seen.try_emplace(CompanyIdentity(company), company);
        if (isNew) {
            kept.push_back(line);
        } else if (Unstamped(first->second) != Unstamped(company)) {
            common::WriteInfoLog(common::LogSwitch(1), kind.id, common::log_tag::kWarning, "00",
                                 ListName(kind) + "で同じコードの企業が重複しています（先の行を残します）。　" +
                                     common::ShownInLog(Shown(first->second) + "　" + Shown(company)));
        }
    }
    // Nothing dropped means the file is not rewritten.
    if (kept.size() == lines.size()) return;
    common::CFFIL30M(kept, path);
}

void KeepHeldSpellings(const std::string& path, const std::string& heldPath, const ListCollectorKind& kind) {
    std::vector<std::string> heldLines;
    std::vector<std::string> lines;
    if (!common::CFFIL21M(heldPath, heldLines) || !common::CFFIL21M(path, lines)) return;
    std::map<std::string, marketdata::ListRec> held;
    for (const std::string& line : heldLines) {
        marketdata::ListRec company;
        // If the held list repeats an identity, its first line's spelling wins.
        if (marketdata::LineToListRec(line, company)) held.try_emplace(CompanyIdentity(company), company);
    }
    bool respelled = false;
    for (std::string& line : lines) {
        marketdata::ListRec company;
        if (!marketdata::LineToListRec(line, company)) continue;
        const auto found = held.find(CompanyIdentity(company));
        if (found == held.end()) continue;
        const std::string heldCode = platform::TrimBlanks(found->second.Key.CorpCode);
        // Same identity and same trimmed code means the spelling already matches, which is why a
        // second pass changes nothing.
        if (platform::TrimBlanks(company.Key.CorpCode) == heldCode) continue;
        common::WriteInfoLog(common::LogSwitch(1), kind.id, common::log_tag::kWarning, "00",
                             ListName(kind) + "で保有の企業のコードを別の表記で読みました（保有の表記を残します）。　" +
                                 common::ShownInLog(Shown(found->second) + "　" + Shown(company)));
        company.Key.CorpCode = heldCode;
        marketdata::ListRecToLine(company, line);
        respelled = true;
    }
    if (respelled) common::CFFIL30M(lines, path);
}

}  // namespace collect

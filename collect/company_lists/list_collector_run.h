#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "collect/web/page_fetch.h"
#include "common/logs/progress.h"
#include "common/markets/markets.h"
#include "common/state/env_rec.h"
#include "common/tasks/task_records.h"
#include "marketdata/companies/company_list.h"
#include "marketdata/companies/industry_list.h"

namespace collect {

// How the collection of one industry ended.
enum class IndustryEnd {
    Finished,     // the industry's companies are written
    Cancelled,    // a cancel or suspension was asked for before its first fetch
    FetchFailed,  // its page could not be fetched: the task fails
    NoTable,      // its page holds no company table: the run ends, the task left as it is
    // Its page is another industry's list: refused with a warning, the
    // industry is left unfinished and the run goes on.
    OtherIndustry,
};

class ListCollectorRun;

// What a company-list collector brings to the run they all share.
struct ListCollectorKind {
    const char* id;  // the collector's procedure ID
    // The market whose list it collects: its industry file is the task's
    // industry list (with the number's default extension), its company-list
    // file the part file (with ".tmp"), and its name names the list in the
    // progress and the logs.
    const common::Market& home;
    const char* industryNamePart;
    const char* market;  // the rows collected: this market ("" any), category "0050" ("" any), flag "1"
    const char* category;
    // The finished industries are appended to the industry ".tmp" file and
    // the industry being paged is kept in ".rcv"; each start folds the
    // finished ones into the task's list, so a task started again skips them.
    bool recordsFinished;
    // The industry's pages are paged until the site has no such page: a
    // page it answers "not found" (HTTP 404) ends the industry, finished.
    bool pagesUntilNotFound;
    // The form of the market's company codes (marketdata/records/company_code.h).
    bool (*codeForm)(std::string_view code);
    long (*denominator)(std::span<const marketdata::IndustryRec> industries);
    IndustryEnd (*collectIndustry)(ListCollectorRun& run, marketdata::IndustryRec& industry);
};

// The list as log lines name it ("国内・企業一覧").
std::string ListName(const ListCollectorKind& kind);

// One task's run, as the collection of an industry sees it.
class ListCollectorRun {
public:
    ListCollectorRun(const ListCollectorKind& kind, common::EnvRec& env, common::MSGRec& msg, common::TSDRec& task);

    // Collects the task's industries: the whole run from the start line to
    // the end line. True unless an industry ended with FetchFailed or NoTable.
    bool Run();

    // The cancel flag of the settings, or the parent's suspension mark.
    bool StopRequested();
    // The progress of the industry in hand; a page number above 0 is shown too.
    void ShowIndustryProgress(long numerator, const marketdata::IndustryRec& industry, long page);
    // Where `findStart` finds the first company of a page's table (the
    // header cell holds `label`).
    using TableStartFinder = bool (*)(const std::string& label, std::int32_t& row, std::int32_t& col,
                                      const FetchRec& fetch);
    // The page at `url` of `industry` with its company table: Finished with
    // the table's first company in the page cell tables (row 0 for a page the
    // site does not have, past the industry's last). A page that could not be
    // fetched is FetchFailed; a page without the table, such as a site's busy
    // or error page, is NoTable, logged as the list's start not found; a page
    // whose title or heading names another industry of the market is
    // OtherIndustry, logged. Every market's list pages are judged here.
    IndustryEnd ReadCompanyTable(const marketdata::IndustryRec& industry, const std::string& url,
                                 TableStartFinder findStart, const std::string& label, FetchRec& fetch,
                                 std::int32_t& row, std::int32_t& col);
    // The one page of an industry whose page address is the whole address:
    // the progress shown and the cancel check (Cancelled), then
    // ReadCompanyTable.
    IndustryEnd FetchCompanyTable(const marketdata::IndustryRec& industry, TableStartFinder findStart,
                                  const std::string& label, FetchRec& fetch, std::int32_t& row, std::int32_t& col);
    // The task's company-list part file.
    const std::string& CompanyPath() const { return companyPath_; }
    // The industry being paged, rewritten after every page.
    void KeepPagedIndustry(marketdata::IndustryRec& industry);

    long pageCounter = 1;  // grows with every list page found

private:
    // One fetch of the page at `url` into the page cell tables: the fetch's result.
    std::int32_t Fetch(FetchRec& fetch, const std::string& url);
    marketdata::IndustryLoadReq IndustrySource() const;
    bool LoadIndustries();
    void ShowPreparing();
    void ClearOutputOfFailedTask();
    bool CollectIndustries();
    void RecordFinished(marketdata::IndustryRec& industry);
    void Report(long fileNumber, const std::string& status);
    void DeletePagedIndustry();
    void LoadIndustryNames();
    bool IsAnotherIndustrysPage(const marketdata::IndustryRec& industry, const FetchRec& fetch,
                                const std::string& label, std::int32_t row);

    const ListCollectorKind& kind_;
    common::EnvRec& env_;
    common::MSGRec& msg_;
    common::TSDRec& task_;
    std::string companyPath_;
    std::string finishedPath_;
    std::string pagedPath_;
    std::vector<marketdata::IndustryRec> industries_;
    std::vector<std::string> industryNames_;  // every industry of the market's industry source
    long position_ = 0;                       // b of n
    bool result_ = true;
};

// The progress denominator of the collectors with one page per industry.
long IndustryCount(std::span<const marketdata::IndustryRec> industries);

// A company record started from its industry: the industry's Key and texts,
// then the stock category, blank flags and the current date and time.
void StartCompanyRec(const marketdata::IndustryRec& industry, marketdata::ListRec& rec);

// The trimmed text of a cell of the page cell tables.
std::string CellText(std::int32_t row, std::int32_t col);
std::string CellLink(std::int32_t row, std::int32_t col);

// The first cell of the page, row by row, whose trimmed text is `label`.
bool FindLabelCell(const std::string& label, const FetchRec& fetch, std::int32_t& row, std::int32_t& col);

// Whether `code`, the code that the page at `url` gives a company in `text`
// (trimmed by marketdata::TrimCodeText), has the form of the market's codes.
// A company without such a code is written nowhere: one warning of the run
// log names the page and the text.
bool AcceptListedCode(const ListCollectorKind& kind, const std::string& code, const std::string& text,
                      const std::string& url);

// Adds the company's company-list line to `lines`, the lines of one write
// to the part file (CR LF between them).
void AddCompanyLine(std::string& lines, const marketdata::ListRec& rec);

}  // namespace collect

#pragma once
#include <string>

#include "collect/company_lists/list_collector_run.h"
#include "collect/web/page_fetch.h"
#include "common/logs/progress.h"
#include "common/state/env_rec.h"
#include "common/tasks/task_records.h"
#include "marketdata/companies/company_list.h"
#include "marketdata/companies/industry_list.h"

namespace collect {

// The child copy's part of the Japanese company-list run: pages through the
// portal's list pages of every industry of the task, twenty companies a page,
// and appends one company line per company to the task's part file. True
// also when it stopped on a cancel; false when a page could not be fetched
// (the task then fails) or held neither a list nor the portal's word that the
// page does not exist.
bool ALSJP30M(long processNumber, const std::string& unused, common::EnvRec& env, common::MSGRec& msg,
              common::TSDRec& task);

// The address of an industry's list page: the prefix, the page number and ".html".
std::string IndustryPageUrl(const std::string& prefix, long page);

// The first data row of the page's company table (the row below the header
// whose first cell holds "コード", past the table when the header is its last
// row), 0 when the page has no list.
long FindJpListStart(const FetchRec& fetch);

// Appends the companies of the page at `url` from `startRow` on to the part
// file at `partPath`, each started from `industry`; counts them into `count`.
// A company whose code is no securities code is left out, logged.
void ParseJpListPage(long startRow, const marketdata::IndustryRec& industry, const std::string& url, long& count,
                     const std::string& partPath);

// A company record from one row of the company table.
void BuildJpListRec(long row, const marketdata::IndustryRec& industry, marketdata::ListRec& rec);

// What the Japanese collector brings to the run the company-list collectors share.
const ListCollectorKind& JapanListCollector();

}  // namespace collect

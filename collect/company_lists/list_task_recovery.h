#pragma once
#include <string>

#include "collect/company_lists/list_collector_run.h"
#include "common/logs/progress.h"
#include "common/state/env_rec.h"

namespace collect {

// Folds the finished industries a company-list task has recorded (its
// industry file `fileNumber` with ".tmp", cut back to whole lines) into the
// task's industry list, so that the task, started again, skips them.
// Repeatable; nothing to do when none are recorded.
void RecoverListTask(long fileNumber, long procIdx, long taskSeq, common::EnvRec& env, common::MSGRec& msg);

// Cuts a company-list file of `kind` back to whole lines and keeps one line
// per company in it, the first one: one company per code in a run, its
// spellings one code (collect/web/page_stock.h). A task started again pages
// an industry it had begun once more and lists its companies again, line for
// line; a line that says something else of a company listed before (another
// name, another market) is a clash, written to the run log as a warning. The
// lines keep their order.
void KeepFirstLinePerCompany(const std::string& path, const ListCollectorKind& kind);

// Gives each company of the gathered company list at `path` (of `kind`)
// that the list held at `heldPath` holds under another spelling of its code
// ("BF.B" where the list holds "BF-B") the held spelling, so that the merge
// by code keeps one company, with the files and the entries its code already
// names. One warning of the run log for each. Repeatable: a list respelled
// once is not respelled again.
void KeepHeldSpellings(const std::string& path, const std::string& heldPath, const ListCollectorKind& kind);

}  // namespace collect

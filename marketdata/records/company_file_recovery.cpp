/*
 * Recovers a master or list file kept in company order, named by file number. It builds the
 * market, category and company-code key layout, converts it to merge keys, resolves the base path
 * with common::CFFIL02M and hands the work and master names to common::CFRCV21M. CFCPIR0M is the
 * fixed-extension entry: it runs under a function-id guard and drops the result lines.
 */
#include "marketdata/records/company_file_recovery.h"

#include "common/files/file_registry.h"
#include "common/files/master_merge.h"
#include "common/state/procedure_guard.h"
#include "marketdata/records/key_layout.h"

namespace marketdata {

std::string RecoverInCompanyOrder(long fileNumber, long processNumber, long sequence, const std::string& namePart,
                                  const std::string& workExt, const std::string& masterExt, common::EnvRec& env,
                                  common::MSGRec& msg, std::vector<std::string>& resultLines) {
    common::SortKeyRec layout;
    SetKeyLayout3(layout);
    common::MergeKeyRec keys;
    // CFRCV21M takes a MergeKeyRec, so the three-field sort layout is copied into that form first.
    common::CopyKeyLayout(layout, keys);
    const std::string base = common::CFFIL02M({fileNumber, processNumber, sequence, namePart, ""}, env);
    common::MergeCounterRec counter;
    // Cleared before the recovery so nothing the caller's vector held before is left in it.
    resultLines.clear();
    common::CFRCV21M(base, workExt, masterExt, msg, keys, counter, resultLines);
    return base;
}

void CFCPIR0M(long fileNumber, long processNumber, long sequence, const std::string& namePart, const std::string&,
              const std::string&, common::EnvRec& env, common::MSGRec& msg) {
    common::FunctionIdGuard guard("CFCPIR0M");
    std::vector<std::string> resultLines;
    // Both extension parameters are ignored: the work file is always base + ".tmp", the master
    // base + ".txt", and the result lines are discarded.
    RecoverInCompanyOrder(fileNumber, processNumber, sequence, namePart, ".tmp", ".txt", env, msg, resultLines);
}

}  // namespace marketdata

#pragma once
#include <string>
#include <vector>

#include "common/logs/progress.h"
#include "common/state/env_rec.h"

namespace marketdata {

// The recovery of a master or list file kept in company order (market,
// category, company code), named by file number: CFRCV21M on the base path
// of the number, process, sequence and name part (no extension), work file
// base + workExt, master base + masterExt. Returns the base path.
std::string RecoverInCompanyOrder(long fileNumber, long processNumber, long sequence, const std::string& namePart,
                                  const std::string& workExt, const std::string& masterExt, common::EnvRec& env,
                                  common::MSGRec& msg, std::vector<std::string>& resultLines);

// Recovery of a company file named by number: RecoverInCompanyOrder with
// work extension ".tmp" and master extension ".txt".
void CFCPIR0M(long fileNumber, long processNumber, long sequence, const std::string& namePart,
              const std::string& ignoredExt1, const std::string& ignoredExt2, common::EnvRec& env, common::MSGRec& msg);

}  // namespace marketdata

#pragma once
#include <string>
#include <vector>

#include "common/state/env_rec.h"
#include "marketdata/prices/price_band.h"

namespace analysis {

// The price-band table a judgement needs (CFNHB10M). When the user's table
// is there but cannot be read, the error-log line of `ownId` at `logCode`
// and the critical box say that no judgement or Kagi chart can be made, the
// box naming the file and why, and the answer is false.
bool LoadJudgementBands(common::EnvRec& env, const std::string& ownId, const std::string& logCode,
                        std::vector<marketdata::PriceLimitRec>& bands);

}  // namespace analysis

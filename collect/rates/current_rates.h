#pragma once
#include "common/state/env_rec.h"

namespace collect {

// Reads the seven currencies' rates and the generation time from the
// portal's current-rates page into the ComExcg settings and the latest-rates
// file. True when the rates were stored; a failed fetch, a page without the
// rates table, without a whole generation time (date and time) or with a
// rate that is no number above 0 is logged and leaves settings and file as
// they were.
bool AEXCG15M(common::EnvRec& env);

}  // namespace collect

#pragma once
#include "analysis/kagi/kesen_params.h"

namespace analysis {

// Fills the whole set from the settings store. A text that is not a number
// (after trimming) gives 0, and so does a ratio whose denominator is not above
// 0; a number beyond the range of its type raises overflow.
void LoadKesenParams(KesenParamSet& params);

}  // namespace analysis

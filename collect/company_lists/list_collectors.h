#pragma once
#include <string_view>

#include "collect/company_lists/list_collector_run.h"

namespace collect {

// The company-list collector of a market code; the Japanese one for a code
// no collector serves.
const ListCollectorKind& ListCollectorOf(std::string_view marketCode);

}  // namespace collect

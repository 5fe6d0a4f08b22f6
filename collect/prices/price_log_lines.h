#pragma once
#include <string>
#include <string_view>

#include "marketdata/companies/code_master.h"

namespace collect {

// A stock as the price logs name it: "code : name".
std::string PriceStockText(const marketdata::CdmRec& company);

// The error-log line of a price row left out because its prices cannot be
// true (marketdata::HasPossiblePrices), written under `procedureId`: the
// stock, the row's date as the page gave it and the page's address, so that
// the user can look at the page that lied.
void LogImpossiblePriceRow(std::string_view procedureId, const marketdata::CdmRec& company, std::string_view date,
                           std::string_view pageUrl);

}  // namespace collect

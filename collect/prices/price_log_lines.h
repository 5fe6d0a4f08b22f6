#pragma once
#include <string>
#include <string_view>

#include "marketdata/companies/code_master.h"
#include "platform/files/unreadable_file.h"

namespace collect {

// A stock as the price logs name it: "code : name".
std::string PriceStockText(const marketdata::CdmRec& company);

// The error-log line of a price row left out because its prices cannot be
// true (marketdata::HasPossiblePrices), written under `procedureId`: the
// stock, the row's date as the page gave it and the page's address, so that
// the user can look at the page that lied.
void LogImpossiblePriceRow(std::string_view procedureId, const marketdata::CdmRec& company, std::string_view date,
                           std::string_view pageUrl);

// The error-log line of a stock's series or split file that is there but
// cannot be read (a folder, a link loop, no permission), written under
// `procedureId`: `what` says whose file it is and what was left undone
// because of it, then the file and why. The file itself is left as it is:
// written over, what it holds would be lost.
void LogUnreadableSeriesFile(std::string_view procedureId, const std::string& what,
                             const platform::UnreadableFile& error);

}  // namespace collect

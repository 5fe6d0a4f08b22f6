/*
 * Builds the "code : name" text the price logs share and writes two error-log lines under the
 * caller's procedure id: one for a price row left out, one for a series or split file that cannot
 * be read.
 */
#include "collect/prices/price_log_lines.h"

#include "common/logs/logs.h"
#include "common/state/run_state.h"
#include "platform/text/utf8_text.h"

namespace collect {

std::string PriceStockText(const marketdata::CdmRec& company) {
    // The code's blanks are trimmed so the text carries no padding.
    return platform::TrimBlanks(company.Key.CorpCode) + " : " + marketdata::CompanyName(company);
}

void LogImpossiblePriceRow(std::string_view procedureId, const marketdata::CdmRec& company, std::string_view date,
                           std::string_view pageUrl) {
    common::WriteErrorLog(common::State().errorLogOn, std::string(procedureId), common::log_tag::kErrApl, "00",
                          "株価時系列の価格が不正です（除外）。　" + PriceStockText(company) + "　日付=<" +
                              std::string(date) + ">　" + std::string(pageUrl));
}

void LogUnreadableSeriesFile(std::string_view procedureId, const std::string& what,
                             const platform::UnreadableFile& error) {
    // Tagged as a warning, unlike the application-error tag of a left-out row.
    common::WriteErrorLog(common::State().errorLogOn, std::string(procedureId), common::log_tag::kWarning, "00",
                          what + "　" + error.path() + ": " + error.reason());
}

}  // namespace collect

/*
 * Builds per-stock file paths from a Key and deletes a stock's chart-line files through them.
 * CFKSN54M runs RequireSafeCode before joining the trimmed Key fields into the name.
 * DeleteChartLineFiles tests HasSafeCode first, so an unusable code returns quietly instead of
 * reaching that check.
 */
#include "marketdata/prices/chart_line_files.h"

#include "common/files/file_ops.h"
#include "common/files/file_registry.h"
#include "common/state/procedure_guard.h"
#include "marketdata/records/company_code.h"
#include "platform/text/utf8_text.h"

namespace marketdata {

std::string CFKSN54M(common::EnvRec& env, const Key& key, long fileNumber, const std::string& suffix,
                     const std::string& extension) {
    common::FunctionIdGuard guard("CFKSN54M");
    RequireSafeCode(key, "CFKSN54M");
    // For example, Market "JPN ", Category "1" and CorpCode "7203 " give "-JPN-1-7203".
    const std::string stockPart = "-" + platform::TrimBlanks(key.Market) + "-" + platform::TrimBlanks(key.Category) +
                                  "-" + platform::TrimBlanks(key.CorpCode);
    return common::CFFIL02M({fileNumber, 0, 0, suffix, stockPart + extension}, env);
}

void DeleteChartLineFiles(common::EnvRec& env, const Key& key) {
    if (!HasSafeCode(key)) return;  // no chart line is kept under such a code
    const std::string extension = common::CFFIL03M(kChartLineFileNumber);
    // Deletes the temp file first, then the unsuffixed one, both with the extension of
    // kChartLineFileNumber.
    for (const char* suffix : {kChartLineTempSuffix, ""}) {
        common::CFFIL70M(CFKSN54M(env, key, kChartLineFileNumber, suffix, extension));
    }
}

}  // namespace marketdata

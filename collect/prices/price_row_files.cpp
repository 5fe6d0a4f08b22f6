/*
 * Turns price rows into series lines written whole, reads a market calendar's lines, and recovers
 * a series by merging work lines into the master by date. Each function holds a FunctionIdGuard
 * carrying its own name for its scope.
 */
#include "collect/prices/price_row_files.h"

#include "common/files/data_file.h"
#include "common/files/master_merge.h"
#include "common/files/text_file_read.h"
#include "common/state/procedure_guard.h"
#include "platform/numbers/date.h"

namespace collect {

bool CFHPC50M(common::EnvRec& env, long fileNumber, std::span<const marketdata::PriceRec> rows,
              const std::string& namePart, const std::string& extension) {
    common::FunctionIdGuard guard("CFHPC50M");
    std::vector<std::string> lines;
    marketdata::PriceRecsToLines(rows, lines);
    marketdata::WritePriceSeries(env, fileNumber, namePart, extension, lines);
    // The result is true on every path.
    return true;
}

bool CFCND10M(const std::string& namePart, common::EnvRec& env, std::vector<std::string>& lines) {
    common::FunctionIdGuard guard("CFCND10M");
    // The calendar path is built from the calendar file number and the name part, with zeros and
    // an empty extension.
    return common::CFFIL21M(common::BuildDataFilePath(kCalendarFileNumber, 0, 0, namePart, "", env), lines);
}

void CFHPJR0M(const std::string& base, const std::string& workExt, const std::string& masterExt,
              std::vector<std::string>& lines) {
    common::FunctionIdGuard guard("CFHPJR0M");
    common::MergeKeyRec keys;
    keys.KeyCount = 1;
    // A single key, indexed from 1, covering the leading date text of each line, so lines are
    // matched by their "yyyy/mm/dd" prefix.
    keys.KeyStart[1] = 1;
    keys.KeyLength[1] = static_cast<long>(platform::kDateTextLength);
    keys.ReplaceMode = "9";
    common::MSGRec msg;
    common::MergeCounterRec counter;
    common::CFRCV21M(base, workExt, masterExt, msg, keys, counter, lines);
}

}  // namespace collect

/*
 * Writes the exchange-rate files. RatesLine joins leading fields and the rate texts into one
 * tab-separated line. LatestRatesLine leads that line with the home market's code, date and time.
 * CFEXC55M hands that single line to CFEXC53M, which replaces the file named by number, name part
 * and extension with at most n of the given lines.
 */
#include "collect/rates/exchange_rate_files.h"

#include <algorithm>
#include <vector>

#include "common/files/data_file.h"
#include "common/files/text_file_write.h"
#include "common/markets/markets.h"
#include "common/state/procedure_guard.h"
#include "platform/numbers/numeric_text.h"
#include "platform/text/field_text.h"

namespace collect {

std::string RatesLine(std::initializer_list<std::string_view> leading,
                      std::span<const std::string, common::kCurrencyCount> rates) {
    std::string line;
    bool first = true;
    // Puts a tab before every field except the first, whether leading field or rate.
    const auto separate = [&] {
        if (!first) line += '\t';
        first = false;
    };
    for (const std::string_view field : leading) {
        separate();
        platform::AppendFieldText(line, field);
    }
    // This runs before any rate is appended, so only the leading fields lose their commas here.
    std::erase(line, ',');
    // A rate that is no number keeps its commas, or "1," would read back as 1.
    for (const std::string& rate : rates) {
        separate();
        platform::AppendNumberField(line, rate);
    }
    return line;
}

std::string LatestRatesLine(const ExchangeRateRec& rec) {
    return RatesLine({common::kJapan.code, rec.RateDate, rec.RateTime}, rec.Rates);
}

void CFEXC53M(common::EnvRec& env, long fileNumber, long n, const std::string& namePart, const std::string& extension,
              std::span<const std::string> lines) {
    common::FunctionIdGuard guard("CFEXC53M");
    // A negative n writes no lines, and an n above the line count writes them all: n 5 with 2
    // lines writes 2.
    const std::size_t count = std::min(lines.size(), static_cast<std::size_t>(std::max(n, 0L)));
    common::CFFIL30M(lines.first(count), common::BuildDataFilePath(fileNumber, 0, 0, namePart, extension, env));
}

void CFEXC55M(common::EnvRec& env, long fileNumber, long lineCount, const std::string& namePart,
              const std::string& extension, const ExchangeRateRec& rec) {
    common::FunctionIdGuard guard("CFEXC55M");
    const std::vector<std::string> lines{LatestRatesLine(rec)};
    CFEXC53M(env, fileNumber, lineCount, namePart, extension, lines);
}

}  // namespace collect

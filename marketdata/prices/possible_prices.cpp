/*
 * Judges whether one price row can be true. HasPossiblePrices parses text columns 1 to 4 as open,
 * high, low and close, and checks column 5 as a volume. ArePossiblePrices then checks the ordering
 * of the four prices.
 */
#include "marketdata/prices/possible_prices.h"

#include <optional>

#include "common/text/web_text.h"
#include "platform/numbers/numeric_text.h"
#include "platform/text/utf8_text.h"

namespace marketdata {

namespace {

// Shares trade whole, and never fewer than none; a volume the page does not
// give (blank, dashes) states nothing false.
bool IsPossibleVolume(const std::string& text) {
    const std::string trimmed = platform::TrimBlanks(text);
    // A blank or dashes-only volume is accepted, since it claims no value.
    if (trimmed.empty() || common::IsDashesOnly(trimmed)) return true;
    // The untrimmed text is parsed; the trimmed copy is only used for the blank and dashes test.
    const std::optional<platform::Currency> volume = platform::ParseCurrencyInRange(text);
    // The raw value must be a multiple of kScale, so a volume of 12.5 fails while 12 passes.
    return volume && *volume >= platform::Currency() && volume->raw() % platform::Currency::kScale == 0;
}

}  // namespace

bool ArePossiblePrices(const platform::Currency& open, const platform::Currency& high, const platform::Currency& low,
                       const platform::Currency& close) {
    // Given the ordering tests, low above 0 makes all four positive. For example, open 100, high
    // 110, low 95, close 105 passes.
    return low > platform::Currency() && low <= open && low <= close && open <= high && close <= high;
}

bool HasPossiblePrices(const PriceRec& row) {
    std::optional<platform::Currency> prices[4];
    for (std::size_t i = 0; i < 4; ++i) {
        // Reads text columns 1 to 4; column 0 is not read here. Any price that fails to parse
        // rejects the row before the volume is looked at.
        prices[i] = platform::ParseCurrencyInRange(row.Text[i + 1]);
        if (!prices[i]) return false;
    }
    if (!IsPossibleVolume(row.Text[5])) return false;
    return ArePossiblePrices(*prices[0], *prices[1], *prices[2], *prices[3]);
}

}  // namespace marketdata

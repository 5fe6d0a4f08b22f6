/*
 * Turns the text of a rate cell into the rate text the history files store (RateOfCell), and tells
 * apart cells that state no rate at all (GivesNoRate).
 */
#include "collect/rates/rate_cells.h"

#include "common/text/narrow_text.h"
#include "common/text/web_text.h"
#include "platform/numbers/numeric_text.h"
#include "platform/text/utf8_text.h"

namespace collect {

std::optional<std::string> RateOfCell(std::string_view cell, std::int64_t per) {
    const std::string number = common::NumberTextOrSame(common::ToNarrow(cell));
    const std::optional<platform::Currency> rate = platform::ParseCurrencyInRange(number);
    if (!rate || *rate <= platform::Currency()) return std::nullopt;
    // With per 1, the normalized number text is returned as it stands rather than reformatted.
    if (per == 1) return number;
    const platform::Currency perUnit = *rate / static_cast<long long>(per);
    // Division can fall to zero when a tiny rate is divided by a large per. Such a rate is refused
    // like any other rate at or below 0.
    if (perUnit <= platform::Currency()) return std::nullopt;
    return perUnit.ToText();
}

bool GivesNoRate(std::string_view cell) {
    const std::string narrow = platform::TrimBlanks(common::ToNarrow(cell));
    return narrow.empty() || common::IsDashesOnly(narrow);
}

}  // namespace collect

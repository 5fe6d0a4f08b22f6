#include "collect/rates/rate_cells.h"

#include "common/text/narrow_text.h"
#include "common/text/web_text.h"
#include "platform/numbers/numeric_text.h"
#include "platform/text/utf8_text.h"

namespace collect {

std::optional<std::string> RateOfCell(std::string_view cell) {
    const std::string number = common::NumberTextOrSame(common::ToNarrow(cell));
    const std::optional<platform::Currency> rate = platform::ParseCurrencyInRange(number);
    if (!rate || *rate <= platform::Currency()) return std::nullopt;
    return number;
}

bool GivesNoRate(std::string_view cell) {
    const std::string narrow = platform::TrimBlanks(common::ToNarrow(cell));
    return narrow.empty() || common::IsDashesOnly(narrow);
}

}  // namespace collect

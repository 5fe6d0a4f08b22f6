#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "lists/list_data.h"
#include "platform/numbers/currency.h"

namespace lists {

// The cell writers of the result lists. Each adds 1 to `counter` and then
// writes cell `counter` of `row`, so a row started at 0 fills cells 1, 2, 3
// ... in call order. The number writers format a numeric text (sign,
// thousands commas, decimal point) and colour it by sign where noted (red
// above zero, blue below, black at zero, always written); a text that is not
// a number, or a number beyond the fixed-point range, is written unchanged
// and keeps its colour.

void SetNextCellText(ListRow& row, std::int32_t& counter, std::string_view text);

// The number cells, each with its own format.
enum class NumberCell {
    kPct,         // "+12.50%" / "-1.50%", coloured
    kDec5,        // "1,234.56789"; a negative value keeps its minus sign
    kDec3,        // "1,234.500"
    kDec3Signed,  // "+1,234.500" / "-2.000", coloured
    kInt,         // "1,235"
    kIntSigned,   // "+1,235" / "-7", coloured
    kIntOrBlank,  // "1,235"; zero is one blank
    kDec2,        // "1,234.50" / "-2.00"
};
// An amount, formatted from its value.
void SetNextCellNumber(ListRow& row, std::int32_t& counter, const platform::Currency& value, NumberCell kind);
// A numeric text, read once and formatted from its value; any other text as it stands.
void SetNextCellNumber(ListRow& row, std::int32_t& counter, std::string_view text, NumberCell kind);
// Trimmed; a numeric text followed by zeros and cut to 8 characters ("2004" -> "20040000").
void SetNextCellDigits8(ListRow& row, std::int32_t& counter, std::string_view text);
// "1" -> "買" in red, anything else "売" in blue.
void SetNextCellBuySell(ListRow& row, std::int32_t& counter, std::string_view text);
// "1" -> "同時" in red, "2" -> "連続" in blue, anything else leaves the cell as it was.
void SetNextCellTurnKind(ListRow& row, std::int32_t& counter, std::string_view text);
// The rule-group bits as names joined by "、" (2048 ろさ, 1024 ろく, 512 ろゑ,
// 256 ろあ); 0, or a text that is no 32-bit whole number, gives "-".
void SetNextCellRuleSet(ListRow& row, std::int32_t& counter, std::string_view text);

// The colour of a number by its sign.
charts::Rgb SignColour(const platform::Currency& value);
// The colours of buy (red) and sell (blue).
charts::Rgb BuyColour();
charts::Rgb SellColour();

}  // namespace lists

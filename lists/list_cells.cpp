/*
 * Writes the result list's cells left to right through a per-row counter, growing the row on
 * demand. Number cells take their pattern, value source, suffix and sign colouring from
 * kNumberStyles, indexed by NumberCell. The parsed patterns and the two sign colours are built on
 * first use and then reused for every cell.
 */
#include "lists/list_cells.h"

#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "charts/colour_palette.h"
#include "common/bit_flags.h"
#include "lists/list_numbers.h"
#include "platform/numbers/integer_round.h"
#include "platform/numbers/number_format.h"
#include "platform/numbers/numeric_text.h"
#include "platform/text/utf8_text.h"

namespace lists {

namespace {

ListCell& NextCell(ListRow& row, std::int32_t& counter) {
    // The counter is incremented before use, so these writers never touch cell 0, and a row
    // started at 0 begins at cell 1.
    ++counter;
    const auto at = static_cast<std::size_t>(counter);
    // Growing keeps the existing cells, and the chosen cell is not cleared, so any text or colour
    // a writer does not set stays as it was.
    if (row.cells.size() <= at) row.cells.resize(at + 1);
    return row.cells[at];
}

void WriteColoured(ListRow& row, std::int32_t& counter, std::string_view text, charts::Rgb colour) {
    ListCell& cell = NextCell(row, counter);
    cell.text = text;
    cell.colour = colour;
}

// Percentages and five decimals are formatted from the double, as the list
// always showed them; the other numbers from the exact fixed-point value.
enum class Value { Double, Fixed };

struct NumberStyle {
    std::string_view pattern;
    Value value;
    std::string_view suffix;
    bool colourBySign;
    bool blankWhenEmpty = false;  // a cell never shows empty: " " in its place
};

// Indexed by NumberCell.
constexpr NumberStyle kNumberStyles[] = {
    {"+###,###,##0.00;-###,###,##0.00", Value::Double, "%", true},
    {"###,##0.00000;-###,##0.00000", Value::Double, "", false},
    {"###,###,###,###,##0.000", Value::Fixed, "", false},
    {"+###,###,###,###,##0.000;-###,###,###,###,##0.000", Value::Fixed, "", true},
    {"###,###,###,###,##0", Value::Fixed, "", false},
    {"+###,###,###,###,##0;-###,###,###,###,##0", Value::Fixed, "", true},
    {"###,###,###,###,###", Value::Fixed, "", false, true},
    {"###,###,###,###,##0.00;-###,###,###,###,##0.00", Value::Fixed, "", false},
};
// Adding a NumberCell without a style row stops the build here instead of indexing past the table.
static_assert(static_cast<std::size_t>(NumberCell::kDec2) + 1 == std::size(kNumberStyles), "one style per number cell");

// A list of thousands of rows formats every number of a column with the
// same pattern: each pattern is read once.
const platform::NumberFormat& FormatOf(NumberCell kind) {
    // The formats are built once, by the first call, in kNumberStyles order, so they can be
    // indexed by the same enum value.
    static const std::vector<platform::NumberFormat> kFormats = [] {
        std::vector<platform::NumberFormat> formats;
        for (const NumberStyle& style : kNumberStyles) formats.emplace_back(style.pattern);
        return formats;
    }();
    return kFormats[static_cast<std::size_t>(kind)];
}

// The number in the cell; `text` is the text it was read from (empty for an
// amount), whose decimals beyond the fixed point a double still shows.
void WriteNumber(ListCell& cell, NumberCell kind, const platform::Currency& value, std::string_view text) {
    const NumberStyle& style = kNumberStyles[static_cast<std::size_t>(kind)];
    cell.text.clear();
    // Fixed styles format the exact value. Double styles reparse the source text when there is
    // one, so digits beyond the fixed point still show; otherwise they format the value converted
    // to double.
    if (style.value == Value::Fixed) {
        FormatOf(kind).AppendTo(cell.text, value);
    } else if (!text.empty()) {
        FormatOf(kind).AppendParsedDouble(cell.text, text, value);
    } else {
        FormatOf(kind).AppendAsDouble(cell.text, value);
    }
    cell.text += style.suffix;
    // Styles without sign colouring leave the colour untouched.
    if (style.colourBySign) cell.colour = SignColour(value);
    // Only kIntOrBlank sets this: its pattern has no forced digit, so zero formats to nothing and
    // becomes one blank.
    if (style.blankWhenEmpty && platform::TrimmedBlanks(cell.text).empty()) cell.text = " ";
}

}  // namespace

charts::Rgb SignColour(const platform::Currency& value) {
    // Looked up once: a list colours thousands of numbers.
    static const charts::Rgb kAbove = BuyColour();
    static const charts::Rgb kBelow = SellColour();
    // Both colours are the ones read on the first call, so a palette change afterwards is not seen
    // here. Zero gets a default Rgb.
    if (value > platform::Currency()) return kAbove;
    if (value < platform::Currency()) return kBelow;
    return charts::Rgb{};
}

charts::Rgb BuyColour() { return charts::GetColourPair(charts::kColourRed).strong; }
charts::Rgb SellColour() { return charts::GetColourPair(charts::kColourBlue).strong; }

void SetNextCellText(ListRow& row, std::int32_t& counter, std::string_view text) { NextCell(row, counter).text = text; }

void SetNextCellNumber(ListRow& row, std::int32_t& counter, const platform::Currency& value, NumberCell kind) {
    WriteNumber(NextCell(row, counter), kind, value, {});
}

void SetNextCellNumber(ListRow& row, std::int32_t& counter, std::string_view text, NumberCell kind) {
    ListCell& cell = NextCell(row, counter);
    // A text that ListCurrency rejects, because it is not numeric or is out of range, is written
    // as it stands, and its colour is not set.
    if (const std::optional<platform::Currency> value = ListCurrency(text)) {
        WriteNumber(cell, kind, *value, text);
    } else {
        cell.text = text;
        if (kNumberStyles[static_cast<std::size_t>(kind)].blankWhenEmpty && platform::TrimmedBlanks(text).empty()) {
            cell.text = " ";
        }
    }
}

void SetNextCellDigits8(ListRow& row, std::int32_t& counter, std::string_view text) {
    // A numeric text is ASCII: its characters are its bytes.
    constexpr std::size_t kWidth = 8;
    const std::string_view trimmed = platform::TrimmedBlanks(text);
    std::string& written = NextCell(row, counter).text;
    if (!platform::IsNumericText(trimmed)) {
        written = trimmed;
        return;
    }
    // The text is cut first and then padded: "2004" becomes "20040000" and "2004123199" becomes
    // "20041231".
    written = trimmed.substr(0, kWidth);
    written.resize(kWidth, '0');
}

void SetNextCellBuySell(ListRow& row, std::int32_t& counter, std::string_view text) {
    // Only exactly "1" is a buy; an empty or any other text shows as a sell.
    if (text == "1") {
        WriteColoured(row, counter, "買", BuyColour());
    } else {
        WriteColoured(row, counter, "売", SellColour());
    }
}

void SetNextCellTurnKind(ListRow& row, std::int32_t& counter, std::string_view text) {
    if (text == "1") {
        WriteColoured(row, counter, "同時", BuyColour());
    } else if (text == "2") {
        WriteColoured(row, counter, "連続", SellColour());
    } else {
        // This advances the counter without writing, so the cell keeps whatever it held.
        NextCell(row, counter);
    }
}

void SetNextCellRuleSet(ListRow& row, std::int32_t& counter, std::string_view text) {
    const std::optional<double> value = platform::ParseDouble(text);
    constexpr double kLow = std::numeric_limits<std::int32_t>::min();
    constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
    // The rounded value is checked before ToLong, so a non-number or a value outside 32 bits gives
    // "-" rather than being converted.
    if (!value || !(std::round(*value) >= kLow && std::round(*value) <= kHigh)) {
        SetNextCellText(row, counter, "-");
        return;
    }
    const long bits = platform::ToLong(*value);
    if (bits == 0) {
        SetNextCellText(row, counter, "-");
        return;
    }
    // Each set bit adds the separator and its name, high bit first. MidChars from position 2 drops
    // the leading separator, so bits 2048 and 256 give "ろさ、ろあ".
    const std::string names = common::TextIfBitSet(bits, 2048, "、ろさ") + common::TextIfBitSet(bits, 1024, "、ろく") +
                              common::TextIfBitSet(bits, 512, "、ろゑ") + common::TextIfBitSet(bits, 256, "、ろあ");
    SetNextCellText(row, counter, platform::MidChars(names, 2));
}

}  // namespace lists

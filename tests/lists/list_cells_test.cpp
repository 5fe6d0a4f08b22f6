/*
 * Checks the writers that fill a list row one cell at a time. Each writer takes a row, a counter
 * and a value, and moves the counter on by one. It then writes the cell at the new counter, so a
 * counter of 1 fills cells[2]. A table of cases covers the text and colour each writer gives.
 * Another test requires a number given as text and the same number given as a parsed Currency to
 * show alike. A last test shows that an unknown turn kind still moves the counter but leaves the
 * cell untouched.
 */
#include "lists/list_cells.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "platform/numbers/numeric_text.h"

namespace {

using charts::Rgb;
using lists::ListRow;

// The colours the signed writers set: black for zero, red for positive, blue for negative, and red
// or blue for buy and sell and for the two turn kinds.
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};

using Writer = std::function<void(ListRow&, std::int32_t&, std::string_view)>;

// Binds a NumberCell kind into SetNextCellNumber, so the number formats fit the same Writer
// signature as the other writers in one table.
Writer Number(lists::NumberCell kind) {
    return [kind](ListRow& row, std::int32_t& counter, std::string_view text) {
        lists::SetNextCellNumber(row, counter, text, kind);
    };
}

// name becomes the test's name, shown is the expected cell text, and colour is the expected colour
// afterwards, with kKept meaning the writer left it alone.
struct CellCase {
    const char* name;
    Writer writer;
    const char* text;
    const char* shown;
    Rgb colour;
};

class CellWriters : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellWriters, WriteTheNextCellFormattedAndColoured) {
    const CellCase& c = GetParam();
    ListRow row;
    // Three cells are needed because a counter of 1 makes the writer fill cells[2].
    row.cells.resize(3);
    row.cells[2].colour = Rgb{1, 2, 3};  // a colour left from earlier shows which writers set one
    std::int32_t counter = 1;
    c.writer(row, counter, c.text);
    // Every writer moves the counter on by exactly one, whatever its input.
    EXPECT_EQ(counter, 2);
    EXPECT_EQ(row.cells[2].text, c.shown);
    EXPECT_EQ(row.cells[2].colour, c.colour);
}

// Equals the colour planted before writing. A case that expects it proves the writer set no colour
// of its own.
constexpr Rgb kKept{1, 2, 3};

// Worked cases: "2.5" as an integer rounds half to even and gives "2", and "-1234.565" with two
// decimals keeps the even 6 and gives "-1,234.56". Fourteen digits are grouped, while sixteen are
// past the fixed-point range and come back as the text itself. " 2004 " is trimmed and padded with
// zeros to eight digits. A percentage always carries a sign and two decimals, and text that is not
// a number passes through unchanged with no colour.
INSTANTIATE_TEST_SUITE_P(
    Table, CellWriters,
    ::testing::Values(
        CellCase{"PctZeroBlack", Number(lists::NumberCell::kPct), "0", "+0.00%", kBlack},
        CellCase{"PctNegativeBlue", Number(lists::NumberCell::kPct), "-1.5", "-1.50%", kBlue},
        CellCase{"PctPositiveRed", Number(lists::NumberCell::kPct), "1234.567", "+1,234.57%", kRed},
        CellCase{"PctTextUnchanged", Number(lists::NumberCell::kPct), "abc", "abc", kKept},
        CellCase{"Dec5KeepsMinus", Number(lists::NumberCell::kDec5), "-12.3", "-12.30000", kKept},
        CellCase{"Dec5", Number(lists::NumberCell::kDec5), "1234.5", "1,234.50000", kKept},
        CellCase{"Dec3", Number(lists::NumberCell::kDec3), "1234567.8", "1,234,567.800", kKept},
        CellCase{"Dec3SignedNegative", Number(lists::NumberCell::kDec3Signed), "-2", "-2.000", kBlue},
        CellCase{"IntRoundsHalfEven", Number(lists::NumberCell::kInt), "2.5", "2", kKept},
        CellCase{"IntSignedPositive", Number(lists::NumberCell::kIntSigned), "1,000", "+1,000", kRed},
        CellCase{"IntOfFourteenDigits", Number(lists::NumberCell::kInt), "12345678901234", "12,345,678,901,234", kKept},
        CellCase{"IntBeyondFixedPointIsText", Number(lists::NumberCell::kInt), "1000000000000000", "1000000000000000",
                 kKept},
        CellCase{"IntOrBlankZero", Number(lists::NumberCell::kIntOrBlank), "0", " ", kKept},
        CellCase{"Dec2Multiple", Number(lists::NumberCell::kDec2), "14.2", "14.20", kKept},
        CellCase{"Dec2NegativeRounds", Number(lists::NumberCell::kDec2), "-1234.565", "-1,234.56", kKept},
        CellCase{"IntOrBlankMillion", Number(lists::NumberCell::kIntOrBlank), "1234567", "1,234,567", kKept},
        CellCase{"Digits8Year", lists::SetNextCellDigits8, " 2004 ", "20040000", kKept},
        CellCase{"Digits8Date", lists::SetNextCellDigits8, "20040105", "20040105", kKept},
        CellCase{"Digits8Text", lists::SetNextCellDigits8, " n/a ", "n/a", kKept},
        CellCase{"Buy", lists::SetNextCellBuySell, "1", "買", kRed},
        CellCase{"Sell", lists::SetNextCellBuySell, "2", "売", kBlue},
        CellCase{"TurnSimultaneous", lists::SetNextCellTurnKind, "1", "同時", kRed},
        CellCase{"TurnConsecutive", lists::SetNextCellTurnKind, "2", "連続", kBlue},
        CellCase{"RuleSetTwoGroups", lists::SetNextCellRuleSet, "2304", "ろさ、ろあ", kKept},
        CellCase{"RuleSetZero", lists::SetNextCellRuleSet, "0", "-", kKept},
        CellCase{"RuleSetText", lists::SetNextCellRuleSet, "x", "-", kKept},
        CellCase{"Plain", lists::SetNextCellText, " a ", " a ", kKept}),
    [](const ::testing::TestParamInfo<CellCase>& info) { return std::string(info.param.name); });

// An amount shows as its own text would: the percentages and five decimals
// through the double, ties and all.
TEST(CellWriters, AnAmountShowsAsItsText) {
    using lists::NumberCell;
    // Includes ties at the last kept decimal ("0.005", "-0.125", "2.5") and a negative fraction,
    // so rounding and sign must agree between the two paths.
    const char* const amounts[] = {"0", "-1.5", "0.005", "-0.125", "2.5", "1234567.8912", "-0.0001", "99999999.9999"};
    for (const NumberCell kind :
         {NumberCell::kPct, NumberCell::kDec5, NumberCell::kDec3, NumberCell::kDec3Signed, NumberCell::kInt,
          NumberCell::kIntSigned, NumberCell::kIntOrBlank, NumberCell::kDec2}) {
        for (const char* text : amounts) {
            ListRow fromText;
            ListRow fromAmount;
            // A counter of 0 makes both writers fill cells[1].
            std::int32_t textCounter = 0;
            std::int32_t amountCounter = 0;
            lists::SetNextCellNumber(fromText, textCounter, text, kind);
            // Every amount in the list parses, so the optional is dereferenced directly. This call
            // takes the Currency overload rather than the text one.
            lists::SetNextCellNumber(fromAmount, amountCounter, *platform::ParseCurrency(text), kind);
            EXPECT_EQ(amountCounter, 1);
            EXPECT_EQ(fromAmount.cells[1].text, fromText.cells[1].text) << text << " as " << static_cast<int>(kind);
            EXPECT_EQ(fromAmount.cells[1].colour, fromText.cells[1].colour) << text;
        }
    }
}

// Only "1" and "2" are known turn kinds. "3" still uses up a position, so later cells keep their
// places, but the old text survives.
TEST(CellWriters, TurnKindOfAnotherCodeAdvancesAndKeepsTheCell) {
    ListRow row;
    row.cells.resize(2);
    row.cells[1].text = "before";
    std::int32_t counter = 0;
    lists::SetNextCellTurnKind(row, counter, "3");
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(row.cells[1].text, "before");
}

}  // namespace

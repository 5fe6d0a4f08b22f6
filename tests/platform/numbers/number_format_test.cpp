/*
 * Tests FormatNumber and NumberFormat, which render a double or a Currency through a pattern of 0
 * and # digit places, a decimal point, thousands commas, a percent sign, literal text and an
 * optional second section for negatives. Rounding goes half to even on the exact value held: the
 * binary value of a double, or the four-decimal amount of a Currency. The last tests tie the entry
 * points that start from parsed text or a Currency to Format on the parsed double, so both routes
 * must print the same characters.
 */
#include "platform/numbers/number_format.h"

#include <gtest/gtest.h>

#include "tests/support/trapped.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/numbers/numeric_text.h"
#include "platform/trapped_error.h"

namespace platform {
namespace {

// A double, the pattern and the exact text FormatNumber must return.
struct DoubleCase {
    double value;
    const char* format;
    const char* expected;
};

void ExpectFormats(const DoubleCase& c) {
    EXPECT_EQ(FormatNumber(c.value, c.format), c.expected) << c.value << " with " << c.format;
}

// A 0 place always prints a digit and a # place only a needed one, so zero under "#" is empty.
// Extra integer digits widen past the pattern. A value that rounds to zero prints no minus sign,
// as -0.4 and -0.5 under "0" show.
TEST(FormatNumber, IntegerFormatsPadAndRoundHalfToEven) {
    const DoubleCase cases[] = {
        {2.5, "0", "2"},     {3.5, "0", "4"},       {-2.5, "0", "-2"},      {-3.5, "0", "-4"},
        {0.5, "0", "0"},     {1.5, "0", "2"},       {2.5000001, "0", "3"},  {0.0, "0", "0"},
        {-0.4, "0", "0"},    {-0.5, "0", "0"},      {-0.0, "0", "0"},       {1234567.0, "0", "1234567"},
        {5.0, "00", "05"},   {-5.0, "00", "-05"},   {123.0, "00", "123"},   {0.0, "00", "00"},
        {7.0, "000", "007"}, {-7.0, "000", "-007"}, {42.0, "0000", "0042"}, {12345.0, "0000", "12345"},
        {0.0, "#", ""},      {5.0, "#", "5"},       {-0.3, "#", ""},        {1e20, "0", "100000000000000000000"},
    };
    for (const auto& c : cases) ExpectFormats(c);
}

// A pattern with nothing before the point prints no leading zero, so 0.5 under ".00" is ".50".
// 1.005, like 2.675, is stored just below its tie and so gives 1.00.
TEST(FormatNumber, DecimalFormatsRoundTheExactBinaryValue) {
    const DoubleCase cases[] = {
        {0.125, "0.00", "0.12"},  // exact tie, to even
        {0.375, "0.00", "0.38"},  // exact tie, to even
        {-0.125, "0.00", "-0.12"},
        {2.675, "0.00", "2.67"},  // the double is just below the tie
        {1.005, "0.00", "1.00"},
        {-0.001, "0.00", "0.00"},  // rounds to zero: no sign
        {0.0, "0.00", "0.00"},
        {123456.789, "0.00", "123456.79"},
        {1e20, "0.00", "100000000000000000000.00"},
        {0.0625, "0.000", "0.062"},
        {1.0005, "0.000", "1.000"},
        {-3.0, "0.000", "-3.000"},
        {0.015625, "0.00000", "0.01562"},
        {0.5, ".00", ".50"},
    };
    for (const auto& c : cases) ExpectFormats(c);
}

TEST(FormatNumber, GroupingAndPercent) {
    const DoubleCase cases[] = {
        {0.0, "#,##0", "0"},
        {12.0, "#,##0", "12"},
        {999.5, "#,##0", "1,000"},  // rounding carries into a new group
        {1234567.5, "#,##0", "1,234,568"},
        {1234568.5, "#,##0", "1,234,568"},
        {-1234.5, "#,##0", "-1,234"},
        {-0.4, "#,##0", "0"},
        {1e15, "#,##0", "1,000,000,000,000,000"},
        {1234.125, "#,##0.00", "1,234.12"},
        {-1234567.891, "#,##0.00", "-1,234,567.89"},
        {0.5, "#,##0.00", "0.50"},
        {0.125, "0.0%", "12.5%"},
        {0.0625, "0.0%", "6.2%"},  // 6.25% is an exact tie
        {0.1875, "0.0%", "18.8%"},
        {-0.0625, "0.0%", "-6.2%"},
        {-0.0004, "0.0%", "0.0%"},
        {12.34, "0.0%", "1234.0%"},
        {0.005, "0%", "0%"},  // the product by 100 is 0.5 exactly, a tie
        {0.015, "0%", "2%"},
        {0.0, "0.0%", "0.0%"},
    };
    for (const auto& c : cases) ExpectFormats(c);
}

// The second section is used for any negative input and is filled with the absolute value, so its
// own characters replace the minus: -3.5 prints -4, and "0;(0)" puts -5 in parentheses.
TEST(FormatNumber, TwoSectionsShowTheAbsoluteValueOfNegatives) {
    const DoubleCase cases[] = {
        {0.0125, "+0.00%;-0.00%", "+1.25%"},
        {-0.0125, "+0.00%;-0.00%", "-1.25%"},
        {0.03125, "+0.00%;-0.00%", "+3.12%"},  // exact tie
        {-0.03125, "+0.00%;-0.00%", "-3.12%"},
        {0.0, "+0.00%;-0.00%", "+0.00%"},
        {-0.00001, "+0.00%;-0.00%", "-0.00%"},  // negative picks the second section even at zero
        {1234567.0, "+#,##0;-#,##0", "+1,234,567"},
        {-1234567.0, "+#,##0;-#,##0", "-1,234,567"},
        {0.0, "+#,##0;-#,##0", "+0"},
        {2.5, "+#,##0;-#,##0", "+2"},
        {-2.5, "+#,##0;-#,##0", "-2"},
        {-3.5, "+#,##0;-#,##0", "-4"},
        {-5.0, "0;(0)", "(5)"},
    };
    for (const auto& c : cases) ExpectFormats(c);
}

// With one section a negative gets its minus before the whole text, literals included, so -5 under
// "x0y" gives -x5y. Text after the digits, such as " pcs", is copied as it stands.
TEST(FormatNumber, LiteralsAroundThePlaceholders) {
    const DoubleCase cases[] = {
        {1.5, "x0.00y", "x1.50y"},
        {-5.0, "x0y", "-x5y"},
        {1234.0, "#,##0 pcs", "1,234 pcs"},
        {7.0, "[00]", "[07]"},
    };
    for (const auto& c : cases) ExpectFormats(c);
}

// Currency rounds on its exact decimal amount: 26750 is 2.675 exactly and goes to the even 2.68,
// and 50 (0.005) goes to 0.00. Both ends of the 64-bit raw range print with their absolute value
// taken, the minimum included. A fifth decimal place always shows 0.
TEST(FormatNumber, CurrencyRoundsExactlyHalfToEven) {
    constexpr std::int64_t kMaxRaw = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMinRaw = std::numeric_limits<std::int64_t>::min();
    const struct {
        std::int64_t raw;
        const char* format;
        const char* expected;
    } cases[] = {
        {1250, "0.00", "0.12"},
        {1350, "0.00", "0.14"},
        {-1250, "0.00", "-0.12"},
        {26750, "0.00", "2.68"},  // exact tie, unlike the double 2.675
        {50, "0.00", "0.00"},
        {-50, "0.00", "0.00"},
        {100, "0.00", "0.01"},
        {25000, "0", "2"},
        {35000, "0", "4"},
        {-5000, "0", "0"},
        {12345, "0.00000", "1.23450"},
        {kMinRaw, "0.00000", "-922337203685477.58080"},
        {kMaxRaw, "#,##0.00", "922,337,203,685,477.58"},
        {kMinRaw, "#,##0.00", "-922,337,203,685,477.58"},
        {kMaxRaw, "#,##0", "922,337,203,685,478"},
        {kMinRaw, "+#,##0;-#,##0", "-922,337,203,685,478"},
        {625, "0.0%", "6.2%"},
        {10000, "0.00000%", "100.00000%"},
        {-125, "+0.00%;-0.00%", "-1.25%"},
        {3125, "0.0%", "31.2%"},  // exact tie
        {0, "+0.00%;-0.00%", "+0.00%"},
        {0, "#", ""},
        {5, "0000", "0000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatNumber(Currency::FromRaw(c.raw), c.format), c.expected) << c.raw << " with " << c.format;
    }
}

// 1e307 is finite, but the percent multiplies it by 100 past the largest double, giving infinity
// and the same overflow as NaN.
TEST(FormatNumber, NonFiniteRaisesOverflow) {
    const std::pair<double, const char*> cases[] = {
        {std::nan(""), "0"}, {std::numeric_limits<double>::infinity(), "0"}, {1e307, "0%"}};
    for (const auto& [value, format] : cases) {
        // Captured by name: a lambda may not name a structured binding for every compiler yet.
        EXPECT_EQ(testsupport::ErrorNumberOf([&number = value, &text = format] { FormatNumber(number, text); }),
                  error_number::kOverflow)
            << value;
    }
}

// AppendTo adds to the end of the string and leaves what was there. The non-negative second value
// picks the first section, hence +0.00.
TEST(NumberFormat, AppendsToWhatStandsBefore) {
    const NumberFormat format("+#,##0.00;-#,##0.00");
    std::string text = "kept:";
    format.AppendTo(text, -1234567.125);
    format.AppendTo(text, Currency::FromRaw(5));  // 0.0005 rounds to 0.00, half to even
    EXPECT_EQ(text, "kept:-1,234,567.12+0.00");
}

// The shortcut from the exact amount must show what the double shows: ties
// the double breaks its own way, decimals past the pattern's or the
// amount's, large amounts, percents and patterns of many decimals.
TEST(NumberFormat, ParsedDoubleShowsWhatTheDoubleShows) {
    // The patterns cover grouping, more decimals than a Currency holds, percents and two sections.
    const char* const patterns[] = {"+###,###,##0.00;-###,###,##0.00",
                                    "###,##0.00000;-###,##0.00000",
                                    "0.000",
                                    "#,##0",
                                    "0.000000",
                                    "0.0000000",
                                    "0.0%",
                                    "0.00000%",
                                    "+0.0;-0.0"};
    // Hand-picked texts: binary and decimal ties, a signed zero, a trailing space, grouped input,
    // and values near 2^32 and 2^33.
    std::vector<std::string> texts = {
        "0",
        "-0.0",
        "0.125",
        "0.165",
        "2.675",
        "1.005",
        "-1.005",
        "0.5",
        "1.5 ",
        "1,234.5",
        "-1,234.56",
        "0.00005",
        "0.123456",
        "12.34567",
        "8589934591.9999",
        "8589934591.1",
        "4294967295.3",
        "8589934592.25",
        "-8589934592.5",
        "123456789012.34",
        "99999999999999.99",
    };
    // Amounts of 2^53 ten-thousandths and more, whose double only their text gives.
    for (const char* large : {"922337203685477.5807", "-922337203685477.5808", "900719925474.0993"}) {
        // 900719925474.0993 is 2^53 + 1 ten-thousandths, the smallest count a double cannot hold
        // exactly.
        texts.push_back(large);
    }
    // A spread of magnitudes and decimals, each signed both ways.
    for (std::uint64_t n = 1, step = 0; step < 400; ++step, n = n * 6364136223846793005ULL + 1442695040888963407ULL) {
        // digits keeps up to 13 decimal digits from bits above the low 20. The shift by 0 to 39
        // places below then spreads magnitudes down to a single digit.
        const std::uint64_t digits = (n >> 20) % 10000000000000ULL;
        const std::string whole = std::to_string(digits >> (step % 40));
        const std::size_t decimals = step % 6;
        // Zeros are prefixed until a digit stands before the point: "7" with 3 decimals becomes
        // "0007", and the insert below makes it "0.007".
        std::string text = whole.size() > decimals ? whole : std::string(decimals + 1 - whole.size(), '0') + whole;
        if (decimals > 0) text.insert(text.size() - decimals, ".");
        texts.push_back(text);
        texts.push_back("-" + text);
    }
    for (const char* pattern : patterns) {
        const NumberFormat format(pattern);
        for (const std::string& text : texts) {
            std::string shortcut;
            // Both parses are dereferenced unchecked, so every text in the list must be numeric
            // and within the Currency range.
            format.AppendParsedDouble(shortcut, text, *ParseCurrency(text));
            EXPECT_EQ(shortcut, format.Format(*ParseDouble(text))) << text << " with " << pattern;
            // An amount alone shows as the double of its shortest text.
            const Currency amount = *ParseCurrency(text);
            std::string fromAmount;
            format.AppendAsDouble(fromAmount, amount);
            EXPECT_EQ(fromAmount, format.Format(*ParseDouble(amount.ToText()))) << text << " with " << pattern;
        }
    }
}

TEST(NumberFormat, PatternsOfManyDecimals) {
    const std::string pattern = "0." + std::string(120, '0');  // beyond the digits' usual room
    // 0.25 fills 2 of the 120 places and 118 zeros pad the rest; the Currency's four decimals
    // leave 116.
    EXPECT_EQ(FormatNumber(0.25, pattern), "0.25" + std::string(118, '0'));
    EXPECT_EQ(FormatNumber(Currency::FromRaw(-12345), pattern), "-1.2345" + std::string(116, '0'));
}

}  // namespace
}  // namespace platform

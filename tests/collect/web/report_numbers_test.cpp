// The number routines of the quote readers.
#include "collect/web/report_numbers.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_folder.h"

namespace {

// Each case pairs a unit text with the multiplier text UnitMultiplier should return. ScaleByUnit
// should multiply a number text by that unit and give the product back as text.
TEST(ReportNumbers, UnitMultiplierAndScale) {
    struct Case {
        const char* unit;
        const char* multiplier;
    };
    // The cases cover an empty unit (1), a lower-case "m" (a million), units with a trailing
    // currency word, a sub-unit that gives a fraction and a comma-grouped literal. "元" and "T" are
    // taken as 1, and "3万" gives 10000, so a leading digit in the unit is not multiplied in.
    const Case cases[] = {{"", "1"},           {"K", "1000"},         {"m", "1000000"},
                          {"B", "1000000000"}, {"百万円", "1000000"}, {"セント", "0.01"},
                          {"1,000", "1000"},   {"元", "1"},           {"T", "1"},
                          {"億", "100000000"}, {"3万", "10000"}};
    // The unit text is streamed on failure so the failing case is named.
    for (const Case& c : cases) EXPECT_EQ(collect::UnitMultiplier(c.unit), c.multiplier) << c.unit;

    // 12.5 × 1000000 = 12500000, so a fractional input gives an integer text with no trailing
    // fraction.
    EXPECT_EQ(collect::ScaleByUnit("12.5", "M"), "12500000");
    // Grouping commas in the number are dropped before scaling: 1234 × 1000000 = 1234000000.
    EXPECT_EQ(collect::ScaleByUnit("1,234", "百万"), "1234000000");
    // 30 × 0.01 = 0.3, so a fractional product keeps its decimals.
    EXPECT_EQ(collect::ScaleByUnit("30", "セント"), "0.3");
    // A number text with no digits and an empty number both scale to "0" instead of failing
    // loudly.
    EXPECT_EQ(collect::ScaleByUnit("---", "M"), "0");
    EXPECT_EQ(collect::ScaleByUnit("", ""), "0");
}

// A product beyond the fixed-point range gives the failure text and a log
// line, never a wrapped number.
TEST(ReportNumbers, ScaleBeyondTheRangeIsTheFailureText) {
    // Held while both scalings run, since each one writes a log line.
    testsupport::ProgramFolder folder;
    // 900000000 × 1000000000 = 900000000000000000, which the expected "0" places past the
    // fixed-point range. The negative input checks the same limit below zero.
    EXPECT_EQ(collect::ScaleByUnit("900000000", "B"), "0");
    EXPECT_EQ(collect::ScaleByUnit("-900000000", "B"), "0");
}

// The two split routines follow different rules for the same kind of text, as the two tables show.
TEST(ReportNumbers, Splits) {
    struct Case {
        const char* text;
        const char* number;
        const char* unit;
    };
    // SplitTrailingUnit keeps the number as written, commas included. It gives "1" as the unit
    // when none trails, and leaves a text of only letters whole in the number: "M" gives number
    // "M" and unit "1".
    const Case trailing[] = {
        {"12.5M", "12.5", "M"}, {"1,234", "1,234", "1"}, {"M", "M", "1"}, {"3.4億", "3.4", "億"}, {"", "", "1"}};
    for (const Case& c : trailing) {
        std::string number, unit;
        collect::SplitTrailingUnit(c.text, number, unit);
        EXPECT_EQ(number, c.number) << c.text;
        EXPECT_EQ(unit, c.unit) << c.text;
    }
    // SplitNumberAndRest strips grouping commas, skips spaces before the rest and gives "0" for a
    // number with no digits. "---" leaves an empty unit, while "N/A" is kept whole as the unit.
    const Case rest[] = {
        {"1,234,567百万円", "1234567", "百万円"}, {"---", "0", ""}, {"N/A", "0", "N/A"}, {"12.5 億円", "12.5", "億円"}};
    for (const Case& c : rest) {
        std::string number, unit;
        collect::SplitNumberAndRest(c.text, number, unit);
        EXPECT_EQ(number, c.number) << c.text;
        EXPECT_EQ(unit, c.unit) << c.text;
    }
}

// TextAfterUntil should return the text after the first start marker, up to the end marker, or up
// to the end of the text when the end marker is empty.
TEST(ReportNumbers, MarkedTexts) {
    EXPECT_EQ(collect::TextAfterUntil("円換算用のレート：19.5", "レート：", ""), "19.5");
    // Only the first bracketed part is taken: "b", not "d".
    EXPECT_EQ(collect::TextAfterUntil("a[b]c[d]", "[", "]"), "b");
    // A start marker with no end marker after it gives an empty result, and so does a missing
    // start marker.
    EXPECT_EQ(collect::TextAfterUntil("a[b", "[", "]"), "");
    EXPECT_EQ(collect::TextAfterUntil("ab", "[", ""), "");
    // The unit is the content of the full-width brackets that end the label.
    EXPECT_EQ(collect::UnitText("１株利益（香港ドル）"), "香港ドル");
    // A label with no brackets has no unit.
    EXPECT_EQ(collect::UnitText("ＲＯＥ"), "");
    // The unit in narrow brackets or after its caption is the unit.
    EXPECT_EQ(collect::UnitText("１株利益(香港ドル)"), "香港ドル");
    EXPECT_EQ(collect::UnitText("１株利益（単位：元）"), "元");
    EXPECT_EQ(collect::UnitText("１株利益（単位: 元）"), "元");

    // CurrencyFromUnitText fills a multiplier and a currency code from a label. Its return value
    // should be true exactly when a multiplier was found.
    struct Case {
        const char* label;
        const char* multiplier;
        const char* currency;
    };
    // Known currency words map to codes, and a "百万" prefix gives 1000000. A label with no unit
    // gives 1 and no currency. An unknown currency gives an empty multiplier and keeps the unit
    // word itself as the currency.
    const Case cases[] = {{"売上高（百万元）", "1000000", "CNY"}, {"純利益（百万香港ドル）", "1000000", "HKD"},
                          {"純資産（米ドル）", "1", "USD"},       {"総資産（百万台湾ドル）", "1000000", "TWD"},
                          {"売上高（英ポンド）", "1", "GBP"},     {"売上高（百万円）", "1000000", "JPY"},
                          {"売上高（ユーロ）", "1", "XEU"},       {"売上高", "1", ""},
                          {"売上高（ルーブル）", "", "ルーブル"}};
    for (const Case& c : cases) {
        std::string multiplier, currency;
        // The expected return is derived from the case: true when the expected multiplier is
        // non-empty, so the ルーブル case must return false.
        EXPECT_EQ(collect::CurrencyFromUnitText(c.label, multiplier, currency), !std::string(c.multiplier).empty())
            << c.label;
        EXPECT_EQ(multiplier, c.multiplier) << c.label;
        EXPECT_EQ(currency, c.currency) << c.label;
    }
}

}  // namespace

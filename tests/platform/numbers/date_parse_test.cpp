/*
 * Tests three date readers and a time reader by running tables of texts through them and comparing
 * each result with the expected date or with std::nullopt. ParseDate takes a fixed set of numeric,
 * 年月日 and month-name forms and pivots two-digit years at 30. ParseDateForms takes only the form
 * strings it is handed and resolves two-digit years against a latest year it is given.
 * ParseDigitRunsDate reads the first three digit runs out of a longer text. The refusal tables
 * matter as much as the accepted ones, since they pin which near-miss spellings must give no date.
 */
#include "platform/numbers/date_parse.h"

#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

namespace platform {
namespace {

// One input text paired with the Date it must read as; the ParseDateForms and ParseDigitRunsDate
// tables reuse it.
struct AcceptedCase {
    std::string text;
    Date date;
};

// Covers year/month/day with / or - and one- or two-digit parts, and a trailing time after one or
// more spaces that is checked but left out of the result. Also covers 年月日 with the day optional
// (2001年3月 reads as the 1st), and day-month-year, month-day-year and "Mon d, yyyy" orders whose
// month may be abbreviated or full in any letter case.
TEST(ParseDate, AcceptsEachForm) {
    const AcceptedCase cases[] = {
        {"2004/1/5", {2004, 1, 5}},      {"2004/01/05", {2004, 1, 5}},          {"2004-01-05", {2004, 1, 5}},
        {"2004-1-5", {2004, 1, 5}},      {"2004/12/31", {2004, 12, 31}},        {"2004/02/29", {2004, 2, 29}},
        {"2004/1/5 9:30", {2004, 1, 5}}, {"2004-01-05 23:59:59", {2004, 1, 5}}, {"2004/1/5  12:00", {2004, 1, 5}},
        {"2001年3月1日", {2001, 3, 1}},  {"2001年12月31日", {2001, 12, 31}},    {"2001年3月", {2001, 3, 1}},
        {"9-Mar-05", {2005, 3, 9}},      {"09-mar-2005", {2005, 3, 9}},         {"9-March-05", {2005, 3, 9}},
        {"Mar-9-05", {2005, 3, 9}},      {"DEC-31-1999", {1999, 12, 31}},       {"Mar 9, 2005", {2005, 3, 9}},
        {"March 9, 2005", {2005, 3, 9}}, {"september 30, 05", {2005, 9, 30}},   {"9 Mar 2005", {2005, 3, 9}},
        {"9 MAY 2005", {2005, 5, 9}},    {"29 February 2000", {2000, 2, 29}},   {"  2004/1/5\t", {2004, 1, 5}},
        {"\t9 Mar 2005 ", {2005, 3, 9}},
    };
    for (const AcceptedCase& c : cases) {
        // The text is printed in quotes so a failing case with leading or trailing whitespace
        // shows where it starts and ends.
        EXPECT_EQ(ParseDate(c.text), c.date) << '"' << c.text << '"';
    }
}

// Two-digit years below 30 land in the 2000s and those from 30 up in the 1900s, whatever form
// holds them: 29 gives 2029 and 30 gives 1930.
TEST(ParseDate, TwoDigitYearsPivotAtThirty) {
    const std::pair<std::string, int> cases[] = {
        {"1-Jan-00", 2000}, {"1-Jan-29", 2029},  {"1-Jan-30", 1930},
        {"1-Jan-99", 1999}, {"Jan 1, 29", 2029}, {"1 Jan 30", 1930},
    };
    for (const auto& [text, year] : cases) {
        const std::optional<Date> date = ParseDate(text);
        // ASSERT ends the whole test on an empty result, so the dereference on the next line never
        // touches an empty optional.
        ASSERT_TRUE(date.has_value()) << text;
        EXPECT_EQ(date->year, year) << text;
    }
}

// A trailing time is taken only after a numeric year/month/day, not after a month name or 年月日. A
// month name needs three letters or the full word, so "Sept" and "Ma" fail. "Mar 9 2005" fails for
// want of its comma. Only the year 1900 case shows the century rule: 1900 is not divisible by 400,
// so it has no 29 February.
TEST(ParseDate, RefusesAnythingElse) {
    const std::string refused[] = {
        // Dates that do not exist.
        "2004/02/30",
        "2003/02/29",
        "1900/02/29",
        "2004/13/01",
        "2004/0/1",
        "2004/1/0",
        "2001年2月30日",
        "31-Apr-05",
        "0099/1/1",
        // Not dates, or dates cut short.
        "",
        "   ",
        "abc",
        "2004/1",
        "2004//1",
        "2004/1/",
        "/1/5",
        "2001年",
        "2001年3月1",
        "Mar 2005",
        // Forms left out on purpose.
        "2004.01.05",
        "05/3/9",
        "2004/1-5",
        "20040105",
        "1/5/2004",
        "Mar 9 2005",
        "9-Mar-5",
        "9-Mar-005",
        "Sept 9, 2005",
        "Ma 9, 2005",
        "9-Mar-05 12:00",
        "２００４/1/5",
        "2004/１/5",
        "2001年3月1日 12:00",
        // Digit runs too long, and a bad or partial trailing time.
        "02004/1/5",
        "2004/001/5",
        "2004/1/005",
        "2004/1/5 24:00",
        "2004/1/5 12:60",
        "2004/1/5 12",
        "2004/1/5 12:00x",
        "2004/1/5x",
    };
    for (const std::string& text : refused) {
        EXPECT_EQ(ParseDate(text), std::nullopt) << '"' << text << '"';
    }
}

// The forms a price page writes its row dates in, read as price rows are:
// never after this year (here 2026).
constexpr std::string_view kPageForms[] = {"b y", "d-b-y", "d-b-y-*"};
constexpr int kPageYear = 2026;

// "b y" reads a month abbreviation and a year with the day set to 1, so "Mar 05" is 1 March 2005,
// and the run of two spaces in "Dec  21" is still taken. "d-b-y-*" lets anything follow a dash
// after the year, which is why "9-Mar-05-x" reads while "9-Mar-05x" is refused below.
TEST(ParseDateForms, ReadsTheFormsGiven) {
    const AcceptedCase cases[] = {
        {"5-Jan-27", {1927, 1, 5}},   {"5-Jan-26", {2026, 1, 5}},      {"5-Jan-00", {2000, 1, 5}},
        {"9-Mar-2005", {2005, 3, 9}}, {" 19-Dec-99 ", {1999, 12, 19}}, {"Mar 05", {2005, 3, 1}},
        {"Mar 1999", {1999, 3, 1}},   {"Dec  21", {2021, 12, 1}},      {"9-Mar-05-x", {2005, 3, 9}},
        {"9-Mar-05-", {2005, 3, 9}},
    };
    for (const AcceptedCase& c : cases) {
        EXPECT_EQ(ParseDateForms(c.text, kPageForms, kPageYear), c.date) << '"' << c.text << '"';
    }
}

// Unlike ParseDate, these forms take the month abbreviation only in its exact capitalisation
// ("mar" and "MAR" fail), never the full name, and no order or separator they do not spell out. A
// text that fits a form still needs a real day, so 31-Feb-05 fails.
TEST(ParseDateForms, RefusesWhatTheFormsDoNotTake) {
    const std::string refused[] = {
        "Mar-9-05",  "Mar 9, 2005", "9 Mar 2005", "2005/03/09", "9-Mar",  "9-Mar-005", "9-Mrz-05",
        "31-Feb-05", "9-mar-05",    "9-MAR-05",   "9-March-05", "mar 05", "Mar-2005",  "9-Mar-05x",
    };
    for (const std::string& text : refused) {
        EXPECT_EQ(ParseDateForms(text, kPageForms, kPageYear), std::nullopt) << '"' << text << '"';
    }
}

// A two-digit year is the latest year with its digits not after the latest year
// given; ParseDate's latest year gives its pivot at 30.
TEST(ParseDateForms, TwoDigitYearsEndAtTheLatestYear) {
    struct Case {
        int latestYear;
        const char* text;
        int year;
    };
    // Rows sit on each side of the cut. With 2000 as latest, 00 stays 2000, but 01 would be 2001,
    // after 2000, so it drops a century to 1901. With 2100, 00 is 2100 and 01 is 2001. The first
    // two rows pin ParseDate's latest year to the same cut at 30.
    const Case cases[] = {
        {kLatestTwoDigitYear, "1-Jan-29", 2029},
        {kLatestTwoDigitYear, "1-Jan-30", 1930},
        {2026, "1-Jan-26", 2026},
        {2026, "1-Jan-27", 1927},
        {2000, "1-Jan-00", 2000},
        {2000, "1-Jan-01", 1901},
        {2100, "1-Jan-00", 2100},
        {2100, "1-Jan-01", 2001},
    };
    for (const Case& c : cases) {
        const std::optional<Date> date = ParseDateForms(c.text, kPageForms, c.latestYear);
        ASSERT_TRUE(date.has_value()) << c.text;
        EXPECT_EQ(date->year, c.year) << c.text << " by " << c.latestYear;
    }
}

// Only the first three runs of digits count, so a weekday suffix, a leading label and a trailing
// time are passed over. A two-digit year resolves against the latest year (27 with 2026 gives
// 1927). A four-digit year after the latest is read as 19 followed by its last two digits.
TEST(ParseDigitRunsDate, ReadsTheFirstThreeRuns) {
    const AcceptedCase cases[] = {
        {"2005年3月9日(水)", {2005, 3, 9}},
        {"取引日 2005-03-09 終値", {2005, 3, 9}},
        {"2005. 3. 9", {2005, 3, 9}},
        {"05/3/9", {2005, 3, 9}},
        {"27/1/2", {1927, 1, 2}},
        // A four-digit year after the latest is a slip for 19yy.
        {"2099年3月9日", {1999, 3, 9}},
        {"2026/1/2", {2026, 1, 2}},
        {"2005/3/9 12:00", {2005, 3, 9}},
    };
    for (const AcceptedCase& c : cases) {
        EXPECT_EQ(ParseDigitRunsDate(c.text, kPageYear), c.date) << '"' << c.text << '"';
    }
}

// A text is refused with fewer than three runs, with a separator such as a parenthesis or a letter
// between runs, or with a year run not of two or four digits. Refusal also follows from a month or
// day run longer than two digits, or from runs that name no real day.
TEST(ParseDigitRunsDate, RefusesOtherRunsAndSeparators) {
    const std::string refused[] = {
        "",
        "Dividend",
        "2005年3月",
        "2005(3)9",
        "2005/3x9",
        "12345/1/1",
        "205/1/1",
        "5/1/1",
        "2005/123/1",
        "2005/1/123",
        "2005/2/30",
        "2005/13/1",
        // An ISO-2022-JP date read as ASCII: three digit runs, but no date.
        "2026\x1B$BG/\x1B(B6\x1B$B7n\x1B(B1\x1B$BF|\x1B(B",
    };
    for (const std::string& text : refused) {
        EXPECT_EQ(ParseDigitRunsDate(text, kPageYear), std::nullopt) << '"' << text << '"';
    }
}

// Hours, minutes and optional seconds are read into a tuple, with seconds 0 when left out. Hours
// take one or two digits, minutes and seconds exactly two, and surrounding spaces are skipped. An
// hour of 24, a minute or second of 60, a fourth field, a sign or a full-width digit gives
// std::nullopt.
TEST(ParseTimeText, AcceptedAndRefused) {
    using Time = std::tuple<int, int, int>;
    const std::pair<std::string, Time> accepted[] = {
        {"12:34:56", {12, 34, 56}}, {"9:05", {9, 5, 0}},        {"09:05", {9, 5, 0}},
        {"0:00:00", {0, 0, 0}},     {"23:59:59", {23, 59, 59}}, {" 7:30 ", {7, 30, 0}},
    };
    for (const auto& [text, time] : accepted) {
        EXPECT_EQ(ParseTimeText(text), time) << '"' << text << '"';
    }
    const std::string refused[] = {
        "", "24:00", "12:60", "12:00:60", "12:5", "123:00", "12:34:", "12", "12:34:5", "-1:00", "12:34:56:00", "1２:00",
    };
    for (const std::string& text : refused) {
        EXPECT_EQ(ParseTimeText(text), std::nullopt) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace platform

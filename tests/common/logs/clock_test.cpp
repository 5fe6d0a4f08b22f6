/*
 * Tests the clock helpers. GetNowNumbers fills a date and a time of day as packed decimal numbers.
 * SplitTimeOfDay breaks seconds since midnight into hours, minutes, seconds and milliseconds, with
 * zero-padded texts for each. TimeOfDayText gives the current time as "HH:MM:SS.fff". Input
 * outside the range SplitTimeOfDay accepts raises a trapped error, and the tests check its number.
 */
#include "common/logs/clock.h"

#include <gtest/gtest.h>

#include <limits>
#include <regex>
#include <string>

#include "platform/numbers/date.h"
#include "tests/support/trapped.h"

namespace {

TEST(Clock, NowNumbers) {
    long date = 0;
    long time = 0;
    common::GetNowNumbers(date, time);
    const platform::DateTime now = platform::Now();
    // The date packs the year above the last four digits, so dividing by 10000 leaves the year
    // alone.
    EXPECT_EQ(date / 10000, now.date.year);
    EXPECT_GE(time, 0);
    // The time packs hours, minutes and seconds as hhmmss, so it stays below 240000 and its last
    // two digits, the seconds, stay below 60.
    EXPECT_LT(time, 240000);
    EXPECT_LT(time % 100, 60);
}

TEST(SplitTimeOfDay, SplitsAndFormats) {
    common::TimeOfDayRec rec;
    // 47107.25 s is 13 × 3600 (46800) + 5 × 60 (300) + 7 s, and the .25 s remainder gives 250 ms.
    common::SplitTimeOfDay(47107.25f, rec);
    EXPECT_EQ(rec.Seconds, 47107.25f);
    EXPECT_EQ(rec.WholeSeconds, 47107);
    EXPECT_EQ(rec.Hours, 13);
    EXPECT_EQ(rec.Minutes, 5);
    EXPECT_EQ(rec.Secs, 7);
    EXPECT_EQ(rec.Millis, 250);
    EXPECT_EQ(rec.HH, "13");
    EXPECT_EQ(rec.MM, "05");
    EXPECT_EQ(rec.SS, "07");
    EXPECT_EQ(rec.FFF, "250");
    EXPECT_EQ(rec.Text, "13:05:07.250");
}

TEST(SplitTimeOfDay, EndsOfTheDay) {
    common::TimeOfDayRec rec;
    common::SplitTimeOfDay(0.0f, rec);
    EXPECT_EQ(rec.Text, "00:00:00.000");
    common::SplitTimeOfDay(86399.5f, rec);
    EXPECT_EQ(rec.Text, "23:59:59.500");
    // 0.0625 s is exact in a float, so the 62.5 ms shows that the fraction is truncated to 062.
    common::SplitTimeOfDay(3600.0f * 9 + 60 * 8 + 7 + 0.0625f, rec);
    EXPECT_EQ(rec.Text, "09:08:07.062");  // milliseconds are cut, not rounded
}

TEST(SplitTimeOfDay, ValuesOutsideTheLongRangeOverflow) {
    common::TimeOfDayRec rec;
    // Both a value far too large and NaN must raise the same trapped error number.
    EXPECT_EQ(testsupport::ErrorNumberOf([&] { common::SplitTimeOfDay(1e10f, rec); }), 6);
    EXPECT_EQ(testsupport::ErrorNumberOf([&] { common::SplitTimeOfDay(std::numeric_limits<float>::quiet_NaN(), rec); }),
              6);
}

TEST(TimeOfDayText, IsTwelveCharactersOfTheCurrentTime) {
    const double before = platform::SecondsSinceMidnight();
    const std::string text = common::TimeOfDayText();
    const double after = platform::SecondsSinceMidnight();
    ASSERT_TRUE(std::regex_match(text, std::regex(R"(\d\d:\d\d:\d\d\.\d\d\d)"))) << text;
    if (after < before) return;  // midnight passed in between
    // Rebuilds the shown time in seconds from the fixed offsets 0, 3, 6 and 9 of the text, which
    // the regex above has already checked.
    const double shown = std::stoi(text.substr(0, 2)) * 3600.0 + std::stoi(text.substr(3, 2)) * 60.0 +
                         std::stoi(text.substr(6, 2)) + std::stoi(text.substr(9, 3)) / 1000.0;
    EXPECT_GE(shown, before - 0.02);  // a float near 86400 has steps of 1/128 s
    EXPECT_LE(shown, after + 0.001);
}

}  // namespace

/*
 * Tests the calendar helpers built on a day serial whose day 0 is 30 December 1899 and whose
 * fraction is the time of day. Conversions are checked both ways on known days, then day by day
 * across 1800 to 2100. They are checked again at the calendar's limits, 100-01-01 and 9999-12-31,
 * beyond which FromDaySerial gives a default Date. Validity, day arithmetic, weekday numbering and
 * the fixed-width text forms follow. The last two tests read the local clock under a TZ value set
 * only for their scope.
 */
#include "platform/numbers/date.h"

#include <cmath>
#include <limits>
#include <utility>

#include <gtest/gtest.h>

#include "tests/support/scoped_env.h"

namespace platform {
namespace {

// A date and its serial, stored as a double so the same value serves as ToDaySerial's expected
// result and FromDaySerial's argument.
struct SerialCase {
    Date date;
    double serial;
};

// 1900-03-01 is 61 because 1900 has no 29 February: 2 for 1 January plus 31 days of January and 28
// of February gives 61. Days before day 0 count negative.
TEST(DaySerial, KnownDaysBothWays) {
    const SerialCase cases[] = {
        {{1899, 12, 30}, 0},    {{1899, 12, 31}, 1},       {{1900, 1, 1}, 2},    {{1900, 3, 1}, 61},
        {{2000, 2, 29}, 36585}, {{2005, 3, 9}, 38420},     {{1899, 12, 29}, -1}, {{1800, 1, 1}, -36522},
        {{100, 1, 1}, -657434}, {{9999, 12, 31}, 2958465},
    };
    for (const SerialCase& c : cases) {
        SCOPED_TRACE(DateText(c.date));
        EXPECT_EQ(ToDaySerial(c.date), c.serial);
        EXPECT_EQ(FromDaySerial(c.serial), c.date);
    }
}

TEST(DaySerial, EveryDayOfThreeCenturiesFollowsTheDayBefore) {
    // 1800..2100 holds both kinds of century year and day 0.
    Date previous = FromDaySerial(-36523);
    // -36522 is 1800-01-01 and 73415 is 2100-12-31, so every day between is visited. Each must be
    // valid, strictly after the one before and convert back to its own serial, which catches a
    // skipped or repeated day.
    for (long serial = -36522; serial <= 73415; ++serial) {
        const Date date = FromDaySerial(static_cast<double>(serial));
        ASSERT_TRUE(IsValidDate(date.year, date.month, date.day)) << serial;
        ASSERT_LT(previous, date) << serial;
        ASSERT_EQ(ToDaySerial(date), serial) << DateText(date);
        previous = date;
    }
    EXPECT_EQ(previous, (Date{2100, 12, 31}));
}

// The time of day adds its fraction to the whole-day serial even below day 0: 06:00 on day -1 is
// -1 + 0.25 = -0.75, not -1.25.
TEST(DaySerial, TimeOfDayIsTheFraction) {
    EXPECT_EQ(ToDaySerial(DateTime{{2005, 3, 9}, 12, 0, 0, 0}), 38420.5);
    EXPECT_EQ(ToDaySerial(DateTime{{1899, 12, 29}, 6, 0, 0, 0}), -0.75);
    EXPECT_NEAR(ToDaySerial(DateTime{{2005, 3, 9}, 23, 59, 59, 500}), 38420 + 86399.5 / 86400, 1e-9);
}

// FromDaySerial floors rather than truncating toward zero: -0.75 floors to -1, 1899-12-29, and
// -1.25 to -2, 1899-12-28.
TEST(DaySerial, WholeDayIsTakenTowardNegativeInfinity) {
    EXPECT_EQ(FromDaySerial(38420.5), (Date{2005, 3, 9}));
    EXPECT_EQ(FromDaySerial(38420.999), (Date{2005, 3, 9}));
    EXPECT_EQ(FromDaySerial(0.25), (Date{1899, 12, 30}));
    EXPECT_EQ(FromDaySerial(-0.75), (Date{1899, 12, 29}));
    EXPECT_EQ(FromDaySerial(-1.25), (Date{1899, 12, 28}));
}

// A damaged record may hold any double as a date: outside the calendar it is
// no date, never a conversion past the range of a whole number.
TEST(DaySerial, SerialOutsideTheCalendarIsNoDate) {
    // 2958466 is one day past 9999-12-31, and -657434.5 floors to -657435, one day before
    // 100-01-01. 9.3e18 lies just past the signed 64-bit integer range.
    const double outside[] = {std::nan(""), HUGE_VAL,  -HUGE_VAL, 1e300,
                              -1e300,       9.3e18,    -9.3e18,   2958466,
                              2958466.5,    -657434.5, -657435,   std::numeric_limits<double>::max()};
    for (const double serial : outside) EXPECT_EQ(FromDaySerial(serial), Date{}) << serial;
    EXPECT_EQ(FromDaySerial(2958465.999), (Date{9999, 12, 31}));
    EXPECT_EQ(FromDaySerial(-657434), (Date{100, 1, 1}));
}

struct ValidityCase {
    int year, month, day;
    bool valid;
};

// Leap years follow the Gregorian rule (1900 and 2100 have no 29 February, 2000 and 2400 do), and
// years outside 100 to 9999 are invalid.
TEST(IsValidDate, CalendarRules) {
    const ValidityCase cases[] = {
        {1900, 2, 29, false}, {2000, 2, 29, true},  {2004, 2, 29, true},  {2003, 2, 29, false}, {2100, 2, 29, false},
        {2400, 2, 29, true},  {2004, 2, 30, false}, {2004, 4, 31, false}, {2004, 12, 31, true}, {2004, 1, 32, false},
        {2004, 0, 1, false},  {2004, 13, 1, false}, {2004, 1, 0, false},  {99, 12, 31, false},  {100, 1, 1, true},
        {9999, 12, 31, true}, {10000, 1, 1, false},
    };
    for (const ValidityCase& c : cases) {
        EXPECT_EQ(IsValidDate(c.year, c.month, c.day), c.valid) << c.year << "-" << c.month << "-" << c.day;
    }
}

// DaysBetween is the second date minus the first, so swapping the arguments flips the sign.
TEST(DateArithmetic, AddDaysAndDaysBetweenAcrossMonthsYearsAndDayZero) {
    EXPECT_EQ(AddDays({2004, 2, 28}, 1), (Date{2004, 2, 29}));
    EXPECT_EQ(AddDays({2003, 2, 28}, 1), (Date{2003, 3, 1}));
    EXPECT_EQ(AddDays({2005, 1, 1}, -1), (Date{2004, 12, 31}));
    EXPECT_EQ(AddDays({1900, 1, 1}, -3), (Date{1899, 12, 29}));
    EXPECT_EQ(DaysBetween({2004, 2, 28}, {2004, 3, 1}), 2);
    EXPECT_EQ(DaysBetween({2004, 3, 1}, {2004, 2, 28}), -2);
    EXPECT_EQ(DaysBetween({1899, 12, 1}, {1900, 1, 1}), 31);
}

// Sunday is 1 through Saturday 7. Day 0 is a Saturday, and days before it keep the same cycle:
// 1899-12-24 is a Sunday seven days before 12-31.
TEST(Weekday, SundayIsOneOnBothSidesOfDayZero) {
    const std::pair<Date, int> cases[] = {
        {{1899, 12, 30}, 7}, {{1899, 12, 31}, 1}, {{1899, 12, 24}, 1}, {{1899, 12, 25}, 2},
        {{1800, 1, 1}, 4},   {{2000, 1, 1}, 7},   {{2005, 3, 9}, 4},   {{2005, 3, 13}, 1},
    };
    for (const auto& [date, weekday] : cases) {
        EXPECT_EQ(Weekday(date), weekday) << DateText(date);
    }
}

// DateText pads to yyyy/mm/dd without checking the date, which is why 9999/99/99 prints.
// InDateTextForm accepts only that exact shape, all digits, with nothing after it.
TEST(DateTexts, FixedWidthWithLeadingZeros) {
    EXPECT_EQ(DateText({2005, 3, 9}), "2005/03/09");
    EXPECT_EQ(DateText({987, 12, 31}), "0987/12/31");
    EXPECT_EQ(DateText({0, 1, 1}), "0000/01/01");
    EXPECT_EQ(DateText({9999, 99, 99}), "9999/99/99");
    // Beyond four digits the year widens, as printf writes it.
    EXPECT_EQ(DateText({12345, 1, 2}), "12345/01/02");
    EXPECT_EQ(DateText({-1, 1, 2}), "-001/01/02");
    EXPECT_TRUE(InDateTextForm(DateText({2005, 3, 9})));
    for (const char* other : {"2005/3/9", "2005-03-09", "2005/03/09 ", "20050/3/09", "2005/0a/09"}) {
        EXPECT_FALSE(InDateTextForm(other)) << other;
    }
    EXPECT_EQ(TimeText(7, 5, 3), "07:05:03");
    EXPECT_EQ(TimeText(23, 59, 59), "23:59:59");
    // CompactStamp drops the milliseconds instead of rounding them, so 07:05:03.999 stays 070503.
    EXPECT_EQ(CompactStamp({{2005, 3, 9}, 7, 5, 3, 999}), "20050309070503");
}

// Reads the local clock as minutes of the day, once under each zone.
int MinuteOfDayIn(const char* zone) {
    // The ScopedEnv lives until the function returns, so Now reads the clock while TZ holds the
    // given zone.
    testsupport::ScopedEnv tz("TZ", zone);
    const DateTime now = Now();
    return now.hour * 60 + now.minute;
}

TEST(LocalClock, FollowsTheLocalTimeZone) {
    const int utc = MinuteOfDayIn("UTC");
    // "JST-9" is a POSIX TZ string for nine hours ahead of UTC.
    const int tokyo = MinuteOfDayIn("JST-9");
    // A minute may tick between the two readings.
    const int shift = ((tokyo - utc) % 1440 + 1440) % 1440;
    EXPECT_TRUE(shift == 540 || shift == 541) << shift;
}

TEST(LocalClock, NowAndSecondsSinceMidnightAgree) {
    testsupport::ScopedEnv tz("TZ", "JST-9");
    const DateTime now = Now();
    const double seconds = SecondsSinceMidnight();
    EXPECT_TRUE(IsValidDate(now.date.year, now.date.month, now.date.day));
    EXPECT_GE(now.millisecond, 0);
    EXPECT_LT(now.millisecond, 1000);
    // Adding 86400 before fmod keeps a wrap past midnight small: Now at 86399.9 and a later
    // reading of 0.3 give fmod(0.4, 86400) = 0.4.
    const double fromNow = now.hour * 3600 + now.minute * 60 + now.second + now.millisecond / 1000.0;
    // Just after midnight the second reading belongs to the next day.
    EXPECT_LT(std::fmod(seconds - fromNow + 86400, 86400), 2.0);
}

}  // namespace
}  // namespace platform

#pragma once
#include <string>

namespace common {

// The clock as the logs and the control records read it.

// The current date as yyyymmdd and time as hhmmss.
void GetNowNumbers(long& date, long& time);

// A time of day split for log lines; filled by SplitTimeOfDay.
struct TimeOfDayRec {
    float Seconds = 0;      // seconds since midnight
    long WholeSeconds = 0;  // Int(Seconds)
    long Hours = 0;
    long Minutes = 0;
    long Secs = 0;
    long Millis = 0;
    std::string HH;    // 2 characters
    std::string MM;    // 2 characters
    std::string SS;    // 2 characters
    std::string FFF;   // 3 characters
    std::string Text;  // 12 characters: HH:MM:SS.FFF
};

// Splits seconds since midnight: 47107.25 gives 13, 5, 7, 250 and
// "13:05:07.250". The texts are fixed-width as in the classic record (cut or
// padded with blanks; only values outside a day can need it). A value that is
// NaN or too large for a long raises overflow (error 6).
void SplitTimeOfDay(float seconds, TimeOfDayRec& out);

// The 12-character Text of the current time of day (platform::
// SecondsSinceMidnight, taken as a float that is never above the clock, so
// 23:59:59.999 cannot show as 24:00:00.000).
std::string TimeOfDayText();

}  // namespace common

/*
 * Reads the platform clock and turns it into the numbers and the fixed-width time-of-day text that
 * log lines carry. GetNowNumbers packs one platform::Now reading into yyyymmdd and hhmmss.
 * TimeOfDayText narrows seconds since midnight to a float no later than the clock and hands it to
 * SplitTimeOfDay, which derives the parts and the 12-character text.
 */
#include "common/logs/clock.h"

#include <cmath>
#include <string_view>
#include <utility>

#include "platform/numbers/date.h"
#include "platform/numbers/number_format.h"
#include "platform/text/utf8_text.h"
#include "platform/trapped_error.h"

namespace common {

namespace {

// The classic Long range, which Int(seconds) had to fit.
constexpr double kLongMin = -2147483648.0;
constexpr double kLongLimit = 2147483648.0;

// Rounds toward minus infinity, where C++ `/` truncates toward zero. FloorDiv(-2, 3600) gives -1
// where -2 / 3600 gives 0, so the remainders taken below stay non-negative.
long FloorDiv(long a, long b) {
    long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

std::string Fixed(std::string_view text, std::size_t width) { return platform::PadRightChars(text, width); }

}  // namespace

void GetNowNumbers(long& date, long& time) {
    const platform::DateTime now = platform::Now();
    date = now.date.year * 10000L + now.date.month * 100L + now.date.day;
    time = now.hour * 10000L + now.minute * 100L + now.second;
}

void SplitTimeOfDay(float seconds, TimeOfDayRec& out) {
    const double t = seconds;
    const double whole = std::floor(t);
    // Written as a negated range test so that NaN, for which every comparison is false, also
    // raises.
    if (!(whole >= kLongMin && whole < kLongLimit)) {
        platform::RaiseError(platform::error_number::kOverflow, "SplitTimeOfDay");
    }
    TimeOfDayRec rec;
    rec.Seconds = seconds;
    rec.WholeSeconds = static_cast<long>(whole);
    // A negative time still splits cleanly. For -1.5, whole is -2, Hours -1, Minutes
    // FloorDiv(3598, 60) = 59, Secs 58 and Millis 500.
    rec.Hours = FloorDiv(rec.WholeSeconds, 3600);
    rec.Minutes = FloorDiv(rec.WholeSeconds - rec.Hours * 3600, 60);
    rec.Secs = rec.WholeSeconds - rec.Hours * 3600 - rec.Minutes * 60;
    // Floored, not rounded, so a fraction of 0.9999 gives 999 and never carries into the seconds.
    rec.Millis = static_cast<long>(std::floor((t - whole) * 1000.0));
    rec.HH = Fixed(platform::FormatNumber(static_cast<double>(rec.Hours), "00"), 2);
    rec.MM = Fixed(platform::FormatNumber(static_cast<double>(rec.Minutes), "00"), 2);
    rec.SS = Fixed(platform::FormatNumber(static_cast<double>(rec.Secs), "00"), 2);
    rec.FFF = Fixed(platform::FormatNumber(static_cast<double>(rec.Millis), "000"), 3);
    rec.Text = Fixed(rec.HH + ":" + rec.MM + ":" + rec.SS + "." + rec.FFF, 12);
    out = std::move(rec);
}

std::string TimeOfDayText() {
    const double now = platform::SecondsSinceMidnight();
    float seconds = static_cast<float>(now);
    // Near midnight a float can round up past the reading. Stepping one float toward zero keeps it
    // at or below the clock.
    if (static_cast<double>(seconds) > now) seconds = std::nextafter(seconds, 0.0f);
    // A negative reading is clamped to midnight.
    if (seconds < 0) seconds = 0;
    TimeOfDayRec rec;
    SplitTimeOfDay(seconds, rec);
    return rec.Text;
}

}  // namespace common

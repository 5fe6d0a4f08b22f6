/*
 * Folds ascending daily rows into weekly or monthly rows. BuildPeriodSeries walks the days once,
 * opening a period whenever a day's period start differs from the last period's date and folding
 * the day into that last period. MondayOf or FirstOfMonth picks the start, and both row types take
 * the same path.
 */
#include "marketdata/prices/price_periods.h"

#include <algorithm>
#include <type_traits>

namespace marketdata {

namespace {

// The first day of the period that holds a date.
using PeriodStart = platform::Date (*)(const platform::Date&);

// Wednesday (4) goes back (4 + 5) % 7 = 2 days.
platform::Date MondayOf(const platform::Date& date) {
    // Weekday: Sunday 1 .. Saturday 7, so Monday is 0 days back and Sunday 6.
    return platform::AddDays(date, -((platform::Weekday(date) + 5) % 7));
}

platform::Date FirstOfMonth(const platform::Date& date) { return {date.year, date.month, 1}; }

void WriteValueTexts(PriceRec& rec) {
    rec.Text[0] = platform::DateText(rec.Date);
    rec.Text[1] = rec.Open.ToText();
    rec.Text[2] = rec.High.ToText();
    rec.Text[3] = rec.Low.ToText();
    rec.Text[4] = rec.Close.ToText();
    rec.Text[5] = rec.Volume.ToText();
    rec.Text[6] = rec.AdjClose.ToText();
}

template <class Row>
bool BuildPeriodSeries(std::span<const Row> daily, PeriodStart periodStart, std::vector<Row>& periods) {
    periods.clear();
    if (daily.empty()) return false;
    periods.reserve(daily.size());
    for (const Row& day : daily) {
        const platform::Date start = periodStart(day.Date);
        // The dates must ascend, so the days of one period lie together; only a change of start
        // opens a new row.
        if (periods.empty() || periods.back().Date != start) {
            Row& opened = periods.emplace_back();
            opened.Date = start;
            opened.Open = day.Open;
            opened.High = day.High;
            opened.Low = day.Low;
        }
        Row& period = periods.back();
        // The opening day already set High and Low, so for it max and min change nothing.
        period.High = std::max(period.High, day.High);
        period.Low = std::min(period.Low, day.Low);
        period.Close = day.Close;
        period.AdjClose = day.AdjClose;
        period.Volume += day.Volume;
    }
    // Reserved for one row a day, the vector is trimmed to the far fewer periods.
    periods.shrink_to_fit();
    // Only full rows carry text columns to rewrite.
    if constexpr (std::is_same_v<Row, PriceRec>) {
        for (PriceRec& period : periods) WriteValueTexts(period);
    }
    return true;
}

}  // namespace

bool BuildWeeklySeries(std::span<const PriceRec> daily, std::vector<PriceRec>& weekly) {
    return BuildPeriodSeries(daily, MondayOf, weekly);
}

bool BuildMonthlySeries(std::span<const PriceRec> daily, std::vector<PriceRec>& monthly) {
    return BuildPeriodSeries(daily, FirstOfMonth, monthly);
}

bool BuildWeeklySeries(std::span<const PriceValues> daily, std::vector<PriceValues>& weekly) {
    return BuildPeriodSeries(daily, MondayOf, weekly);
}

bool BuildMonthlySeries(std::span<const PriceValues> daily, std::vector<PriceValues>& monthly) {
    return BuildPeriodSeries(daily, FirstOfMonth, monthly);
}

}  // namespace marketdata

/*
 * Maps dates to day rows counted from a fixed day zero and keeps weighted price sums per row in a
 * vector indexed by row - 1. AddMember adds one member's rows all or none, undoing its changes on
 * overflow. BuildRows turns each day with members into an averaged series row, in row order, which
 * is date order. Sums persist across calls, so Clear is needed before starting another set of
 * members.
 */
#include "collect/industry/industry_day_table.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/numbers/date_parse.h"
#include "platform/numbers/number_format.h"
#include "platform/trapped_error.h"

namespace collect {

namespace {

// Row 1 is the day after this one.
constexpr platform::Date kDayZero{1899, 12, 31};

}  // namespace

long DayRow(const platform::Date& date) {
    if (!platform::IsValidDate(date.year, date.month, date.day)) return 0;
    const long row = platform::DaysBetween(kDayZero, date);
    // 0 marks a date that is invalid or outside 1..CnsChartMax, so a nonzero result is always a
    // usable index once 1 is subtracted.
    return row >= 1 && row <= CnsChartMax ? row : 0;
}

long DayRow(const std::string& date) {
    const std::optional<platform::Date> parsed = platform::ParseDate(date);
    return parsed ? DayRow(*parsed) : 0;
}

std::string DayRowDate(long row) { return platform::DateText(platform::AddDays(kDayZero, row)); }

// One zeroed Day per possible row.
HpdTbl::HpdTbl() : days_(static_cast<std::size_t>(CnsChartMax)) {}

void HpdTbl::Clear() { std::fill(days_.begin(), days_.end(), Day{}); }

bool HpdTbl::AddMember(std::span<const MemberDay> days, const platform::Currency& weight) {
    // The days as they were, to put back when a sum leaves the range.
    std::vector<std::pair<std::size_t, Day>> before;
    before.reserve(days.size());
    try {
        for (const MemberDay& member : days) {
            const std::size_t index = static_cast<std::size_t>(member.row - 1);
            const marketdata::PriceRec& rec = *member.rec;
            const platform::Currency* const prices[] = {&rec.Open, &rec.High, &rec.Low, &rec.Close, &rec.AdjClose};
            // The sums are built on a copy, so an overflow thrown mid-sum leaves days_[index]
            // unchanged. The old value is saved only once the copy is complete, so the undo list
            // holds only days that were actually changed.
            Day day = days_[index];
            for (std::size_t k = 0; k < day.sums.size(); ++k) day.sums[k] += *prices[k] * weight;
            ++day.count;
            before.emplace_back(index, days_[index]);
            days_[index] = day;
        }
        return true;
    } catch (const platform::TrappedError& error) {
        if (error.number() != platform::error_number::kOverflow) throw;
        // Undoing in reverse order matters when a member has two rows on the same day: the
        // earliest saved state is restored last.
        for (auto undo = before.rbegin(); undo != before.rend(); ++undo) days_[undo->first] = undo->second;
        return false;
    }
}

void HpdTbl::BuildRows(std::vector<marketdata::PriceRec>& rows) const {
    rows.clear();
    for (std::size_t i = 0; i < days_.size(); ++i) {
        const Day& day = days_[i];
        if (day.count == 0) continue;
        marketdata::PriceRec& rec = rows.emplace_back();
        rec.Text[0] = DayRowDate(static_cast<long>(i) + 1);
        const auto average = [&](std::size_t k) {
            // Worked example: close sums of 300 over 2 members give "150.00000".
            return platform::FormatNumber(day.sums[k].ToDouble() / static_cast<double>(day.count), "0.00000");
        };
        for (std::size_t k = 0; k < 4; ++k) rec.Text[k + 1] = average(k);
        rec.Text[5] = platform::FormatNumber(static_cast<double>(day.count), "0");
        rec.Text[6] = average(4);
    }
}

}  // namespace collect

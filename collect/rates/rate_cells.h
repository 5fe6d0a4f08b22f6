#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace collect {

// The rate a page's cell gives, as the rate files hold it: the number
// trimmed, without thousands commas, full-width digits read as digits; a
// cell giving the rate per `per` units, the rate per unit (to four
// decimals). None for a cell that is no rate: blank, no number ("NaN",
// "1e308", "150,2"), 0 or below (also once divided), or a number beyond the
// range of amounts.
std::optional<std::string> RateOfCell(std::string_view cell, std::int64_t per = 1);

// True for a cell that gives no rate at all: blank, or dashes alone, as a
// history table writes a currency not quoted on a day (the euro before it
// was traded). Such a cell states nothing false.
bool GivesNoRate(std::string_view cell);

}  // namespace collect

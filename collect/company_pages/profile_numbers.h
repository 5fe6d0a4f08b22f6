#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "marketdata/companies/code_master.h"
#include "marketdata/companies/company_profile.h"
#include "platform/numbers/date.h"

namespace collect {

// A unit a company's page may give a number in, and what brings the number
// to the unit of its field: × times / per.
struct NumberUnit {
    std::string_view unit;
    std::int64_t times = 1;
    std::int64_t per = 1;
};

// A numeric field of a profile or a market report and how its page writes it.
struct ProfileNumber {
    std::size_t field;
    const char* label;            // names the field in the warning
    std::string_view noneMarker;  // a text the page gives for "none" ("単元株制度なし"); "" none
    std::string_view noneValue;   // what the field holds then ("1")
    std::span<const NumberUnit> units;
};

// The number a page's text states in one of `units` (or without a unit), as
// plain decimal text in the field's unit (the page's digits when no unit
// scales it): wide characters count as narrow ones, thousands commas go, a
// text wholly in brackets is read inside them, and a note in brackets after
// the number is no part of it ("1,000株（2026年4月より100株）" is 1000). A number of dashes alone ("‐人") is "-",
// the page's "not known". nullopt for anything else: a number in another
// unit ("41歳6ヶ月"), a sign, or no number.
std::optional<std::string> ReadProfileNumber(std::string_view text, std::span<const NumberUnit> units);

// The units of a share count: shares, or thousands, ten thousands, millions,
// ten millions or hundred millions of them (the longer words first: "株"
// ends each of them).
inline constexpr NumberUnit kShareCountUnits[] = {
    {"百万株", 1000000}, {"千万株", 10000000}, {"億株", 100000000}, {"千株", 1000}, {"万株", 10000}, {"株"},
};

// Reads each of `numbers` among the text fields `texts` of a profile or a
// report with ReadProfileNumber: a field that is no number as its field means
// stays blank, with one warning of the run log under `procedureId` that names
// the company, the field and the text.
void ReadProfileNumbers(std::span<const ProfileNumber> numbers, const marketdata::CdmRec& company,
                        const char* procedureId, std::span<std::string> texts);

// A date field of a profile (founding, listing) and its name in the warning.
struct ProfileDate {
    std::size_t field;
    const char* label;
};

// The first day a profile's date text states: a date ("2001年3月1日",
// "2001/03/01", "2001.03.01") or a year and month ("2001年3月", day 1), wide
// digits counting as narrow ones; nullopt for a text that states none.
std::optional<platform::Date> StatedProfileDay(std::string_view text);

// Blanks each of `dates` among the text fields `texts` of a profile whose
// text states a day after `today`: a company is not founded or listed after
// its page was read, so the date is false. One warning of the run log under
// `procedureId` names the company, the field and the text.
void BlankProfileDatesAhead(std::span<const ProfileDate> dates, const marketdata::CdmRec& company,
                            const char* procedureId, const platform::Date& today, std::span<std::string> texts);

}  // namespace collect

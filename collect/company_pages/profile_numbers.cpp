/*
 * Turns the number and date texts of company pages into the forms their fields keep.
 * ReadProfileNumber reads one text: it narrows it, drops a bracketed note, strips a matching unit,
 * checks the rest as a currency value and scales it. ReadProfileNumbers applies this to each
 * listed field, handling the page's "none" text and empty texts before falling back to a warning
 * and a blank. StatedProfileDay accepts a full date in slash or dot form, or a year and month.
 * BlankProfileDatesAhead clears dates after today. Both bulk functions warn through WarnBlanked.
 */
#include "collect/company_pages/profile_numbers.h"

#include <algorithm>
#include <cstdint>

#include "collect/company_pages/quote_dates.h"
#include "common/logs/logs.h"
#include "common/state/run_state.h"
#include "common/text/narrow_text.h"
#include "common/text/web_text.h"
#include "marketdata/companies/code_master.h"
#include "platform/numbers/currency.h"
#include "platform/numbers/date_parse.h"
#include "platform/numbers/numeric_text.h"
#include "platform/text/utf8_text.h"

namespace collect {

namespace {

// The text inside its brackets when it is wholly in brackets, else the text
// before a bracketed note.
std::string_view WithoutNote(std::string_view text) {
    // Only ASCII brackets are handled, which reach this point after narrowing: "(123)" becomes
    // "123", and "1,000 (note)" becomes "1,000 ".
    if (text.starts_with('(') && text.ends_with(')')) return text.substr(1, text.size() - 2);
    return text.substr(0, text.find('('));
}

void WarnBlanked(const char* procedureId, const marketdata::CdmRec& company, const std::string& why, const char* label,
                 const std::string& text) {
    // The warning names the process, the reason, "code:name", and "label=<text>".
    common::WriteInfoLog(common::LogSwitch(1), procedureId, common::log_tag::kWarning, "00",
                         common::State().context.processName + why + "　" + platform::TrimBlanks(company.Key.CorpCode) +
                             ":" + marketdata::CompanyName(company) + "　" + label + "=<" + common::ShownInLog(text) +
                             ">");
}

}  // namespace

std::optional<std::string> ReadProfileNumber(std::string_view text, std::span<const NumberUnit> units) {
    const std::string narrow = common::ToNarrow(text);
    // The note goes before the unit, so "1,000株（…）" narrows to "1,000株(…)" and then becomes
    // "1,000株".
    std::string number = platform::TrimBlanks(WithoutNote(platform::TrimBlanks(narrow)));
    // The default unit has times equal to per, so a number without a unit is not scaled.
    NumberUnit unit;
    for (const NumberUnit& candidate : units) {
        // The first unit in list order that ends the text wins. The text must be longer than the
        // unit, so a unit alone is not read as a number.
        if (number.size() > candidate.unit.size() && number.ends_with(candidate.unit)) {
            unit = candidate;
            number = platform::TrimBlanks(std::string_view(number).substr(0, number.size() - candidate.unit.size()));
            break;
        }
    }
    // Tested after the unit is stripped, so "‐人" yields "-".
    if (common::IsDashesOnly(number)) return "-";
    // A leading sign is refused, so a scaled value is never negative.
    if (number.empty() || number.front() == '-' || number.front() == '+') return std::nullopt;
    // Thousands commas as the numeric test reads them; any other comma
    // ("1,0000") leaves the text no number.
    const std::optional<platform::Currency> value = platform::ParseCurrencyInRange(number);
    if (!value) return std::nullopt;
    // Commas are removed only after the currency parse has accepted them as thousands separators.
    std::erase(number, ',');
    // In the field's own unit the number keeps the digits the page gives.
    if (unit.times == unit.per) return number;
    // The product is taken in 128 bits so that raw × times cannot overflow before the division. A
    // result above the 64-bit range is refused.
    const __int128 scaled = static_cast<__int128>(value->raw()) * unit.times / unit.per;
    if (scaled > INT64_MAX) return std::nullopt;
    return platform::Currency::FromRaw(static_cast<std::int64_t>(scaled)).ToText();
}

void ReadProfileNumbers(std::span<const ProfileNumber> numbers, const marketdata::CdmRec& company,
                        const char* procedureId, std::span<std::string> texts) {
    for (const ProfileNumber& number : numbers) {
        std::string& text = texts[number.field];
        const std::string trimmed = platform::TrimBlanks(text);
        // The none marker is compared with the trimmed text before any parsing.
        if (!number.noneMarker.empty() && trimmed == number.noneMarker) {
            text = number.noneValue;
            continue;
        }
        // An empty field stays empty without a warning.
        if (trimmed.empty()) {
            text.clear();
            continue;
        }
        if (const std::optional<std::string> read = ReadProfileNumber(trimmed, number.units)) {
            text = *read;
            continue;
        }
        WarnBlanked(procedureId, company, "の数値が読めない為、空欄にしました。", number.label, trimmed);
        text.clear();
    }
}

std::optional<platform::Date> StatedProfileDay(std::string_view text) {
    std::string narrow = platform::TrimBlanks(common::ToNarrow(text));
    // Tried as given first, then with dots as slashes, so "2001.03.01" reads as "2001/03/01".
    if (const std::optional<platform::Date> date = platform::ParseDate(narrow)) return date;
    std::replace(narrow.begin(), narrow.end(), '.', '/');
    if (const std::optional<platform::Date> date = platform::ParseDate(narrow)) return date;
    // The last resort is "yyyymm" from YearMonthText, where "2001年3月" gives "200103", which
    // becomes day 1 of March. "2001年" alone gives month 0, which IsValidDate refuses.
    const std::string yearMonth = YearMonthText(narrow, "");
    if (yearMonth.empty()) return std::nullopt;
    const platform::Date first{std::stoi(yearMonth.substr(0, 4)), std::stoi(yearMonth.substr(4)), 1};
    if (!platform::IsValidDate(first.year, first.month, first.day)) return std::nullopt;
    return first;
}

void BlankProfileDatesAhead(std::span<const ProfileDate> dates, const marketdata::CdmRec& company,
                            const char* procedureId, const platform::Date& today, std::span<std::string> texts) {
    for (const ProfileDate& date : dates) {
        std::string& text = texts[date.field];
        const std::optional<platform::Date> day = StatedProfileDay(text);
        // An unreadable date, or one not after today, is left unchanged.
        if (!day || *day <= today) continue;
        WarnBlanked(procedureId, company, "の日付が収集日より後の為、空欄にしました。", date.label,
                    platform::TrimBlanks(text));
        text.clear();
    }
}

}  // namespace collect

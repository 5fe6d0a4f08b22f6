/*
 * Date helpers for quote and profile pages. QuoteDateText normalises a full date, and
 * MonthDayQuoteDate places a month and day in this year or the last one relative to today.
 * RefuseQuoteDatedAhead drops a report whose date field 9 is later than today, together with its
 * price. YearMonthText and YearMonthDigits build "yyyymm" texts, using WholeNumber and
 * LeadingNumber to read digits.
 */
#include "collect/company_pages/quote_dates.h"

#include <charconv>

#include "collect/prices/price_log_lines.h"
#include "common/logs/logs.h"
#include "common/state/run_state.h"
#include "common/text/narrow_text.h"
#include "common/text/web_text.h"
#include "platform/numbers/date_parse.h"
#include "platform/numbers/number_format.h"
#include "platform/text/utf8_text.h"

namespace collect {

namespace {

std::optional<int> WholeNumber(std::string_view text) {
    const std::string trimmed = platform::TrimBlanks(text);
    int value = 0;
    const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    // The whole trimmed text must be the number: "15" is read, "15a" or "" give nullopt.
    if (trimmed.empty() || error != std::errc() || end != trimmed.data() + trimmed.size()) return std::nullopt;
    return value;
}

// The number of the digits a text starts with, at most five of them (a year
// beyond the form, not a number beyond the range); nullopt without any.
std::optional<int> LeadingNumber(std::string_view text) {
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    if (digits == 0) return std::nullopt;
    int value = 0;
    // "123456" reads as 12345, so the year is out of range for YearMonthDigits rather than
    // overflowing.
    for (std::size_t i = 0; i < digits && i < 5; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

}  // namespace

std::optional<std::string> QuoteDateText(std::string_view text) {
    // Returns nullopt whenever ParseDate cannot read the text.
    const std::optional<platform::Date> date = platform::ParseDate(text);
    return date ? std::optional(platform::DateText(*date)) : std::nullopt;
}

bool RefuseQuoteDatedAhead(const marketdata::CdmRec& company, std::initializer_list<std::size_t> fields,
                           const platform::Date& today, marketdata::RpiRec& rpi) {
    // Only field 9 decides; `fields` lists the fields that are overwritten once it is ahead.
    const std::optional<platform::Date> date = platform::ParseDate(rpi.Text[9]);
    // No readable date, or one not after today: false and the report is untouched.
    if (!date || *date <= today) return false;
    const common::RunState& state = common::State();
    common::WriteErrorLog(
        state.errorLogOn, state.procedureId, common::log_tag::kErrApl, "00",
        "株価速報の日付が収集日より後です（除外）。　" + PriceStockText(company) + "　日付=<" + rpi.Text[9] + ">");
    for (const std::size_t field : fields) rpi.Text[field] = kNoQuoteDate;
    // Nor is its price one of any day we hold: without it the quote leaves
    // the code master's latest price, change and ratio as they were.
    rpi.Text[marketdata::kRpiPriceText].clear();
    return true;
}

std::optional<std::string> MonthDayQuoteDate(std::string_view text, const platform::Date& today) {
    static constexpr std::string_view kMonthMark = "月";
    static constexpr std::string_view kDayMark = "日";
    std::string_view monthText;
    std::string_view dayText;
    // "3月15日" and "3/15" both split into "3" and "15". A 月 form that does not end in 日 is refused.
    if (const std::size_t mark = text.find(kMonthMark); mark != std::string_view::npos) {
        monthText = text.substr(0, mark);
        dayText = text.substr(mark + kMonthMark.size());
        if (!dayText.ends_with(kDayMark)) return std::nullopt;
        dayText.remove_suffix(kDayMark.size());
    } else if (const std::size_t slash = text.find('/'); slash != std::string_view::npos) {
        monthText = text.substr(0, slash);
        dayText = text.substr(slash + 1);
    } else {
        return std::nullopt;
    }
    const std::optional<int> month = WholeNumber(monthText);
    const std::optional<int> day = WholeNumber(dayText);
    if (!month || !day) return std::nullopt;
    // A quote is never dated ahead: a day after today is one of last year.
    const bool ahead = *month > today.month || (*month == today.month && *day > today.day);
    // With today in month 1, day 10, "12/25" is ahead, so it gets last year.
    const int year = ahead ? today.year - 1 : today.year;
    // A day that does not exist in the chosen year, such as 2/29 in a non-leap year, gives
    // nullopt.
    if (!platform::IsValidDate(year, *month, *day)) return std::nullopt;
    return platform::DateText({year, *month, *day});
}

std::string YearMonthText(std::string_view text, std::string_view none) {
    const std::string narrow = platform::TrimBlanks(common::ToNarrow(text));
    const std::size_t mark = narrow.find("年");
    // A text without 年 gives `none`.
    if (mark == std::string::npos) return std::string(none);
    const std::optional<int> year = LeadingNumber(platform::TrimBlanks(narrow.substr(0, mark)));
    if (!year) return std::string(none);
    const int month =
        LeadingNumber(platform::TrimBlanks(narrow.substr(mark + std::string_view("年").size()))).value_or(0);
    return YearMonthDigits(*year, month, none);
}

std::string YearMonthDigits(int year, int month, std::string_view none) {
    // Month 0 passes the range check, so a year alone is kept as "yyyy00".
    if (year < 0 || year > 9999 || month < 0 || month > 12) return std::string(none);
    return platform::FormatNumber(static_cast<double>(year), "0000") +
           platform::FormatNumber(static_cast<double>(month), "00");
}

}  // namespace collect

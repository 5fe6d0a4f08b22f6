/*
 * Reads a US quote page that arrives as a table of cells. CheckUsQuotePage locates the starting
 * cell and writes its row and column. ParseUsQuote scans the labels from that cell, copying the
 * text beside each label into a local string. Helpers then split combined texts into report
 * fields: name with market, change with ratio, bid and ask, the ranges, and dividend with yield.
 * The previous close is derived from the price and change fields already written, so those two
 * must be filled first.
 */
#include "collect/company_pages/us_quote_page.h"

#include <optional>
#include <string>

#include "collect/company_pages/quote_dates.h"
#include "collect/company_pages/quote_label_scan.h"
#include "collect/web/label_lookup.h"
#include "collect/web/report_numbers.h"
#include "common/text/narrow_text.h"
#include "common/text/text_compare.h"
#include "common/text/web_text.h"
#include "platform/numbers/date.h"
#include "platform/numbers/date_parse.h"
#include "platform/numbers/numeric_text.h"
#include "platform/text/utf8_text.h"

namespace collect {

namespace {

using platform::Currency;

std::string Trim(std::string_view text) { return platform::TrimBlanks(text); }

// Trims the text and normalizes both sides before comparing, so any differences the normalizer
// removes do not matter.
bool IsNotAvailable(const std::string& text) {
    return common::NormalizeForCompare(Trim(text)) == common::NormalizeForCompare("N/A");
}

// "Apple Inc. (NasdaqGS:AAPL)": the name and the market.
void ReadNameAndMarket(const std::string& text, marketdata::RpiRec& rpi) {
    // Trace for "Apple Inc. (NasdaqGS:AAPL)": the head before the last ')' is "Apple Inc.
    // (NasdaqGS:AAPL", the name before its last '(' is "Apple Inc.", and the market before the
    // last ':' is "NasdaqGS". With no parentheses, the whole trimmed text is the name. With no
    // colon inside them, the market is "Other".
    const std::size_t close = text.rfind(')');
    const std::string head = close == std::string::npos ? text : text.substr(0, close);
    const std::size_t open = close == std::string::npos ? std::string::npos : head.rfind('(');
    if (open == std::string::npos) {
        rpi.Text[2] = Trim(head);
        rpi.Text[3] = "Other";
        return;
    }
    rpi.Text[2] = Trim(head.substr(0, open));
    const std::string inner = head.substr(open + 1);
    const std::size_t colon = inner.rfind(':');
    rpi.Text[3] = colon == std::string::npos ? "Other" : Trim(inner.substr(0, colon));
}

// A trade date after today is one of the year before.
std::string TradeDate(const std::string& text) {
    const std::optional<platform::Date> date = platform::ParseDate(text);
    // Text that does not parse gives kNoQuoteDate, not an empty field.
    if (!date) return kNoQuoteDate;
    const platform::Date today = platform::Now().date;
    if (*date <= today) return platform::DateText(*date);
    // The year comes from the day 365 days earlier, while the month and day stay as printed. A day
    // the earlier year lacks, such as 29 of a February, becomes 28.
    platform::Date earlier{platform::AddDays(*date, -365).year, date->month, date->day};
    if (!platform::IsValidDate(earlier.year, earlier.month, earlier.day)) earlier.day = 28;
    return platform::DateText(earlier);
}

// "Down 1.23 (0.95%)": both parts with the sign of the move.
void ReadChange(const std::string& text, marketdata::RpiRec& rpi) {
    // A zero ratio anywhere in the text makes both fields "0.00" at once, so no sign is ever put
    // on a zero move.
    if (text.find("(0.00%)") != std::string::npos) {
        rpi.Text[12] = rpi.Text[13] = "0.00";
        return;
    }
    std::string amount = "0.00";
    std::string ratio = "0.00";
    common::SplitPair(false, text, "0.00 (0.00%)", amount, ratio, " (", "%)", amount, ratio);
    std::string sign;
    // The direction is looked for only in the amount part. "Down" puts "-" before both the amount
    // and the ratio, while "Up" is just removed.
    if (amount.find("Down") != std::string::npos) {
        sign = "-";
        common::ReplaceInPlace(amount, "Down", "");
    } else {
        common::ReplaceInPlace(amount, "Up", "");
    }
    rpi.Text[12] = sign + Trim(amount);
    rpi.Text[13] = sign + Trim(ratio);
}

void ReadMarketCap(const std::string& text, marketdata::RpiRec& rpi) {
    const std::string value = Trim(text);
    // Empty or N/A gives "0" with an empty unit, so the unit field is cleared on every path.
    if (value.empty() || IsNotAvailable(value)) {
        rpi.Text[18] = "0";
        rpi.Text[19].clear();
        return;
    }
    // A final digit means there is no unit. Otherwise the last character is split off: "2.45T"
    // gives "2.45" and "T".
    const std::string last = platform::RightChars(value, 1);
    if (last.find_first_of("0123456789") != std::string::npos) {
        rpi.Text[18] = value;
        rpi.Text[19].clear();
        return;
    }
    rpi.Text[18] = platform::LeftChars(value, platform::CharCount(value) - 1);
    rpi.Text[19] = last;
}

// `fields` must point at three consecutive entries; the caller passes the starts of two separate
// triples.
void ReadBidOrAsk(std::string_view side, const std::string& text, std::string* fields) {
    common::ThreeTexts parts;
    common::SplitTimesPair(side, text, parts);
    fields[0] = parts.first;
    fields[1] = parts.middle;
    fields[2] = parts.third;
}

// previous close = price - change, "0" unless both are numbers.
std::string PreviousClose(const std::string& price, const std::string& change) {
    // Worked example: price "130.50" and change "-1.23" give 130.50 - (-1.23) = 131.73. If either
    // text is not numeric, or the range check yields nothing, the result is "0".
    if (!platform::IsNumericText(price) || !platform::IsNumericText(change)) return "0";
    const std::optional<Currency> close = WithinCurrencyRange("Prev Close", price + " " + change, [&] {
        return *platform::ParseCurrency(price) - *platform::ParseCurrency(change);
    });
    return close ? close->ToText() : "0";
}

}  // namespace

std::int32_t CheckUsQuotePage(const PageCellTable& table, std::int32_t& row, std::int32_t& col) {
    constexpr std::string_view kStops[] = {"Invalid", "Error"};
    // row and col are passed by reference, so ParseUsQuote can start from the position found here.
    return FindQuoteStart(table, "Finance Search", kStops, row, col);
}

void ParseUsQuote(const marketdata::CdmRec&, marketdata::RpiRec& rpi, const PageCellTable& table, std::int32_t row,
                  std::int32_t col) {
    auto& f = rpi.Text;
    std::string name, price, tradeTime, change, volume, average, open, prevClose, bid, ask, dayRange, yearRange, target,
        marketCap, per, eps, dividend;
    // Each entry ties a label to the local it fills. Both "Last Trade:" and "Index Value:" fill
    // `price`, so stock pages and index pages give a price the same way.
    const QuoteLabel labels[] = {
        {"Edit", true, kLeft, &name},
        {"Last Trade:", false, kRight, &price},
        {"Index Value:", false, kRight, &price},
        {"Trade Time:", false, kRight, &tradeTime},
        {"Change:", false, kRight, &change},
        {"Volume:", false, kRight, &volume},
        {"Avg Vol (3m):", false, kRight, &average},
        {"Open:", false, kRight, &open},
        {"Prev Close:", false, kRight, &prevClose},
        {"Bid:", false, kRight, &bid},
        {"Ask:", false, kRight, &ask},
        {"Day's Range:", false, kRight, &dayRange},
        {"52wk Range:", false, kRight, &yearRange},
        {"1y Target Est:", false, kRight, &target},
        {"Market Cap:", false, kRight, &marketCap},
        {"P/E (ttm):", false, kRight, &per},
        {"EPS (ttm):", false, kRight, &eps},
        {"Div & Yield:", false, kRight, &dividend},
    };
    ScanQuoteLabels(table, row, col, labels);
    // Full-width digits in the prices and the volume are digits, as on the
    // price pages.
    for (std::string* figure : {&price, &open, &prevClose, &dayRange, &volume}) *figure = common::ToNarrow(*figure);

    ReadNameAndMarket(name, rpi);
    f[10] = common::NumberTextOrZero(price);
    f[9] = TradeDate(tradeTime);
    ReadChange(change, rpi);
    f[15] = common::NumberTextOrZero(volume);
    f[17] = common::NumberTextOrZero(average);
    f[20] = common::NumberTextOrZero(open);
    f[29] = common::NumberTextOrZero(prevClose);
    ReadBidOrAsk("S", bid, &f[82]);
    ReadBidOrAsk("B", ask, &f[85]);
    common::SplitRangePair(dayRange, f[22], f[21]);
    common::SplitRangePair(yearRange, f[30], f[31]);
    f[71] = common::NumberTextOrZero(target);
    ReadMarketCap(marketCap, rpi);
    f[44] = common::NumberTextOrZero(per);
    f[47] = common::NumberTextOrZero(eps);
    // An N/A dividend is replaced by "0.00" before splitting, so both the dividend and the yield
    // fields get numbers.
    common::SplitPair(true, IsNotAvailable(dividend) ? std::string("0.00") : dividend, "0.00 (0.00)", "0.00", "0.00",
                      " ", "%", f[40], f[39]);
    f[32] = "0";
    // Reads the price and the signed change already written above, not the page texts, so
    // ReadChange must run before this line.
    f[14] = PreviousClose(f[10], f[12]);
    // Runs last, so it sees every field written above.
    ZeroNumbersBeyondRange(rpi);
}

}  // namespace collect

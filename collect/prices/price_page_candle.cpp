#include "collect/prices/price_page_candle.h"

#include <algorithm>
#include <string_view>

#include "collect/web/page_stock.h"
#include "platform/text/ascii.h"
#include "platform/text/utf8_text.h"

namespace collect {

namespace {

struct CandleWord {
    std::string_view word;
    char candle;
};

constexpr CandleWord kCandleWords[] = {
    {"日足", 'D'}, {"週足", 'W'},  {"月足", 'M'},   {"日次", 'D'},    {"週次", 'W'},
    {"月次", 'M'}, {"Daily", 'D'}, {"Weekly", 'W'}, {"Monthly", 'M'},
};

constexpr std::string_view kWeeklyDateLabel = "週間";
constexpr std::string_view kAverageVolumeLabel = "Avg Vol";

// Rows of weeks or months: a stock may trade seldom, and a long holiday
// leaves a week without a day, so spacing alone tells weeks or months only
// from this many rows on, and only in their own regular form (below).
constexpr long kRowsOfWeeksOrMonths = 4;
// A week's row stands on the week's first trading day, so most rows share
// one weekday; a whole week of holidays leaves one week without a row.
constexpr long kMostWeeksApart = 2;
// A month's row stands on the month's first trading day, at most this day of
// the month after a week of holidays (the first days of October in China).
constexpr int kLatestFirstTradingDay = 10;
// A month's row may stand on its last trading day instead, within this many
// days of the month's end after a week of holidays (the Spring Festival at
// the end of January).
constexpr long kMostDaysBeforeMonthEnd = 10;

char CandleLetter(const std::string& candle) {
    return candle == "D" || candle == "W" || candle == "M" ? candle[0] : '\0';
}

// The one candle that `text` names; none when it names none or several (a
// choice of candles offered on the page). A word of the stock's own name
// ("Direxion Daily …", "… Monthly Income Fund") names none.
char StatedCandle(std::string_view text, std::string_view stockName) {
    const std::string name = platform::AsciiUpperText(stockName);
    char stated = '\0';
    for (const CandleWord& word : kCandleWords) {
        if (text.find(word.word) == std::string_view::npos ||
            name.find(platform::AsciiUpperText(word.word)) != std::string::npos) {
            continue;
        }
        if (stated != '\0' && stated != word.candle) return '\0';
        stated = word.candle;
    }
    return stated;
}

// Weeks from Monday 1900/01/01 on: one number for the days Monday to Sunday.
long WeekNumber(const platform::Date& date) { return platform::DaysBetween({1900, 1, 1}, date) / 7; }

}  // namespace

std::string CandleName(const std::string& candle) {
    switch (CandleLetter(candle)) {
        case 'D': return "日足";
        case 'W': return "週足";
        case 'M': return "月足";
        default: return candle;
    }
}

PageCandle::PageCandle(const std::string& candle) : asked_(CandleLetter(candle)) {}

void PageCandle::ReadStatements(const FetchRec& fetch, const PageCellTable& pageText, std::int32_t headerRow,
                                const PriceColumnMap& map, std::string_view stockName) {
    if (asked_ == '\0') return;
    const std::pair<const char*, std::string> places[] = {{"タイトル", TitlePlace(fetch).text},
                                                          {"見出し", HeadingPlace(pageText, headerRow).text}};
    for (const auto& [place, text] : places) {
        const char stated = StatedCandle(text, stockName);
        if (stated != '\0' && stated != asked_) {
            mismatch_ = std::string(place) + "が" + CandleName(std::string(1, stated));
            return;
        }
    }
    const std::string dateLabel = platform::TrimBlanks(pageText.At(headerRow, map.DateCol));
    if (dateLabel == kWeeklyDateLabel && asked_ != 'W') {
        mismatch_ = "項目名が<" + dateLabel + ">";
        return;
    }
    if (map.VolumeCol > 0 && asked_ == 'D' &&
        platform::TrimBlanks(pageText.At(headerRow, map.VolumeCol)) == kAverageVolumeLabel) {
        mismatch_ = "項目名が<" + std::string(kAverageVolumeLabel) + ">";
    }
}

void PageCandle::AddRow(const platform::Date& date, bool monthOnly) {
    if (asked_ == '\0' || mismatch_) return;
    if (monthOnly && asked_ != 'M') {
        mismatch_ = "月単位の日付";
        return;
    }
    if (newer_ && *newer_ == date) return;
    if (newer_) {
        if (asked_ == 'M' && newer_->year == date.year && newer_->month == date.month) {
            mismatch_ = "同じ月に2行";
            return;
        }
        const long weeksApart = WeekNumber(*newer_) - WeekNumber(date);
        if (weeksApart == 0) {
            twoInAWeek_ = true;
            if (asked_ == 'W') {
                mismatch_ = "同じ週に2行";
                return;
            }
        }
        const int monthsApart = (newer_->year - date.year) * 12 + newer_->month - date.month;
        weekGap_ = weekGap_ || weeksApart > kMostWeeksApart;
        twoInAMonth_ = twoInAMonth_ || monthsApart == 0;
        monthGap_ = monthGap_ || monthsApart > 1;
    }
    lateInMonth_ = lateInMonth_ || date.day > kLatestFirstTradingDay;
    earlyInMonth_ = earlyInMonth_ || platform::AddDays(date, kMostDaysBeforeMonthEnd).month == date.month;
    ++weekdays_[static_cast<std::size_t>(platform::Weekday(date)) % weekdays_.size()];
    newer_ = date;
    ++rows_;
}

// Days asked, rows of weeks or months given: one row a week in a row of
// weeks, most on one weekday; or one a month in a row of months, each early
// in its month or each late in it. A seldom-traded stock's days, a row now
// and then on any day, are neither.
const std::optional<std::string>& PageCandle::Mismatch() {
    if (mismatch_ || asked_ != 'D' || rows_ < kRowsOfWeeksOrMonths) return mismatch_;
    const long oneWeekday = *std::max_element(weekdays_.begin(), weekdays_.end());
    if (!twoInAWeek_ && !weekGap_ && oneWeekday * 4 >= rows_ * 3) {
        mismatch_ = "週1行以下の間隔";
    } else if (!twoInAMonth_ && !monthGap_ && (!lateInMonth_ || !earlyInMonth_)) {
        mismatch_ = "月1行以下の間隔";
    }
    return mismatch_;
}

}  // namespace collect

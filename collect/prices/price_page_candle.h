#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "collect/prices/price_table.h"
#include "collect/web/page_cell_table.h"
#include "collect/web/page_fetch.h"
#include "platform/numbers/date.h"

namespace collect {

// Whether a price page can be of the candle asked for ("D", "W" or "M"; any
// other letter is not checked). A page states its candle in words (its title
// or the heading above its table naming one kind alone: "日足", "週足",
// "月足", "Daily", "Weekly", "Monthly", unless the stock's name has the
// word), in its labels (the weekly date label "週間"; an average volume, "Avg
// Vol", is no day's) and in its rows: a row dated by its month alone is a
// month's, two rows of one week (Monday to Sunday) are days, two of one
// month are no months, and four or more rows in the regular form of weeks
// (one in each week, most on one weekday) or of months (one in each month,
// all early in it or all late in it, as a site dates a month by its first or
// its last trading day) are no days.
// Holidays shift a week's or a month's row to its first (or a month's to its
// last) trading day and leave long spaces between days, and a seldom-traded
// stock's days stand a week or more apart on any weekday: none of that is
// refused, nor a page too short to say.
class PageCandle {
public:
    explicit PageCandle(const std::string& candle);

    // Reads the title, the heading and the labels of the table whose header
    // is at `headerRow`, on the page of the stock named `stockName`.
    void ReadStatements(const FetchRec& fetch, const PageCellTable& pageText, std::int32_t headerRow,
                        const PriceColumnMap& map, std::string_view stockName);
    // A price row of the page, in the page's order (newest first), dated
    // `date` as the page wrote it; `monthOnly` when it named no day.
    void AddRow(const platform::Date& date, bool monthOnly);

    // Why the page cannot be of the candle asked, or nullopt.
    const std::optional<std::string>& Mismatch();

private:
    char asked_;
    std::optional<std::string> mismatch_;
    std::optional<platform::Date> newer_;
    long rows_ = 0;
    bool twoInAWeek_ = false;
    bool twoInAMonth_ = false;
    bool weekGap_ = false;       // two rows more weeks apart than a week's holidays
    bool monthGap_ = false;      // two rows more than a month apart
    bool lateInMonth_ = false;   // a row later in its month than a first trading day
    bool earlyInMonth_ = false;  // a row earlier in its month than a last trading day
    std::array<long, 7> weekdays_{};
};

// The name of a candle letter as the logs give it ("日足", "週足", "月足"),
// the letter itself for any other.
std::string CandleName(const std::string& candle);

}  // namespace collect

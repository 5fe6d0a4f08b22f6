#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/numbers/date.h"
#include "tests/support/page_statement.h"

namespace testsupport {

class PageServer;

// Columns 0 to 6 of a series line as the collector stores them: date
// "yyyy/mm/dd", open, high, low, close, volume, adjusted close (numbers
// without thousands separators).
using PriceLine = std::array<std::string, 7>;

// A loopback site serving price-history pages from a small price model that
// the test shapes and may change between runs (all members are thread-safe).
//
// The model: stocks by country ("JPN", "USA", "CHN") and code, each with
// rows from a first to a last date: daily rows on weekdays but holidays,
// weekly rows on the first of those days of every week and monthly rows on
// the 1st of every month that holds a day of that range. Prices and volumes follow from the code and the
// date alone, so a row never changes when the range grows. Dividend and split
// rows stand beside the price rows, on pages of every candle.
//
// The pages: "/t" (Japan, 50 rows, Shift_JIS) and "/q/hp" (US and Chinese
// stocks, 66 rows, Chinese codes with their market suffix), rows newest
// first, page y showing rows y to y+L-1 of those between the query's dates.
// Each names its stock in its title: 【7203】 on the Japanese pages, (IBM) or
// (600000.SS) on the portal.
// A query that breaks the page's rules (key order, field forms, row counts,
// page offsets) is answered with 400 and recorded as a violation.
class PriceSite {
public:
    PriceSite();
    ~PriceSite();
    PriceSite(const PriceSite&) = delete;
    PriceSite& operator=(const PriceSite&) = delete;

    // "127.0.0.1:port", as the host settings hold it.
    std::string HostPort() const;
    // Points HpGet\SiteJpPrices and HpGet\SiteUsPortal at this site; needs
    // the settings store of a program folder.
    void UseAsPriceSites() const;

    // A stock with rows from `first` to `last` (replacing one of the same
    // country and code). A Chinese stock answers only to its `marketSuffix`
    // (".hk", ".ss", ".sz"); a wrong or missing suffix gets the invalid-ticker page.
    void AddStock(const std::string& country, const std::string& code, platform::Date first, platform::Date last,
                  const std::string& marketSuffix = "");
    // Moves the stock's last date, adding (or taking away) its newest rows.
    void SetLastDate(const std::string& country, const std::string& code, platform::Date last);
    // A dividend row: "$ <amount> Cash Dividend" (Japan "$ <amount> 配当金").
    void AddDividend(const std::string& country, const std::string& code, platform::Date date,
                     const std::string& amount);
    // A split row of `from` old shares into `to` new ones: "<to> : <from> Stock
    // Split" (Japan "分割: <from>株 -> <to>株").
    void AddSplit(const std::string& country, const std::string& code, platform::Date date, int from, int to);

    // Days the stock has no row on (a market's holidays, a day the site
    // withdrew): its week's row stands on the week's first other weekday,
    // and on the portal its month's row on the month's first trading day.
    void AddHolidays(const std::string& country, const std::string& code, const std::vector<platform::Date>& days);

    // Every page of the stock answers 500 while `failing` holds.
    void SetFailing(const std::string& country, const std::string& code, bool failing);
    // The stock's next `pages` pages come, then it fails as SetFailing does.
    void FailAfterPages(const std::string& country, const std::string& code, int pages);
    // `count` pages of the stock come without their table (the site's busy
    // page), from its `nth` request on (counting every request made for it,
    // from 1), or from the next.
    void SetTablelessPages(const std::string& country, const std::string& code, int count, int nth = 0);
    // Every page of the stock shows its first rows, whatever the position asked for.
    void IgnorePagePositions(const std::string& country, const std::string& code);

    // Ways a page can come wrong while its answer looks whole.
    enum class PageFault {
        CutShort,             // the page ends in the middle of its table
        UndeclaredIso2022Jp,  // a Japanese page in ISO-2022-JP, its charset named nowhere
        RepeatedDate,         // the page's sixth row repeats the fifth's date with another volume
        UndatedRow,           // a row dated 1969/12/31 stands after the page's fifth row
        FutureRow,            // a row dated a year after the query's To date tops the page
        OtherStock,           // the page of another stock (ServeOtherStock)
        // Pages that look whole and lie:
        ShortPage,            // only the page's first ten rows
        HeaderOnly,           // the table's header row alone
        ForeignCharsetDates,  // the dates written "2026年12月4日" in EUC-JP, on a page of another charset
        ForeignCharsetRows,   // so the dates of the page's rows 3 to 12 alone
        ShiftedRows,          // the page starts two rows above the position asked for, as when two
                              // days came while the run paged (past the last page: its last two rows)
        ImpossiblePrices,     // rows 2 to 6 with prices that cannot be true (all 0, a negative close,
                              // high below low, "NaN", "1e308"); row 7 in full-width digits; rows 8
                              // to 11 with a negative volume, a volume of a half share, a close and
                              // a volume with a comma of no thousands ("123,4"); row 12 with blanks
                              // around every cell
        WeeklyRows,           // the weekly rows of the dates asked, as the weekly page shows them
        MonthlyRows,          // so the monthly rows
        AscendingRows,        // the page's rows oldest first
    };
    // `count` pages of the stock come with `fault`, from its `nth` request on
    // (counting every request made for it, from 1).
    void SetFaultyPages(const std::string& country, const std::string& code, PageFault fault, int nth, int count);
    // `count` pages of the stock, from its `nth` request on, are the pages of
    // the stock `otherCode` of its country, as that stock's request would get.
    void ServeOtherStock(const std::string& country, const std::string& code, const std::string& otherCode, int nth,
                         int count);

    // The stock's pages state its code as `statement` says: in the title and
    // the heading above the table ("1301 株価時系列"; on the portal plainly
    // "Symbol:IBM - Historical Prices").
    void SetStatement(const std::string& country, const std::string& code, const PageStatement& statement);

    // The dates of the rows that ImpossiblePrices made false, for any page of the stock.
    std::vector<platform::Date> FalsifiedDates(const std::string& country, const std::string& code) const;

    // Each rule-breaking request: its target, ": ", and what was wrong.
    std::vector<std::string> Violations() const;
    // Requests per path ("/t", "/q/hp", or any other that was asked).
    int Requests(const std::string& path) const;
    // Requests that named the stock, wrong market suffixes included.
    int Requests(const std::string& country, const std::string& code) const;

    // The stock's price rows of candle 'D', 'W' or 'M' (either case) between
    // the two dates, oldest first, dividend and split rows left out.
    std::vector<PriceLine> ExpectedRows(const std::string& country, const std::string& code, char candle,
                                        platform::Date from, platform::Date to) const;
    // Its dividend and split rows between the two dates, oldest first: date
    // and event text, the other columns empty.
    std::vector<PriceLine> ExpectedEvents(const std::string& country, const std::string& code, platform::Date from,
                                          platform::Date to) const;

private:
    struct Model;
    std::unique_ptr<Model> model_;
    std::unique_ptr<PageServer> server_;  // after the model: it stops before the model goes
};

}  // namespace testsupport

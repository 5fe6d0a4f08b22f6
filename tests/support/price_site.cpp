/*
 * Serves historical price pages of test-registered stocks from a loopback server and gives the
 * rows a reader should get from them. Requests to "/t" are checked as Japanese pages and "/q/hp"
 * as portal pages: Serve checks the query against the kind's key order and date rules, logs each
 * breach as a violation with a 400 answer, then finds the stock, counts the request and applies
 * its failing, busy and fault settings in that order. Prices are not stored: PricesOn derives them
 * from the code and the day, so ExpectedRows and the served tables agree. Every public method and
 * Serve take the model's mutex.
 */
#include "tests/support/price_site.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

#include "common/settings/settings.h"
#include "platform/numbers/number_format.h"
#include "platform/text/cp932.h"
#include "tests/collect/page_pages.h"
#include "tests/collect/page_server.h"

namespace testsupport {

namespace {

using platform::Date;

// Indexed by month minus one for the portal's "9-Mar-05" dates.
constexpr std::array<const char*, 12> kMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// One of the two page kinds. Both name the From date c/a/b and the To date
// f/d/e (year, month, day); they differ in key order, month base and size.
struct PageKind {
    // The query keys in the exact order the page accepts; CheckQuery rejects any other order, a
    // missing key, an extra key or a repeated one.
    std::vector<std::string> keys;
    // Subtracted from the query month: with 0, as on the portal, "02" is March; with 1, as on
    // Japanese pages, "03" is March.
    int firstMonth;  // what January is written as
    // Rows per page; the position y must be a multiple of it, and a page shows at most this many
    // rows from there.
    int lines;
    bool japanese;
};

// Example: c=2005&a=03&b=9&f=2005&d=04&e=1&g=d&s=1001&y=50&z=1001 asks for the second page of
// daily rows from 9 March to 1 April 2005.
const PageKind kJapanPage{{"c", "a", "b", "f", "d", "e", "g", "s", "y", "z"}, 1, 50, true};
// Example: s=ABC&a=02&b=9&c=2005&d=03&e=1&f=2005&g=d&z=66&y=0 asks for the first page of the same
// span, with months counted from 0 and z fixed at 66.
const PageKind kPortalPage{{"s", "a", "b", "c", "d", "e", "f", "g", "z", "y"}, 0, 66, false};

// ---- the price model ----

struct Prices {
    std::int64_t open, high, low, close, volume;  // yen, or cents on the US portal
};

// Mixes each byte of the code into one 64-bit value, so a code always gets the same base level and
// the same daily figures.
std::uint64_t CodeHash(const std::string& code) {
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : code) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

Prices PricesOn(const std::string& code, const Date& date) {
    const std::uint64_t hash = CodeHash(code);
    // Days since 1 January 1900 seed the daily variation, so a date always gets the same prices
    // for a code.
    const auto day = static_cast<std::uint64_t>(platform::DaysBetween({1900, 1, 1}, date));
    // A value in [0, range) from the code, the day and a salt; each salt gives a separate figure
    // for the same day.
    const auto wiggle = [&](std::uint64_t salt, std::uint64_t range) {
        std::uint64_t x = (hash ^ (day * 0x9E3779B97F4A7C15ull + salt)) * 0xBF58476D1CE4E5B9ull;
        x ^= x >> 31;
        return static_cast<std::int64_t>(x % range);
    };
    // A level from 500 to 2499, fixed per code; open and close each lie 0 to 119 above it.
    const auto base = static_cast<std::int64_t>(500 + hash % 2000);
    const std::int64_t open = base + wiggle(1, 120);
    const std::int64_t close = base + wiggle(2, 120);
    // High and low widen the open-close span by up to 29 each, so low is at least 471; volume runs
    // from 500 to 4,500,000 in steps of 500. Example: open 1030 and close 1010 give a high of 1030
    // to 1059 and a low of 981 to 1010.
    return {open, std::max(open, close) + wiggle(3, 30), std::min(open, close) - wiggle(4, 30), close,
            (1 + wiggle(5, 9000)) * 500};
}

// The dates of the candle's price rows from `first` to `last`, oldest first:
// days on weekdays but `holidays`, a week's row on its first such day (a week
// without one has none).
std::vector<Date> CandleDates(char candle, const Date& first, const Date& last, const std::set<Date>& holidays) {
    // Weekdays 1 and 7 are not trading days, and neither are the stock's holidays.
    const auto trading = [&](const Date& d) {
        const int weekday = platform::Weekday(d);
        return weekday != 1 && weekday != 7 && !holidays.contains(d);
    };
    std::vector<Date> dates;
    if (candle == 'd') {
        for (Date d = first; d <= last; d = platform::AddDays(d, 1)) {
            if (trading(d)) dates.push_back(d);
        }
    } else if (candle == 'w') {
        // Days back to the week's start: weekday 2 gives 0 and weekday 1 gives 6, so the first
        // week's row can fall before `first`.
        const int sinceMonday = (platform::Weekday(first) + 5) % 7;
        for (Date monday = platform::AddDays(first, -sinceMonday); monday <= last;
             monday = platform::AddDays(monday, 7)) {
            Date d = monday;
            // Only holidays move the week's row to a later day.
            for (int day = 0; day < 5 && holidays.contains(d); ++day) d = platform::AddDays(d, 1);
            if (!holidays.contains(d) && d <= last) dates.push_back(d);
        }
    } else {
        // A monthly row stands on the 1st of each month from `first`'s month on, even on a holiday
        // or a weekend; ShownDate moves it for the portal.
        for (Date d{first.year, first.month, 1}; d <= last;
             d = d.month == 12 ? Date{d.year + 1, 1, 1} : Date{d.year, d.month + 1, 1}) {
            dates.push_back(d);
        }
    }
    return dates;
}

// The candle's price rows of a stock from `first` to `last` that lie between
// `from` and `to`.
std::vector<Date> PriceDates(char candle, const Date& first, const Date& last, const Date& from, const Date& to,
                             const std::set<Date>& holidays) {
    // Clips the stock's span to the asked one; the erase drops weekly and monthly rows that start
    // before `from`. Example: from 2005-03-09 with monthly candles yields a 2005-03-01 row, which
    // is removed, so April 1 is the first row.
    std::vector<Date> dates = CandleDates(candle, std::max(first, from), std::min(last, to), holidays);
    std::erase_if(dates, [&](const Date& date) { return date < from; });
    return dates;
}

// Portal prices are cents with two decimals on pages and in expected rows alike (1234 gives
// "12.34"); yen get thousands commas on a page ("1,234") and none in expected rows ("1234").
std::string PriceText(bool japanese, std::int64_t value, bool onPage) {
    if (!japanese) return platform::FormatNumber(static_cast<double>(value) / 100.0, "0.00");
    return onPage ? platform::FormatNumber(static_cast<double>(value), "#,##0") : std::to_string(value);
}

// Volumes are whole numbers: "4,500" on a page, "4500" in expected rows.
std::string VolumeText(std::int64_t value, bool onPage) {
    return onPage ? platform::FormatNumber(static_cast<double>(value), "#,##0") : std::to_string(value);
}

// Open, high, low, close, volume and adjusted close (the close: the model
// adjusts nothing).
std::array<std::string, 6> PriceCells(bool japanese, const std::string& code, const Date& date, bool onPage) {
    const Prices p = PricesOn(code, date);
    const std::string close = PriceText(japanese, p.close, onPage);
    return {PriceText(japanese, p.open, onPage), PriceText(japanese, p.high, onPage),
            PriceText(japanese, p.low, onPage),  close,
            VolumeText(p.volume, onPage),        close};
}

// The digits of a number with a comma before the last one, as no thousands
// comma stands: "1,234" as "123,4", "12.50" as "125,0".
std::string Misgrouped(std::string text) {
    // Both separators go first, so "12.50" becomes "1250" before the comma makes it "125,0".
    std::erase_if(text, [](char c) { return c == ',' || c == '.'; });
    text.insert(text.size() - 1, ",");
    return text;
}

// Japanese pages write daily rows "2005/3/9", weekly ones "2005年3月9日" and
// monthly ones "2005年3月"; the portal writes every row "9-Mar-05".
std::string DateOnPage(bool japanese, char candle, const Date& date) {
    const std::string y = std::to_string(date.year);
    const std::string m = std::to_string(date.month);
    const std::string d = std::to_string(date.day);
    if (!japanese) {
        // Two-digit year: 2005 gives "05".
        return d + "-" + kMonthNames[static_cast<std::size_t>(date.month - 1)] + "-" +
               platform::FormatNumber(date.year % 100, "00");
    }
    if (candle == 'd') return y + "/" + m + "/" + d;
    if (candle == 'w') return y + "年" + m + "月" + d + "日";
    return y + "年" + m + "月";
}

// Marks a date that a page of ForeignCharsetDates writes in EUC-JP.
constexpr char kDateMark = '\x01';

// ---- the query rules ----

struct Query {
    std::string code;  // s
    char candle = 'd';
    Date from;
    Date to;
    // The y value: the row a page starts at, counted from the newest row, 0 for the first page.
    long position = 0;
};

bool AllDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// A decimal number without leading zeros.
std::optional<long> PlainNumber(const std::string& text) {
    // At most nine digits keeps stol in range; "0" passes, "05" does not.
    if (!AllDigits(text) || text.size() > 9 || (text.size() > 1 && text[0] == '0')) return std::nullopt;
    return std::stol(text);
}

std::optional<Date> QueryDate(const std::string& year, const std::string& month, const std::string& day,
                              int firstMonth) {
    const std::optional<long> d = PlainNumber(day);
    // The year must be four digits and the month two, zero-padded; the day must not be padded, so
    // "03" and "9" pass while "3" and "09" fail.
    if (year.size() != 4 || !AllDigits(year) || month.size() != 2 || !AllDigits(month) || !d) return std::nullopt;
    // Turns the query month into a calendar month; "00" with base 1 becomes 0 and fails the
    // validity check.
    const Date date{std::stoi(year), std::stoi(month) - firstMonth + 1, static_cast<int>(*d)};
    if (!platform::IsValidDate(date.year, date.month, date.day)) return std::nullopt;
    return date;
}

// What breaks the page's rules in `query`, or "" when nothing does.
std::string CheckQuery(const PageKind& kind, const std::string& query, Query& out) {
    std::map<std::string, std::string> values;
    std::vector<std::string> keys;
    std::size_t start = 0;
    // Splits at '&' up to and including the end, so an empty query or a trailing '&' yields an
    // empty pair and the no-value error.
    while (start <= query.size()) {
        const std::size_t end = std::min(query.find('&', start), query.size());
        const std::string pair = query.substr(start, end - start);
        const std::size_t eq = pair.find('=');
        if (eq == std::string::npos) return "parameter without a value: " + pair;
        keys.push_back(pair.substr(0, eq));
        // A repeated key overwrites its value, but the keys list keeps both entries, so the order
        // check still rejects the query.
        values[keys.back()] = pair.substr(eq + 1);
        start = end + 1;
    }
    if (keys != kind.keys) return "keys out of order or missing";
    const std::optional<Date> from = QueryDate(values["c"], values["a"], values["b"], kind.firstMonth);
    if (!from) return "bad From date";
    const std::optional<Date> to = QueryDate(values["f"], values["d"], values["e"], kind.firstMonth);
    if (!to) return "bad To date";
    const std::string& candle = values["g"];
    if (candle != "d" && candle != "w" && candle != "m") return "bad candle";
    if (values["s"].empty()) return "no code";
    // Japanese pages require z to repeat the code; the portal requires z to be its row count as
    // text, "66".
    if (kind.japanese ? values["z"] != values["s"] : values["z"] != std::to_string(kind.lines)) return "bad z";
    const std::optional<long> position = PlainNumber(values["y"]);
    // The position must start a page: 0, 50, 100 on Japanese pages; 0, 66, 132 on the portal.
    if (!position || *position % kind.lines != 0) return "bad position";
    // `out` is written only when every rule holds.
    out = {values["s"], candle[0], *from, *to, *position};
    return "";
}

// ---- the pages ----

// In Shift_JIS as the site declares it, or in ISO-2022-JP without a word of it.
std::string JapanesePage(const std::string& code, const std::string& body, bool iso2022jp,
                         const PageStatement& statement) {
    // Only the Shift_JIS form declares its charset.
    const std::string meta =
        iso2022jp ? "" : "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">";
    const std::string stated = statement.Code(code);
    // The title names `titled` in place of the asked code when it is set, while the name row keeps
    // the asked code.
    const std::string titled = statement.titled.empty() ? code : statement.titled;
    // With nameCells the code and the stated code get cells of their own; otherwise one paragraph
    // gives the stated code, the heading and any related stock.
    const std::string nameRow = statement.nameCells
                                    ? "<table><tr><td>銘柄" + code + "</td><td>【" + stated + "】</td></tr></table>"
                                    : "<p>" + stated + " 株価時系列" + statement.Related() + "</p>";
    // A plain statement leaves the bracketed code and the related stock out of the title, giving
    // "銘柄1001：時系列".
    const std::string page = "<html><head>" + meta + "<title>銘柄" + titled +
                             statement.Either("【" + statement.Code(titled) + "】" + statement.Related(), "") +
                             "：時系列</title></head><body>" +
                             statement.WithAside(nameRow + (statement.unitRow ? "<p>(単位:1000)</p>" : "") + body) +
                             "</body></html>";
    // The page is assembled as text and encoded only at the end.
    return iso2022jp ? EncodeBytes("ISO-2022-JP", page) : platform::ToCp932(page).bytes;
}

std::string PortalPage(const std::string& symbol, const std::string& body, const PageStatement& statement) {
    std::string upper = statement.Code(symbol);
    // The symbol is upper-cased for the title and heading, whatever case the query used.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Bracketed statements name the symbol in the title, "Stock (ABC) Historical Prices"; plain
    // ones name it in the heading as "Symbol:ABC".
    return "<html><head><title>Stock" + statement.Either(" (" + upper + ")", "") +
           " Historical Prices</title></head><body>" +
           statement.WithAside(
               statement.Either("<p>Historical Prices</p>", "<p>Symbol:" + upper + " - Historical Prices</p>") +
               (statement.unitRow ? "<p>(単位:1000)</p>" : "") + body) +
           "</body></html>";
}

std::string HeaderRow(bool japanese, char candle) {
    // The portal labels volume "Avg Vol" on weekly pages only.
    const std::vector<std::string> labels =
        japanese ? std::vector<std::string>{"日付", "始値", "高値", "安値", "終値", "出来高", "調整後終値*"}
                 : std::vector<std::string>{
                       "Date", "Open", "High", "Low", "Close", candle == 'w' ? "Avg Vol" : "Volume", "Adj Close*"};
    std::string row = "<tr>";
    for (const std::string& label : labels) row += "<th>" + label + "</th>";
    return row + "</tr>\n";
}

}  // namespace

// ---- the site ----

struct PriceSite::Model {
    // One registered stock: its span of prices, its events, the settings that Serve counts down
    // and the rows the pages have falsified so far.
    struct Stock {
        std::string code;  // without a market suffix: the prices follow from it
        Date first;
        Date last;
        // The portal suffix, dot included, such as ".SS"; a Chinese query symbol must end in
        // exactly this.
        std::string suffix;
        // Event texts by date; several on one day keep their insertion order.
        std::multimap<Date, std::string> events;
        bool failing = false;
        int pagesBeforeFailing = -1;  // none counted down
        // Busy pages still to serve, from request number tablelessFrom on.
        int tableless = 0;
        int tablelessFrom = 0;
        // Requests that named this stock, counted from 1, with 500 answers included.
        int requests = 0;
        // Every page then starts at row 0 whatever y asks, so each page repeats the first.
        bool ignoresPositions = false;
        PageFault fault = PageFault::CutShort;
        // Faulty pages start at this request number and last for faultCount requests.
        int faultFrom = 0;
        int faultCount = 0;
        std::pair<std::string, std::string> other;  // the country and code of OtherStock's pages
        PageStatement statement;
        // Shown dates of rows given false values, gathered over every page served.
        std::set<Date> falsified;
        std::set<Date> holidays;
    };
    using Key = std::pair<std::string, std::string>;  // country, code

    // One row of a page: a price row, or an event and its text.
    struct Row {
        Date date;
        // Points into the stock's events map; it stays valid for one page because the mutex is
        // held while the page is built.
        const std::string* event = nullptr;
    };

    // Guards stocks and violations; Serve runs on the server's thread and the public methods on
    // the test's thread.
    mutable std::mutex mutex;
    std::map<Key, Stock> stocks;
    // Each rejected request as "target: reason".
    std::vector<std::string> violations;

    // Throws std::out_of_range for an unregistered stock, as std::map::at does.
    Stock& At(const std::string& country, const std::string& code) { return stocks.at({country, code}); }
    const Stock& At(const std::string& country, const std::string& code) const { return stocks.at({country, code}); }

    // Rows between the dates, newest first; an event stands above the price
    // row of its day.
    static std::vector<Row> PageList(const Stock& stock, char candle, const Date& from, const Date& to) {
        std::vector<Row> rows;
        for (const Date& date : PriceDates(candle, stock.first, stock.last, from, to, stock.holidays)) {
            rows.push_back({date});
        }
        // Events count from `from` to `to` inclusive, whatever the trading days, holidays or the
        // stock's own span.
        for (auto it = stock.events.lower_bound(from); it != stock.events.end() && it->first <= to; ++it) {
            rows.push_back({it->first, &it->second});
        }
        // Newest first; on one date the events sort above the price row, and stable_sort keeps
        // same-day events in map order.
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
            return a.date != b.date ? a.date > b.date : a.event != nullptr && b.event == nullptr;
        });
        return rows;
    }

    // The stock a query names: on the portal a US code, or a Chinese code
    // with a market suffix, which must be the stock's own.
    Stock* Named(const PageKind& kind, const std::string& symbol, bool& wrongSuffix) {
        wrongSuffix = false;
        if (kind.japanese) return Find("JPN", symbol);
        if (Stock* stock = Find("USA", symbol)) return stock;
        // Otherwise the part before the last dot names a Chinese stock; without a dot the whole
        // symbol is the code and the suffix must be empty. Example: "600418.SZ" finds stock 600418
        // but sets wrongSuffix when its suffix is ".SS".
        const std::size_t dot = symbol.rfind('.');
        Stock* stock = Find("CHN", symbol.substr(0, dot));
        wrongSuffix = stock != nullptr && stock->suffix != (dot == std::string::npos ? "" : symbol.substr(dot));
        return stock;
    }

    Stock* Find(const std::string& country, const std::string& code) {
        auto it = stocks.find({country, code});
        return it == stocks.end() ? nullptr : &it->second;
    }

    void Serve(const PageKind& kind, const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(mutex);
        // Everything after '?' is the query; a target without '?' is checked as an empty query and
        // rejected.
        const std::size_t mark = request.target.find('?');
        Query query;
        const std::string wrong =
            CheckQuery(kind, mark == std::string::npos ? "" : request.target.substr(mark + 1), query);
        if (!wrong.empty()) {
            violations.push_back(request.target + ": " + wrong);
            response.status = 400;
            response.set_content(wrong, "text/plain");
            return;
        }
        bool wrongSuffix = false;
        Stock* stock = Named(kind, query.code, wrongSuffix);
        if (stock != nullptr) {
            // The request is counted before any failure, so the count includes 500 answers but not
            // requests that broke the query rules.
            ++stock->requests;
            // Countdown: with pages 2, requests 1 and 2 succeed (2, then 1, then 0), request 3
            // sets failing, and failing then holds for every later request.
            if (stock->pagesBeforeFailing == 0) stock->failing = true;
            if (stock->pagesBeforeFailing >= 0) --stock->pagesBeforeFailing;
        }
        if (stock != nullptr && stock->failing) {
            response.status = 500;
            return;
        }
        std::optional<PageFault> fault;
        // With nth 3 and count 2, requests 3 and 4 are faulty and later ones are normal.
        if (stock != nullptr && stock->faultCount > 0 && stock->requests >= stock->faultFrom) {
            --stock->faultCount;
            fault = stock->fault;
        }
        if (fault == PageFault::OtherStock) {
            // Serves the other stock's rows under its code and suffix; the other stock's request
            // count is not touched.
            stock = &At(stock->other.first, stock->other.second);
            query.code = stock->code + stock->suffix;
            wrongSuffix = false;
        }
        std::string body;
        // Only the portal answers an unknown or wrongly suffixed symbol this way; an unknown
        // Japanese code gets an empty table and so the no-data text.
        if (!kind.japanese && (stock == nullptr || wrongSuffix)) {
            body = "<p>Invalid Ticker Symbol</p>";
        } else if (stock != nullptr && stock->tableless > 0 && stock->requests >= stock->tablelessFrom) {
            // A busy page uses up one of the count and carries no table, yet is answered 200.
            --stock->tableless;
            body = kind.japanese ? "<p>ただいまアクセスが集中しています。</p>"
                                 : "<p>Please try again in a few minutes.</p>";
        } else {
            body = Table(kind, stock, query, fault);
        }
        // After OtherStock this is the other stock's statement.
        const PageStatement statement = stock != nullptr ? stock->statement : PageStatement{};
        // A Japanese page heads itself with query.code, so an OtherStock page names the other
        // code.
        std::string page = kind.japanese
                               ? JapanesePage(query.code, body, fault == PageFault::UndeclaredIso2022Jp, statement)
                               : PortalPage(query.code, body, statement);
        // Cut in the middle of the table: the length sent is the length cut.
        if (fault == PageFault::CutShort) page.resize(page.size() * 3 / 5);
        // Only these two faults put date marks in the table, and WithEucJpDates removes them
        // again.
        if (fault == PageFault::ForeignCharsetDates || fault == PageFault::ForeignCharsetRows) {
            page = WithEucJpDates(page, kind.japanese);
            // The portal's pages name no charset: this one names one its dates are not in.
            if (!kind.japanese) {
                // The only portal answer that declares a charset, and its dates are not in it.
                response.set_content(page, "text/html; charset=UTF-8");
                return;
            }
        }
        response.set_content(page, "text/html");
    }

    // The page with each date between kDateMark marks turned into EUC-JP.
    static std::string WithEucJpDates(const std::string& page, bool cp932) {
        std::string out;
        std::size_t at = 0;
        // The marks come in pairs around each date; text between the pairs is copied unchanged.
        for (std::size_t open = page.find(kDateMark); open != std::string::npos; open = page.find(kDateMark, at)) {
            const std::size_t close = page.find(kDateMark, open + 1);
            const std::string date = page.substr(open + 1, close - open - 1);
            // A Japanese page holds the date as CP932 bytes by now, so it is decoded to text
            // before the EUC-JP encoding; a portal page is still text.
            out += page.substr(at, open - at) + ToEucJpBytes(cp932 ? platform::FromCp932(date).text : date);
            at = close + 1;
        }
        return out + page.substr(at);
    }

    // The date a page shows for a price row of `date`: a month's row on the
    // portal stands on the month's first trading day where the stock has
    // holidays (a Japanese page names the month alone).
    static Date ShownDate(const Stock& stock, char candle, bool japanese, const Date& date) {
        // A Japanese monthly row names no day, and for a portal stock without holidays the 1st
        // stays, even on a weekend.
        if (candle != 'm' || japanese || stock.holidays.empty()) return date;
        Date day = date;
        // Example: a 1st on weekday 7, with a holiday on the 3rd, is shown as the 4th.
        while (platform::Weekday(day) == 1 || platform::Weekday(day) == 7 || stock.holidays.contains(day)) {
            day = platform::AddDays(day, 1);
        }
        return day;
    }

    // The page's rows as a table, or the no-data text when there are none;
    // `fault` may add false rows, or leave rows out.
    static std::string Table(const PageKind& kind, Stock* stock, const Query& query, std::optional<PageFault> fault) {
        // The rows of another candle than the one asked for, as its pages show them.
        const char candle = fault == PageFault::WeeklyRows ? 'w' : fault == PageFault::MonthlyRows ? 'm' : query.candle;
        // No stock means no rows, and so the no-data text.
        std::vector<Row> rows;
        if (stock != nullptr) rows = PageList(*stock, candle, query.from, query.to);
        // ignoresPositions starts each page at row 0. With ShiftedRows, next, position 50 starts
        // at row 48 and repeats two rows of the page before, and a position equal to the row count
        // still shows the last two rows.
        auto begin = static_cast<std::size_t>(stock != nullptr && stock->ignoresPositions ? 0 : query.position);
        // Rows shifted down reach a page past the last one as well.
        if (fault == PageFault::ShiftedRows) begin -= std::min<std::size_t>(begin, 2);
        // A start at or past the last row gives the kind's no-data text in place of a table.
        if (begin >= rows.size()) {
            return kind.japanese ? "<p>指定された期間のデータはありません。</p>"
                                 : "<p>Historical quote data is unavailable for the specified date range.</p>";
        }
        // Event rows keep their day on monthly pages.
        const char eventCandle = candle == 'm' ? 'w' : candle;
        std::string table = "<table>\n" + HeaderRow(kind.japanese, candle);
        // ShortPage caps a page at 10 rows; HeaderOnly shows none, yet still gives a table with
        // its header row, not the no-data text.
        std::size_t end = std::min(rows.size(), begin + static_cast<std::size_t>(kind.lines));
        if (fault == PageFault::ShortPage) end = std::min(end, begin + 10);
        if (fault == PageFault::HeaderOnly) end = begin;
        // Read by dateCell; the loop sets it for event rows and price rows alike.
        std::size_t place = 0;  // of the row on the page, from 0
        const auto dateCell = [&](char rowCandle, const Date& date) {
            // ForeignCharsetRows marks the ten rows at places 2 to 11; ForeignCharsetDates marks
            // every date.
            const bool foreign = fault == PageFault::ForeignCharsetDates ||
                                 (fault == PageFault::ForeignCharsetRows && place >= 2 && place < 12);
            if (!foreign) return DateOnPage(kind.japanese, rowCandle, date);
            // A marked date always takes the Japanese weekly form, "2005年3月9日", whatever form the
            // page uses.
            return kDateMark + DateOnPage(true, 'w', date) + kDateMark;
        };
        // `date` is shown and `pricesOf` gives the numbers; they differ for FutureRow, UndatedRow
        // and portal monthly rows.
        const auto priceRow = [&](const Date& date, const Date& pricesOf, bool otherVolume, int falseKind = 0) {
            std::array<std::string, 6> cells = PriceCells(kind.japanese, stock->code, pricesOf, true);
            // A repeated row then differs from the first one by 500 in volume.
            if (otherVolume) cells[4] = VolumeText(PricesOn(stock->code, pricesOf).volume + 500, true);
            // Kinds that change the values are recorded under the shown date; kinds 6 and 11 only
            // rewrite the same values and are not recorded.
            if ((falseKind >= 1 && falseKind <= 5) || (falseKind >= 7 && falseKind <= 10)) {
                stock->falsified.insert(date);
            }
            switch (falseKind) {
                case 1: cells[0] = cells[1] = cells[2] = cells[3] = cells[5] = "0"; break;
                case 2: cells[3] = "-" + cells[3]; break;
                case 3: std::swap(cells[1], cells[2]); break;
                case 4: cells[3] = "NaN"; break;
                case 5: cells[1] = "1e308"; break;
                case 6:
                    for (std::string& cell : cells) cell = FullWidthDigits(cell);
                    break;
                case 7: cells[4] = "-" + cells[4]; break;
                case 8: cells[4] += ".5"; break;
                case 9: cells[3] = Misgrouped(cells[3]); break;
                case 10: cells[4] = Misgrouped(cells[4]); break;
                case 11:
                    for (std::string& cell : cells) cell = " " + cell + " ";
                    break;
            }
            table += "<tr><td>" + dateCell(candle, date) + "</td>";
            for (const std::string& cell : cells) table += "<td>" + cell + "</td>";
            table += "</tr>\n";
        };
        // A row a year after `to`, priced as `to`, comes right after the header and before rowsAt.
        if (fault == PageFault::FutureRow) priceRow(platform::AddDays(query.to, 365), query.to, false);
        // Where the data rows begin, so AscendingRows reverses only them.
        const std::size_t rowsAt = table.size();
        for (std::size_t i = begin; i < end; ++i) {
            const Row& row = rows[i];
            // Event rows take places too, so they shift which price rows take which false kind.
            place = i - begin;
            if (row.event != nullptr) {
                table += "<tr><td>" + dateCell(eventCandle, row.date) + "</td><td colspan=\"6\">" + *row.event +
                         "</td></tr>\n";
                continue;
            }
            // With ImpossiblePrices the row at place p gets false kind p: place 0 stays true,
            // places 1 to 11 get kinds 1 to 11, and later places match no kind and stay true.
            const auto place = static_cast<int>(i - begin);
            priceRow(ShownDate(*stock, candle, kind.japanese, row.date), row.date, false,
                     fault == PageFault::ImpossiblePrices && place >= 1 ? place : 0);
            // Only when the fifth row on the page is a price row is a repeat or an undated twin
            // added after it.
            if (i - begin != 4) continue;
            if (fault == PageFault::RepeatedDate) priceRow(row.date, row.date, true);
            if (fault == PageFault::UndatedRow) priceRow({1969, 12, 31}, row.date, false);
        }
        if (fault == PageFault::AscendingRows) {
            std::vector<std::string> lines;
            // Each row ends in a newline, so the split yields whole rows, and writing them in
            // reverse puts the oldest first.
            for (std::size_t at = rowsAt; at < table.size();) {
                const std::size_t next = table.find('\n', at) + 1;
                lines.push_back(table.substr(at, next - at));
                at = next;
            }
            table.resize(rowsAt);
            for (auto line = lines.rbegin(); line != lines.rend(); ++line) table += *line;
        }
        return table + "</table>";
    }
};

// The handlers call into the model from the server's thread; model_ is built first, so it exists
// when they run.
PriceSite::PriceSite()
    : model_(std::make_unique<Model>()), server_(std::make_unique<PageServer>([this](httplib::Server& server) {
          server.Get("/t", [this](const httplib::Request& request, httplib::Response& response) {
              model_->Serve(kJapanPage, request, response);
          });
          server.Get("/q/hp", [this](const httplib::Request& request, httplib::Response& response) {
              model_->Serve(kPortalPage, request, response);
          });
          // The catch-all: any other path is logged as a violation and answered 400 with no body.
          server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
              std::lock_guard lock(model_->mutex);
              model_->violations.push_back(request.target + ": unknown path");
              response.status = 400;
          });
      })) {}

PriceSite::~PriceSite() = default;

std::string PriceSite::HostPort() const { return server_->HostPort(); }

// Both site settings get this server's host and port, so Japanese and portal requests both come
// here.
void PriceSite::UseAsPriceSites() const {
    common::WriteSetting("MirControl\\HpGet\\SiteJpPrices", HostPort());
    common::WriteSetting("MirControl\\HpGet\\SiteUsPortal", HostPort());
}

void PriceSite::AddStock(const std::string& country, const std::string& code, platform::Date first, platform::Date last,
                         const std::string& marketSuffix) {
    std::lock_guard lock(model_->mutex);
    Model::Stock stock;
    stock.code = code;
    stock.first = first;
    stock.last = last;
    stock.suffix = marketSuffix;
    // Replaces any stock of the same country and code, resetting its events, holidays, faults,
    // counts and statement.
    model_->stocks[{country, code}] = stock;
}

void PriceSite::SetLastDate(const std::string& country, const std::string& code, platform::Date last) {
    std::lock_guard lock(model_->mutex);
    model_->At(country, code).last = last;
}

void PriceSite::AddDividend(const std::string& country, const std::string& code, platform::Date date,
                            const std::string& amount) {
    std::lock_guard lock(model_->mutex);
    // Example: amount "25" gives "$ 25 配当金" for Japan and "$ 25 Cash Dividend" elsewhere.
    model_->At(country, code).events.emplace(date, "$ " + amount + (country == "JPN" ? " 配当金" : " Cash Dividend"));
}

void PriceSite::AddSplit(const std::string& country, const std::string& code, platform::Date date, int from, int to) {
    std::lock_guard lock(model_->mutex);
    // From 1 to 2 reads "分割: 1株 -> 2株" for Japan and "2 : 1 Stock Split" elsewhere, with the new
    // count first.
    model_->At(country, code)
        .events.emplace(date, country == "JPN" ? "分割: " + std::to_string(from) + "株 -> " + std::to_string(to) + "株"
                                               : std::to_string(to) + " : " + std::to_string(from) + " Stock Split");
}

void PriceSite::AddHolidays(const std::string& country, const std::string& code, const std::vector<Date>& days) {
    std::lock_guard lock(model_->mutex);
    // Holidays add to any given before; they move weekly and monthly rows and drop daily ones.
    model_->At(country, code).holidays.insert(days.begin(), days.end());
}

void PriceSite::SetFailing(const std::string& country, const std::string& code, bool failing) {
    std::lock_guard lock(model_->mutex);
    model_->At(country, code).failing = failing;
}

void PriceSite::FailAfterPages(const std::string& country, const std::string& code, int pages) {
    std::lock_guard lock(model_->mutex);
    // After `pages` successful requests the stock fails for good; a negative value turns the
    // countdown off.
    model_->At(country, code).pagesBeforeFailing = pages;
}

void PriceSite::SetTablelessPages(const std::string& country, const std::string& code, int count, int nth) {
    std::lock_guard lock(model_->mutex);
    Model::Stock& stock = model_->At(country, code);
    // `count` busy pages from request number `nth` on, counted as Serve counts requests.
    stock.tableless = count;
    stock.tablelessFrom = nth;
}

void PriceSite::IgnorePagePositions(const std::string& country, const std::string& code) {
    std::lock_guard lock(model_->mutex);
    model_->At(country, code).ignoresPositions = true;
}

void PriceSite::SetFaultyPages(const std::string& country, const std::string& code, PageFault fault, int nth,
                               int count) {
    std::lock_guard lock(model_->mutex);
    Model::Stock& stock = model_->At(country, code);
    // A new call replaces the earlier fault and its count, so a stock has one fault kind at a
    // time.
    stock.fault = fault;
    stock.faultFrom = nth;
    stock.faultCount = count;
}

void PriceSite::ServeOtherStock(const std::string& country, const std::string& code, const std::string& otherCode,
                                int nth, int count) {
    // SetFaultyPages takes the lock and releases it, so it must run before this lock is taken; the
    // other stock is of the same country.
    SetFaultyPages(country, code, PageFault::OtherStock, nth, count);
    std::lock_guard lock(model_->mutex);
    model_->At(country, code).other = {country, otherCode};
}

void PriceSite::SetStatement(const std::string& country, const std::string& code, const PageStatement& statement) {
    std::lock_guard lock(model_->mutex);
    model_->At(country, code).statement = statement;
}

std::vector<platform::Date> PriceSite::FalsifiedDates(const std::string& country, const std::string& code) const {
    std::lock_guard lock(model_->mutex);
    const std::set<Date>& dates = model_->At(country, code).falsified;
    // Sorted by date, as the set keeps them.
    return {dates.begin(), dates.end()};
}

std::vector<std::string> PriceSite::Violations() const {
    std::lock_guard lock(model_->mutex);
    return model_->violations;
}

int PriceSite::Requests(const std::string& path) const { return server_->Hits(path); }

// Counted by stock in Serve, unlike the per-path count above.
int PriceSite::Requests(const std::string& country, const std::string& code) const {
    std::lock_guard lock(model_->mutex);
    return model_->At(country, code).requests;
}

std::vector<PriceLine> PriceSite::ExpectedRows(const std::string& country, const std::string& code, char candle,
                                               platform::Date from, platform::Date to) const {
    std::lock_guard lock(model_->mutex);
    const Model::Stock& stock = model_->At(country, code);
    // Upper-case candles work too: 'D' is 'd'.
    const auto lower = static_cast<char>(std::tolower(static_cast<unsigned char>(candle)));
    std::vector<PriceLine> lines;
    // True dates, not ShownDate's, with unformatted numbers, since onPage is false.
    for (const Date& date : PriceDates(lower, stock.first, stock.last, from, to, stock.holidays)) {
        // Only JPN counts as Japanese here, so Chinese and US stocks both get cents with two
        // decimals.
        const std::array<std::string, 6> cells = PriceCells(country == "JPN", code, date, false);
        lines.push_back({platform::DateText(date), cells[0], cells[1], cells[2], cells[3], cells[4], cells[5]});
    }
    return lines;
}

std::vector<PriceLine> PriceSite::ExpectedEvents(const std::string& country, const std::string& code,
                                                 platform::Date from, platform::Date to) const {
    std::lock_guard lock(model_->mutex);
    const Model::Stock& stock = model_->At(country, code);
    std::vector<PriceLine> lines;
    // The same inclusive range as PageList; the text takes the second field and the rest stay
    // empty.
    for (auto it = stock.events.lower_bound(from); it != stock.events.end() && it->first <= to; ++it) {
        lines.push_back({platform::DateText(it->first), it->second, "", "", "", "", ""});
    }
    return lines;
}

}  // namespace testsupport

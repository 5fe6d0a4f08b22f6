/*
 * Serves a rates site from a local HTTP server for tests: a current-rates page of labelled rates
 * and, per currency, a history table paged 20 rows at a time through the "next" offset. One Model
 * holds every setting and request record under its mutex, since handlers run on server threads
 * while the test calls setters. History rates are computed from date and code, so HistoryPage and
 * ExpectedLines agree without stored rates. SetHistory must create a currency before the other
 * per-currency setters, which look it up with at().
 */
#include "tests/support/rates_site.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "common/settings/settings.h"
#include "platform/numbers/numeric_text.h"
#include "platform/text/cp932.h"
#include "tests/collect/page_pages.h"
#include "tests/collect/page_server.h"

namespace testsupport {

namespace {

// Rows per history page; the previous and next links move the offset by this much.
constexpr long kPageRows = 20;
// Only this currency's history goes out as UTF-8; every other page is converted to CP932.
constexpr const char* kUtf8Currency = "USD";
// Column order of the history table; kBaseRates and DefaultRates follow it, and a false row's
// column must be one of these codes.
constexpr std::array<const char*, 7> kCodes{"CNY", "USD", "JPY", "HKD", "TWD", "XEU", "GBP"};
// Rates in hundredths, per column.
constexpr std::array<long, 7> kBaseRates{2105, 15025, 100, 1930, 475, 16100, 119240};

// "1192.40" -> "1,192.40".
std::string WithThousands(std::string text) {
    // Steps left from the point, or the end, three digits at a time while more than three remain:
    // "1192.40" has its point at 4, so one comma goes in at 1, and "192.40" gets none.
    const std::size_t point = text.find('.');
    for (std::size_t at = point == std::string::npos ? text.size() : point; at > 3; at -= 3) {
        text.insert(at - 3, ",");
    }
    return text;
}

std::string Hundredths(long value) {
    // Adding 100 before cutting the first digit keeps a leading zero in the cents: 105 becomes
    // "1.05" and 119240 becomes "1,192.40".
    const std::string cents = std::to_string(100 + value % 100).substr(1);
    return WithThousands(std::to_string(value / 100) + "." + cents);
}

// The rate cells of a history row: `variant` 0 for a date's row, 1 for the
// second row of a doubled date.
// `per` units: the rates times `per`.
std::array<std::string, 7> HistoryRates(const std::string& code, platform::Date date, int variant, long per = 1) {
    // A doubled date's second row shifts the day by 37 to get other rates. Each cell is its
    // column's base plus (day * 7 + salt + column * 11) % 50 hundredths, times per; the salt for
    // "USD" is 85 + 83 + 68 = 236, and code needs at least three characters.
    const long day = static_cast<long>(platform::ToDaySerial(date)) + variant * 37;
    const long salt = static_cast<long>(code[0]) + code[1] + code[2];
    std::array<std::string, 7> rates;
    for (std::size_t i = 0; i < rates.size(); ++i) {
        rates[i] = Hundredths((kBaseRates[i] + (day * 7 + salt + static_cast<long>(i) * 11) % 50) * per);
    }
    return rates;
}

std::string Html(const std::string& charset, const std::string& body) {
    return "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + charset +
           "\"><title>為替レート</title></head><body>\n" + body + "</body></html>\n";
}

// A false row of a history page.
struct FalseRow {
    // A row placed after a date's rows, with its own date text and, in the named column, its own
    // rate text instead of the computed one.
    std::string dateText;
    std::string column;
    std::string rate;
};

struct HistoryRow {
    platform::Date date;
    int variant;                     // 0 the date's row, 1 the second row of a doubled date
    const FalseRow* fake = nullptr;  // or a false row after the date's rows
};

}  // namespace

struct RatesSite::Model {
    // A currency's history and how it misbehaves: failing offsets answer 500, tableless offsets
    // give a page with no rate table, and offsets records every requested offset in order.
    struct Currency {
        platform::Date first;
        platform::Date last;
        std::set<platform::Date> doubled;
        std::set<long> failing;
        std::set<long> tableless;
        std::vector<long> offsets;
        bool ignoresOffsets = false;
        std::string servedAs;  // the currency whose pages answer; "" its own
        // Keyed by the date after whose rows they appear; rows of one date keep their insertion
        // order.
        std::multimap<platform::Date, FalseRow> falseRows;
        bool fullWidth = false;
        std::string heading;  // "" the default
        // Multiplies every shown rate; ExpectedLines still reports the rates of per 1.
        long per = 1;
    };

    // Guards every field: the server answers on its own threads while the test sets and reads the
    // model.
    mutable std::mutex mutex;
    std::string generated = "生成時刻 2026/12/10 15:30:00";
    // Label and rate text in page order; SetCurrentRate only changes labels already listed.
    std::vector<std::pair<std::string, std::string>> current{
        {"米ドル", "150.25"},  {"ユーロ", "161.00"}, {"英国ポンド", "1,192.40"}, {"中国元", "21.05"},
        {"香港ドル", "19.30"}, {"台湾ドル", "4.75"}, {"日本円", "1.00"},
    };
    // Shown text per original label. Once any unit is set, a 単位 column appears, with blank cells
    // for labels without a unit.
    std::map<std::string, std::string> labelTexts;
    std::map<std::string, std::string> units;
    std::string rateHeader = "レート";
    bool currentFailing = false;
    // Counts every request to the current page, failed ones too.
    int currentRequests = 0;
    std::map<std::string, Currency> currencies;

    // Walks from last back to first, so rows come newest first, skipping days whose
    // platform::Weekday is 1 or 7. A doubled date's second row follows its first, then its false
    // rows. If first is after last, the list is empty.
    static std::vector<HistoryRow> Rows(const Currency& currency) {
        std::vector<HistoryRow> rows;
        for (platform::Date date = currency.last; date >= currency.first; date = platform::AddDays(date, -1)) {
            const int weekday = platform::Weekday(date);
            if (weekday == 1 || weekday == 7) continue;
            rows.push_back({date, 0});
            if (currency.doubled.contains(date)) rows.push_back({date, 1});
            const auto [from, to] = currency.falseRows.equal_range(date);
            for (auto it = from; it != to; ++it) rows.push_back({date, 0, &it->second});
        }
        return rows;
    }

    // The 前日比 cell is always "+0.05"; the generated row spans three columns even when the unit
    // column makes four.
    std::string CurrentPage() const {
        std::string body = "<h1>主要通貨レート</h1>\n<table>\n<tr><th>通貨名</th><th>" + rateHeader +
                           "</th><th>前日比</th>" + (units.empty() ? "" : "<th>単位</th>") + "</tr>\n";
        for (const auto& [label, rate] : current) {
            const auto text = labelTexts.find(label);
            const auto unit = units.find(label);
            body += "<tr><td>" + (text != labelTexts.end() ? text->second : label) + "</td><td>" + rate +
                    "</td><td>+0.05</td>";
            if (!units.empty()) body += "<td>" + (unit != units.end() ? unit->second : "") + "</td>";
            body += "</tr>\n";
        }
        body += "<tr><td colspan=\"3\">" + generated + "</td></tr>\n</table>\n";
        return Html("Shift_JIS", body);
    }

    // Rebuilds the row list on each request and shows rows offset to offset + 19; with 45 rows,
    // offset 40 shows 5 rows, links back to 20 and has no next link. A tableless page still
    // carries the heading table, then the maintenance note.
    static std::string HistoryPage(const std::string& code, const Currency& currency, long offset) {
        const std::string heading = currency.heading.empty() ? code + " の為替レート推移" : currency.heading;
        std::string body = "<table><tr><td>" + heading + "</td></tr></table>\n";
        if (currency.tableless.contains(offset))
            return Html("Shift_JIS", body + "<p>ただいまメンテナンス中です。</p>\n");
        body += "<table>\n<tr><th>通貨種類</th>";
        for (const char* column : kCodes) body += std::string("<th>") + column + "</th>";
        body += "</tr>\n";
        const std::vector<HistoryRow> rows = Rows(currency);
        const auto count = static_cast<long>(rows.size());
        for (long i = offset; i < std::min(count, offset + kPageRows); ++i) {
            const HistoryRow& row = rows[static_cast<std::size_t>(i)];
            std::array<std::string, 7> rates = HistoryRates(code, row.date, row.variant, currency.per);
            // Full-width digits apply to computed rates and real dates; a false row's date text
            // and rate go in as given.
            if (currency.fullWidth) {
                for (std::string& rate : rates) rate = FullWidthDigits(rate);
            }
            if (row.fake != nullptr) {
                // The false row replaces only this column's cell and keeps the other cells of its
                // date's first row.
                const auto column = std::find(kCodes.begin(), kCodes.end(), row.fake->column);
                rates[static_cast<std::size_t>(column - kCodes.begin())] = row.fake->rate;
            }
            std::string date = platform::DateText(row.date);
            if (currency.fullWidth) date = FullWidthDigits(date);
            body += "<tr><td>" + (row.fake != nullptr ? row.fake->dateText : date) + "</td>";
            for (const std::string& rate : rates) body += "<td>" + rate + "</td>";
            body += "</tr>\n";
        }
        body += "</table>\n<p>";
        if (offset > 0)
            body += "<a href=\"?next=" + std::to_string(offset - kPageRows) + "\">前の 20 件を表示する</a>　";
        if (offset + kPageRows < count) {
            body += "<a href=\"?next=" + std::to_string(offset + kPageRows) + "\">次の 20 件を表示する</a>";
        }
        body += "</p>\n";
        // The declared charset follows the code the page is built for, which under servedAs is the
        // other currency's.
        const bool utf8 = code == kUtf8Currency;
        return Html(utf8 ? "UTF-8" : "Shift_JIS", body);
    }
};

// kBaseRates as decimals, in kCodes order, without thousands separators.
const std::vector<std::string>& RatesSite::DefaultRates() {
    static const std::vector<std::string> rates{"21.05", "150.25", "1.00", "19.30", "4.75", "161.00", "1192.40"};
    return rates;
}

RatesSite::RatesSite()
    : model_(std::make_unique<Model>()), server_(std::make_unique<PageServer>([this](httplib::Server& server) {
          server.Get("/investor/market/rates.asp", [this](const httplib::Request&, httplib::Response& response) {
              std::lock_guard lock(model_->mutex);
              ++model_->currentRequests;
              if (model_->currentFailing) {
                  response.status = 500;
                  return;
              }
              response.set_content(platform::ToCp932(model_->CurrentPage()).bytes, "text/html; charset=Shift_JIS");
          });
          server.Get("/exchange/index.cgi", [this](const httplib::Request& request, httplib::Response& response) {
              std::lock_guard lock(model_->mutex);
              const std::string code = request.get_param_value("type");
              const auto it = model_->currencies.find(code);
              // Answers 404 unless mode is "table" and type names a currency set up with
              // SetHistory.
              if (request.get_param_value("mode") != "table" || it == model_->currencies.end()) {
                  response.status = 404;
                  return;
              }
              const long offset = std::stol(request.get_param_value("next"));
              // Recorded before the failing check, so Offsets lists failed requests too.
              it->second.offsets.push_back(offset);
              if (it->second.failing.contains(offset)) {
                  response.status = 500;
                  return;
              }
              // Under servedAs the page comes from the other currency's settings and code, which
              // must be set up. The offset record, failing pages and encoding stay the requested
              // code's. ignoresOffsets always serves page 0.
              const std::string& served = it->second.servedAs.empty() ? code : it->second.servedAs;
              const std::string page =
                  Model::HistoryPage(served, model_->currencies.at(served), it->second.ignoresOffsets ? 0 : offset);
              if (code == kUtf8Currency) {
                  response.set_content(page, "text/html; charset=UTF-8");
              } else {
                  response.set_content(platform::ToCp932(page).bytes, "text/html; charset=Shift_JIS");
              }
          });
      })) {}

RatesSite::~RatesSite() = default;

std::string RatesSite::HostPort() const { return server_->HostPort(); }

// Points both the rates and China-stock site settings at this server.
void RatesSite::UseAsRateSites() const {
    common::WriteSetting("MirControl\\HpGet\\SiteRates", HostPort());
    common::WriteSetting("MirControl\\HpGet\\SiteChinaStock", HostPort());
}

void RatesSite::SetGeneratedText(const std::string& text) {
    std::lock_guard lock(model_->mutex);
    model_->generated = text;
}

void RatesSite::SetCurrentRate(const std::string& label, const std::string& rateText) {
    std::lock_guard lock(model_->mutex);
    for (auto& [name, rate] : model_->current) {
        if (name == label) rate = rateText;
    }
}

void RatesSite::SetCurrentFailing(bool failing) {
    std::lock_guard lock(model_->mutex);
    model_->currentFailing = failing;
}

// Creates the currency on first use; a later call changes only the range and keeps the other
// settings.
void RatesSite::SetHistory(const std::string& code, platform::Date first, platform::Date last) {
    std::lock_guard lock(model_->mutex);
    Model::Currency& currency = model_->currencies[code];
    currency.first = first;
    currency.last = last;
}

void RatesSite::DoubleDate(const std::string& code, platform::Date date) {
    std::lock_guard lock(model_->mutex);
    model_->currencies.at(code).doubled.insert(date);
}

void RatesSite::AddFalseRow(const std::string& code, platform::Date after, const std::string& dateText,
                            const std::string& column, const std::string& rate) {
    std::lock_guard lock(model_->mutex);
    // The row appears only if after is a listed weekday in the range, since Rows looks false rows
    // up per listed date.
    model_->currencies.at(code).falseRows.emplace(after, FalseRow{dateText, column, rate});
}

void RatesSite::WriteFullWidth(const std::string& code) {
    std::lock_guard lock(model_->mutex);
    model_->currencies.at(code).fullWidth = true;
}

void RatesSite::SetFailingPage(const std::string& code, long offset) {
    std::lock_guard lock(model_->mutex);
    model_->currencies.at(code).failing.insert(offset);
}

void RatesSite::SetTablelessPage(const std::string& code, long offset) {
    std::lock_guard lock(model_->mutex);
    model_->currencies.at(code).tableless.insert(offset);
}

void RatesSite::IgnoreOffsets(const std::string& code) {
    std::lock_guard lock(model_->mutex);
    // The asked offsets are still recorded, though every page is built from offset 0.
    model_->currencies.at(code).ignoresOffsets = true;
}

void RatesSite::ServeOtherCurrency(const std::string& code, const std::string& other) {
    std::lock_guard lock(model_->mutex);
    model_->currencies.at(code).servedAs = other;
}

void RatesSite::SetCurrentLabelText(const std::string& label, const std::string& text) {
    std::lock_guard lock(model_->mutex);
    model_->labelTexts[label] = text;
}

void RatesSite::SetCurrentUnit(const std::string& label, const std::string& unit) {
    std::lock_guard lock(model_->mutex);
    model_->units[label] = unit;
}

void RatesSite::SetCurrentRateHeader(const std::string& text) {
    std::lock_guard lock(model_->mutex);
    model_->rateHeader = text;
}

void RatesSite::SetHistoryHeading(const std::string& code, const std::string& heading) {
    std::lock_guard lock(model_->mutex);
    model_->currencies.at(code).heading = heading;
}

void RatesSite::SetHistoryPer(const std::string& code, long per) {
    std::lock_guard lock(model_->mutex);
    model_->currencies.at(code).per = per;
}

// Lists the real first row of each date from from to to. Rows come newest first and each line is
// put at the front, so output runs oldest first. A line is code, date and seven rates joined by
// tabs, always at per 1 with commas removed; when per is not 1, each rate goes through
// ParseCurrency and ToText. Doubled second rows, false rows and full-width digits never appear.
std::vector<std::string> RatesSite::ExpectedLines(const std::string& code, platform::Date from,
                                                  platform::Date to) const {
    std::lock_guard lock(model_->mutex);
    std::vector<std::string> lines;
    for (const HistoryRow& row : Model::Rows(model_->currencies.at(code))) {
        if (row.variant != 0 || row.fake != nullptr || row.date < from || row.date > to) continue;
        const long per = model_->currencies.at(code).per;
        std::string line = code + "\t" + platform::DateText(row.date);
        for (std::string rate : HistoryRates(code, row.date, 0)) {
            std::erase(rate, ',');
            line += "\t" + (per == 1 ? rate : platform::ParseCurrency(rate)->ToText());
        }
        lines.insert(lines.begin(), line);
    }
    return lines;
}

// In request order, including failed and ignored ones.
std::vector<long> RatesSite::Offsets(const std::string& code) const {
    std::lock_guard lock(model_->mutex);
    return model_->currencies.at(code).offsets;
}

int RatesSite::CurrentRequests() const {
    std::lock_guard lock(model_->mutex);
    return model_->currentRequests;
}

}  // namespace testsupport

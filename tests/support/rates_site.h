#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/numbers/date.h"

namespace testsupport {

class PageServer;

// A loopback site with the two exchange-rate pages (all members are
// thread-safe):
//
// "/investor/market/rates.asp" (Shift_JIS): the current rates of seven
// currencies under a "通貨名" header, each label with its rate in the cell to
// its right and the change beside it, and the generation-time cell below
// ("生成時刻 2026/12/10 15:30:00" unless set otherwise). The British pound's
// rate carries a thousands comma.
//
// "/exchange/index.cgi?mode=table&type=<code>&next=<offset>" (EUC-JP, the US
// dollar's pages in UTF-8): a currency's history, newest first, twenty rows
// a page from the offset, under the header "通貨種類" and the seven codes,
// with "次の 20 件を表示する" below every page but the last. A currency has a
// row for every weekday from its first to its last date; its rates follow
// from the code, the date and the column alone (the pound's column with a
// thousands comma), so a row never changes when the range grows.
class RatesSite {
public:
    // The current rates the page shows by default, in the column order
    // CNY, USD, JPY, HKD, TWD, XEU, GBP.
    static const std::vector<std::string>& DefaultRates();

    RatesSite();
    ~RatesSite();
    RatesSite(const RatesSite&) = delete;
    RatesSite& operator=(const RatesSite&) = delete;

    std::string HostPort() const;
    // Points HpGet\SiteRates and HpGet\SiteChinaStock at this site; needs the
    // settings store of a program folder. Set before the process context.
    void UseAsRateSites() const;

    // The current-rates page: the whole generation-time cell, the rate cell
    // of a label ("日本円", "米ドル", ...), a page that answers 500.
    void SetGeneratedText(const std::string& text);
    void SetCurrentRate(const std::string& label, const std::string& rateText);
    void SetCurrentFailing(bool failing);
    // The label cell of a currency's row shows `text` in place of its label
    // ("香港ドル（100HKDあたり）"); its rate cell stays as set.
    void SetCurrentLabelText(const std::string& label, const std::string& text);
    // The table gets a column headed "単位" whose cell in the row of `label`
    // holds `unit` (the other rows' cells are blank).
    void SetCurrentUnit(const std::string& label, const std::string& unit);
    // The header of the rate column, "レート" by default.
    void SetCurrentRateHeader(const std::string& text);

    // A currency with rows for the weekdays from `first` to `last`.
    void SetHistory(const std::string& code, platform::Date first, platform::Date last);
    // The row of `date` is followed by a second row of the same date with
    // other rates.
    void DoubleDate(const std::string& code, platform::Date date);
    // A false row after the row of `after`: its date cell `dateText` and, in
    // the column `column` ("CNY", "USD", ...), the cell `rate`; its other
    // cells are those of the row of `after`.
    void AddFalseRow(const std::string& code, platform::Date after, const std::string& dateText,
                     const std::string& column, const std::string& rate);
    // The currency's dates and rates written in full-width digits.
    void WriteFullWidth(const std::string& code);
    // The page of `offset` answers 500, or comes without its table.
    void SetFailingPage(const std::string& code, long offset);
    void SetTablelessPage(const std::string& code, long offset);
    // Every page of the currency is its first, whatever the offset asked for.
    void IgnoreOffsets(const std::string& code);
    // The currency's pages are those of `other`, a currency of the site,
    // headed "<other> の為替レート推移", as a site that mixed up its answers
    // gives them.
    void ServeOtherCurrency(const std::string& code, const std::string& other);
    // The heading above the currency's history table (by default
    // "<code> の為替レート推移").
    void SetHistoryHeading(const std::string& code, const std::string& heading);
    // The currency's pages give every rate per `per` units: the rate times
    // `per` ("1,930.00" for 19.30 per 100). ExpectedLines then gives the
    // rates per unit as amounts write them ("19.3").
    void SetHistoryPer(const std::string& code, long per);

    // The history lines the collector should store for the currency's rows
    // from `from` to `to`, oldest first (the first row of a doubled date).
    std::vector<std::string> ExpectedLines(const std::string& code, platform::Date from, platform::Date to) const;
    // The offsets of the currency's history pages asked for, in order.
    std::vector<long> Offsets(const std::string& code) const;
    int CurrentRequests() const;

private:
    struct Model;
    std::unique_ptr<Model> model_;
    std::unique_ptr<PageServer> server_;  // after the model: it stops before the model goes
};

}  // namespace testsupport

// Whole runs of the real Mirelda, a parent copy running the chain
// unattended with child copies of its own, against loopback sites that lie
// in well-formed pages: price pages that end early but look whole, repeat or
// shift their rows, show prices that cannot be true or the rows of another
// candle, in each market, and sites whose true history leaves a gap after
// the data held;
// exchange rates that cannot be true, on the current-rates page, on the
// history pages and stored from before; quote pages whose prices cannot be
// true, in each market where the quote joins the series. Nothing false is
// stored and no series gets a gap without a word: the days between the data
// held and the rows collected are asked for, and a gap the site has is
// named; a stock whose pages cannot be had whole fails, keeps its files and
// is collected whole by the next run.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/files/data_file.h"
#include "common/settings/settings.h"
#include "marketdata/companies/code_master.h"
#include "marketdata/companies/market_report.h"
#include "marketdata/prices/price_series.h"
#include "platform/text/utf8_text.h"
#include "tests/apps/price_installation.h"
#include "tests/apps/report_installation.h"
#include "tests/support/child_process.h"
#include "tests/support/rates_site.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Fault = testsupport::PriceSite::PageFault;
using platform::Date;
using testsupport::PriceLine;

constexpr Date kFirst{2026, 6, 1};
constexpr Date kHeldTo{2026, 8, 31};  // two pages before kToDate on either site
constexpr auto kRunLimit = 90s;

// Runs the requested chain in a parent copy of its own, to its end.
void RunParent(const mirelda_e2e::MireldaInstallation& run) {
    const fs::path parent = run.folder.program() / "collection_parent";
    if (!fs::exists(parent)) fs::copy_file(COLLECTION_PARENT_EXE, parent);
    testsupport::ChildProcess process(parent.string(), {});
    ASSERT_TRUE(process.WaitForExit(kRunLimit).has_value()) << "the chain did not end";
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.find('\r')));
    return lines;
}

// Whether a line of `log` holds `what` and, after it, `whose`.
bool HasLine(const std::string& log, const std::string& what, const std::string& whose) {
    for (const std::string& line : Lines(log)) {
        const std::size_t at = line.find(what);
        if (at != std::string::npos && line.find(whose, at) != std::string::npos) return true;
    }
    return false;
}

// ---- price pages

// What the second run meets for one stock.
struct PriceCase {
    const char* name;
    std::optional<Fault> fault;
    int nth;             // the stock's page of the second run that comes wrong first
    int count;           // and how many do
    bool failed;         // the stock fails and keeps the files of the first run
    const char* logged;  // what the run log or the error log says of it, before its code
};

// The site's truths that the second run meets besides its faults.
enum class Truth {
    None,
    NoData,         // the site has no rows of the dates asked
    NothingHeld,    // the stock's series is gone before the run
    FutureRowHeld,  // the series held has a row after the run's day
    Withdrawn,      // the site no longer has the last day held, nor the day after it
    FromLater,      // the site's rows start a month after the last day held
    FullLastPage,   // the site's rows since the day held fill a page exactly
    GapAnswerBusy,  // the site is busy from the page after the first on, for every refetch
    LongHoliday,    // the site has no rows for eight days of November
};

struct PriceTruth {
    Truth truth;
    const char* gap;  // the days the run warns the site has no rows of ("" none; "*" up to the site's first row)
};

const PriceCase kPriceCases[] = {
    // Pages that look like the last one: the days up to the data held are asked for.
    {"short page", Fault::ShortPage, 1, 1, false, ""},
    {"header alone", Fault::HeaderOnly, 1, 1, false, ""},
    {"dates in another charset", Fault::ForeignCharsetDates, 2, 1, true, "株価時系列データの日付が読めません。　　"},
    {"rows in another charset", Fault::ForeignCharsetRows, 1, 1, true, "株価時系列データの日付が読めません。　　"},
    {"rows shifted", Fault::ShiftedRows, 2, 1, false, ""},
    {"a date twice", Fault::RepeatedDate, 1, 1, false, "株価時系列データの日付が重複しています。　　"},
    {"false prices", Fault::ImpossiblePrices, 1, 2, false, "株価時系列の価格が不正です（除外）。　"},
    {"weekly rows for days", Fault::WeeklyRows, 1, 1, true, "株価時系列データのページが日足ではありません。　　"},
    {"monthly rows for days", Fault::MonthlyRows, 1, 1, true, "株価時系列データのページが日足ではありません。　　"},
    {"held row after the run's day", std::nullopt, 0, 0, false, "株価時系列データの日付が収集日より後です（除外）。　"},
    {"no data", std::nullopt, 0, 0, false, ""},
    {"nothing held, short page", Fault::ShortPage, 1, 1, false, ""},
    {"newest day held withdrawn", std::nullopt, 0, 0, false, ""},
    {"held before the site's first row", std::nullopt, 0, 0, false, ""},
    {"history ending on a full page", std::nullopt, 0, 0, false, ""},
    {"gap answer busy", Fault::ShortPage, 1, 1, true,
     "株価時系列データが保有データまで届かないため書き込みません（空白期間"},
    {"a long holiday", std::nullopt, 0, 0, false, ""},
};
// The truths of the cases, in their order.
const PriceTruth kPriceTruths[] = {
    {Truth::None, ""},
    {Truth::None, ""},
    {Truth::None, ""},
    {Truth::None, ""},
    {Truth::None, ""},
    {Truth::None, ""},
    {Truth::None, ""},
    {Truth::None, ""},
    {Truth::None, ""},
    {Truth::FutureRowHeld, ""},
    {Truth::NoData, ""},
    {Truth::NothingHeld, ""},
    {Truth::Withdrawn, "2026/09/01～2026/09/01"},
    {Truth::FromLater, "2026/09/01～2026/09/30"},
    {Truth::FullLastPage, "*"},
    {Truth::GapAnswerBusy, ""},
    {Truth::LongHoliday, ""},
};
static_assert(std::size(kPriceCases) == std::size(kPriceTruths));
constexpr Date kSiteFromLater{2026, 10, 1};

Truth TruthOf(std::size_t kase) { return kPriceTruths[kase].truth; }

// One stock of each case in each market.
struct MarketStock {
    std::string country;
    std::string code;
    std::string suffix;
    std::size_t kase;
};

// The first day of a history whose rows since the last day held fill one
// page of the stock's site exactly.
Date FullPageFirst(const MarketStock& stock) { return price_e2e::FirstDateFor(stock.country == "JPN" ? 50 : 66); }

std::vector<MarketStock> LyingMarket() {
    std::vector<MarketStock> stocks;
    for (std::size_t k = 0; k < std::size(kPriceCases); ++k) {
        stocks.push_back({"JPN", std::to_string(1301 + k), "", k});
        stocks.push_back({"USA", std::string("L") + static_cast<char>('A' + k), "", k});
        stocks.push_back({"CHN", std::to_string(600100 + k), ".ss", k});
    }
    return stocks;
}

class LyingPriceSite : public price_e2e::PriceInstallation {
public:
    LyingPriceSite() : PriceInstallation(Stocks(), kFirst, 3) {
        for (const MarketStock& stock : stocks) site.SetLastDate(stock.country, stock.code, kHeldTo);
        CollectDailyPricesUpTo(kHeldTo);
    }

    fs::path Series(const MarketStock& stock) {
        return common::BuildDataFilePath(marketdata::kPriceSeriesFileNumber, 0, 0,
                                         "-" + stock.country + "-D-1000-" + stock.code, "", env);
    }
    std::vector<PriceLine> Rows(const MarketStock& stock) {
        std::vector<PriceLine> rows;
        if (!fs::exists(Series(stock))) return rows;
        for (const std::string& line : Lines(platform::FromCp932(testsupport::ReadBytes(Series(stock))).text)) {
            PriceLine row;
            std::istringstream in(line);
            for (std::string& column : row) std::getline(in, column, '\t');
            rows.push_back(row);
        }
        return rows;
    }
    marketdata::CdmTbl Master() {
        marketdata::CdmTbl master;
        marketdata::CFCDM10M(marketdata::kCodeMasterFileNumber, 0, 0, "", "", "", "", env, {}, master);
        return master;
    }
    static const marketdata::CdmRec* Find(const marketdata::CdmTbl& master, const MarketStock& stock) {
        for (const marketdata::CdmRec& rec : master) {
            if (platform::TrimBlanks(rec.Key.CorpCode) == stock.code) return &rec;
        }
        return nullptr;
    }

    // Every stock's price term is that of the series file it holds.
    void ExpectTermsOfTheSeriesHeld() {
        const marketdata::CdmTbl master = Master();
        for (const MarketStock& stock : stocks) {
            SCOPED_TRACE(stock.country + " " + stock.code + " " + kPriceCases[stock.kase].name);
            const marketdata::CdmRec* rec = Find(master, stock);
            ASSERT_NE(rec, nullptr);
            const std::vector<std::string> lines =
                Lines(platform::FromCp932(testsupport::ReadBytes(Series(stock))).text);
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(rec->Term[1].FirstDate, lines.front().substr(0, 10));
            EXPECT_EQ(rec->Term[1].LastDate, lines.back().substr(0, 10));
        }
    }

    // The site's rows from `from` on, less those it made false after the
    // first run (which held them true).
    std::vector<PriceLine> SiteRows(const MarketStock& stock, Date from) const {
        std::vector<PriceLine> rows = site.ExpectedRows(stock.country, stock.code, 'D', from, price_e2e::kToDate);
        for (const Date& date : site.FalsifiedDates(stock.country, stock.code)) {
            if (date <= kHeldTo) continue;
            std::erase_if(rows, [&](const PriceLine& row) { return row[0] == platform::DateText(date); });
        }
        return rows;
    }

    const std::vector<MarketStock> stocks = LyingMarket();

private:
    static std::vector<price_e2e::Stock> Stocks() {
        std::vector<price_e2e::Stock> stocks;
        for (const MarketStock& stock : LyingMarket()) stocks.push_back({stock.country, stock.code, stock.suffix});
        return stocks;
    }
};

TEST(LyingSitesEndToEnd, PricePagesThatLieLeaveNoGapAndNoFalseRow) {
    LyingPriceSite run;
    RunParent(run);
    std::map<std::string, std::string> held;
    for (const MarketStock& stock : run.stocks) {
        ASSERT_TRUE(fs::exists(run.Series(stock))) << stock.code;
        held[stock.code] = testsupport::ReadBytes(run.Series(stock));
    }

    // The second run: the site has rows up to kToDate and lies; the terms in
    // the code master are ones an older collector could leave.
    marketdata::CdmTbl master = run.Master();
    for (marketdata::CdmRec& rec : master) rec.Term[1] = {"1900/01/01", "1900/01/01"};
    marketdata::WriteCodeMaster(marketdata::kCodeMasterFileNumber, 0, 0, "", "", static_cast<long>(master.size()),
                                run.env, master);
    std::map<std::string, std::vector<PriceLine>> heldRows;
    for (const MarketStock& stock : run.stocks) heldRows[stock.code] = run.Rows(stock);
    const std::string future = platform::DateText(platform::AddDays(platform::Now().date, 400));
    for (const MarketStock& stock : run.stocks) {
        const PriceCase& c = kPriceCases[stock.kase];
        run.site.SetLastDate(stock.country, stock.code, price_e2e::kToDate);
        if (c.fault) {
            run.site.SetFaultyPages(stock.country, stock.code, *c.fault,
                                    run.site.Requests(stock.country, stock.code) + c.nth, c.count);
        }
        switch (TruthOf(stock.kase)) {
            case Truth::None: break;
            case Truth::NoData:
                run.site.AddStock(stock.country, stock.code, {2027, 1, 4}, {2027, 2, 1}, stock.suffix);
                break;
            case Truth::NothingHeld: fs::remove(run.Series(stock)); break;
            case Truth::FutureRowHeld:
                testsupport::WriteBytes(run.Series(stock),
                                        held[stock.code] + future + "\t100\t110\t90\t105\t5000\t105\r\n");
                break;
            case Truth::Withdrawn: run.site.AddHolidays(stock.country, stock.code, {kHeldTo, {2026, 9, 1}}); break;
            case Truth::FromLater:
                run.site.AddStock(stock.country, stock.code, kSiteFromLater, price_e2e::kToDate, stock.suffix);
                break;
            case Truth::FullLastPage:
                run.site.AddStock(stock.country, stock.code, FullPageFirst(stock), price_e2e::kToDate, stock.suffix);
                break;
            case Truth::GapAnswerBusy:
                run.site.SetTablelessPages(stock.country, stock.code, 12,
                                           run.site.Requests(stock.country, stock.code) + 2);
                break;
            case Truth::LongHoliday: {
                std::vector<Date> days;
                for (Date d{2026, 11, 2}; d <= Date{2026, 11, 11}; d = platform::AddDays(d, 1)) days.push_back(d);
                run.site.AddHolidays(stock.country, stock.code, days);
                break;
            }
        }
    }
    run.CollectDailyPricesUpTo(price_e2e::kToDate);
    run.Request({26, 27, 28});
    RunParent(run);

    const std::string runLog = run.RunLog();
    const std::string errorLog = run.ErrorLog();
    // The rows held, then the site's after them.
    const auto expected = [&](const MarketStock& stock) {
        std::vector<PriceLine> rows = heldRows[stock.code];
        for (const PriceLine& row : run.SiteRows(stock, platform::AddDays(kHeldTo, 1))) rows.push_back(row);
        return rows;
    };
    const std::string gapWarning = "株価時系列データの空白期間はサイトにデータがありません。　";
    for (const MarketStock& stock : run.stocks) {
        const PriceCase& c = kPriceCases[stock.kase];
        SCOPED_TRACE(stock.country + " " + stock.code + " " + c.name);
        if (c.failed || TruthOf(stock.kase) == Truth::NoData) {
            EXPECT_EQ(testsupport::ReadBytes(run.Series(stock)), held[stock.code]);
        } else if (TruthOf(stock.kase) == Truth::NothingHeld) {
            const std::vector<PriceLine> all = run.SiteRows(stock, kFirst);
            EXPECT_EQ(run.Rows(stock), std::vector<PriceLine>(all.end() - 10, all.end()));
        } else {
            EXPECT_EQ(run.Rows(stock), expected(stock));
        }
        if (*c.logged != '\0') {
            const std::string& log = c.fault == Fault::ImpossiblePrices ? errorLog : runLog;
            EXPECT_TRUE(HasLine(log, c.logged, stock.code + " : 銘柄" + stock.code)) << log;
        }
        std::string gap = kPriceTruths[stock.kase].gap;
        if (gap == "*") gap = "2026/09/01～" + platform::DateText(platform::AddDays(FullPageFirst(stock), -1));
        EXPECT_EQ(HasLine(runLog, gapWarning, stock.code + " : 銘柄" + stock.code), !gap.empty()) << runLog;
        if (!gap.empty()) {
            EXPECT_TRUE(HasLine(runLog, gapWarning + stock.code, "　期間=" + gap)) << runLog;
        }
        EXPECT_EQ(runLog.find("無し(2) " + stock.code + ":") != std::string::npos, c.failed);
    }
    run.ExpectTermsOfTheSeriesHeld();
    EXPECT_EQ(run.site.Violations(), std::vector<std::string>{});

    // The third run, of a site that tells no lie: no stock is left with a gap.
    run.Request({26, 27, 28});
    RunParent(run);
    for (const MarketStock& stock : run.stocks) {
        SCOPED_TRACE(stock.country + " " + stock.code + " " + kPriceCases[stock.kase].name);
        if (TruthOf(stock.kase) == Truth::NoData) {
            EXPECT_EQ(testsupport::ReadBytes(run.Series(stock)), held[stock.code]);
        } else if (TruthOf(stock.kase) != Truth::NothingHeld) {
            EXPECT_EQ(run.Rows(stock), expected(stock));
        }
    }
    run.ExpectTermsOfTheSeriesHeld();
    EXPECT_EQ(run.CtrStatus(), "Z/00");
    EXPECT_EQ(common::ReadSetting("MirControl\\Common\\Batch"), std::string(50, '0'));
}

// ---- exchange rates

constexpr const char* kRateKeys[] = {"ExcgCNY", "ExcgUSD", "ExcgJPY", "ExcgHKD", "ExcgTWD", "ExcgXEU", "ExcgGBP"};

void StoreRates(const std::vector<std::string>& rates) {
    common::WriteSetting("MirControl\\ComExcg\\ExcgDate", "2026/12/03");
    common::WriteSetting("MirControl\\ComExcg\\ExcgTime", "15:30:00");
    for (std::size_t i = 0; i < rates.size(); ++i) {
        common::WriteSetting(std::string("MirControl\\ComExcg\\") + kRateKeys[i], rates[i]);
    }
}

std::vector<std::string> StoredRates() {
    std::vector<std::string> rates;
    for (const char* key : kRateKeys) rates.push_back(common::ReadSetting(std::string("MirControl\\ComExcg\\") + key));
    return rates;
}

// A current rate that cannot be true leaves the rates stored before; rows of
// the history pages that cannot be true are left out, each logged, and the
// rows around them are stored, full-width digits read as digits.
TEST(LyingSitesEndToEnd, RatesThatCannotBeTrueAreNeverStored) {
    mirelda_e2e::MireldaInstallation run(3);
    testsupport::RatesSite site;
    site.UseAsRateSites();
    const Date first{2026, 11, 2};
    const char* currencies[][2] = {{"JPY", "日本円"},   {"CNY", "人民元"},   {"USD", "米ドル"},  {"HKD", "香港ドル"},
                                   {"TWD", "台湾ドル"}, {"GBP", "英ポンド"}, {"XEU", "欧州通貨"}};
    for (const auto& [code, name] : currencies) site.SetHistory(code, first, price_e2e::kToDate);
    const std::string future = platform::DateText(platform::AddDays(platform::Now().date, 400));
    site.AddFalseRow("JPY", {2026, 12, 3}, "2025/02/30", "USD", "150.25");
    site.AddFalseRow("CNY", {2026, 11, 20}, future, "USD", "150.25");
    site.AddFalseRow("USD", {2026, 11, 10}, "1969/12/31", "USD", "150.25");
    site.AddFalseRow("HKD", {2026, 12, 1}, "2026/12/01", "USD", "0");
    site.AddFalseRow("TWD", {2026, 11, 16}, "2026/11/16", "JPY", "-1.00");
    site.AddFalseRow("GBP", {2026, 11, 4}, "2026/11/04", "GBP", "NaN");
    site.AddFalseRow("XEU", {2026, 11, 27}, "2026/11/27", "XEU", "1e308");
    site.AddFalseRow("XEU", {2026, 11, 26}, "2026/11/26", "CNY", std::string(40, '9'));
    site.WriteFullWidth("USD");
    site.SetCurrentRate("米ドル", "-150.25");
    const std::vector<std::string> stored{"21.00", "149.00", "1.00", "19.00", "4.70", "160.00", "1190.00"};
    StoreRates(stored);
    run.Request({1});

    RunParent(run);

    EXPECT_EQ(StoredRates(), stored);
    EXPECT_FALSE(fs::exists(common::BuildDataFilePath(1017, 0, 0, "", "", run.env)));
    EXPECT_NE(run.ErrorLog().find("為替情報の収集失敗（為替レートが不正）\tUSD=<-150.25>"), std::string::npos)
        << run.ErrorLog();
    for (const auto& [code, name] : currencies) {
        SCOPED_TRACE(code);
        std::string expected;
        for (const std::string& line : site.ExpectedLines(code, first, price_e2e::kToDate)) expected += line + "\r\n";
        const std::string path = common::BuildDataFilePath(1017, 0, 0, std::string("(") + name + ")", "", run.env);
        EXPECT_EQ(platform::FromCp932(testsupport::ReadBytes(path)).text, expected);
    }
    const std::string log = run.RunLog();
    for (const std::string& refused :
         std::vector<std::string>{"存在しない日付）　日付=<2025/02/30>", "収集期間外の日付）　日付=<" + future + ">",
                                  "収集期間外の日付）　日付=<1969/12/31>", "USDのレートが不正）　日付=<2026/12/01>",
                                  "JPYのレートが不正）　日付=<2026/11/16>", "GBPのレートが不正）　日付=<2026/11/04>",
                                  "XEUのレートが不正）　日付=<2026/11/27>", "CNYのレートが不正）　日付=<2026/11/26>"}) {
        EXPECT_NE(log.find("為替情報の行を除外（" + refused + "　http://"), std::string::npos) << refused << log;
    }
}

// Rate pages state their currency and unit: by the currency's name or code,
// per one unit or per many ("香港ドル（100HKDあたり）"). A page of another
// currency, in another currency's unit or in a unit that cannot be read
// stores nothing, with a warning; a page in many units is stored per unit.
// The current rates are read per unit too, and stored only when every unit
// is its currency's and their stamp is not after the run's day.
TEST(LyingSitesEndToEnd, RatePagesAreReadInTheCurrencyAndUnitTheyState) {
    mirelda_e2e::MireldaInstallation run(3);
    testsupport::RatesSite site;
    site.UseAsRateSites();
    const Date first{2026, 11, 2};
    struct HistoryCase {
        const char* code;
        const char* name;
        const char* heading;  // "" the site's own
        long per;
        const char* served;   // another currency's pages answer; "" its own
        const char* warning;  // "" the history is stored
    };
    const HistoryCase cases[] = {
        {"JPY", "日本円", "日本円 の推移", 1, "", ""},
        {"CNY", "人民元", "人民元（１ＣＮＹあたり）の為替レート推移", 1, "", ""},
        {"HKD", "香港ドル", "香港ドル（100HKDあたり）の推移", 100, "", ""},
        {"XEU", "欧州通貨", "ユーロ（1,000XEUあたり）", 1000, "", ""},
        {"USD", "米ドル", "", 1, "HKD", "のページが別の通貨です。　ページの通貨=<HKD>　http://"},
        {"TWD", "台湾ドル", "台湾ドル（1円あたり）の推移", 1, "",
         "のページが別の通貨です。　ページの通貨=<JPY>　http://"},
        {"GBP", "英ポンド", "英ポンド（100XYZあたり）の推移", 100, "",
         "のページのレートの単位が読めません。　単位=<英ポンド（100XYZあたり）の推移>　http://"},
    };
    for (const HistoryCase& c : cases) {
        site.SetHistory(c.code, first, price_e2e::kToDate);
        if (*c.heading != '\0') site.SetHistoryHeading(c.code, c.heading);
        site.SetHistoryPer(c.code, c.per);
    }
    for (const HistoryCase& c : cases) {
        if (*c.served != '\0') site.ServeOtherCurrency(c.code, c.served);
    }
    const std::string today = platform::DateText(platform::Now().date);
    site.SetGeneratedText("生成時刻 " + today + " 09:00:00");
    site.SetCurrentLabelText("香港ドル", "香港ドル（100HKDあたり）");
    site.SetCurrentRate("香港ドル", "1,930.00");
    site.SetCurrentUnit("米ドル", "1USDあたり");
    site.SetCurrentUnit("日本円", "１円あたり");
    run.Request({1});

    RunParent(run);

    const std::vector<std::string> rates{"21.05", "150.25", "1.00", "19.3", "4.75", "161.00", "1192.40"};
    EXPECT_EQ(StoredRates(), rates);
    EXPECT_EQ(common::ReadSetting("MirControl\\ComExcg\\ExcgDate"), today);
    const std::string log = run.RunLog();
    for (const HistoryCase& c : cases) {
        SCOPED_TRACE(c.code);
        const std::string path = common::BuildDataFilePath(1017, 0, 0, std::string("(") + c.name + ")", "", run.env);
        if (*c.warning == '\0') {
            std::string expected;
            for (const std::string& line : site.ExpectedLines(c.code, first, price_e2e::kToDate))
                expected += line + "\r\n";
            EXPECT_EQ(platform::FromCp932(testsupport::ReadBytes(path)).text, expected);
        } else {
            EXPECT_FALSE(fs::exists(path));
            EXPECT_NE(log.find(std::string("為替情報") + c.warning), std::string::npos) << log;
        }
    }

    // The current rates in a unit of another currency (dollars per yen), then
    // stamped after the run's day: the rates stored stay.
    const std::string tomorrow = platform::DateText(platform::AddDays(platform::Now().date, 1));
    const struct {
        std::function<void()> shape;
        std::string logged;
    } lies[] = {
        {[&] { site.SetCurrentUnit("米ドル", "1円あたり"); }, "（為替レートの単位が不正）\tUSD=<1円あたり>"},
        {[&] {
             site.SetCurrentUnit("米ドル", "");
             site.SetGeneratedText("生成時刻 " + tomorrow + " 09:00:00");
         },
         "（生成時刻が収集日より後）\t生成時刻 " + tomorrow + " 09:00:00"},
    };
    for (const auto& lie : lies) {
        SCOPED_TRACE(lie.logged);
        lie.shape();
        run.Request({1});
        RunParent(run);
        EXPECT_EQ(StoredRates(), rates);
        EXPECT_EQ(common::ReadSetting("MirControl\\ComExcg\\ExcgDate"), today);
        EXPECT_NE(run.ErrorLog().find("為替情報の収集失敗" + lie.logged), std::string::npos) << run.ErrorLog();
    }
}

// A rate stored as 0 or below (by a run before rates were checked) is no
// rate to the market reports: no figure is converted by it, in the report
// files nor in the code master, and the error log says so.
TEST(LyingSitesEndToEnd, AStoredRateOfZeroOrBelowConvertsNoReportFigure) {
    report_e2e::ReportInstallation run;
    StoreRates({"21.00", "-150.25", "0", "19.00", "4.70", "160.00", "1190.00"});
    run.Request({16, 17});

    RunParent(run);

    for (const auto& [file, market] :
         {std::pair{marketdata::kJapanReportFileNumber, "JPN"}, std::pair{marketdata::kUsaReportFileNumber, "USA"}}) {
        SCOPED_TRACE(market);
        const std::map<std::string, std::vector<std::string>> reports = run.ResultLines(file);
        EXPECT_GE(reports.size(), 9u);
        for (const auto& [code, fields] : reports) {
            // Text fields 23-28, the figures in yen, follow the key's sixteen fields.
            for (std::size_t text = 23; text <= 28; ++text) EXPECT_EQ(fields[15 + text], "") << code << " " << text;
            const marketdata::CdmRec rec = run.Company(market, code);
            for (std::size_t info = 22; info <= 37; ++info) EXPECT_EQ(rec.InfoText[info], "") << code << " " << info;
        }
    }
    const std::string errors = run.ErrorLog();
    EXPECT_NE(errors.find("為替レートが無いため換算できません。　USD　レート=-150.25"), std::string::npos) << errors;
    EXPECT_NE(errors.find("為替レートが無いため換算できません。　JPY　レート=0"), std::string::npos) << errors;
}

// ---- quote pages

// The day a quote page gives its quote: the site's own, the run's day, or
// one after it (which no quote can be of).
enum class QuoteDay { kSite, kToday, kAhead };
constexpr const char* kDayAhead = "2099/01/05";

// A stock's quote whose prices the page shows as `values` on `day`, and
// whether the quote joins its daily series.
struct QuoteCase {
    const char* country;
    const char* code;
    testsupport::QuoteValues values;
    bool added;
    QuoteDay day = QuoteDay::kSite;
};

const QuoteCase kQuoteCases[] = {
    {"JPN", "1501", {{"始値", "---"}}, false},
    {"JPN", "1502", {{"安値", "9,999"}}, false},  // above the open
    {"JPN", "1503", {{"高値", "1e308"}}, false},
    {"JPN", "1504", {}, true},
    {"JPN", "1505", {}, false, QuoteDay::kAhead},
    {"JPN", "1506", {{"安値", "1,23"}}, false},  // no thousands comma
    {"JPN", "1507", {{"出来高", "１，２３４，５６７"}, {"前日終値", " 1,000 "}}, true},
    {"CHN", "600501", {{"高値", "NaN"}}, false},
    {"CHN", "600502", {{"安値", "9999.10"}}, false},  // above the open
    {"CHN", "600503", {}, true},
    {"CHN", "600504", {}, false, QuoteDay::kAhead},
    {"CHN", "600505", {}, true, QuoteDay::kToday},
    {"CHN", "600506", {{"高値", "2000,5"}}, false},
    {"USA", "UAX", {{"Open:", "0.00"}}, false},
    {"USA", "UBX", {{"Day's Range:", "NaN - NaN"}}, false},
    {"USA", "UCX", {{"Last Trade:", "-5.50"}}, false},
    {"USA", "UDX", {}, true},
    {"USA", "UEX", {{"Open:", "17,81"}}, false},
};

// The quote page's address, after the site's host, and the day of its quote.
std::string QuotePath(const QuoteCase& c) {
    const std::string code = c.code;
    if (std::string(c.country) == "JPN") return "/q?s=" + code + "&d=t";
    if (std::string(c.country) == "CHN") return "/data/code.cgi?market=&code=" + code;
    return "/q?s=" + code;
}
std::string QuoteDate(const QuoteCase& c) {
    if (c.day == QuoteDay::kAhead) return kDayAhead;
    const bool today = c.day == QuoteDay::kToday || std::string(c.country) == "JPN";
    return today ? platform::DateText(platform::Now().date) : "2024/03/01";
}
// The page's values, its day written where the page dates its quote.
testsupport::QuoteValues PageValues(const QuoteCase& c) {
    testsupport::QuoteValues values = c.values;
    if (c.day == QuoteDay::kSite) return values;
    if (std::string(c.country) == "CHN") values[testsupport::kChinaQuoteTime] = QuoteDate(c) + " 16:08:00";
    if (std::string(c.country) == "JPN") {
        values["取引値"] = QuoteDate(c) + " " + testsupport::QuoteFiguresOf(c.code).price;
    }
    return values;
}

// A quote whose prices cannot be true never joins the stock's series: the
// series file and the price term stay as they were, and the error log names
// the stock, the quote's day and the page; the report is written all the
// same. A true quote of the same run joins its series.
TEST(LyingSitesEndToEnd, QuotesWhosePricesCannotBeTrueAddNoRowToTheSeries) {
    std::vector<testsupport::SiteCompany> companies;
    for (const QuoteCase& c : kQuoteCases) companies.push_back({c.country, c.code, std::string("銘柄") + c.code});
    report_e2e::ReportInstallation run(companies);
    const std::string held =
        "2024/02/27\t1000\t1010\t990\t1005\t5000\t1005\r\n"
        "2024/02/28\t1005\t1020\t1000\t1010\t6000\t1010\r\n";
    marketdata::CdmTbl master;
    marketdata::CFCDM10M(marketdata::kCodeMasterFileNumber, 0, 0, "", "", "", "", run.env, {}, master);
    std::map<std::string, fs::path> series;
    for (marketdata::CdmRec& rec : master) {
        const std::string code = platform::TrimBlanks(rec.Key.CorpCode);
        if (std::none_of(std::begin(kQuoteCases), std::end(kQuoteCases),
                         [&](const QuoteCase& c) { return code == c.code; })) {
            continue;
        }
        series[code] = common::BuildDataFilePath(marketdata::kPriceSeriesFileNumber, 0, 0,
                                                 marketdata::PriceFileNamePart(rec.Key, "D"), "", run.env);
        testsupport::WriteBytes(series[code], held);
        rec.Term[1] = {"2024/02/27", "2024/02/28"};
    }
    marketdata::WriteCodeMaster(marketdata::kCodeMasterFileNumber, 0, 0, "", "", static_cast<long>(master.size()),
                                run.env, master);
    for (const QuoteCase& c : kQuoteCases) run.site.SetQuoteValues(c.code, PageValues(c));
    common::WriteSetting("MirControl\\HpGet\\HpRepToHp", "1");
    run.Request({16, 17, 18});

    RunParent(run);

    for (const long process : {report_e2e::kJapanReports, report_e2e::kChinaReports, report_e2e::kUsaReports}) {
        EXPECT_EQ(run.CtrStatus(process), "Z/00") << process;
    }
    const std::string errors = run.ErrorLog();
    const std::string refused = "株価時系列の価格が不正です（除外）。　";
    const std::string ahead = "株価速報の日付が収集日より後です（除外）。　";
    std::size_t refusals = 0;
    for (const std::string& line : Lines(errors)) {
        refusals += line.find(refused) != std::string::npos || line.find(ahead) != std::string::npos;
    }
    EXPECT_EQ(refusals, static_cast<std::size_t>(std::count_if(std::begin(kQuoteCases), std::end(kQuoteCases),
                                                               [](const QuoteCase& c) { return !c.added; })))
        << errors;
    for (const QuoteCase& c : kQuoteCases) {
        SCOPED_TRACE(std::string(c.country) + " " + c.code);
        const long file = std::string(c.country) == "JPN"   ? marketdata::kJapanReportFileNumber
                          : std::string(c.country) == "CHN" ? marketdata::kChinaReportFileNumber
                                                            : marketdata::kUsaReportFileNumber;
        EXPECT_TRUE(run.ResultLines(file).contains(c.code));
        const marketdata::CdmRec rec = run.Company(c.country, c.code);
        EXPECT_EQ(rec.Key.Flag2, "1");
        const std::string bytes = testsupport::ReadBytes(series[c.code]);
        const std::string line = (c.day == QuoteDay::kAhead ? ahead : refused) + c.code + " : 銘柄" + c.code +
                                 "　日付=<" + QuoteDate(c) + ">" + (c.day == QuoteDay::kAhead ? "" : "　http://");
        if (c.added) {
            EXPECT_EQ(bytes.substr(0, held.size()), held);
            EXPECT_EQ(bytes.substr(held.size(), 10), QuoteDate(c));
            EXPECT_TRUE(bytes.ends_with("\t*\r\n")) << bytes;
            EXPECT_EQ(rec.Term[1].LastDate, QuoteDate(c));
            EXPECT_FALSE(HasLine(errors, refused + c.code + " : ", "")) << errors;
        } else {
            EXPECT_EQ(bytes, held);
            EXPECT_EQ(rec.Term[1].FirstDate, "2024/02/27");
            EXPECT_EQ(rec.Term[1].LastDate, "2024/02/28");
            EXPECT_TRUE(HasLine(errors, line, c.day == QuoteDay::kAhead ? "" : QuotePath(c))) << errors;
            // A quote dated ahead gives no latest price either.
            if (c.day == QuoteDay::kAhead) {
                EXPECT_EQ(rec.RptText[9], "");
            }
        }
    }
}

// ---- profile pages

// A founding or listing date after the run's day is no true date of a
// company: the profile keeps the field blank (a listing date as the one a
// page does not give) and the run log names the company, the field and the
// page's text. A date of today, or of this month, is true and kept, in each
// form the pages write it.
TEST(LyingSitesEndToEnd, ProfileDatesAfterTheRunsDayAreLeftBlank) {
    const Date today = platform::Now().date;
    const Date tomorrow = platform::AddDays(today, 1);
    const Date nextMonth = platform::AddDays(Date{today.year, today.month, 1}, 31);
    const auto japanese = [](const Date& d, bool day) {
        return std::to_string(d.year) + "年" + std::to_string(d.month) + "月" +
               (day ? std::to_string(d.day) + "日" : "");
    };
    const std::string thisMonth = platform::DateText(today).substr(0, 7);
    struct Case {
        std::string country;
        std::string code;
        std::string label;
        std::string page;
        std::size_t field;
        std::string stored;
        bool blanked;
    };
    const std::vector<Case> cases{
        {"JPN", "1601", "設立年月日", "2099年1月5日", 19, "", true},
        {"JPN", "1602", "上場年月日", japanese(tomorrow, true), 35, "1900/01/01", true},
        {"JPN", "1603", "上場年月日", japanese(nextMonth, false), 35, "1900/01/01", true},
        {"JPN", "1604", "設立年月日", japanese(today, true), 19, platform::DateText(today), false},
        {"JPN", "1605", "上場年月日", japanese(today, false), 35, thisMonth, false},
        {"CHN", "0801", "設立年月", "2099年1月", 19, "", true},
        {"CHN", "0802", "上場年月", platform::DateText(tomorrow), 35, "1900/01/01", true},
        {"CHN", "0803", "上場年月", platform::DateText(today), 35, platform::DateText(today), false},
        {"CHN", "0804", "設立年月", "２０９９年１月", 19, "", true},
        {"CHN", "0805", "設立年月", japanese(today, false), 19, japanese(today, false), false},
    };
    std::vector<testsupport::SiteCompany> companies;
    for (const Case& c : cases) companies.push_back({c.country, c.code, "銘柄" + c.code});
    report_e2e::ReportInstallation run(companies);
    for (const Case& c : cases) run.site.SetProfileValues(c.code, {{c.label, c.page}});
    run.Request({11, 13});

    RunParent(run);

    EXPECT_EQ(run.CtrStatus(report_e2e::kJapanProfiles), "Z/00");
    EXPECT_EQ(run.CtrStatus(report_e2e::kChinaProfiles), "Z/00");
    const auto japan = run.ResultLines(marketdata::kJapanProfileFileNumber);
    const auto china = run.ResultLines(marketdata::kChinaProfileFileNumber);
    const std::string log = run.RunLog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code + " " + c.label + " " + c.page);
        const auto& lines = c.country == "JPN" ? japan : china;
        ASSERT_TRUE(lines.contains(c.code));
        EXPECT_EQ(lines.at(c.code)[15 + c.field], c.stored);
        const std::string warning = "の日付が収集日より後の為、空欄にしました。　" + c.code + ":銘柄" + c.code + "　" +
                                    c.label + "=<" + c.page + ">";
        EXPECT_EQ(log.find(warning) != std::string::npos, c.blanked) << log;
    }
}

}  // namespace

#include "collect/company_pages/report_collectors.h"

#include <cstdint>

#include "collect/company_pages/cn_quote_page.h"
#include "collect/company_pages/company_page_collector.h"
#include "collect/company_pages/jp_quote_page.h"
#include "collect/company_pages/report_to_code_master.h"
#include "collect/company_pages/us_quote_page.h"
#include "collect/web/label_lookup.h"
#include "collect/web/page_stock.h"
#include "common/settings/exchange_rates.h"
#include "common/settings/settings.h"
#include "common/state/run_state.h"
#include "common/text/web_text.h"
#include "marketdata/companies/industry_list.h"
#include "marketdata/companies/market_report.h"
#include "platform/text/utf8_text.h"

namespace collect {

namespace {

using marketdata::CdmRec;
using marketdata::RpiRec;

// Read once before a part's companies.
struct ReportSettings {
    bool addToSeries = false;
    common::ExchangeRate rate;
};
ReportSettings& Settings() {
    static ReportSettings settings;
    return settings;
}

bool RunReports(const CompanyPageKind& kind, common::EnvRec& env, common::MSGRec& msg, common::TSDRec& task) {
    ReportSettings& settings = Settings();
    settings.addToSeries = platform::TrimBlanks(common::ReadSetting("MirControl\\HpGet\\HpRepToHp")) == "1";
    settings.rate = common::ReadExchangeRates(static_cast<int>(common::State().context.countryIndex));
    CompanyPageRun run(kind, env, msg, task);
    run.Run();
    return true;
}

// Japan and the United States: the stored rate of the country's currency.
void ApplyStoredRate(RpiRec& rpi) {
    const common::ExchangeRate& rate = Settings().rate;
    rpi.Text[4] = rate.date;
    rpi.Text[5] = rate.time;
    rpi.Text[6] = rate.currencyCode;
    rpi.Text[7] = rate.rateText;
    ConvertReportCurrency(rate.rate, rpi);
}

void CopyMarketCodes(const CdmRec& company, RpiRec& rpi) {
    rpi.Key.IndCode0020 = company.Key.IndCode0020;
    rpi.Key.IndCode0030 = company.Key.IndCode0030;
}

// The steps after a page was read: the code-master values, the market codes,
// the report line and, when asked, the price series. `quoteUrl` is the quote
// page's address, named when its prices cannot be true.
void FinishCompany(CompanyPageRun& run, CdmRec& company, RpiRec& rpi, bool china, bool seriesAllowed,
                   const std::string& quoteUrl, std::string& resultLine) {
    ReportToCdmRec(company, rpi, china);
    marketdata::FillIndustryLevels(0, company, run.industries());
    CopyMarketCodes(company, rpi);
    rpi.Text[1].clear();
    marketdata::RpiRecToLine(rpi, resultLine);
    if (Settings().addToSeries && seriesAllowed) UpdatePriceFromReport(run.env, company, rpi, china, quoteUrl);
}

// One page a market-report collector reads.
struct QuotePage {
    const char* callerTag;
    // Finds where the page's figures start; 0 when it shows none.
    std::int32_t (*check)(const PageCellTable&, std::int32_t&, std::int32_t&);
    // Besides its title, the place where the page says whose it is, from
    // where its figures start.
    CodePlace (*stockPlace)(std::int32_t row, std::int32_t col);
};

// The start cell, "現在の日時 15:10 トヨタ自動車 【東証1部：7203】".
CodePlace StartCell(std::int32_t row, std::int32_t col) { return CellPlace(PageText(), row, col); }
// "株価速報 騰訊控股 00700".
CodePlace ChinaQuoteTitle(std::int32_t, std::int32_t) { return LabelledPlace(PageText(), "株価速報", kSameCell); }
CodePlace ChinaCodeCell(std::int32_t, std::int32_t) { return LabelledPlace(PageText(), "証券コード", kRight); }
// The name cell left of "Edit", "Apple Inc. (NasdaqGS:AAPL)".
CodePlace UsNameCell(std::int32_t, std::int32_t) { return LabelledPlace(PageText(), "Edit", kLeft, true); }

constexpr QuotePage kJapanQuote{"ARPJP30M(3)：", CheckJapanQuotePage, StartCell};
constexpr QuotePage kChinaQuote{"ARPCH30M：", CheckChinaQuotePage, ChinaQuoteTitle};
constexpr QuotePage kChinaFinancials{"AFINC40M(3)：", CheckChinaFinancialsPage, ChinaCodeCell};
constexpr QuotePage kUsQuote{"ARPUS30M(3)：", CheckUsQuotePage, UsNameCell};

// Fetches the page of `code` as `fetch` and finds the quote's start; false
// after the warning, also for another stock's page.
bool ReadQuotePage(CompanyPageRun& run, const CdmRec& company, const QuotePage& page, const std::string& urlTemplate,
                   const std::string& code, FetchRec& fetch, std::int32_t& row, std::int32_t& col) {
    if (!run.Fetch(fetch, CompanyUrl(urlTemplate, code), page.callerTag, company)) return false;
    if (page.check(PageText(), row, col) <= 0) {
        run.LogMissing("無し(1) ", company);
        return false;
    }
    const CodePlace places[] = {TitlePlace(fetch), page.stockPlace(row, col)};
    return !run.IsAnotherStocksPage(fetch, places, code, company);
}

bool CollectJapan(CompanyPageRun& run, CdmRec& company, std::string& resultLine) {
    RpiRec rpi;
    rpi.Key = company.Key;
    std::int32_t row = 0, col = 0;
    const std::string code = platform::TrimBlanks(company.Key.CorpCode);
    FetchRec quote;
    if (!ReadQuotePage(run, company, kJapanQuote, common::State().context.urlTemplate1, code, quote, row, col)) {
        return false;
    }
    ParseJapanQuote(company, rpi, PageText(), row, col);
    ApplyStoredRate(rpi);
    marketdata::MarketName(company) = rpi.Text[3];
    FinishCompany(run, company, rpi, false, QuoteGivesPrice(rpi), quote.Url, resultLine);
    return true;
}

bool CollectChina(CompanyPageRun& run, CdmRec& company, std::string& resultLine) {
    const common::ProcessContext& context = common::State().context;
    RpiRec rpi;
    rpi.Key = company.Key;
    std::int32_t row = 0, col = 0;
    const std::string code = platform::TrimBlanks(company.Key.CorpCode);
    std::string quoteCode = code;
    common::ReplaceInPlace(quoteCode, "^", "");
    FetchRec quote;
    if (!ReadQuotePage(run, company, kChinaQuote, context.urlTemplate1, quoteCode, quote, row, col)) return false;
    ParseChinaQuote(company, rpi, PageText(), row, col);
    // The quote page names no market: the company keeps the market name and
    // codes its profile gave it.
    marketdata::FillIndustryLevels(0, company, run.industries());
    CopyMarketCodes(company, rpi);
    // Without its financials the quote is still written.
    FetchRec financials;
    if (ReadQuotePage(run, company, kChinaFinancials, context.urlTemplate2, code, financials, row, col)) {
        ParseChinaFinancials(company, rpi, PageText(), row, col);
    }
    FinishCompany(run, company, rpi, true, true, quote.Url, resultLine);
    return true;
}

bool CollectUs(CompanyPageRun& run, CdmRec& company, std::string& resultLine) {
    RpiRec rpi;
    rpi.Key = company.Key;
    std::int32_t row = 0, col = 0;
    const std::string code = platform::TrimBlanks(company.Key.CorpCode);
    FetchRec quote;
    if (!ReadQuotePage(run, company, kUsQuote, common::State().context.urlTemplate1, code, quote, row, col)) {
        return false;
    }
    ParseUsQuote(company, rpi, PageText(), row, col);
    ApplyStoredRate(rpi);
    marketdata::MarketName(company) = rpi.Text[3];
    FinishCompany(run, company, rpi, false, true, quote.Url, resultLine);
    return true;
}

constexpr CompanyPageKind kJapan{"ARPJP30M", CollectJapan};
constexpr CompanyPageKind kChina{"ARPCH30M", CollectChina};
constexpr CompanyPageKind kUs{"ARPUS30M", CollectUs};

}  // namespace

bool ARPJP30M(long, const std::string&, common::EnvRec& env, common::MSGRec& msg, common::TSDRec& task) {
    return RunReports(kJapan, env, msg, task);
}

bool ARPCH30M(long, const std::string&, common::EnvRec& env, common::MSGRec& msg, common::TSDRec& task) {
    return RunReports(kChina, env, msg, task);
}

bool ARPUS30M(long, const std::string&, common::EnvRec& env, common::MSGRec& msg, common::TSDRec& task) {
    return RunReports(kUs, env, msg, task);
}

}  // namespace collect

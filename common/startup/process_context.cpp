/*
 * Maps a process index and a country index to the running process's context: its name, ID, result
 * file and page address templates. The context is stored in the shared run state and in the Common
 * settings that the batch chain later checks. Addresses are built from a configured host per site
 * and a path template.
 */
#include "common/startup/process_context.h"

#include <iterator>

#include "common/files/file_numbers.h"
#include "common/markets/currencies.h"
#include "common/markets/markets.h"
#include "common/settings/settings.h"
#include "common/state/run_state.h"
#include "platform/text/utf8_text.h"

namespace common {

namespace {

// Sites whose pages the collectors read; their hosts are configuration.
constexpr const char* kPortal = "Portal";
constexpr const char* kChinaStock = "ChinaStock";
constexpr const char* kUsQuote = "UsQuote";
constexpr const char* kUsPortal = "UsPortal";
constexpr const char* kReport = "Report";

// Up to two page addresses for one result file. A null site gives an empty address; an empty path
// stands for the profile page path.
struct Target {
    long fileNumber;
    const char* site1;
    const char* path1;
    const char* site2;
    const char* path2;
};

// Among a process's rows, the first whose market is null or equals the country applies.
struct Row {
    const Market* market;  // null: any country
    Target target;
};

// withCountry adds the country name in full-width parentheses to the process name.
struct Process {
    const char* text;
    const char* id;
    bool withCountry;
    std::initializer_list<Row> rows;  // empty: the result file and addresses stay as they were
};

// Only Korvane uses the path form. The other program uses a query. The @Code@ marker stays in the
// text.
std::string ProfilePath() { return State().isKorvane ? "/biz/fundamental/@Code@.html" : "/fundamental/?s=@Code@"; }

// Process indexes are 1-based table positions, from 1 (AHPRI000) to 11 (AEXCG000). The batch
// chain's index 11 for AEXCG00M lands on the last row.
const Process* FindProcess(long processIndex) {
    static const Process kProcesses[] = {
        {"株価時系列データ", "AHPRI000", true, {}},
        {"罫線・鉤足", "AKAGI000", true, {{nullptr, {file_number::kJudgeResult, nullptr, nullptr, nullptr, nullptr}}}},
        {"棒足データ", "ABOAS000", true, {}},
        {"企業一覧",
         "ALIST000",
         true,
         {{&kJapan, {kJapan.companyListFile, kPortal, "", nullptr, nullptr}},
          {&kChina, {kChina.companyListFile, kChinaStock, "/data/info.cgi?code=@Code@", nullptr, nullptr}},
          {&kUsa, {kUsa.companyListFile, kUsQuote, "/MnQuote/", nullptr, nullptr}}}},
        {"企業情報",
         "ACORP000",
         true,
         {{&kJapan, {kJapan.profileFile, kPortal, "", nullptr, nullptr}},
          {&kChina, {kChina.profileFile, kChinaStock, "/data/info.cgi?code=@Code@", nullptr, nullptr}}}},
        {"マーケット速報",
         "AREPT000",
         true,
         {{&kJapan, {kJapan.reportFile, kPortal, "/q?s=@Code@&d=t", nullptr, nullptr}},
          {&kChina,
           {kChina.reportFile, kChinaStock, "/data/code.cgi?market=&code=@Code@", kChinaStock,
            "/data/zaimu.cgi?market=&code=@Code@"}},
          {&kUsa, {kUsa.reportFile, kUsPortal, "/q?s=@Code@", nullptr, nullptr}}}},
        {"ロイター業種",
         "AMLTX000",
         false,
         {{nullptr, {file_number::kMultex, kReport, "/report/sector33/brand_report/@Code@.html", nullptr, nullptr}}}},
        {"制御情報", "ACRCM000", true, {}},
        {"分析データ", "AMNIG000", true, {}},
        {"銘柄登録", "AUSCM000", true, {}},
        {"為替情報",
         "AEXCG000",
         false,
         {{nullptr,
           {file_number::kExchangeRates, kChinaStock, "/exchange/index.cgi?mode=table&type=@Country@&next=@Next@",
            nullptr, nullptr}}}},
    };
    // Zero, a negative index or one past 11 gives null. SetProcessContext then keeps the previous
    // name, ID and addresses.
    if (processIndex < 1 || processIndex > static_cast<long>(std::size(kProcesses))) return nullptr;
    return &kProcesses[processIndex - 1];
}

// The profile page path is the one the two programs do not share.
std::string Address(const char* site, const char* path) {
    // A row with one site leaves its second template empty.
    if (site == nullptr) return "";
    // Japan's company list row (Portal, "") becomes the Portal site's base followed by the profile
    // path.
    return SiteBase(site) + (*path == '\0' ? ProfilePath() : std::string(path));
}

}  // namespace

std::string CountryCurrencyCode(std::string_view countryCode) {
    const Market* market = FindMarket(countryCode);
    return market != nullptr ? market->currencyCode : "";
}

std::string SiteBase(const std::string& site) {
    const std::string host = platform::TrimBlanks(ReadSetting("MirControl\\HpGet\\Site" + site));
    return "http://" + (host.empty() ? site + ".invalid" : host);
}

// processNumber is processIndex * 10 + countryIndex: 4 and 2 give 42. EnterBatchStep compares this
// number with Common\ProcFile.
void SetProcessContext(long processIndex, long countryIndex) {
    ProcessContext& context = State().context;
    const Market& country = MarketOfCountryIndex(countryIndex);
    const CurrencyRow* currency = FindCurrency(country.currencyCode);
    context.processIndexText = std::to_string(processIndex);
    context.countryIndex = countryIndex;
    context.countryName = country.name;
    context.countryCode = country.code;
    // Every market at once has no currency: it goes by the markets' name.
    context.currencyName = currency != nullptr ? currency->name : country.name;
    context.currencyCode = country.currencyCode;
    context.processNumber = processIndex * 10 + countryIndex;
    if (const Process* process = FindProcess(processIndex)) {
        context.processName =
            process->withCountry ? std::string(process->text) + "（" + country.name + "）" : process->text;
        context.processId = process->id;
        // A country without a row, such as the USA for ACORP000, keeps the earlier result file and
        // addresses.
        for (const Row& row : process->rows) {
            if (row.market == nullptr || row.market == &country) {
                context.resultFileNumber = row.target.fileNumber;
                context.urlTemplate1 = Address(row.target.site1, row.target.path1);
                context.urlTemplate2 = Address(row.target.site2, row.target.path2);
                break;
            }
        }
    }
    RunState& state = State();
    state.processNumber = context.processNumber;
    // These three settings are written after the context is complete. An unknown index writes the
    // previous name and ID with the new number.
    WriteSetting("MirControl\\Common\\ProcName", context.processName);
    WriteSetting("MirControl\\Common\\ProcFile", std::to_string(context.processNumber));
    WriteSetting("MirControl\\Common\\ProcId", context.processId);
}

}  // namespace common

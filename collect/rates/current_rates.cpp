#include "collect/rates/current_rates.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "collect/rates/exchange_rate_files.h"
#include "collect/rates/rate_cells.h"
#include "collect/rates/rate_unit.h"
#include "collect/web/html_tag_table.h"
#include "collect/web/label_lookup.h"
#include "collect/web/page_cell_scan.h"
#include "collect/web/page_fetch.h"
#include "common/logs/logs.h"
#include "common/markets/currencies.h"
#include "common/settings/exchange_rates.h"
#include "common/settings/settings.h"
#include "common/startup/process_context.h"
#include "common/state/procedure_guard.h"
#include "common/state/run_state.h"
#include "common/text/narrow_text.h"
#include "common/text/web_text.h"
#include "platform/numbers/date.h"
#include "platform/numbers/date_parse.h"
#include "platform/text/utf8_text.h"

namespace collect {

namespace {

constexpr const char* kOwnId = "AEXCG15M";
constexpr const char* kRatesPath = "/investor/market/rates.asp?Region=1&Compare=7";
constexpr const char* kRatesSite = "Rates";

// A cell that states the unit of a rate, and the unit it states.
struct StatedUnit {
    std::string text;
    RateUnit unit;
};

// The unit `cell` states; with `always` (a cell of the unit column), a cell
// that is not blank states one even without its mark or when it cannot be
// read.
std::optional<StatedUnit> UnitOfCell(std::string_view cell, bool always) {
    const std::string text = platform::TrimBlanks(cell);
    if (always && !text.empty()) return StatedUnit{text, UnitCellRateUnit(text)};
    if (const std::optional<RateUnit> unit = StatedRateUnit(text)) return StatedUnit{text, *unit};
    return std::nullopt;
}

struct RatesText {
    RateTexts rates;
    // Per currency, the first cell that states the unit of its rate: its
    // label cell ("香港ドル（100HKDあたり）"), its cell in a column headed
    // "単位" (which states a unit whatever it holds), or the header of its
    // rate's column; none: per unit.
    std::array<std::optional<StatedUnit>, common::kCurrencyCount> units;
    std::string generated;
};

void LogError(const std::string& code, const std::string& message) {
    common::WriteErrorLog(common::State().errorLogOn, kOwnId, common::log_tag::kErrApl, code, message);
}

// The cell below which the table's rows start; nullopt when no cell holds "通貨名".
std::optional<std::pair<std::int32_t, std::int32_t>> FindRatesTableStart(const PageCellTable& table) {
    std::optional<std::pair<std::int32_t, std::int32_t>> start;
    ScanPageCells(table, 1, 1, [&](std::int32_t row, std::int32_t col, const std::string& cell) {
        if (cell.find("通貨名") == std::string::npos) return true;
        start = std::make_pair(row + 1, col);
        return false;
    });
    return start;
}

// The column of the header row whose cell holds "単位"; 0 for none.
std::int32_t UnitColumn(const PageCellTable& table, std::int32_t headerRow) {
    for (const PageCellTable::Cell& cell : table.CellsOf(headerRow, 1)) {
        if (table.Text(cell).find("単位") != std::string::npos) return cell.col;
    }
    return 0;
}

RatesText ReadRatesTable(const PageCellTable& table, std::int32_t startRow, std::int32_t startCol) {
    RatesText out;
    std::int32_t found = 0;
    const std::int32_t unitCol = UnitColumn(table, startRow - 1);
    ScanPageCells(table, startRow, startCol, [&](std::int32_t row, std::int32_t col, const std::string& cell) {
        // Each currency by its label on the page, into its column of the rates.
        for (const common::CurrencyRow& currency : common::kCurrencies) {
            const auto column = static_cast<std::size_t>(currency.rateColumn);
            const bool unread = out.rates[column].empty();
            LookupLabelValueContains(cell, kRight, "", found, currency.rateName, out.rates[column], table, row, col);
            if (!unread || out.rates[column].empty()) continue;
            out.units[column] = UnitOfCell(cell, false);
            if (!out.units[column] && unitCol != 0) out.units[column] = UnitOfCell(table.At(row, unitCol), true);
            if (!out.units[column]) out.units[column] = UnitOfCell(table.At(startRow - 1, col + 1), false);
        }
        LookupLabelValueContains(cell, kSameCell, "", found, "生成時刻", out.generated, table, row, col);
        return out.generated.empty() && found <= static_cast<std::int32_t>(common::kCurrencyCount);
    });
    return out;
}

// The date and time of the generation text ("生成時刻 date time"); nullopt
// when its second and third items are not a date and a time, as the rates
// could not be dated.
std::optional<ExchangeRateRec> RatesDate(const RatesText& text) {
    long count = 0;
    std::vector<std::string> items;
    // Ideographic blanks part the items too, and full-width digits are digits.
    common::SplitNonEmpty(common::ToNarrow(text.generated), " ", count, items);
    if (count < 3) return std::nullopt;
    const std::optional<platform::Date> date = platform::ParseDate(items[1]);
    const auto time = platform::ParseTimeText(items[2]);
    if (!date || !time) return std::nullopt;
    ExchangeRateRec rec;
    rec.RateDate = platform::DateText(*date);
    rec.RateTime = platform::TimeText(std::get<0>(*time), std::get<1>(*time), std::get<2>(*time));
    return rec;
}

// The seven rates into `rec`, each per unit of its currency; false, after
// logging the first that is no rate above 0 (missing, 0, negative, no
// number, beyond the range) or is given in a unit that cannot be read or of
// another currency ("1円あたり": dollars per yen): stored, it would convert
// every report of its currency into a false amount.
bool ReadRates(const RatesText& text, const std::string& processName, ExchangeRateRec& rec) {
    for (std::size_t i = 0; i < rec.Rates.size(); ++i) {
        const common::CurrencyRow* currency = common::FindCurrency(kRateCodes[i]);
        const StatedUnit unit = text.units[i].value_or(StatedUnit{"", RateUnit{currency, 1}});
        if (unit.unit.currency != currency) {
            LogError("04",
                     processName + "の収集失敗（為替レートの単位が不正）\t" + kRateCodes[i] + "=<" + unit.text + ">");
            return false;
        }
        const std::optional<std::string> rate = RateOfCell(text.rates[i], unit.unit.per);
        if (!rate) {
            LogError("03",
                     processName + "の収集失敗（為替レートが不正）\t" + kRateCodes[i] + "=<" + text.rates[i] + ">");
            return false;
        }
        rec.Rates[i] = *rate;
    }
    return true;
}

void StoreRates(common::EnvRec& env, const ExchangeRateRec& rec) {
    common::WriteSetting("MirControl\\ComExcg\\ExcgDate", rec.RateDate);
    common::WriteSetting("MirControl\\ComExcg\\ExcgTime", rec.RateTime);
    for (std::size_t i = 0; i < rec.Rates.size(); ++i) {
        common::WriteSetting(common::ExchangeRatePath(kRateCodes[i]), rec.Rates[i]);
    }
    CFEXC55M(env, kExchangeRateFileNumber, 1, "", "", rec);
}

bool CollectRates(common::EnvRec& env, const std::string& processName) {
    FetchRec fetch;
    fetch.Url = common::SiteBase(kRatesSite) + kRatesPath;
    const std::int32_t result = CWHTM12M(processName, kOwnId, fetch, PageText(), PageLink(), false);
    if (result <= 0) {
        LogError("00", processName + "の収集失敗\tRc=" + std::to_string(result));
        LogError("00", fetch.Url);
        return false;
    }
    const auto start = FindRatesTableStart(PageText());
    if (!start) {
        LogError("01", processName + "の収集失敗（収集開始位置の特定不能）");
        return false;
    }
    const RatesText text = ReadRatesTable(PageText(), start->first, start->second);
    std::optional<ExchangeRateRec> rec = RatesDate(text);
    if (!rec) {
        LogError("02", processName + "の収集失敗（生成時刻の特定不能）\t" + text.generated);
        return false;
    }
    // Rates are not generated after the run's day: the stamp is false, and
    // so may be the rates it dates.
    if (rec->RateDate > platform::DateText(platform::Now().date)) {
        LogError("05", processName + "の収集失敗（生成時刻が収集日より後）\t" + text.generated);
        return false;
    }
    if (!ReadRates(text, processName, *rec)) return false;
    StoreRates(env, *rec);
    return true;
}

}  // namespace

bool AEXCG15M(common::EnvRec& env) {
    common::ProcedureIdGuard guard(kOwnId);
    const std::string processName = common::State().context.processName;
    common::WriteProcLog(common::LogSwitch(1), kOwnId, common::log_tag::kStart, "00",
                         std::string(kOwnId) + " Start : " + processName);
    BuildHtmlTagTable();
    const bool stored = CollectRates(env, processName);
    ClearWebWork();
    common::WriteProcLog(common::LogSwitch(1), kOwnId, common::log_tag::kEnd, "00",
                         std::string(kOwnId) + " End   : " + processName);
    return stored;
}

}  // namespace collect

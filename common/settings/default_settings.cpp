/*
 * Writes the default values of the program's settings from two tables, one for the Kesen section
 * and one for all other sections. Each row names a section, key, index and value. WriteDefaults
 * walks a table in order. It writes plain keys as they are and indexed keys at their fixed index.
 * It expands the negative marker indexes into one key per market, per market switch or per
 * currency. Adjacent rows that share a per-market marker are written as one block, market by
 * market.
 */
#include "common/settings/default_settings.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/markets/currencies.h"
#include "common/markets/markets.h"
#include "common/settings/exchange_rates.h"
#include "common/settings/settings.h"

namespace common {
namespace {

// Indexes that stand for one key per market check box (1..n) or per market
// switch (1..n and the switch of every market).
constexpr std::int16_t kEachMarket = -1;
// Per-switch rows count up to kAllMarketsSwitch, while per-market rows count up to
// kScreenMarketCount.
constexpr std::int16_t kEachSwitch = -2;
// A key that stands for the rate key of each currency (ComExcg\Excg<code>).
constexpr std::int16_t kEachCurrency = -3;

// One key as it is written; index 0 is a plain key, 1.. an indexed one ("01").
struct DefaultSetting {
    std::string_view section;
    std::string_view key;
    // Either 0 for a plain key, a fixed positive index, or one of the negative markers above,
    // which WriteDefaults expands.
    std::int16_t index;
    std::string_view value;
};

// Written only by WriteKesenDefaults. EnvKagi is its only row expanded per switch; every other row
// is a plain key.
constexpr DefaultSetting kKesenDefaults[] = {
    {"Kesen", "EnvBscLR", 0, "0"},
    {"Kesen", "EnvLR", 0, "1"},
    {"Kesen", "EnvLRS", 0, "11110"},
    {"Kesen", "EnvKhn", 0, "00000000000000000000"},
    {"Kesen", "EnvHsk", 0, "11111000001110000000111111000011100000000000000000"},
    {"Kesen", "EnvTdai", 0, "15"},
    {"Kesen", "EnvRoeN", 0, "1"},
    {"Kesen", "EnvRoeD", 0, "5"},
    {"Kesen", "EnvIkoN", 0, "2"},
    {"Kesen", "EnvIkoD", 0, "3"},
    {"Kesen", "EnvIkoRng", 0, ""},
    {"Kesen", "EnvHnnN", 0, "1"},
    {"Kesen", "EnvHnnD", 0, "2"},
    {"Kesen", "EnvAnaMin", 0, "0"},
    {"Kesen", "EnvAnaMax", 0, "99999"},
    {"Kesen", "EnvAnadpt", 0, ""},
    {"Kesen", "EnvRoaIgA", 0, ""},
    {"Kesen", "EnvRoaIgB", 0, ""},
    {"Kesen", "EnvRoaIgC", 0, ""},
    {"Kesen", "EnvChange", 0, "1"},
    {"Kesen", "EnvRoaIg1", 0, ""},
    {"Kesen", "EnvRoaIg2", 0, ""},
    {"Kesen", "EnvRoaIg3", 0, ""},
    {"Kesen", "EnvRange", 0, "2"},
    {"Kesen", "EnvKagi", kEachSwitch, "1"},
    {"Kesen", "EnvSumRng", 0, "2"},
};

// Written by WriteAllDefaults in table order. BscList, BscCorp and BscMark stand together, so they
// are written as one block per market, while HpCntry, coming after other rows, forms a block of
// its own. The MngSel rows use fixed indexes 1 to 5.
constexpr DefaultSetting kOtherDefaults[] = {
    {"Common", "Cancel", 0, ""},
    {"Common", "Init", 0, ""},
    {"Common", "Terminate", 0, ""},
    {"Common", "Exec", 0, ""},
    {"Common", "Step", 0, ""},
    {"Common", "Batch", 0, ""},
    {"Common", "MultiTask", 0, "2"},
    {"Common", "MultiTaskKsn", 0, "2"},
    {"Common", "ProcName", 0, ""},
    {"Common", "ProcFile", 0, ""},
    {"Common", "ProcId", 0, ""},
    {"Common", "SubProcId", 0, ""},
    {"Common", "Gather", 0, ""},
    {"Common", "ListMax", 0, "1000"},

    {"Counter", "DateTrlCdm", 0, ""},
    {"Counter", "DateTrlMng", 0, ""},
    {"Counter", "CntTrlCdm", 0, ""},
    {"Counter", "CntTrlMng", 0, ""},
    {"Counter", "CntTrlMngIdx", 0, ""},
    {"Counter", "CntTrlCpiJpn", 0, ""},
    {"Counter", "CntTrlCpiChn", 0, ""},
    {"Counter", "CntTrlCpiUsa", 0, ""},
    {"Counter", "CntTrlRptJpn", 0, ""},
    {"Counter", "CntTrlRptChn", 0, ""},
    {"Counter", "CntTrlRptUsa", 0, ""},
    {"Counter", "CntTrlMlt", 0, ""},
    {"Counter", "CntTrlKgr", 0, ""},
    {"Counter", "CntTrlKagSum", 0, ""},
    {"Counter", "CntTrlKrsSum", 0, ""},

    {"ComExcg", "ExcgDate", 0, ""},
    {"ComExcg", "ExcgTime", 0, ""},
    {"ComExcg", "", kEachCurrency, ""},  // ExcgJPY, ExcgCNY, ...

    {"Task", "StartDate", 0, ""},
    {"Task", "StartTime", 0, ""},
    {"Task", "EndDate", 0, ""},
    {"Task", "EndTime", 0, ""},
    {"Task", "TaskNo", 0, ""},
    {"Task", "Status", 0, ""},
    {"Task", "ProcIdx", 0, ""},
    {"Task", "KeyMax", 0, ""},
    {"Task", "Seq", 0, ""},
    {"Task", "Max", 0, ""},
    {"Task", "Count", 0, ""},
    {"Task", "ErrCode", 0, ""},
    {"Task", "CntWait", 0, ""},
    {"Task", "CntHway", 0, ""},
    {"Task", "CntExec", 0, ""},
    {"Task", "CntCmpl", 0, ""},
    {"Task", "CntSusp", 0, ""},
    {"Task", "CntAbnd", 0, ""},
    {"Task", "CntAbndMax", 0, ""},

    {"HpGet", "HpDupSts", 0, ""},
    {"HpGet", "HpSplit", 0, ""},
    {"HpGet", "BscExcg", 0, "1"},
    {"HpGet", "BscList", kEachMarket, "0"},
    {"HpGet", "BscCorp", kEachMarket, "1"},
    {"HpGet", "BscMark", kEachMarket, "1"},
    {"HpGet", "BscOthe", 0, "1"},
    {"HpGet", "BscHpri", 0, ""},
    {"HpGet", "HpRepToHp", 0, "1"},
    {"HpGet", "HpSelect", 0, "2"},
    {"HpGet", "HpCntry", kEachMarket, "1"},
    {"HpGet", "HpCandle", 0, "1"},
    {"HpGet", "HpPr", 0, "1"},
    {"HpGet", "HpPrFrom", 0, ""},
    {"HpGet", "HpPrTo", 0, ""},
    {"HpGet", "HpBackUp", 0, "1"},

    {"KsnGrh", "GrahWide", 0, "1"},
    {"KsnGrh", "GrahLog", 0, "1"},
    {"KsnGrh", "GrahConv", 0, "1"},
    {"KsnGrh", "Grahmidl", 0, "1"},
    {"KsnGrh", "GrahLwhi", 0, "1"},
    {"KsnGrh", "GrahSplt", 0, "1"},
    {"KsnGrh", "GrahSize", 0, "0"},
    {"KsnGrh", "GrahRange", 0, "1"},
    {"KsnGrh", "GrahPeriod", 0, "0"},

    {"KsnSum", "RsltSlctCntry", 0, ""},
    {"KsnSum", "RsltSlctSumry", 0, ""},
    {"KsnSum", "RsltSlctRule", 0, ""},
    {"KsnSum", "RsltSaveCntry", 0, ""},
    {"KsnSum", "RsltSaveSumry", 0, ""},
    {"KsnSum", "RsltSaveRule", 0, ""},
    {"KsnSum", "RsltSrtAD1", 0, ""},
    {"KsnSum", "RsltSrtAD2", 0, ""},

    {"KsnMng", "MngSel1", 1, "国"},
    {"KsnMng", "MngSel1Lst", 1, kJapan.code},
    {"KsnMng", "MngSel2", 1, ""},
    {"KsnMng", "MngSel2Fm", 1, ""},
    {"KsnMng", "MngSel2To", 1, ""},
    {"KsnMng", "MngSel1", 2, ""},
    {"KsnMng", "MngSel1Lst", 2, ""},
    {"KsnMng", "MngSel2", 2, ""},
    {"KsnMng", "MngSel2Fm", 2, ""},
    {"KsnMng", "MngSel2To", 2, ""},
    {"KsnMng", "MngSel1", 3, ""},
    {"KsnMng", "MngSel1Lst", 3, ""},
    {"KsnMng", "MngSel2", 3, ""},
    {"KsnMng", "MngSel2Fm", 3, ""},
    {"KsnMng", "MngSel2To", 3, ""},
    {"KsnMng", "MngSel1", 4, ""},
    {"KsnMng", "MngSel1Lst", 4, ""},
    {"KsnMng", "MngSel2", 4, ""},
    {"KsnMng", "MngSel2Fm", 4, ""},
    {"KsnMng", "MngSel2To", 4, ""},
    {"KsnMng", "MngSel1", 5, ""},
    {"KsnMng", "MngSel1Lst", 5, ""},
    {"KsnMng", "MngSel2", 5, ""},
    {"KsnMng", "MngSel2Fm", 5, ""},
    {"KsnMng", "MngSel2To", 5, ""},
    {"KsnMng", "MngSrtAD", 0, ""},

    {"Help", "MngCntry", kEachSwitch, "1"},
};

// Index 0 writes the plain key; any other index goes to WriteIndexedSetting together with that
// index.
void WriteRow(const DefaultSetting& row, std::int16_t index) {
    const std::string path = SettingKeyPath(row.section, row.key);
    if (index == 0) {
        WriteSetting(path, row.value);
    } else {
        WriteIndexedSetting(path, index, row.value);
    }
}

// A run of rows for each market is written market by market: all its keys
// of the first market, then of the second, as the tree has them.
void WriteDefaults(std::span<const DefaultSetting> table) {
    // i is advanced inside the body, because a per-market block uses up several rows at once.
    for (std::size_t i = 0; i < table.size();) {
        const std::int16_t kind = table[i].index;
        if (kind >= 0) {
            WriteRow(table[i++], kind);
            continue;
        }
        // Writes one key per row of kCurrencies, each with this row's value. The row's empty key
        // is not used, because the path comes from ExchangeRatePath.
        if (kind == kEachCurrency) {
            for (const CurrencyRow& currency : kCurrencies) {
                WriteSetting(ExchangeRatePath(currency.code), table[i].value);
            }
            ++i;
            continue;
        }
        // Finds the run of adjacent rows that carry the same marker; the run has at least the
        // current row. For BscList, BscCorp and BscMark this writes BscList01, BscCorp01,
        // BscMark01, then BscList02, and so on.
        std::size_t end = i;
        while (end < table.size() && table[end].index == kind) ++end;
        const int count = kind == kEachMarket ? static_cast<int>(kScreenMarketCount) : kAllMarketsSwitch;
        for (int n = 1; n <= count; ++n) {
            for (std::size_t k = i; k < end; ++k) WriteRow(table[k], static_cast<std::int16_t>(n));
        }
        i = end;
    }
}

}  // namespace

void WriteKesenDefaults() { WriteDefaults(kKesenDefaults); }

// Writes the non-Kesen table only; the Kesen defaults need the separate WriteKesenDefaults call.
void WriteAllDefaults() { WriteDefaults(kOtherDefaults); }

}  // namespace common

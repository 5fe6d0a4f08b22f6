/*
 * Checks the price collection choices on the screen and, once all pass, writes them into the
 * system state record. The checks run in a fixed order: method, market choice, candle, period,
 * then the typed dates. The first failure returns a refusal carrying its message and the field to
 * point at, and nothing is written to the record. Period 1 uses today for both dates, 2 runs from
 * 1900/01/01 to today, 3 uses the typed dates, and 4 sets both to 1900/01/01.
 */
#include "common/settings/price_settings_check.h"

#include <optional>
#include <tuple>

#include "common/markets/markets.h"

#include "platform/numbers/date_parse.h"
#include "platform/text/utf8_text.h"

namespace common {

namespace {

// The record keeps room for more markets than the screens show.
static_assert(kScreenMarketCount < std::tuple_size_v<decltype(SystemStateRec::PriceCountryFlags)>);

constexpr const char* kFirstDate = "1900/01/01";

// Sets only the warning and the field; passed is set only at the end of CheckPriceSettings.
PriceCheckResult Refused(const std::string& warning, PriceCheckField field) {
    PriceCheckResult result;
    result.warning = warning;
    result.field = field;
    return result;
}

// The typed date reformatted, or the refusal for an empty or impossible one.
std::optional<PriceCheckResult> CheckDate(const std::string& typed, const char* missing, const char* wrong,
                                          PriceCheckField field, std::string& text) {
    // A blank date gets the `missing` message and one that does not parse gets the `wrong`
    // message. On success `text` receives the date in DateText form and nullopt is returned.
    if (platform::TrimBlanks(typed).empty()) return Refused(missing, field);
    const std::optional<platform::Date> date = platform::ParseDate(typed);
    if (!date) return Refused(wrong, field);
    text = platform::DateText(*date);
    return std::nullopt;
}

}  // namespace

PriceCheckResult CheckPriceSettings(const CollectionScreenState& screen, const platform::Date& today,
                                    SystemStateRec& rec) {
    // Methods 1 to 3 are stored as "1", "2" and "Z". The table is indexed by method - 1 only after
    // the range check, so the index is 0..2.
    static constexpr const char* kMethods[] = {"1", "2", "Z"};
    if (screen.method < 1 || screen.method > 3) return Refused("収集方法を選択して下さい。　", PriceCheckField::None);
    // Method 2 needs at least one market checked; an array of all zeros compares equal to
    // MarketChecks{}.
    if (screen.method == 2 && screen.countries == MarketChecks{}) {
        return Refused(kChooseMarketMessage, PriceCheckField::None);
    }
    static constexpr const char* kCandles[] = {"D", "W", "M", "A"};
    if (screen.candle < 1 || screen.candle > 4) return Refused("収集データを選択して下さい。　", PriceCheckField::None);
    if (screen.period < 1 || screen.period > 4) {
        return Refused("収集する日付(期間)を選択して下さい。　", PriceCheckField::PeriodOption);
    }

    PriceCheckResult result;
    const std::string todayText = platform::DateText(today);
    std::string from = todayText;
    std::string to = todayText;
    if (screen.period == 2) from = kFirstDate;
    if (screen.period == 4) from = to = kFirstDate;
    if (screen.period == 3) {
        if (auto refused = CheckDate(screen.dateFrom, "開始日付を入力して下さい。　",
                                     "開始日付に正しい日付を入力して下さい。　", PriceCheckField::DateFrom, from)) {
            return *refused;
        }
        if (auto refused = CheckDate(screen.dateTo, "終了日付を入力して下さい。　",
                                     "終了日付に正しい日付を入力して下さい。　", PriceCheckField::DateTo, to)) {
            // The From box already holds its date rewritten.
            refused->dateFrom = from;
            return *refused;
        }
        result.dateFrom = from;
        result.dateTo = to;
        // Both dates are compared as DateText texts, and equal dates pass.
        if (from > to) {
            // The refusal carries both rewritten dates so the screen can show them.
            PriceCheckResult later = Refused("開始日付＜終了日付で入力して下さい。　", PriceCheckField::BothDates);
            later.dateFrom = from;
            later.dateTo = to;
            return later;
        }
    }

    rec.Method = kMethods[screen.method - 1];
    // Flags start at index 1, and index 0 is left as it was.
    for (std::size_t i = 0; i < screen.countries.size(); ++i) rec.PriceCountryFlags[i + 1] = screen.countries[i];
    rec.Candle = kCandles[screen.candle - 1];
    rec.PeriodMode = std::to_string(screen.period);
    rec.FromDate = from;
    rec.ToDate = to;
    // Any value other than 1 is stored as "0".
    rec.BackupFlag = screen.backup == 1 ? "1" : "0";
    result.passed = true;
    return result;
}

}  // namespace common

/*
 * Turns the number texts of quote pages into stored values: it splits numbers from their units,
 * maps unit texts to multipliers and currency codes, and scales values with Currency arithmetic.
 * UnitText reads a label's bracketed unit through SecondUnitItem, and CurrencyFromUnitText matches
 * that unit against the currency table and the scale words of ScaleOfWord. ScaleByUnit,
 * WithinRangeOrZero and ZeroNumbersBeyondRange run their arithmetic inside WithinCurrencyRange. An
 * overflow there is logged through LogBeyondRange and comes back as "0" instead of stopping the
 * run.
 */
#include "collect/web/report_numbers.h"

#include <optional>
#include <string_view>
#include <utility>

#include "common/logs/logs.h"
#include "common/markets/currencies.h"
#include "common/state/run_state.h"
#include "common/text/text_compare.h"
#include "common/text/web_text.h"
#include "platform/numbers/numeric_text.h"
#include "platform/text/utf8_text.h"

namespace collect {

namespace {

using platform::Currency;

// The second item of the text split at "（" (up to a further "（"); nullopt
// when there is none. A label without "（" may write its unit in narrow
// brackets ("売上高(百万元)"): taken for no unit, millions would be stored as
// ones.
std::optional<std::string> SecondUnitItem(std::string_view text) {
    // The wide "（" is tried before "(", so a label holding both takes its unit from the wide one.
    // The item runs up to the next opening bracket of the same kind and keeps any closing bracket.
    // UnitText passes it through CleanField.
    for (const std::string_view open : {"（", "("}) {
        const std::size_t at = text.find(open);
        if (at == std::string_view::npos) continue;
        std::string_view item = text.substr(at + open.size());
        item = item.substr(0, item.find(open));
        return std::string(item);
    }
    return std::nullopt;
}

// The factor of a scale word before a unit ("千" of "千元"); "1" for none,
// nullopt for a word that is no scale.
std::optional<std::string_view> ScaleOfWord(std::string_view word) {
    // The empty word maps to "1", so a bare currency name such as "元" gets multiplier 1. Factors
    // are texts because callers take the multiplier as a string.
    static constexpr std::pair<std::string_view, std::string_view> kScales[] = {
        {"", "1"},
        {"千", "1000"},
        {"万", "10000"},
        {"十万", "100000"},
        {"百万", "1000000"},
        {"千万", "10000000"},
        {"億", "100000000"},
        {"亿", "100000000"},
        {"十億", "1000000000"},
        {"十亿", "1000000000"},
    };
    for (const auto& [name, factor] : kScales) {
        if (word == name) return factor;
    }
    return std::nullopt;
}

bool SameText(std::string_view a, std::string_view b) {
    return common::NormalizeForCompare(a) == common::NormalizeForCompare(b);
}

}  // namespace

void LogBeyondRange(std::string_view what, std::string_view source) {
    const common::RunState& state = common::State();
    common::WriteErrorLog(state.errorLogOn, state.procedureId, common::log_tag::kWarning, "00",
                          "数値が範囲を超えたため0としました。　" + std::string(what) + "　" + std::string(source));
}

std::string WithinRangeOrZero(std::string_view what, std::string_view text) {
    // A text that is not a number passes through unchanged. The parse runs inside
    // WithinCurrencyRange, so an overflowing value is logged and becomes "0" without the error
    // escaping.
    const bool beyond = platform::IsNumericText(text) &&
                        !WithinCurrencyRange(what, text, [&] { return *platform::ParseCurrency(text); });
    return beyond ? "0" : std::string(text);
}

void ZeroNumbersBeyondRange(marketdata::RpiRec& rpi) {
    // Counting starts at 1, so Text[0] is never checked. Each field is logged under its index as
    // "項目n".
    for (std::size_t n = 1; n < rpi.Text.size(); ++n) {
        std::string& text = rpi.Text[n];
        if (platform::IsNumericText(text)) text = WithinRangeOrZero("項目" + std::to_string(n), text);
    }
}

std::string UnitMultiplier(std::string_view unit) {
    const std::string trimmed = platform::TrimBlanks(unit);
    // The letter tests compare the whole normalized text, so "KB" is not taken as K.
    if (trimmed.empty()) return "1";
    if (SameText(trimmed, "K")) return "1000";
    if (SameText(trimmed, "M")) return "1000000";
    if (SameText(trimmed, "B")) return "1000000000";
    // "百万" is tested before "万", so "百万円" gives a million rather than ten thousand.
    if (trimmed.find("百万") != std::string::npos) return "1000000";
    // The Chinese pages also write volumes in 万 and 億.
    if (trimmed.find("億") != std::string::npos) return "100000000";
    if (trimmed.find("万") != std::string::npos) return "10000";
    if (trimmed.find("セント") != std::string::npos) return "0.01";
    // A numeric unit such as "1000" is its own factor.
    if (platform::IsNumericText(trimmed)) return common::NumberTextOrZero(trimmed);
    return "1";
}

std::string ScaleByUnit(std::string_view value, std::string_view unit) {
    if (!platform::IsNumericText(value)) return "0";
    // The product is computed inside WithinCurrencyRange, which logs an overflow with the value
    // and unit as its source. For example, "12.5" with "M" gives 12.5 × 1000000 = 12500000.
    const std::optional<Currency> scaled = WithinCurrencyRange(
        "ScaleByUnit", std::string(value) + " " + std::string(unit),
        [&] { return *platform::ParseCurrency(value) * *platform::ParseCurrency(UnitMultiplier(unit)); });
    return scaled ? scaled->ToText() : "0";
}

void SplitTrailingUnit(std::string_view text, std::string& number, std::string& unit) {
    // Lengths count characters, not bytes, so a wide unit splits whole: "300円" gives "300" and
    // "円". Only one character becomes the unit, so "12百万" gives "12百" and "万".
    const std::size_t length = platform::CharCount(text);
    if (platform::IsNumericText(text) || length < 2) {
        number = std::string(text);
        unit = "1";
        return;
    }
    std::string last = platform::RightChars(text, 1);
    number = platform::LeftChars(text, length - 1);
    unit = std::move(last);
}

void SplitNumberAndRest(std::string_view text, std::string& number, std::string& rest) {
    // "-" counts as part of the number, so a trailing sign is not left in the rest. With no digit
    // or "-", the head is empty and the whole trimmed text becomes the rest.
    const std::size_t last = text.find_last_of("0123456789-");
    const std::string_view head = last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
    std::string tail = platform::TrimBlanks(last == std::string_view::npos ? text : text.substr(last + 1));
    number = common::NumberTextOrZero(head);
    rest = std::move(tail);
}

std::string TextAfterUntil(std::string_view text, std::string_view startMarker, std::string_view endMarker) {
    const std::size_t start = text.find(startMarker);
    if (start == std::string_view::npos) return "";
    const std::string_view rest = text.substr(start + startMarker.size());
    if (endMarker.empty()) return std::string(rest);
    const std::size_t end = rest.find(endMarker);
    // A missing end marker gives "" rather than the whole rest.
    return end == std::string_view::npos ? "" : std::string(rest.substr(0, end));
}

std::string UnitText(std::string_view labelText) {
    const std::optional<std::string> item = SecondUnitItem(labelText);
    if (!item) return "";
    std::string unit = common::CleanField(true, *item, "", "", "");
    // "（単位：百万元）" states the unit 百万元.
    for (const std::string_view caption : {"単位：", "単位:"}) {
        if (unit.starts_with(caption)) unit = platform::TrimBlanks(std::string_view(unit).substr(caption.size()));
    }
    return unit;
}

bool CurrencyFromUnitText(std::string_view labelText, std::string& multiplier, std::string& currency) {
    const std::string unit = UnitText(labelText);
    multiplier = "1";
    currency.clear();
    if (unit.empty()) return true;
    // Names and codes compare as text: "百万ＨＫＤ" is 百万 HKD.
    const std::string normal = common::NormalizeForCompare(unit);
    for (const common::CurrencyRow& known : common::kCurrencies) {
        const auto names = common::NamesOf(known);
        // Its full names first: "人民元" is 元 after no scale word.
        for (const char* name : {names[0], names[1], names[2], known.code}) {
            if (name == nullptr) continue;
            const std::string normalName = common::NormalizeForCompare(name);
            if (!normal.ends_with(normalName)) continue;
            const std::optional<std::string_view> scale = ScaleOfWord(
                platform::TrimBlanks(std::string_view(normal).substr(0, normal.size() - normalName.size())));
            if (!scale) continue;
            multiplier = *scale;
            currency = known.code;
            return true;
        }
    }
    // A scale alone leaves the currency to the page, as no unit does.
    if (const std::optional<std::string_view> scale = ScaleOfWord(unit)) {
        multiplier = *scale;
        return true;
    }
    // An empty multiplier with false marks a unit that was not understood; the currency then holds
    // the unit as written.
    multiplier.clear();
    currency = unit;
    return false;
}

}  // namespace collect

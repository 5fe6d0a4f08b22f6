/*
 * Checks the text typed into the judgement-condition boxes and stores it only when it passes.
 * kBoxes gives each box its object name, setting name, check kind and minimum. ConditionWarning
 * reads a blank entry as "0" and sends the text to NumericInputWarning or NumericMinimumWarning
 * according to the check kind. StoreCondition writes the text under MirControl\Kesen only when
 * that warning is empty. Each warning is one of the two message constants, the second prefixed
 * with the minimum in full-width digits.
 */
#include "analysis/conditions/condition_checks.h"

#include <optional>

#include "common/settings/settings.h"
#include "platform/numbers/currency.h"
#include "platform/numbers/integer_round.h"
#include "platform/numbers/numeric_text.h"
#include "platform/text/utf8_text.h"
#include "platform/trapped_error.h"

namespace analysis {

namespace {

constexpr const char* kEnterNumber = "数値を入力してください。　";
constexpr const char* kAtLeast = "以上の数値を入力してください。　";

// Only EnvKagiRng keeps its value under a setting of another name, EnvRange; EnvAnaMax and
// EnvKagiRng need at least 2, the other Minimum boxes at least 0.
constexpr ConditionBox kBoxes[] = {
    {"EnvAnadpt", "EnvAnadpt", ConditionCheck::Any, 0},     {"EnvAnaMax", "EnvAnaMax", ConditionCheck::Minimum, 2},
    {"EnvAnaMin", "EnvAnaMin", ConditionCheck::Minimum, 0}, {"EnvHnnD", "EnvHnnD", ConditionCheck::Signed, 0},
    {"EnvHnnN", "EnvHnnN", ConditionCheck::Signed, 0},      {"EnvIkoD", "EnvIkoD", ConditionCheck::Signed, 0},
    {"EnvIkoN", "EnvIkoN", ConditionCheck::Signed, 0},      {"EnvIkoRng", "EnvIkoRng", ConditionCheck::Minimum, 0},
    {"EnvKagiRng", "EnvRange", ConditionCheck::Minimum, 2}, {"EnvRoeD", "EnvRoeD", ConditionCheck::Signed, 0},
    {"EnvRoeN", "EnvRoeN", ConditionCheck::Signed, 0},      {"EnvTdai", "EnvTdai", ConditionCheck::Signed, 0},
};

// The amount as the judgement reads it, nullopt when it cannot.
std::optional<platform::Currency> AmountOf(std::string_view text) {
    // Blanks are trimmed first, so " 12 " reads as 12; a nullopt becomes the plain enter-a-number
    // warning.
    return platform::ParseCurrencyInRange(platform::TrimBlanks(text));
}

// Whether the judgement can read the count (rounded to a 32-bit Long).
bool FitsCount(double value) {
    try {
        // The rounded value is discarded: only whether the conversion raises a TrappedError
        // matters, as it would for a value such as 3e9.
        platform::ToLong(value);
        return true;
    } catch (const platform::TrappedError&) {
        return false;
    }
}

// "0" to "9" and "-" as their full-width forms.
std::string FullWidth(const std::string& number) {
    std::string wide;
    for (const char c : number) {
        // std::to_string of an int yields only digits and '-', so each character maps by its
        // offset, e.g. '2' becomes U'０' + 2.
        const char32_t code = c == '-' ? U'－' : U'０' + static_cast<char32_t>(c - '0');
        platform::AppendUtf8(wide, code);
    }
    return wide;
}

}  // namespace

std::string NumericInputWarning(std::string_view text, bool skipSignCheck) {
    const std::optional<platform::Currency> amount = AmountOf(text);
    if (!amount) return kEnterNumber;
    // Currency() is zero, so "-5" in a Signed box gets the warning that names 0 as the least
    // value.
    if (!skipSignCheck && *amount < platform::Currency()) return std::string("０") + kAtLeast;
    return "";
}

std::string NumericMinimumWarning(std::string_view text, int minimum) {
    const std::optional<double> value = platform::ParseDouble(platform::TrimBlanks(text));
    if (!value) return kEnterNumber;
    // With minimum 2, "1.5" gives the full-width "２" followed by the at-least text.
    if (*value < minimum) return FullWidth(std::to_string(minimum)) + kAtLeast;
    // A value that passes the minimum but cannot be read as a Long, such as 1e10, gets the
    // enter-a-number warning.
    return FitsCount(*value) ? "" : kEnterNumber;
}

std::span<const ConditionBox> ConditionBoxes() { return kBoxes; }

std::string ConditionWarning(const ConditionBox& box, std::string_view typed) {
    // An empty box is what the defaults leave in two of them; the judgement
    // reads it as 0, so it is checked as 0 and the untouched screen can be left.
    const std::string_view text = platform::TrimBlanks(typed).empty() ? std::string_view("0") : typed;
    switch (box.check) {
        case ConditionCheck::Signed: return NumericInputWarning(text, false);
        case ConditionCheck::Any: return NumericInputWarning(text, true);
        case ConditionCheck::Minimum: return NumericMinimumWarning(text, box.minimum);
    }
    // Reached only for a check value outside the three enumerators.
    return kEnterNumber;
}

std::string StoreCondition(const ConditionBox& box, std::string_view text) {
    std::string warning = ConditionWarning(box, text);
    // The text is stored as typed, not the "0" it was checked as, so a blank box stays blank in
    // the settings.
    if (warning.empty()) common::WriteSetting(std::string("MirControl\\Kesen\\") + box.setting, text);
    return warning;
}

}  // namespace analysis

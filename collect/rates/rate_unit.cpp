/*
 * Works out the unit a page gives its rates in, and which currencies a text names, comparing all
 * texts in NormalizeForCompare's form. StatedRateUnit finds the earliest per mark and cuts the
 * text before it back past the last bracket or separator. UnitOfStatement then matches a currency
 * code or name at the end of that statement and reads the count in front of it. ReadPageRates
 * walks a page's places and lets the first stated unit, or the first place naming exactly one
 * other currency, decide.
 */
#include "collect/rates/rate_unit.h"

#include <algorithm>
#include <array>

#include "common/text/text_compare.h"
#include "platform/numbers/currency.h"
#include "platform/numbers/numeric_text.h"
#include "platform/text/ascii.h"
#include "platform/text/utf8_text.h"

namespace collect {

namespace {

constexpr std::array<std::string_view, 3> kPerMarks{"あたり", "当たり", "当り"};
// What ends the statement before a mark, in the normal form of texts.
constexpr std::array<std::string_view, 7> kStatementStarts{"(", ":", "/", "、", "【", "「", "["};
// No page gives rates per more units than this.
constexpr long long kMostUnitsPer = 1000000;

// The first mark of a unit statement in the normal form `text`: its place and length.
std::optional<std::pair<std::size_t, std::size_t>> FindPerMark(std::string_view text) {
    std::optional<std::pair<std::size_t, std::size_t>> found;
    for (const std::string_view mark : kPerMarks) {
        const std::string normal = common::NormalizeForCompare(mark);
        // The earliest position in the text wins, whichever order the marks are listed in.
        const std::size_t at = text.find(normal);
        if (at != std::string_view::npos && (!found || at < found->first)) found = std::pair(at, normal.size());
    }
    return found;
}

// The unit that `statement`, in the normal form and without its mark,
// gives: "100hkd", "1 米ドル", "円".
RateUnit UnitOfStatement(std::string_view statement) {
    const std::string piece = platform::TrimBlanks(statement);
    RateUnit unit;
    // Starting at the piece's length means a name is taken only when it starts earlier than any
    // name found so far. Ties keep the currency that comes first in the table.
    std::size_t nameAt = piece.size();
    for (const common::CurrencyRow& currency : common::kCurrencies) {
        std::vector<const char*> names{currency.code};
        for (const char* name : common::NamesOf(currency)) {
            if (name != nullptr) names.push_back(name);
        }
        for (const char* name : names) {
            const std::string normalName = common::NormalizeForCompare(name);
            // The longest name wins: "人民元", not its unit "元".
            if (piece.ends_with(normalName) && piece.size() - normalName.size() < nameAt) {
                nameAt = piece.size() - normalName.size();
                unit.currency = &currency;
            }
        }
    }
    if (unit.currency == nullptr) return unit;
    const std::string rest = platform::TrimRight(std::string_view(piece).substr(0, nameAt));
    const std::size_t number = rest.find_last_not_of("0123456789,") + 1;
    // If the text before the name does not end in a digit or comma, as with the empty rest of "円",
    // the unit is per 1.
    if (number == rest.size()) return unit;
    // A decimal count reads as an unreadable unit: "0.5hkd" leaves rest "0.5", whose last run of
    // digits follows a '.'.
    if (number > 0 && rest[number - 1] == '.') return RateUnit{};
    const std::optional<platform::Currency> per = platform::ParseCurrencyInRange(std::string_view(rest).substr(number));
    // Only counts above 0 and up to kMostUnitsPer are accepted. For example, "0円" yields a unit
    // without a currency.
    if (!per || *per <= platform::Currency() || *per > platform::Currency(kMostUnitsPer)) return RateUnit{};
    unit.per = per->RoundedUnits(0);
    return unit;
}

}  // namespace

std::optional<RateUnit> StatedRateUnit(std::string_view text) {
    const std::string normal = common::NormalizeForCompare(text);
    const auto mark = FindPerMark(normal);
    if (!mark) return std::nullopt;
    // Each start sign cuts after its own last occurrence, applied to the already shortened view,
    // so the statement begins after the last of them. "(100hkdあたり)" becomes "100hkd".
    std::string_view statement = std::string_view(normal).substr(0, mark->first);
    for (const std::string_view start : kStatementStarts) {
        const std::size_t at = statement.rfind(start);
        if (at != std::string_view::npos) statement.remove_prefix(at + start.size());
    }
    return UnitOfStatement(statement);
}

RateUnit UnitCellRateUnit(std::string_view text) {
    // A text with a mark is decided by the mark alone. Only a text without one is read whole as
    // the statement.
    if (const std::optional<RateUnit> unit = StatedRateUnit(text)) return *unit;
    return UnitOfStatement(common::NormalizeForCompare(text));
}

std::vector<const common::CurrencyRow*> NamedCurrencies(std::string_view text) {
    const std::string normal = common::NormalizeForCompare(text);
    std::vector<std::string_view> words;
    // Words are maximal runs of ASCII letters, so "usdjpy" is a single word and names neither
    // code.
    for (std::size_t at = 0; at < normal.size();) {
        if (!platform::IsAsciiLetter(normal[at])) {
            ++at;
            continue;
        }
        const std::size_t start = at;
        while (at < normal.size() && platform::IsAsciiLetter(normal[at])) ++at;
        words.push_back(std::string_view(normal).substr(start, at - start));
    }
    std::vector<const common::CurrencyRow*> named;
    for (const common::CurrencyRow& currency : common::kCurrencies) {
        const std::string code = common::NormalizeForCompare(currency.code);
        bool found = std::find(words.begin(), words.end(), code) != words.end();
        for (const char* name : common::NamesOf(currency)) {
            // Names shorter than two characters (counted in characters, not bytes) are skipped, so
            // "円" and "元" name nothing. Longer names match anywhere in the text, while codes match
            // only as whole words.
            if (name == nullptr || platform::CharCount(name) < 2) continue;
            found = found || normal.find(common::NormalizeForCompare(name)) != std::string::npos;
        }
        if (found) named.push_back(&currency);
    }
    return named;
}

PageRates ReadPageRates(std::span<const std::string> places, const common::CurrencyRow& asked) {
    PageRates page;
    for (const std::string& place : places) {
        // A stated unit decides the page at once, whatever it turns out to be.
        if (const std::optional<RateUnit> unit = StatedRateUnit(place)) {
            if (unit->currency == nullptr) {
                page.unknownUnit = place;
            } else if (unit->currency != &asked) {
                page.otherCurrency = unit->currency->code;
            } else {
                page.per = unit->per;
            }
            return page;
        }
        // A place naming several currencies (a menu of the site's pages)
        // says nothing of whose this page is.
        const std::vector<const common::CurrencyRow*> named = NamedCurrencies(place);
        // A place naming only the asked currency decides nothing, and the next place is read.
        if (named.size() == 1 && named.front() != &asked) {
            page.otherCurrency = named.front()->code;
            return page;
        }
    }
    // If no place decides, the result keeps its defaults: empty texts and per 1.
    return page;
}

}  // namespace collect

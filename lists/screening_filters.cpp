/*
 * Narrows a vector of analysis records to those meeting one screening condition, and builds the
 * "code:name" choice lists offered for each condition kind. Each filter goes through KeepPassing,
 * which partitions the rows in place, erases the failures, refreshes progress through the caller's
 * MSGRec and returns how many rows remain. ValueAt reads values trimmed, and a position outside
 * 1..kAnalysisPositions reads as empty. Range bounds arrive as text and are turned into optional
 * currency values, where no value means an open side.
 */
#include <algorithm>
#include <optional>

#include "common/currency_scale.h"
#include "common/markets/currencies.h"
#include "common/markets/markets.h"
#include "common/text/text_compare.h"
#include "lists/list_numbers.h"
#include "lists/screening.h"
#include "platform/text/utf8_text.h"

namespace lists {

namespace {

// Field is indexed directly by position, and an out-of-range position gives an empty view, so
// FilterByCode then keeps only rows when the code is empty.
std::string_view ValueAt(const common::AnalysisRec& rec, std::int32_t position) {
    if (position < 1 || position > kAnalysisPositions) return {};
    return platform::TrimmedBlanks(rec.Field[static_cast<std::size_t>(position)]);
}

// Keeps the rows that pass, in order, with a progress refresh per hundredth.
template <class Passes>
std::size_t KeepPassing(common::MSGRec& msg, std::vector<common::AnalysisRec>& rows, Passes passes) {
    // The denominator is the row count before filtering; with 250 rows the stride is 2, so
    // progress refreshes at rows 2, 4 and so on.
    msg.lngDenominator = static_cast<long>(rows.size());
    const long stride = common::AtLeastOne(static_cast<long>(rows.size()) / 100);
    long seen = 0;
    // stable_partition applies the predicate exactly once per row, so seen counts rows, and
    // passing rows keep their original relative order.
    const auto kept = std::stable_partition(rows.begin(), rows.end(), [&](const common::AnalysisRec& rec) {
        if (++seen % stride == 0) {
            msg.lngNumerator = seen;
            common::ShowStagedProgress(msg);
        }
        return passes(rec);
    });
    rows.erase(kept, rows.end());
    // A last refresh at the full count, since the row count is seldom a multiple of the stride.
    msg.lngNumerator = msg.lngDenominator;
    common::ShowStagedProgress(msg);
    return rows.size();
}

// The row's value within [low, high] (an absent bound is open).
std::size_t KeepInRange(common::MSGRec& msg, std::int32_t position, std::optional<platform::Currency> low,
                        std::optional<platform::Currency> high, std::vector<common::AnalysisRec>& rows) {
    return KeepPassing(msg, rows, [&](const common::AnalysisRec& rec) {
        const std::optional<platform::Currency> value = ListCurrency(ValueAt(rec, position));
        // A row whose value does not parse as a currency is dropped even with both bounds open;
        // with low 10 and no high, 10 and 12 pass and 9 fails.
        return value && (!low || *low <= *value) && (!high || *value <= *high);
    });
}

// Text that ListCurrency cannot parse gives no value, which KeepInRange treats as an open side.
std::optional<platform::Currency> Bound(const std::string& text) { return ListCurrency(platform::TrimBlanks(text)); }

struct Choice {
    const char* code;
    const char* name;
};

std::vector<std::string> CodeNameItems(std::initializer_list<Choice> choices) {
    std::vector<std::string> items;
    for (const Choice& c : choices) items.push_back(std::string(c.code) + ":" + c.name);
    return items;
}

// companyCodeRow is 1-based into catalogue.columns; when it is out of range the code position is
// 0, so every item starts with an empty code before the colon.
std::vector<std::string> IndexChoices(const std::string& category, const ColumnCatalogue& catalogue,
                                      std::span<const common::AnalysisRec> indexRows) {
    const std::size_t row = catalogue.companyCodeRow;
    const std::int32_t codePosition =
        row >= 1 && row <= catalogue.columns.size() ? catalogue.columns[row - 1].ColNo : 0;
    std::vector<std::string> items;
    for (const common::AnalysisRec& rec : indexRows) {
        if (ValueAt(rec, 2) != category) continue;
        items.push_back(std::string(ValueAt(rec, codePosition)) + ":" +
                        std::string(ValueAt(rec, catalogue.companyCodeCompanion)));
    }
    return items;
}

}  // namespace

// Blank text is accepted because it stands for an open bound; any other text must parse as a
// currency.
bool IsRangeBoundText(const std::string& text) {
    const std::string trimmed = platform::TrimBlanks(text);
    return trimmed.empty() || ListCurrency(trimmed).has_value();
}

// k must index kinds. A blank kind is never reported, and two rows of the same kind each report
// true.
bool KindUsedInOtherRow(std::span<const std::string> kinds, std::size_t k) {
    if (platform::TrimBlanks(kinds[k]).empty()) return false;
    for (std::size_t j = 0; j < kinds.size(); ++j) {
        if (j != k && common::TextEquals(kinds[j], kinds[k])) return true;
    }
    return false;
}

std::vector<std::string> ChoiceItems(const std::string& kind, const ColumnCatalogue& catalogue,
                                     std::span<const common::AnalysisRec> indexRows) {
    // Kind texts are tried in the order below and the first match decides; an unknown kind gives
    // an empty list.
    const auto is = [&kind](const char* text) { return common::TextEquals(kind, text); };
    if (is("国")) return common::StockMarketCodes();
    if (is("投資区分")) {
        return CodeNameItems({{"0010", "指標"},
                              {"0020", "市場"},
                              {"0030", "市場詳細"},
                              {"0040", "ｾｸﾀｰ"},
                              {"0050", "業種"},
                              {"0060", "ﾛｲﾀｰ"},
                              {"1000", "企業情報"}});
    }
    // Each kind name selects the index rows whose position 2 holds its category code, rebuilt from
    // indexRows on every call.
    const Choice indexKinds[] = {
        {"0020", "市場"}, {"0030", "市場・詳細"}, {"0040", "ｾｸﾀｰ"}, {"0050", "業種"}, {"0060", "ﾛｲﾀｰ"}};
    for (const Choice& index : indexKinds) {
        if (is(index.name)) return IndexChoices(index.code, catalogue, indexRows);
    }
    if (is(kCurrencyKind)) {
        std::vector<std::string> items;
        for (const common::CurrencyRow& currency : common::kCurrencies) {
            if (currency.screeningChoice) items.push_back(std::string(currency.code) + ":" + currency.name);
        }
        return items;
    }
    if (is("転換方向")) return CodeNameItems({{"1", "買"}, {"2", "売"}});
    if (is("転換状態")) return CodeNameItems({{"1", "同時"}, {"2", "連続"}});
    return {};
}

std::size_t FilterByCode(common::MSGRec& msg, std::int32_t position, const std::string& code,
                         std::vector<common::AnalysisRec>& rows) {
    // The trimmed stored value must equal code exactly; code itself is not trimmed here.
    return KeepPassing(msg, rows, [&](const common::AnalysisRec& rec) { return ValueAt(rec, position) == code; });
}

std::string StockCurrency(const common::AnalysisRec& rec, std::int32_t position) {
    // The stored elements of the stock's market name (level 0030) and of its
    // level-0050 name, where the Chinese company list leaves the market its
    // page gives ("香港メイン").
    constexpr std::int32_t kMarketName = 102;
    constexpr std::int32_t kLevel0050Name = 104;
    // FilterByCurrency compares against this result and the screening list writes it in the
    // currency column, so the filter and the shown code agree.
    return common::StockCurrencyCode(ValueAt(rec, position), ValueAt(rec, 1),
                                     {ValueAt(rec, kMarketName), ValueAt(rec, kLevel0050Name)});
}

std::size_t FilterByCurrency(common::MSGRec& msg, std::int32_t position, const std::string& code,
                             std::vector<common::AnalysisRec>& rows) {
    return KeepPassing(msg, rows, [&](const common::AnalysisRec& rec) { return StockCurrency(rec, position) == code; });
}

std::size_t FilterByRange(common::MSGRec& msg, std::int32_t position, const std::string& from, const std::string& to,
                          std::vector<common::AnalysisRec>& rows) {
    // A bound whose text does not parse leaves that side open, so two such bounds keep every row
    // whose value parses.
    return KeepInRange(msg, position, Bound(from), Bound(to), rows);
}

std::size_t FilterFrom(common::MSGRec& msg, std::int32_t position, const std::string& from,
                       std::vector<common::AnalysisRec>& rows) {
    return KeepInRange(msg, position, Bound(from), std::nullopt, rows);
}

std::size_t FilterTo(common::MSGRec& msg, std::int32_t position, const std::string& to,
                     std::vector<common::AnalysisRec>& rows) {
    // Only an upper bound, and it is inclusive: a bound of 100 keeps a value of 100.
    return KeepInRange(msg, position, std::nullopt, Bound(to), rows);
}

}  // namespace lists

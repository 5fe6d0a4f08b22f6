/*
 * Decides whether a list page's title or heading names an industry other than the one asked for.
 * NamedIn normalizes a place's text, collects the distinct normalized names it contains (the asked
 * one first, then the known ones), and drops any name held inside a longer held one.
 * AnotherIndustryStated walks the places in order and stops at the first one whose outermost names
 * exclude the asked industry.
 */
#include "collect/company_lists/list_page_industry.h"

#include <algorithm>
#include <vector>

#include "common/text/text_compare.h"
#include "platform/text/utf8_text.h"

namespace collect {

namespace {

// The names of `known` that `place` holds, none of them inside a longer one
// it holds.
std::vector<std::string> NamedIn(const std::string& place, const std::string& asked,
                                 std::span<const std::string> known) {
    const std::string text = common::NormalizeForCompare(place);
    std::vector<std::string> held;
    const auto consider = [&](const std::string& name) {
        const std::string normal = common::NormalizeForCompare(platform::TrimBlanks(name));
        // Empty names are skipped because an empty string is found in every text, and a name held
        // already after normalization is held once.
        if (!normal.empty() && text.find(normal) != std::string::npos &&
            std::find(held.begin(), held.end(), normal) == held.end()) {
            held.push_back(normal);
        }
    };
    consider(asked);
    for (const std::string& name : known) consider(name);
    std::vector<std::string> outermost;
    for (const std::string& name : held) {
        const bool inside = std::any_of(held.begin(), held.end(), [&](const std::string& other) {
            // Only a strictly longer held name hides another: with "その他銀行" and "銀行" both found,
            // only "その他銀行" is kept.
            return other.size() > name.size() && other.find(name) != std::string::npos;
        });
        if (!inside) outermost.push_back(name);
    }
    return outermost;
}

}  // namespace

std::optional<std::string> AnotherIndustryStated(std::span<const std::string> places, const std::string& asked,
                                                 std::span<const std::string> known) {
    const std::string own = common::NormalizeForCompare(platform::TrimBlanks(asked));
    for (const std::string& place : places) {
        const std::vector<std::string> named = NamedIn(place, asked, known);
        // A place naming nothing known, or naming the asked industry itself, decides nothing, and
        // the next place is tried.
        if (named.empty() || std::find(named.begin(), named.end(), own) != named.end()) continue;
        // Shown as the industry source writes it.
        for (const std::string& name : known) {
            if (common::NormalizeForCompare(platform::TrimBlanks(name)) == named.front()) {
                return platform::TrimBlanks(name);
            }
        }
    }
    return std::nullopt;
}

}  // namespace collect

#pragma once
#include <optional>
#include <span>
#include <string>

namespace collect {

// The industry that a list page names where it says whose list it is (its
// title, the heading above its company table), when that is another than
// `asked`: a place names the industries of `known` (the market's industry
// names) that it holds, but for one held only inside a longer one held there
// ("その他銀行" names no "銀行"). The first place that names some, but not
// `asked`, gives the first of them. A page whose places name `asked`, or
// none of `known`, is `asked`'s; so is one whose name the industry source
// does not know. Names compare as text (case and width ignored).
std::optional<std::string> AnotherIndustryStated(std::span<const std::string> places, const std::string& asked,
                                                 std::span<const std::string> known);

}  // namespace collect

/*
 * Builds a chart's title line from the stock's category and its texts. The category code picks the
 * leading caption, and the country always follows it. Further captioned texts are added only when
 * they are not blank after trimming. The category is trimmed before it is compared, so padding in
 * the Key does not change which branch is taken.
 */
#include "charts/chart_title.h"

#include "platform/text/utf8_text.h"

namespace charts {

namespace {

constexpr const char* kSeparator = "　　　";

// Adds the separator, the caption and the untrimmed value, or nothing at all when the value is
// blank.
void AppendIfNotBlank(std::string& title, const char* caption, const std::string& value) {
    if (!platform::TrimBlanks(value).empty()) title += std::string(kSeparator) + caption + value;
}

}  // namespace

std::string ChartTitleText(const marketdata::Key& key, const ChartTargetRec& texts) {
    const std::string country = std::string(kSeparator) + "国：" + texts.country;
    const std::string category = platform::TrimBlanks(key.Category);
    if (category == "0010") return "指標名：" + texts.name + country;
    if (category == "0060") return "ロイター業種名：" + texts.name + country;
    if (category == "0050") {
        std::string title = "業種名：" + texts.name + country;
        AppendIfNotBlank(title, "セクター：", texts.sector);
        AppendIfNotBlank(title, "業種：", texts.industry);
        return title;
    }
    std::string title = "企業名：" + texts.name + country;
    AppendIfNotBlank(title, "上場先：", texts.listingMarket);
    // The market detail goes in parentheses directly after the listing market, with no separator,
    // even when the listing market itself was blank.
    if (!platform::TrimBlanks(texts.marketDetail).empty()) title += "(" + texts.marketDetail + ")";
    AppendIfNotBlank(title, "セクター：", texts.sector);
    AppendIfNotBlank(title, "業種：", texts.industry);
    AppendIfNotBlank(title, "ロイター業種：", texts.researchIndustry);
    return title;
}

}  // namespace charts

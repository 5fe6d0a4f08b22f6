/*
 * Turns a listed company's country, category and code into the chart target of its name-index
 * record, and cuts list cells at their first colon.
 */
#include "lists/list_chart_target.h"

#include "common/currency_scale.h"
#include "common/logs/message_box.h"
#include "common/screens/message_style.h"
#include "marketdata/companies/name_index.h"
#include "marketdata/prices/no_series_message.h"
#include "platform/text/utf8_text.h"

namespace lists {

std::string TextBeforeColon(const std::string& text) { return std::string(platform::SplitAt(text, ':').front()); }

std::optional<charts::ChartTarget> ChartTargetOfCompany(common::EnvRec& env, const std::string& country,
                                                        const std::string& category, const std::string& corpCode) {
    const std::string identity = marketdata::KeyIdentity(country, category, corpCode);
    marketdata::NameIndexRec found;
    // A failed lookup warns the user and returns nullopt, leaving the caller no target to chart.
    if (!marketdata::FindCompanyListRecord(env, identity, found)) {
        common::ShowWarning(marketdata::kNoPriceSeriesMessage, common::msg_style::kExclamation);
        return std::nullopt;
    }
    charts::ChartTarget target;
    target.key = found.Key;
    // The currency code comes from the stored currency text together with the market of the found
    // key.
    target.currencyCode = common::StockCurrencyCode(found.RptText06, found.Key.Market);
    // Seven trimmed texts go in this fixed order, with the name last.
    target.texts = {platform::TrimBlanks(found.InfoText046), platform::TrimBlanks(found.IndName0020),
                    platform::TrimBlanks(found.IndName0030), platform::TrimBlanks(found.IndName0040),
                    platform::TrimBlanks(found.IndName0050), platform::TrimBlanks(found.IndName0060),
                    platform::TrimBlanks(found.Name)};
    return target;
}

}  // namespace lists

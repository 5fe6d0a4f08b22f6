#include "analysis/run/judgement_request.h"

#include <algorithm>

#include "analysis/kagi/kesen_settings.h"
#include "analysis/run/batch_runner.h"
#include "analysis/run/exclusive_run.h"
#include "common/logs/message_box.h"
#include "common/markets/markets.h"
#include "common/screens/message_style.h"
#include "common/settings/batch_request.h"
#include "common/settings/settings.h"

namespace analysis {

namespace {

constexpr int kSwitches = 5;

}  // namespace

std::string JudgementRequest(const KesenParamSet& params) {
    common::BatchRequestTable table;
    common::ClearBatchRequest(table);
    for (int item = 1; item <= kSwitches; ++item) table.cell(item, kJudgementGroup) = params.Kagi.at(item);
    return common::EncodeBatchRequest(table);
}

bool StartJudgement() {
    if (!CheckExclusiveRun()) return false;
    KesenParamSet params;
    LoadKesenParams(params);
    // Only the markets' own switches ask for a judgement; without one the
    // press would start nothing and say nothing.
    const auto chosen = [&params](const common::Market* market) { return params.Kagi.at(market->screenPlace) == 1; };
    if (std::none_of(common::kScreenMarkets.begin(), common::kScreenMarkets.end(), chosen)) {
        common::ShowWarning(common::kChooseMarketMessage, common::msg_style::kExclamation);
        return false;
    }
    common::WriteSetting("MirControl\\Common\\Batch", JudgementRequest(params));
    RunBatch();
    return true;
}

}  // namespace analysis

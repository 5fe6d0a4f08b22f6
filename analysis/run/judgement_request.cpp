/*
 * Builds the Common\Batch judgement request from the stored judgement conditions. StartJudgement
 * writes that request and runs RunBatch, but only after CheckExclusiveRun allows it.
 */
#include "analysis/run/judgement_request.h"

#include "analysis/kagi/kesen_settings.h"
#include "analysis/run/batch_runner.h"
#include "analysis/run/exclusive_run.h"
#include "common/settings/batch_request.h"
#include "common/settings/settings.h"

namespace analysis {

namespace {

// Example: Kagi switches 1,0,1,0,0 become cells 1,0,1,0,0 of group 6.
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
    // Stored first, because RunBatch reads its requests back from this same setting.
    common::WriteSetting("MirControl\\Common\\Batch", JudgementRequest(params));
    RunBatch();
    return true;
}

}  // namespace analysis

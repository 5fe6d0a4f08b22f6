#include "analysis/run/batch_runner.h"

#include <cstdint>
#include <string>

#include "analysis/kagi/judgement_process.h"
#include "analysis/run/judgement_run.h"
#include "common/settings/batch_request.h"
#include "common/settings/settings.h"
#include "common/startup/batch_chain.h"
#include "common/startup/process_context.h"
#include "common/state/run_state.h"

namespace analysis {

namespace {

// The judgement requests of Common\Batch: items 1 to 3 of group 6, for
// Japan, the United States and China.
struct RequestItem {
    int item;
    long countryIndex;
};
constexpr RequestItem kItems[] = {{1, 1}, {2, 3}, {3, 2}};

}  // namespace

void RunBatch() {
    common::RunMarkedBatch("2", [](std::string& stepId) {
        common::RunState& state = common::State();
        common::BatchRequestTable table;
        common::DecodeBatchRequest(table, common::ReadSetting("MirControl\\Common\\Batch"));
        for (const RequestItem& request : kItems) {
            if (state.CancelRequested) break;
            std::int32_t& cell = table.cell(request.item, kJudgementGroup);
            if (cell != 1) continue;
            stepId = "AKAGI00M";
            state.procedureId = stepId;
            const bool completed =
                common::EnterBatchStep(kJudgementProcess, request.countryIndex, stepId) || AKAGI00M();
            if (state.CancelRequested) break;
            // A run that stopped early stays requested, to be resumed where it stopped.
            if (!completed) continue;
            cell = 0;
            common::SaveBatchState(table);
        }
    });
}

}  // namespace analysis

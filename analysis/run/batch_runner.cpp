#include "analysis/run/batch_runner.h"

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/kagi/judgement_bands.h"
#include "analysis/kagi/judgement_process.h"
#include "analysis/run/judgement_run.h"
#include "common/markets/markets.h"
#include "common/settings/batch_request.h"
#include "common/settings/settings.h"
#include "common/startup/batch_chain.h"
#include "common/startup/process_context.h"
#include "common/state/run_state.h"
#include "common/tasks/run_env.h"

namespace analysis {

namespace {

// The judgement requests of Common\Batch: item n of group 6 for the market
// at screen place n; the switch of every market requests no run of its own.
struct RequestItem {
    int item;
    long countryIndex;
};

std::vector<RequestItem> RequestItems() {
    std::vector<RequestItem> items;
    for (const common::Market* market : common::kScreenMarkets) {
        items.push_back({market->screenPlace, common::CountryIndexOf(*market)});
    }
    return items;
}

bool BandsReadable() {
    common::EnvRec env;
    common::CCENV00M(env);
    std::vector<marketdata::PriceLimitRec> bands;
    return LoadJudgementBands(env, "AKAGI00M", "01", bands);
}

}  // namespace

void RunBatch() {
    common::RunMarkedBatch("2", [](std::string& stepId) {
        common::RunState& state = common::State();
        common::BatchRequestTable table;
        common::DecodeBatchRequest(table, common::ReadSetting("MirControl\\Common\\Batch"));
        bool bandsChecked = false;
        for (const RequestItem& request : RequestItems()) {
            if (state.CancelRequested) break;
            std::int32_t& cell = table.cell(request.item, kJudgementGroup);
            if (cell != 1) continue;
            // Every market is judged by the one price-band table: a user's
            // table that cannot be read stops the judgement here, told once,
            // before any run starts children that would each find it so. The
            // requests stay for the run after the table is mended.
            if (!bandsChecked && !BandsReadable()) return;
            bandsChecked = true;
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

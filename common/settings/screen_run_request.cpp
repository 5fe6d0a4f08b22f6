/*
 * Turns a run button of the collection screen into a batch request table. The table is cleared
 * first. The button's groups are then copied cell by cell from the record's check cells, and the
 * price group is derived from the record's method letter and country flags. Cells that no button
 * case touches keep what ClearBatchRequest set.
 */
#include "common/settings/screen_run_request.h"

#include "common/markets/markets.h"

namespace common {

namespace {

// The price-history group is derived by SetPriceGroup rather than copied.
constexpr int kPriceGroup = 5;

void CopyGroup(const SystemStateRec& rec, int group, BatchRequestTable& table) {
    // Copies items 1 to 5 of one group column from the record's cells.
    for (int item = 1; item <= 5; ++item) table.cell(item, group) = rec.Checks.cell(item, group);
}

void CopyBasicGroups(const SystemStateRec& rec, BatchRequestTable& table) {
    for (int group = 0; group <= 4; ++group) CopyGroup(rec, group, table);
}

void SetPriceGroup(const SystemStateRec& rec, BatchRequestTable& table) {
    for (int item = 1; item <= static_cast<int>(kScreenMarketCount); ++item) {
        // Method "1" requests every market, and "2" only markets whose flag is 1. Any other letter
        // requests none. With method "2", flag[3]=1 gives cell(3,5)=1 and flag[4]=0 gives 0.
        const bool wanted = rec.Method == "1" || (rec.Method == "2" && rec.PriceCountryFlags[item] == 1);
        table.cell(item, kPriceGroup) = wanted ? 1 : 0;
    }
}

}  // namespace

bool NeedsPriceCheck(RunButton button) {
    return button == RunButton::PriceHistories || button == RunButton::Everything;
}

BatchRequestTable BuildRunRequest(RunButton button, const SystemStateRec& rec) {
    BatchRequestTable table;
    // Clearing the fresh table means uncovered groups hold the cleared values.
    ClearBatchRequest(table);
    switch (button) {
        case RunButton::Exchange: CopyGroup(rec, 0, table); break;
        case RunButton::CompanyLists: CopyGroup(rec, 1, table); break;
        case RunButton::Profiles: CopyGroup(rec, 2, table); break;
        case RunButton::Reports: CopyGroup(rec, 3, table); break;
        case RunButton::Industries: CopyGroup(rec, 4, table); break;
        case RunButton::AllBasic: CopyBasicGroups(rec, table); break;
        case RunButton::PriceHistories: SetPriceGroup(rec, table); break;
        case RunButton::Everything:
            CopyBasicGroups(rec, table);
            SetPriceGroup(rec, table);
            // Everything skips copying group 5, which SetPriceGroup derived, and copies group 6 as
            // stored.
            CopyGroup(rec, 6, table);
            break;
    }
    return table;
}

}  // namespace common

/*
 * Moves the collection screen's values into the system state record's check cells, option indexes,
 * dates and texts. Groups 0 and 4 hold a single box each, in item 1. Groups 1 to 3 hold one box
 * per market, in items 1..n. Country checks go to CountryChecks from index 1 on, and index 0 is
 * left as it was.
 */
#include "common/settings/collection_screen_state.h"

#include <tuple>

namespace common {

namespace {

// The record keeps room for more markets than the screens show.
static_assert(kScreenMarketCount < std::tuple_size_v<decltype(SystemStateRec::CountryChecks)>);

void CopyGroup(const MarketChecks& boxes, int group, SystemStateRec& rec) {
    // Market i (0-based) goes to item i + 1, because item 0 of a group is never used.
    for (std::size_t i = 0; i < boxes.size(); ++i) rec.Checks.cell(static_cast<int>(i) + 1, group) = boxes[i];
}

// Choices 1 and above are kept as they are; 0 (none), or anything below it, is stored as -1.
std::int32_t OptionIndex(int choice) { return choice >= 1 ? choice : -1; }

}  // namespace

void CopyScreenState(const CollectionScreenState& screen, SystemStateRec& rec) {
    rec.Checks.cell(1, 0) = screen.exchange;
    CopyGroup(screen.lists, 1, rec);
    CopyGroup(screen.profiles, 2, rec);
    CopyGroup(screen.reports, 3, rec);
    rec.Checks.cell(1, 4) = screen.industries;
    rec.OptionIndexes[1] = OptionIndex(screen.method);
    rec.OptionIndexes[2] = OptionIndex(screen.candle);
    rec.OptionIndexes[3] = OptionIndex(screen.period);
    rec.DateFromInput = screen.dateFrom;
    rec.DateToInput = screen.dateTo;
    for (std::size_t i = 0; i < screen.countries.size(); ++i) rec.CountryChecks[i + 1] = screen.countries[i];
    rec.BackupCheck = screen.backup;
    rec.MultiCountText = screen.multiCount;
}

}  // namespace common

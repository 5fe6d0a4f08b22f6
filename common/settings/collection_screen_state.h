#pragma once
#include <array>
#include <string>

#include "common/markets/markets.h"
#include "common/settings/system_state_file.h"

namespace common {

// One check box per market, in the screens' order of the markets.
using MarketChecks = std::array<int, kScreenMarketCount>;

// What the collection settings screen shows, as plain values: check boxes 1
// or 0, option choices 1-based with 0 for none, texts as typed.
struct CollectionScreenState {
    int exchange = 0;          // CKBox0100(1)
    MarketChecks lists{};      // CKBox0101(1..n)
    MarketChecks profiles{};   // CKBox0102(1..n)
    MarketChecks reports{};    // CKBox0103(1..n)
    int industries = 0;        // CKBox0104(1)
    int method = 0;            // OBtn0201
    int candle = 0;            // OBtn0202
    int period = 0;            // OBtn0203
    std::string dateFrom;      // DateFrom02
    std::string dateTo;        // DateTo02
    MarketChecks countries{};  // CKBox0201(1..n)
    int backup = 0;            // CKBox0204
    std::string multiCount;    // the environment screen's MultiCount
};

// Copies the screen's values into the record's collection block: check boxes
// by request group, option indexes (-1 for none), the typed dates and the
// parallelism as typed.
void CopyScreenState(const CollectionScreenState& screen, SystemStateRec& rec);

}  // namespace common

#pragma once
#include <span>
#include <vector>

#include "analysis/kagi/kagi_line_rec.h"
#include "analysis/kagi/kesen_params.h"
#include "marketdata/prices/price_series.h"
#include "marketdata/records/key.h"

namespace analysis {

// What the judgement of one stock for the screens found: the parameters it
// judged by and its line series, the records of its unsuffixed chart-line
// file, so that a screen draws them without reading the file back.
struct ScreenJudgement {
    KesenParamSet params;
    std::vector<KagiLineRec> lines;
};

// Judges one stock for the screens from the series the screen holds (its
// first `priceCount` rows), writes the stock's chart-line files (the day
// series with the suffix "-Temp", the line series without; a series without
// records writes none) and hands what it found to `judged`. Without a
// price-band table (told to the user) or without a price row nothing is
// judged: false. A run-time error is logged and shown, and ends the program.
bool ASKCM03M(const marketdata::Key& key, long priceCount, std::span<const marketdata::PriceRec> prices,
              ScreenJudgement& judged);

}  // namespace analysis

#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/files/file_numbers.h"
#include "common/state/env_rec.h"
#include "platform/numbers/currency.h"

namespace marketdata {

inline constexpr long kPriceBandFileNumber = common::file_number::kPriceBand;  // User folder, "\値幅表"
inline constexpr long kBuiltInPriceBandCount = 96;

// One band of the price axis: its lowest and highest price, the price width
// (値幅) of a day in it and its tick, as read and converted.
struct PriceLimitRec {
    std::string BandLowText;
    std::string BandHighText;
    std::string WidthText;
    std::string TickText;
    platform::Currency BandLow;
    platform::Currency BandHigh;
    platform::Currency Width;
    platform::Currency Tick;
};

// Columns 0-3 of the TAB-split line as texts and values; further columns are
// ignored, and full-width digits read as the digits they are. False, `row`
// untouched, when a column is missing or is not a number within the Currency
// range, when the width is 0 or less (such a band would make every day in it
// a turn candidate), or when the high is below the low.
bool ParsePriceBandLine(std::string_view line, PriceLimitRec& row);

// The 96 built-in bands, highest first, covering 1 to 999999999.
void BuildBuiltInPriceBands(std::vector<PriceLimitRec>& table);

// The table from the user's table file (file number `fileNumber`, normally
// 10, with `extraName`; CP932 or UTF-8, ReadEditedFile), its rows from the
// highest band down whatever their order in the file, blank lines skipped;
// the built-in bands when there is nothing at the file's path or the file
// holds nothing but blank lines. Lines that do not parse, and lines holding
// characters no Japanese text holds, are logged, named in one warning box,
// and skipped. True with the table; false, the table empty, when the user's
// file is there but cannot be read (a folder, a link loop, no permission, a
// size far beyond a table's, neither CP932 nor UTF-8), when none of its
// lines gives a row, or when two of its bands share prices, so that no order
// gives each price one band: judging by other bands than the user's would
// change every judgement. `refusal` then says why, naming the file, as the
// error log does.
bool CFNHB10M(long fileNumber, const std::string& extraName, common::EnvRec& env, std::vector<PriceLimitRec>& table,
              std::string& refusal);

// The band of `price`: the first row from the top whose BandLow is at most
// the price (BandHigh is not consulted). Below every BandLow the row of the
// lowest BandLow, so no price goes without a width. Null for an empty table.
const PriceLimitRec* FindPriceBand(std::span<const PriceLimitRec> table, const platform::Currency& price);

// The band FindPriceBand gives a price below every BandLow: the first row of
// the lowest BandLow. Null for an empty table.
const PriceLimitRec* LowestPriceBand(std::span<const PriceLimitRec> table);

// The check run of the collection program's tool form: loads the table and
// shows its row count as "pCnt=".
void AHNHB00M();

}  // namespace marketdata

#pragma once
#include <string>

#include "common/files/file_numbers.h"
#include "common/state/env_rec.h"
#include "marketdata/records/key.h"

namespace marketdata {

// Where a stock's chart-line files live in the data tree: the single-stock
// judgement writes them, the chart window deletes them once the stock is
// judged (it draws the judged lines from memory), and a price collection
// from nothing clears them.
inline constexpr long kChartLineFileNumber = common::file_number::kChartLines;  // Keisen folder, ".dat"
inline constexpr const char* kChartLineTempSuffix = "-Temp";

// Path of the stock's file of `fileNumber`: `suffix` as the name part, then
// "-" market "-" category "-" company code (each trimmed) and `extension`;
// error 52 for a code that cannot name a file (RequireSafeCode).
std::string CFKSN54M(common::EnvRec& env, const Key& key, long fileNumber, const std::string& suffix,
                     const std::string& extension);

// Deletes the stock's "-Temp" and unsuffixed binary files; the text exports
// stay. Nothing for a code that cannot name a file.
void DeleteChartLineFiles(common::EnvRec& env, const Key& key);

}  // namespace marketdata

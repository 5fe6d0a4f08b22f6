#pragma once
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "common/markets/markets.h"
#include "marketdata/companies/code_master.h"
#include "marketdata/prices/price_series.h"
#include "marketdata/records/key.h"

namespace marketdata {

inline constexpr long kJapanReportFileNumber = common::kJapan.reportFile;  // WebData folder
inline constexpr long kChinaReportFileNumber = common::kChina.reportFile;
inline constexpr long kUsaReportFileNumber = common::kUsa.reportFile;
inline constexpr long kRpiTextCount = 150;
inline constexpr long kRpiFieldCount = kKeyFieldCount + kRpiTextCount;  // 166
// Lines written before the record grew carry texts 1-94 only.
inline constexpr long kRpiShortFieldCount = 110;
// The text of a report line that holds the quote's price.
inline constexpr std::size_t kRpiPriceText = 10;

// One market report as the report collectors read it from a quote page,
// every value a text. Text[n] is text field n, column 16 + n of the line;
// element 0 is unused.
struct RpiRec {
    marketdata::Key Key;
    std::array<std::string, kRpiTextCount + 1> Text;
};

// The 166-field line: the Key's tab form as it stands (not stamped), then
// text fields 1-150.
void RpiRecToLine(const RpiRec& rec, std::string& line);

// Reads a line of 166 fields, or one of 110 fields (texts 95-150 then
// empty); false, and `rec` untouched, otherwise.
bool LineToRpiRec(std::string_view line, RpiRec& rec);

// Copies texts 1-150 of the collectors' work record; the target's Key stays.
void CopyRpiRec(RpiRec& target, const RpiRec& work);

// Refreshes the stock's market values from its latest price rows (ascending
// dates) whose prices can be true, unless the code master already holds a
// later price date, and records the latest row of `splitRows` that announces
// a stock split.
void CheckStockSplit(CdmRec& cdm, std::span<const PriceRec> rows, std::span<const PriceRec> splitRows);

// Recomputes change, change ratio, market value and yield from the texts of
// the price, previous close, share counts and per-share value. The change and
// ratio are blank unless the price and the previous close are numbers above
// 0; other inputs that are not numbers, and results beyond the Currency range
// (logged), give "0".
void CalcReportDerived(CdmRec& cdm);

// Whether the stock's texts give CalcReportDerived a yield to compute: a
// per-share value and a price above 0. Without them the "0" it stores
// stands for nothing known.
bool HasReportYield(const CdmRec& cdm);

}  // namespace marketdata

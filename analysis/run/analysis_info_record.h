#pragma once
#include <array>
#include <cstddef>
#include <string>

#include "common/state/analysis_record.h"
#include "marketdata/companies/code_master.h"

namespace analysis {

// The stored form: element 0 empty, elements 1-105 the values.
using AnalysisFileRec = common::AnalysisRec;

// Values 9-106 of an analysis record: Text[position - 9].
inline constexpr std::size_t kFirstTextPosition = 9;
inline constexpr std::size_t kAnalysisTextCount = common::kAnalysisPositionCount - (kFirstTextPosition - 1);
// Position 76 (company text 19) is built but never stored.
inline constexpr std::size_t kUnstoredPosition = 76;
static_assert(kUnstoredPosition >= kFirstTextPosition && kUnstoredPosition <= common::kAnalysisPositionCount,
              "the unstored value is one of the texts");
// 配当利回り, the market report's yield.
inline constexpr std::size_t kYieldPosition = 70;

// One company, index or industry entry of the analysis information, as text:
// the identity fields at their widths in the Key, then the chosen code-master values
// with dates stripped of their slashes and some numbers rescaled.
struct AnalysisInfoRec {
    std::string Market;                  // 1
    std::string Category;                // 2
    std::array<std::string, 5> IndCode;  // 3-7, levels "0020" to "0060"
    std::string CorpCode;                // 8
    std::array<std::string, kAnalysisTextCount> Text;
};
// Market, Category, the industry codes and CorpCode fill the positions before the texts.
static_assert(2 + std::tuple_size_v<decltype(AnalysisInfoRec::IndCode)> + 1 == kFirstTextPosition - 1);

// The analysis record of one code-master record. Every value the record
// holds is set, so one record may serve company after company.
void BuildAnalysisInfoRecord(const marketdata::CdmRec& cdm, AnalysisInfoRec& rec);

// The free texts of the code master that the analysis record is made of:
// the only ones a build needs to read.
const marketdata::CdmTextFields& AnalysisSourceTexts();

// The stored form of `rec`: positions 1 to 106 in order into elements 1 to
// 105, position 76 left out.
void FlattenAnalysisRecord(const AnalysisInfoRec& rec, AnalysisFileRec& out);

}  // namespace analysis

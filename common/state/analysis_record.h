#pragma once
#include <array>
#include <cstddef>
#include <string>

namespace common {

// The analysis values the analysis program builds for a company, numbered
// 1 to 106: the identity fields (1-8), then the texts (9-106).
inline constexpr std::size_t kAnalysisPositionCount = 106;
// One value (position 76) is built but never stored, so the records hold one
// value fewer than are built; the screening lists number what is stored.
inline constexpr std::size_t kAnalysisStoredCount = kAnalysisPositionCount - 1;
// The stored record puts an always empty element 0 before the stored values.
inline constexpr std::size_t kAnalysisFieldCount = kAnalysisStoredCount + 1;

// One record of the analysis-information files as stored: 106 texts, each a
// 16-bit length and its code page 932 bytes. Element 0 is always empty;
// elements 1-105 are the flattened analysis values the analysis program
// writes. It lives here because the loaded tables are process-wide.
struct AnalysisRec {
    std::array<std::string, kAnalysisFieldCount> Field;
};

}  // namespace common

#pragma once
// Analysis-information records of a market for the list benchmarks.
#include <string>
#include <vector>

#include "analysis/run/analysis_info_record.h"

namespace bench {

// `count` Japanese stocks whose texts hold numbers of every size and sign,
// and texts (本社所在地 among them).
inline std::vector<analysis::AnalysisInfoRec> AnalysisCompanies(long count) {
    std::vector<analysis::AnalysisInfoRec> recs(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i) {
        analysis::AnalysisInfoRec& rec = recs[static_cast<std::size_t>(i)];
        rec.Market = "JPN";
        rec.Category = "1000";
        rec.IndCode = {"0001", "0002", "0003", "0004", "0005"};
        rec.CorpCode = std::to_string(1300 + (i * 7919) % count);
        for (std::size_t t = 0; t < rec.Text.size(); ++t) {
            const long v = (i * 2654435761L + static_cast<long>(t) * 40503L) % 2000003L - 1000000L;
            rec.Text[t] = (t + analysis::kFirstTextPosition) % 5 == 2
                              ? "株式会社サンプル" + std::to_string(v)
                              : std::to_string(v) + "." + std::to_string(t % 10);
        }
    }
    return recs;
}

}  // namespace bench

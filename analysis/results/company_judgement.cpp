/*
 * Copies a company's Kagi judgements into its code-master record. These are the latest judgement's
 * date, flags, rule words and signal block, plus the per-direction statistics. StoreJudgements
 * computes the statistics before touching the record, then calls StoreLatest and StoreStats.
 */
#include "analysis/results/company_judgement.h"

#include <cstddef>
#include <string>

#include "analysis/results/judge_statistics.h"
#include "platform/numbers/date.h"

namespace analysis {

namespace {

constexpr std::size_t kStoredRuleWords = 5;

void StoreLatest(const KagiJudgeRec& latest, marketdata::CdmRec& company) {
    company.Attr4 = platform::DateText(platform::FromDaySerial(latest.JudgeDate));
    company.Attr5 = latest.Direction;
    company.Attr6 = latest.TurnState;
    // Num[w + 1] takes CombinedRules[w] for w from 0 to 4, so Num[0] is never written here.
    for (std::size_t w = 0; w < kStoredRuleWords; ++w) company.Num[w + 1] = latest.CombinedRules[w];

    const SignalBlock& block = latest.Signal;
    company.ValueDate = platform::FromDaySerial(block.RuleDate);
    company.Amount[1] = block.SignalExtraA;
    company.Amount[2] = block.SignalExtraB;
    company.Amount[3] = block.SignalPrice;
    company.Amount[4] = block.SignalGain;
    company.Amount[5] = block.SignalGainPct;
    company.Num[6] = block.RuleCount;
    company.Amount[6] = block.SignalExtraC;
}

void StoreStats(const DirectionStats& stats, marketdata::NumGroupRec& group) {
    // The order of members on each side decides the slot each statistic takes in Nums and Amounts.
    group.Nums = {stats.Judgements, stats.Gains, stats.Losses};
    group.Amounts = {stats.HitRate, stats.AbsoluteTotal, stats.GainTotal, stats.LossTotal, stats.AmountRate};
}

}  // namespace

void ClearJudgementDate(marketdata::CdmRec& company) { company.Attr4 = std::string(platform::kDateTextLength, ' '); }

void StoreJudgements(std::span<const KagiJudgeRec> recs, marketdata::CdmRec& company) {
    if (recs.empty()) {
        company.Attr6 = "9";
        return;
    }
    // First the statistics, which can overflow: a failure leaves the record as it was.
    const JudgeStats stats = ComputeJudgeStats(recs);
    StoreLatest(recs.back(), company);
    // Statistics element e goes to NumGroup[e + 1], so NumGroup[0] is left as it was.
    for (std::size_t e = 0; e < stats.size(); ++e) StoreStats(stats[e], company.NumGroup[e + 1]);
}

}  // namespace analysis

/*
 * Turns a company's line series into judgement records, one for each line whose SignalMark is "1",
 * in line order. Each record takes that line's judgement day and direction, then the price-scaled
 * block and rule words of the line it names as signal line and, when it names a pair line, of that
 * line too. The rule words of both lines are OR-ed into the combined set, from word
 * kRuleBitsFamilies on.
 */
#include "analysis/results/judge_records.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "analysis/kagi/line_access.h"
#include "analysis/results/signal_block.h"
#include "platform/numbers/date.h"

namespace analysis {

namespace {

const KagiLineRec& NumberedLine(std::span<const KagiLineRec> lines, std::int32_t number) {
    // Line numbers count from 1, so 0, a negative number or one past the end of the series raises
    // the subscript error rather than reading outside the span.
    if (number < 1 || static_cast<std::size_t>(number) > lines.size()) {
        marketdata::RaiseSubscriptOutOfRange("MakeJudgeRecords");
    }
    return LineAt(lines, number);
}

// The leading word is no flag word and stays out of the combined set.
void MergeRules(RuleSet& combined, const RuleSet& rules) {
    // OR-ed in, so a flag set by either the signal or the pair line stays set in the combined set.
    for (std::size_t w = kRuleBitsFamilies; w < rules.size(); ++w) combined[w] |= rules[w];
}

SignalBlock ScaledBlock(const KagiLineRec& line, const platform::Currency& priceUnit) {
    SignalBlock block = SignalBlockOf(line);
    ScaleSignalBlock(block, priceUnit);
    return block;
}

bool IsJudged(const KagiLineRec& line) { return line.SignalMark.Is('1'); }

}  // namespace

std::vector<KagiJudgeRec> MakeJudgeRecords(const marketdata::Key& key, std::span<const KagiLineRec> lines,
                                           const platform::Currency& priceUnit) {
    static const double kNoTurnDate = platform::ToDaySerial(platform::Date{1900, 1, 1});
    std::vector<KagiJudgeRec> recs;
    // Counted first: a record holds some thirty strings, and a growing vector
    // would move them all again at every step.
    recs.reserve(static_cast<std::size_t>(std::ranges::count_if(lines, IsJudged)));
    for (const KagiLineRec& line : lines) {
        if (!IsJudged(line)) continue;
        KagiJudgeRec& rec = recs.emplace_back();
        rec.Key = key;
        // The floor drops the fraction of the day, so a rule date of 45000.6 gives the judgement
        // date 45000.
        rec.JudgeDate = std::floor(line.RuleDate);
        rec.Direction = line.Direction.Text();

        const KagiLineRec& signal = NumberedLine(lines, line.SignalLine);
        rec.Signal = ScaledBlock(signal, priceUnit);
        rec.SignalRules = signal.RuleBits;
        MergeRules(rec.CombinedRules, rec.SignalRules);

        // A pair line number below 1 stands for no pair line. The turn block then keeps only the
        // fixed no-turn date.
        if (line.PairLine < 1) {
            rec.TurnState = "1";
            rec.Turn.RuleDate = kNoTurnDate;
            continue;
        }
        const KagiLineRec& turn = NumberedLine(lines, line.PairLine);
        rec.TurnState = "2";
        rec.Turn = ScaledBlock(turn, priceUnit);
        rec.TurnRules = turn.RuleBits;
        MergeRules(rec.CombinedRules, rec.TurnRules);
    }
    return recs;
}

}  // namespace analysis

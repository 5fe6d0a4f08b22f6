#include "analysis/results/judge_list.h"

#include <iterator>

#include "analysis/kagi/kagi_line_rec.h"
#include "analysis/results/record_fields.h"
#include "platform/numbers/date.h"
#include "platform/numbers/integer_round.h"
#include "platform/numbers/number_format.h"
#include "platform/text/utf8_text.h"

namespace analysis {

namespace {

constexpr std::int32_t kHighestResultClass = 11;
constexpr char kHexDigits[] = "0123456789ABCDEF";

// The stored width of a text field, so every key of a file has one length
// (the sort compares whole lines) even for a record built in memory.
std::string AsStored(std::string_view text, std::size_t width) { return platform::PadRightChars(text, width); }

// AsStored appended; the usual text, ASCII at its width, without a string of
// its own on the way.
void AppendAsStored(std::string& out, std::string_view text, std::size_t width) {
    if (text.size() == width && platform::IsAscii(text)) {
        out += text;
    } else {
        out += AsStored(text, width);
    }
}

// The three digits of a rule word's complemented key at `out`.
void PutComplementKey(std::int32_t word, char* out) {
    const unsigned complement = 4095 - static_cast<unsigned>(word & 4095);
    out[0] = kHexDigits[complement >> 8];
    out[1] = kHexDigits[(complement >> 4) & 15];
    out[2] = kHexDigits[complement & 15];
}

// `value` as the pattern of `width` zeros formats it; every record of a
// run has its keys made, so the usual values skip the general formatter.
void AppendZeroPadded(std::string& out, long value, std::size_t width) {
    const std::size_t start = out.size();
    out.append(width, '0');
    long rest = value;
    for (std::size_t i = width; i > 0 && rest > 0; --i, rest /= 10) {
        out[start + i - 1] = static_cast<char>('0' + rest % 10);
    }
    if (value >= 0 && rest == 0) return;
    out.resize(start);
    out += platform::FormatNumber(static_cast<double>(value), std::string(width, '0'));
}

}  // namespace

std::string GatherLine(std::string_view sortText, long n) {
    std::string line;
    line.reserve(sortText.size() + 9);
    line += sortText;
    line += '@';
    AppendZeroPadded(line, n, 8);
    return line;
}

std::string ComplementKey(std::int32_t word) {
    std::string key(3, '0');
    PutComplementKey(word, key.data());
    return key;
}

std::int32_t ResultClass(const platform::Currency& magnitude) {
    // Any larger magnitude lands in the highest class; one beyond a Long comes
    // only from a broken site's prices and must not stop the gathering.
    if (magnitude >= platform::Currency(10LL * kHighestResultClass)) return kHighestResultClass;
    std::int32_t a = platform::ToLong(magnitude) / 10;
    if (platform::Currency(10LL * a) < magnitude) ++a;
    return a > kHighestResultClass ? kHighestResultClass : a;
}

void DeriveJudgeKeys(const JudgeKeySource& source, JudgeKeys& keys) {
    std::string& text = keys.sortText;
    text.clear();
    AppendAsStored(text, source.market, kMarketWidth);
    keys.marketEnd = text.size();
    AppendAsStored(text, source.direction, kFlagWidth);
    keys.levelEnd[0] = text.size();
    AppendAsStored(text, source.turnState, kFlagWidth);
    keys.levelEnd[1] = text.size();
    // The five rule keys at once: they are made for every record of a run.
    constexpr std::size_t kRuleWords[] = {kRuleBitsFamilies, kRuleBitsRosa, kRuleBitsRoku, kRuleBitsRoe, kRuleBitsRoa};
    char ruleKeys[3 * std::size(kRuleWords)];
    for (std::size_t k = 0; k < std::size(kRuleWords); ++k) {
        PutComplementKey(source.combinedRules[kRuleWords[k]], ruleKeys + 3 * k);
    }
    text.append(ruleKeys, 3);
    keys.levelEnd[2] = text.size();
    text.append(ruleKeys + 3, sizeof ruleKeys - 3);
    keys.levelEnd[3] = text.size();
    AppendZeroPadded(text, platform::FromDaySerial(source.judgeDate).year, 4);
    keys.levelEnd[4] = text.size();

    keys.rules = source.combinedRules;
    keys.rising = source.result >= platform::Currency();
    keys.magnitude = keys.rising ? source.result : -source.result;
    keys.resultClass = ResultClass(keys.magnitude);
}

void DeriveJudgeList(KagiJudgeRec& rec, long n) {
    JudgeKeys keys;
    DeriveJudgeKeys(
        {rec.Key.Market, rec.Direction, rec.TurnState, rec.CombinedRules, rec.JudgeDate, rec.Signal.SignalGainPct},
        keys);
    KagiJudgeList& list = rec.List;
    list.FamilyKey = keys.FamilyKey();
    list.RuleKey = keys.RuleKey();
    list.YearKey = keys.YearKey();
    list.Level1Key = keys.LevelKey(1);
    list.Level2Key = keys.LevelKey(2);
    list.Level3Key = keys.LevelKey(3);
    list.Level4Key = keys.LevelKey(4);
    list.SortText = keys.sortText;
    list.GatherLine = GatherLine(keys.sortText, n);

    list.SignMark = keys.rising ? "1" : "0";
    list.ResultMagnitude = keys.magnitude;
    list.ResultClass = keys.resultClass;
    list.FallingMark = keys.rising ? 0 : 1;
    list.RisingMark = keys.rising ? 1 : 0;
}

void CopyStoredIntoList(KagiJudgeRec& rec) {
    KagiJudgeList& list = rec.List;
    list.OwnIndex = rec.IndexValue;
    list.LevelRows = rec.LevelRows;
    list.MarketCopy = AsStored(rec.Key.Market, kMarketWidth);
    list.DirectionCopy = AsStored(rec.Direction, kFlagWidth);
    list.TurnStateCopy = AsStored(rec.TurnState, kFlagWidth);
    list.RulesCopy = rec.CombinedRules;
}

}  // namespace analysis

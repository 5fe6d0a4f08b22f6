#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "analysis/results/kagi_judge_rec.h"

namespace analysis {

// What a judgement's list keys and result figures are made of: its stored
// texts (decoded, trailing blanks kept), its combined rule set, its
// judgement date and its result value.
struct JudgeKeySource {
    std::string market;
    std::string direction;
    std::string turnState;
    RuleSet combinedRules{};
    double judgeDate = 0;
    platform::Currency result;
};

// A judgement's keys, in one text, and its result figures: all that the
// tally takes of it. The sort text is the level-5 key and every other key is
// a beginning of it; the market, direction and turn-state copies are its
// first three texts and the year key its end.
struct JudgeKeys {
    std::string sortText;
    std::size_t marketEnd = 0;
    std::array<std::size_t, 5> levelEnd{};  // where the level-1 to level-5 keys end
    RuleSet rules{};
    platform::Currency magnitude;
    std::int32_t resultClass = 0;  // 0 to 11
    bool rising = true;            // the result is 0 or more

    // Level 1 to 5.
    std::string_view LevelKey(long level) const {
        return std::string_view(sortText).substr(0, levelEnd[static_cast<std::size_t>(level - 1)]);
    }
    std::string_view MarketCopy() const { return Part(0, marketEnd); }
    std::string_view DirectionCopy() const { return Part(marketEnd, levelEnd[0]); }
    std::string_view TurnStateCopy() const { return Part(levelEnd[0], levelEnd[1]); }
    std::string_view FamilyKey() const { return Part(levelEnd[1], levelEnd[2]); }
    std::string_view RuleKey() const { return Part(levelEnd[2], levelEnd[3]); }
    std::string_view YearKey() const { return Part(levelEnd[3], levelEnd[4]); }

private:
    std::string_view Part(std::size_t from, std::size_t to) const {
        return std::string_view(sortText).substr(from, to - from);
    }
};

// The gather line of a sort text for sequence number n: sort text & "@" & n
// as eight digits.
std::string GatherLine(std::string_view sortText, long n);

// The complemented key of a rule word: the three upper-case hex digits of
// 4095 - (word & 4095), so a larger word sorts first.
std::string ComplementKey(std::int32_t word);

// The result class of a result magnitude: its rounded tenth raised to the
// next whole step when below it, at most 11 (0 -> 0, 5 -> 1, 20.3 -> 3).
std::int32_t ResultClass(const platform::Currency& magnitude);

// The keys and result figures of a judgement; `keys` is overwritten whole,
// so one may serve judgement after judgement.
void DeriveJudgeKeys(const JudgeKeySource& source, JudgeKeys& keys);

// Sets the derived keys, marks and result figures of `rec.List` for the
// record's position n. The own index, level rows and copies stay as they are.
void DeriveJudgeList(KagiJudgeRec& rec, long n);

// Copies the stored index, level rows, market, direction, turn state and
// combined rule set into `rec.List`.
void CopyStoredIntoList(KagiJudgeRec& rec);

}  // namespace analysis

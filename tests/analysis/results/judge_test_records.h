#pragma once
#include <string>

#include "analysis/kagi/kagi_line_rec.h"
#include "analysis/results/kagi_judge_rec.h"
#include "marketdata/records/key.h"
#include "platform/numbers/date.h"
#include "platform/numbers/numeric_text.h"

namespace testsupport {

inline platform::Currency Money(const char* text) { return *platform::ParseCurrency(text); }

// A cheap judgement record: market, company, judgement date, direction and
// turn state, family bits and result value; everything else zero.
inline analysis::KagiJudgeRec JudgeRecord(const std::string& corpCode, const platform::Date& date,
                                          const std::string& direction = "1", const std::string& turnState = "1",
                                          std::int32_t families = analysis::kFamilyRosa, const char* result = "1") {
    analysis::KagiJudgeRec rec;
    marketdata::InitKey("JPN", "", "0001", "", rec.Key);
    rec.Key.CorpCode = marketdata::FitField(corpCode, 20, "CorpCode");
    rec.JudgeDate = platform::ToDaySerial(date);
    rec.Direction = direction;
    rec.TurnState = turnState;
    rec.CombinedRules[analysis::kRuleBitsFamilies] = families;
    rec.Signal.SignalGainPct = Money(result);
    return rec;
}

// A summary record of the Japanese market's year 2021 at `level`, row `row`,
// that aggregates the judgement records first..last in `direction` and turn
// state 1: four records, of the family Rosa; every total zero.
inline analysis::KagiSummaryRec SummaryRecord(const char* level, const char* direction, std::int32_t row,
                                              std::int32_t first, std::int32_t last) {
    analysis::KagiSummaryRec r;
    r.MarketCode = "JPN";
    r.LevelDigit = level;
    r.DirectionMark = direction;
    r.TurnStateMark = "1";
    r.YearKey = "2021";
    r.RowNumber = row;
    const auto slot = static_cast<std::size_t>(level[0] - '0');
    r.FirstRecord[slot] = first;
    r.LastRecord[slot] = last;
    r.Rules[analysis::kRuleBitsFamilies] = analysis::kFamilyRosa;
    r.RecordCount = platform::Currency(4);
    return r;
}

}  // namespace testsupport

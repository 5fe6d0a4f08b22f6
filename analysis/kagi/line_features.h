#pragma once
#include <cstdint>
#include <optional>
#include <span>

#include "analysis/kagi/kagi_line_rec.h"
#include "analysis/kagi/kesen_params.h"
#include "platform/numbers/currency.h"

namespace analysis {

// Bits of `KagiLineRec::Features`: shapes of a line measured against the lines
// before it.
inline constexpr std::int32_t kInsideLine = 8192;
inline constexpr std::int32_t kOuterLine = 4096;
inline constexpr std::int32_t kGapLine = 2048;
inline constexpr std::int32_t kHalfBack = 1024;
inline constexpr std::int32_t kGoAndBack = 512;
inline constexpr std::int32_t kLongLine = 256;
inline constexpr std::int32_t kDominantLine = 128;
inline constexpr std::int32_t kHoleLine = 64;
inline constexpr std::int32_t kNewHigh = 32;
inline constexpr std::int32_t kLowerHigh = 16;
inline constexpr std::int32_t kHigherLow = 8;
inline constexpr std::int32_t kNewLow = 4;
inline constexpr std::int32_t kShortVs4 = 2;
inline constexpr std::int32_t kShortVs6 = 1;

// The detectors. `lines` holds lines 1 to at least i (line k at lines[k - 1]);
// i is the current line. Each returns its bit or 0, and 0 when i is below the
// least line number it is defined for. The caller ORs the bit into line i,
// except for GapLine, HalfBack and DominantLine, whose bit belongs to line i-1.
// A line's length is High - Low; an up line has Direction "1", any other is
// taken as down.

// Line i lies within line i-2 (one common end allowed).
std::int32_t InsideLine(const KesenParamSet& params, std::span<const KagiLineRec> lines, std::int32_t i);
// Line i covers line i-2 and reaches past it (one common end allowed).
std::int32_t OuterLine(const KesenParamSet& params, std::span<const KagiLineRec> lines, std::int32_t i);
// Lines i and i-2 share no price (for line i-1).
std::int32_t GapLine(const KesenParamSet& params, std::span<const KagiLineRec> lines, std::int32_t i);
// Line i-1 has GapLine and line i retraces at least the half-back share of it
// (for line i-1).
std::int32_t HalfBack(const KesenParamSet& params, std::span<const KagiLineRec> lines, std::int32_t i);
// Line i-1 has LongLine and line i retraces at least the go-and-back share
// of it without passing its start.
std::int32_t GoAndBack(const KesenParamSet& params, std::span<const KagiLineRec> lines, std::int32_t i);
// Line i spans at least EnvTdai percent of its start price and is at least as
// long as the closed `LengthWork` of the EnvIkoRng lines before it.
std::int32_t LongLine(const KesenParamSet& params, std::span<const KagiLineRec> lines, std::int32_t i);
// Line i-1 has LongLine and is longer than lines i-2 and i together (for
// line i-1).
std::int32_t DominantLine(const KesenParamSet& params, std::span<const KagiLineRec> lines, std::int32_t i);
// The four new-value bits compare line i with the same-direction lines i-2,
// i-4, ... down to max(i - EnvRange, 1); with none of them the bit is set.
std::int32_t NewHigh(const KesenParamSet& params, std::span<const KagiLineRec> lines, std::int32_t i);
std::int32_t LowerHigh(const KesenParamSet& params, std::span<const KagiLineRec> lines, std::int32_t i);
std::int32_t HigherLow(const KesenParamSet& params, std::span<const KagiLineRec> lines, std::int32_t i);
std::int32_t NewLow(const KesenParamSet& params, std::span<const KagiLineRec> lines, std::int32_t i);
std::int32_t ShortVs4(const KesenParamSet& params, std::span<const KagiLineRec> lines, std::int32_t i);
std::int32_t ShortVs6(const KesenParamSet& params, std::span<const KagiLineRec> lines, std::int32_t i);

// The hole search on line i. When it returns the bit, it has stored line i's
// hole fields: HoleLines, the two hole prices in whole units, the ratio of
// the run's first end to line i's end (five decimals, then read back into a
// Currency) and 0 in HoleExtra. A hole whose line count lies outside
// EnvAnaMin..EnvAnaMax gives 0 and leaves the fields as they were.
std::int32_t HoleLine(const KesenParamSet& params, std::span<KagiLineRec> lines, std::int32_t i);

// Runs the fourteen detectors for current line i in the judgement's order and
// ORs each bit into the line it belongs to. HalfBack sees the GapLine bit just
// set; GoAndBack and DominantLine see LongLine of line i-1 as set while it was
// current.
void EvaluateLineFeatures(const KesenParamSet& params, std::span<KagiLineRec> lines, std::int32_t i);

// Where the hole search's walk back from the current line stopped: the run
// start a (0 before the search first passed its first test), the line m the
// walk stopped at, and the hole start g found so far.
struct HoleWalk {
    std::int32_t runStart = 0;
    std::int32_t stop = 0;
    std::int32_t holeStart = 0;
};

// What the length tests of the current line compare its length with, fixed
// while it grows: the floors of HalfBack (when line i-1 has GapLine), of
// GoAndBack (when line i-1 has LongLine) and of LongLine.
struct LengthFloors {
    std::optional<platform::Currency> halfBack;
    std::optional<platform::Currency> goAndBack;
    platform::Currency longLine;
};

// A hole found on the current line: its line count, the run's first end and
// the line's own end then, and the line's direction.
struct FoundHole {
    std::int32_t holeLines = 0;
    platform::Currency runEnd;
    platform::Currency lineEnd;
    bool up = false;
};

// The features of the current line as the engine evaluates them on each
// marked day: the same bits, hole fields and overflow errors as
// EvaluateLineFeatures on every one of those days, with less work on a day
// that only extended the line. Between two evaluations of one line the lines
// before it stay as they are and its moving end (the High of an up line, the
// Low of a down one) moves away from its start. So InsideLine, GapLine,
// ShortVs4, ShortVs6 and the new-value bits of the fixed end or against the
// moving one can only turn off, and their bits stay; DominantLine can only
// turn off too, but runs for the sum of lengths it takes. The other length
// tests reuse the floors of the line's first evaluation, and the hole search
// goes on from where it stopped. A line's hole fields are those of the last
// hole found on it: they are kept here and stored into the line when the
// next line is evaluated or at Finish, unless storing them could fail (a
// price with a fraction, or a ratio beyond the direct rounding), which is
// done at once, as EvaluateLineFeatures does.
class LineFeatureEvaluator {
public:
    void Evaluate(const KesenParamSet& params, std::span<KagiLineRec> lines, std::int32_t i);
    // Stores the hole kept for the current line.
    void Finish(std::span<KagiLineRec> lines);

private:
    std::int32_t line_ = 0;  // the line of the last evaluation
    HoleWalk hole_;
    std::optional<FoundHole> kept_;
    LengthFloors floors_;
};

}  // namespace analysis

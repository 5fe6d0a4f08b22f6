#include "analysis/kagi/line_features.h"

#include "analysis/kagi/line_access.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/numbers/number_format.h"
#include "platform/numbers/numeric_text.h"

namespace analysis {

namespace {

using platform::Currency;

bool HasFeature(std::span<const KagiLineRec> lines, std::int32_t k, std::int32_t bit) {
    return (LineAt(lines, k).Features & bit) != 0;
}

// True when `holds(line i, line k)` for every same-direction line k: i-2,
// i-4, ... down to and including max(i - EnvRange, 1). No such line: true.
template <typename Holds>
bool AgainstSameDirection(const KesenParamSet& params, std::span<const KagiLineRec> lines, std::int32_t i,
                          Holds holds) {
    const std::int32_t last = std::max(i - params.Range, 1);
    for (std::int32_t k = i - 2; k >= last; k -= 2) {
        if (!holds(LineAt(lines, i), LineAt(lines, k))) return false;
    }
    return true;
}

// Rounds by the pattern's text and reads the text back, as the hole fields
// are stored.
template <typename Value>
Currency RoundedByFormat(const Value& value, const char* pattern) {
    return platform::ParseCurrency(platform::FormatNumber(value, pattern)).value();
}

// A whole amount is its own rounding to whole units; only a fraction needs
// the formatter, which is slow beside the rest of the hole search.
Currency RoundedToWhole(const Currency& value) {
    return value.raw() % Currency::kScale == 0 ? value : RoundedByFormat(value, "0");
}

// |value| x 10^5 rounded half to even on the exact binary value, as the
// formatter rounds a double to five decimals. `magnitude` is at least 0 and
// below 2^53. Taken apart from its bits, without the library's calls: the
// hole search rounds a ratio for every hole it finds.
std::int64_t HundredThousandths(double magnitude) {
    constexpr int kFractionBits = std::numeric_limits<double>::digits - 1;
    constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << kFractionBits;
    // A biased exponent e scales the mantissa by 2^(e - 1075), a subnormal's (e 0) by 2^-1074.
    constexpr int kShiftBase = std::numeric_limits<double>::max_exponent - 1 + kFractionBits;
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const auto biased = static_cast<int>(bits >> kFractionBits);
    // magnitude == mantissa / 2^shift exactly, the mantissa below 2^53.
    const std::uint64_t mantissa = biased == 0 ? bits : (bits & (kHiddenBit - 1)) | kHiddenBit;
    const int shift = kShiftBase - std::max(biased, 1);
    const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * 100000;
    // Below 2^70, so past a shift of 70 it is less than half of one unit.
    if (shift > 70) return 0;
    const unsigned __int128 quotient = scaled >> shift;
    const unsigned __int128 remainder = scaled - (quotient << shift);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    const bool up = remainder > half || (remainder == half && (quotient & 1) != 0);
    return static_cast<std::int64_t>(quotient) + (up ? 1 : 0);
}

// The ratio as the hole fields store it: formatted to five decimals and that
// text read back into a Currency, which rounds the fifth decimal half to
// even. A hole is found every few lines, so both roundings are done on the
// number here; a ratio too large for that (or not finite) goes through the
// formatter and its errors.
Currency StoredHoleRatio(double ratio) {
    constexpr double kDirectLimit = 1e9;
    if (!(std::fabs(ratio) < kDirectLimit)) return RoundedByFormat(ratio, "0.00000");
    const std::int64_t units = platform::HalfEvenQuotient(HundredThousandths(std::fabs(ratio)), 10);
    return Currency::FromRaw(ratio < 0 ? -units : units);
}

// The hole search on the prices of one side: the lows for a down line, the
// highs for an up line. `below(x, y)` is "x < y" on the lows and "x > y" on
// the highs, so one walk serves both directions.
struct HoleFound {
    std::int32_t holeLines = 0;
    std::int32_t runStart = 0;  // a, the first line of the run ending at i
};

// `walk` is where the search of line i stopped before, or empty. Line i's end
// moves only away from the lines before it: once past the first test it stays
// past, the run start and every stop of the walk that those lines decide stay
// as they were, and the one stop that line i's end decides (its end still
// reaching line m-1) can only be lost. So the walk goes on from its last stop,
// and ends where a walk from the start would.
template <typename Price, typename Below>
std::optional<HoleFound> FindHole(std::span<const KagiLineRec> lines, std::int32_t i, Price price, Below below,
                                  HoleWalk& walk) {
    const auto at = [&](std::int32_t k) { return price(LineAt(lines, k)); };
    if (!below(at(i), at(i - 2))) return std::nullopt;

    if (walk.runStart == 0) {
        std::int32_t a = i;
        while (a >= 3 && !below(at(a - 2), at(a))) a -= 2;
        walk = HoleWalk{a, a, 0};
    }
    for (; walk.stop > 1; walk.stop -= 2) {
        const std::int32_t m = walk.stop;
        if (below(at(m), at(m - 1))) break;
        walk.holeStart = m - 1;
        if (below(at(m - 1), at(i - 1)) && !below(at(i), at(m - 1))) break;
    }
    const std::int32_t g = walk.holeStart;
    if (g == 0 || !below(at(g), at(i))) return std::nullopt;
    return HoleFound{i - g - 1, walk.runStart};
}

void StoreHole(const FoundHole& hole, KagiLineRec& line) {
    const Currency& first = hole.runEnd;
    const Currency& last = hole.lineEnd;
    line.HoleLines = hole.holeLines;
    line.HolePriceA = RoundedToWhole(hole.up ? last : first);
    line.HolePriceB = RoundedToWhole(hole.up ? first : last);
    // The quotient is taken in double precision: the stored ratio is rounded twice.
    line.HoleRatio = StoredHoleRatio(first.ToDouble() / last.ToDouble());
    line.HoleExtra = {};
}

// Whether storing `hole` takes only the direct roundings, which cannot fail:
// both prices whole, and the ratio well below the direct limit.
bool StoresDirectly(const FoundHole& hole) {
    constexpr __int128 kRatioBound = 100'000'000;
    const auto magnitude = [](const Currency& value) {
        const auto raw = static_cast<__int128>(value.raw());
        return raw < 0 ? -raw : raw;
    };
    return hole.runEnd.raw() % Currency::kScale == 0 && hole.lineEnd.raw() % Currency::kScale == 0 &&
           magnitude(hole.runEnd) < kRatioBound * magnitude(hole.lineEnd);
}

// The hole search on line i. A hole found is kept in `kept` to be stored
// later when storing it cannot fail, and stored at once otherwise, so that an
// error of the formatter comes when it always came.
std::int32_t SearchHole(const KesenParamSet& params, std::span<KagiLineRec> lines, std::int32_t i, HoleWalk& walk,
                        std::optional<FoundHole>& kept) {
    if (i < 4) return 0;
    const std::span<const KagiLineRec> view = lines;
    KagiLineRec& line = lines[i - 1];
    const bool up = IsUp(line);
    const std::optional<HoleFound> hole = up ? FindHole(
                                                   view, i, [](const KagiLineRec& r) { return r.High; },
                                                   [](const Currency& x, const Currency& y) { return x > y; }, walk)
                                             : FindHole(
                                                   view, i, [](const KagiLineRec& r) { return r.Low; },
                                                   [](const Currency& x, const Currency& y) { return x < y; }, walk);
    if (!hole || hole->holeLines < params.AnaMin || hole->holeLines > params.AnaMax) return 0;

    const KagiLineRec& run = LineAt(view, hole->runStart);
    const FoundHole found{hole->holeLines, up ? run.High : run.Low, up ? line.High : line.Low, up};
    kept.reset();
    if (StoresDirectly(found))
        kept = found;
    else
        StoreHole(found, line);
    return kHoleLine;
}

// The length tests in two parts: the floor, which depends only on the lines
// before line i and on its start and so stays while line i grows, and the
// test of line i's length against it.

// Line i-1's length x HnnRatio, when line i-1 has GapLine.
std::optional<Currency> HalfBackFloor(const KesenParamSet& params, std::span<const KagiLineRec> lines, std::int32_t i) {
    if (i < 2 || !HasFeature(lines, i - 1, kGapLine)) return std::nullopt;
    return LineLength(lines, i - 1) * params.HnnRatio;
}

std::int32_t HalfBackBit(std::span<const KagiLineRec> lines, std::int32_t i, const std::optional<Currency>& floor) {
    return floor && LineLength(lines, i) >= *floor ? kHalfBack : 0;
}

// Line i-1's length x IkoRatio, when line i-1 has LongLine.
std::optional<Currency> GoAndBackFloor(const KesenParamSet& params, std::span<const KagiLineRec> lines,
                                       std::int32_t i) {
    if (i < 2 || !HasFeature(lines, i - 1, kLongLine)) return std::nullopt;
    return LineLength(lines, i - 1) * params.IkoRatio;
}

std::int32_t GoAndBackBit(std::span<const KagiLineRec> lines, std::int32_t i, const std::optional<Currency>& floor) {
    if (!floor) return 0;
    const Currency length = LineLength(lines, i);
    return *floor <= length && length < LineLength(lines, i - 1) ? kGoAndBack : 0;
}

// EnvTdai percent of line i's start: its Low when it is up, its High when down.
Currency LongLineFloor(const KesenParamSet& params, std::span<const KagiLineRec> lines, std::int32_t i) {
    const KagiLineRec& line = LineAt(lines, i);
    return (IsUp(line) ? line.Low : line.High) * params.TdaiFactor;
}

std::int32_t LongLineBit(const KesenParamSet& params, std::span<const KagiLineRec> lines, std::int32_t i,
                         const Currency& floor) {
    const Currency length = LineLength(lines, i);
    if (length < floor) return 0;
    // Earlier lines are closed: their stored length is the one to beat.
    const std::int32_t last = std::max(i - params.IkoRng, 1);
    for (std::int32_t k = i - 1; k >= last; --k) {
        if (length < LineAt(lines, k).LengthWork) return 0;
    }
    return kLongLine;
}

}  // namespace

std::int32_t InsideLine(const KesenParamSet&, std::span<const KagiLineRec> lines, std::int32_t i) {
    if (i < 3) return 0;
    const KagiLineRec& now = LineAt(lines, i);
    const KagiLineRec& before = LineAt(lines, i - 2);
    const bool inside =
        (now.Low >= before.Low && now.High < before.High) || (now.Low > before.Low && now.High <= before.High);
    return inside ? kInsideLine : 0;
}

std::int32_t OuterLine(const KesenParamSet&, std::span<const KagiLineRec> lines, std::int32_t i) {
    if (i < 3) return 0;
    const KagiLineRec& now = LineAt(lines, i);
    const KagiLineRec& before = LineAt(lines, i - 2);
    const bool outer =
        (now.Low <= before.Low && now.High > before.High) || (now.Low < before.Low && now.High >= before.High);
    return outer ? kOuterLine : 0;
}

std::int32_t GapLine(const KesenParamSet&, std::span<const KagiLineRec> lines, std::int32_t i) {
    if (i < 3) return 0;
    const KagiLineRec& now = LineAt(lines, i);
    const KagiLineRec& before = LineAt(lines, i - 2);
    const bool gap = now.Low <= before.Low ? now.High < before.Low : now.Low > before.High;
    return gap ? kGapLine : 0;
}

std::int32_t HalfBack(const KesenParamSet& params, std::span<const KagiLineRec> lines, std::int32_t i) {
    return HalfBackBit(lines, i, HalfBackFloor(params, lines, i));
}

std::int32_t GoAndBack(const KesenParamSet& params, std::span<const KagiLineRec> lines, std::int32_t i) {
    return GoAndBackBit(lines, i, GoAndBackFloor(params, lines, i));
}

std::int32_t LongLine(const KesenParamSet& params, std::span<const KagiLineRec> lines, std::int32_t i) {
    if (i < 1) return 0;
    return LongLineBit(params, lines, i, LongLineFloor(params, lines, i));
}

std::int32_t DominantLine(const KesenParamSet&, std::span<const KagiLineRec> lines, std::int32_t i) {
    if (i < 3 || !HasFeature(lines, i - 1, kLongLine)) return 0;
    return LineLength(lines, i - 2) + LineLength(lines, i) < LineLength(lines, i - 1) ? kDominantLine : 0;
}

std::int32_t NewHigh(const KesenParamSet& params, std::span<const KagiLineRec> lines, std::int32_t i) {
    if (i < 3) return 0;
    const auto holds = [](const KagiLineRec& now, const KagiLineRec& k) { return now.High > k.High; };
    return AgainstSameDirection(params, lines, i, holds) ? kNewHigh : 0;
}

std::int32_t LowerHigh(const KesenParamSet& params, std::span<const KagiLineRec> lines, std::int32_t i) {
    if (i < 3) return 0;
    const auto holds = [](const KagiLineRec& now, const KagiLineRec& k) { return now.High < k.High; };
    return AgainstSameDirection(params, lines, i, holds) ? kLowerHigh : 0;
}

std::int32_t HigherLow(const KesenParamSet& params, std::span<const KagiLineRec> lines, std::int32_t i) {
    if (i < 3) return 0;
    const auto holds = [](const KagiLineRec& now, const KagiLineRec& k) { return now.Low > k.Low; };
    return AgainstSameDirection(params, lines, i, holds) ? kHigherLow : 0;
}

std::int32_t NewLow(const KesenParamSet& params, std::span<const KagiLineRec> lines, std::int32_t i) {
    if (i < 3) return 0;
    const auto holds = [](const KagiLineRec& now, const KagiLineRec& k) { return now.Low < k.Low; };
    return AgainstSameDirection(params, lines, i, holds) ? kNewLow : 0;
}

std::int32_t ShortVs4(const KesenParamSet&, std::span<const KagiLineRec> lines, std::int32_t i) {
    if (i < 5) return 0;
    return LineLength(lines, i) < LineLength(lines, i - 4) ? kShortVs4 : 0;
}

std::int32_t ShortVs6(const KesenParamSet&, std::span<const KagiLineRec> lines, std::int32_t i) {
    if (i < 7) return 0;
    return LineLength(lines, i) < LineLength(lines, i - 6) ? kShortVs6 : 0;
}

namespace {

// Also a bit of 0, into any line there is: a branch on the bit would follow
// what the detector found, and be mispredicted about as often as not.
void OrInto(std::span<KagiLineRec> lines, std::int32_t k, std::int32_t bit) {
    if (k >= 1) lines[k - 1].Features |= bit;
}

// Flattened: each marked day runs the features, and inlined into one body
// they share their loads and checks.
[[gnu::flatten]] void EvaluateAll(const KesenParamSet& params, std::span<KagiLineRec> lines, std::int32_t i,
                                  HoleWalk& hole, std::optional<FoundHole>& kept, LengthFloors& floors) {
    OrInto(lines, i, InsideLine(params, lines, i));
    OrInto(lines, i, OuterLine(params, lines, i));
    OrInto(lines, i - 1, GapLine(params, lines, i));
    floors.halfBack = HalfBackFloor(params, lines, i);
    OrInto(lines, i - 1, HalfBackBit(lines, i, floors.halfBack));
    floors.goAndBack = GoAndBackFloor(params, lines, i);
    OrInto(lines, i, GoAndBackBit(lines, i, floors.goAndBack));
    floors.longLine = LongLineFloor(params, lines, i);
    OrInto(lines, i, LongLineBit(params, lines, i, floors.longLine));
    OrInto(lines, i - 1, DominantLine(params, lines, i));
    OrInto(lines, i, NewHigh(params, lines, i));
    OrInto(lines, i, LowerHigh(params, lines, i));
    OrInto(lines, i, HigherLow(params, lines, i));
    OrInto(lines, i, NewLow(params, lines, i));
    OrInto(lines, i, SearchHole(params, lines, i, hole, kept));
    OrInto(lines, i, ShortVs4(params, lines, i));
    OrInto(lines, i, ShortVs6(params, lines, i));
}

// The detectors, in the same order, that an extension of line i can turn on
// or that take its length, against the floors of its first evaluation.
[[gnu::flatten]] void EvaluateExtended(const KesenParamSet& params, std::span<KagiLineRec> lines, std::int32_t i,
                                       HoleWalk& hole, std::optional<FoundHole>& kept, const LengthFloors& floors) {
    OrInto(lines, i, OuterLine(params, lines, i));
    OrInto(lines, i - 1, HalfBackBit(lines, i, floors.halfBack));
    OrInto(lines, i, GoAndBackBit(lines, i, floors.goAndBack));
    OrInto(lines, i, LongLineBit(params, lines, i, floors.longLine));
    OrInto(lines, i - 1, DominantLine(params, lines, i));
    OrInto(lines, i, IsUp(LineAt(lines, i)) ? NewHigh(params, lines, i) : NewLow(params, lines, i));
    OrInto(lines, i, SearchHole(params, lines, i, hole, kept));
}

}  // namespace

std::int32_t HoleLine(const KesenParamSet& params, std::span<KagiLineRec> lines, std::int32_t i) {
    HoleWalk walk;
    std::optional<FoundHole> kept;
    const std::int32_t bit = SearchHole(params, lines, i, walk, kept);
    if (kept) StoreHole(*kept, lines[i - 1]);
    return bit;
}

void EvaluateLineFeatures(const KesenParamSet& params, std::span<KagiLineRec> lines, std::int32_t i) {
    LineFeatureEvaluator evaluator;
    evaluator.Evaluate(params, lines, i);
    evaluator.Finish(lines);
}

void LineFeatureEvaluator::Evaluate(const KesenParamSet& params, std::span<KagiLineRec> lines, std::int32_t i) {
    if (i == line_) {
        EvaluateExtended(params, lines, i, hole_, kept_, floors_);
        return;
    }
    Finish(lines);
    line_ = i;
    hole_ = HoleWalk{};
    EvaluateAll(params, lines, i, hole_, kept_, floors_);
}

void LineFeatureEvaluator::Finish(std::span<KagiLineRec> lines) {
    if (kept_) StoreHole(*kept_, lines[line_ - 1]);
    kept_.reset();
}

}  // namespace analysis

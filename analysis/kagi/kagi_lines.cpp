#include "analysis/kagi/kagi_lines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

#include "analysis/kagi/judgement_engine.h"
#include "analysis/kagi/kagi_flag.h"
#include "common/state/procedure_guard.h"
#include "common/state/run_state.h"
#include "platform/numbers/date.h"

namespace analysis {

using platform::Currency;

namespace {

constexpr char kMarked = '1';
constexpr char kUnmarked = '0';

// Without a branch on the sign: a day's move is up or down at random, and a
// branch on it would be mispredicted half of the time.
Currency Abs(const Currency& value) {
    const std::int64_t raw = value.raw();
    if (raw == std::numeric_limits<std::int64_t>::min()) return -value;  // raises the overflow
    return Currency::FromRaw(raw < 0 ? -raw : raw);
}

// Gives each day its band's tick and width, as FindPriceBand would: only
// BandLow is compared, so a price above the top band takes row 1, and a price
// below every band takes the lowest band (a width of 0 would make every day
// there a turn candidate).
class BandFinder {
public:
    explicit BandFinder(std::span<const marketdata::PriceLimitRec> bands) : bands_(bands) {
        if (!std::ranges::is_sorted(bands, std::ranges::greater{}, &marketdata::PriceLimitRec::BandLow)) return;
        // In a table ordered from the highest band down, the search finds the
        // first band whose low is at most the price, and the lowest band
        // (the first of its low) below every low: as if that band's low were
        // below every price. The bands after it are never found.
        const marketdata::PriceLimitRec* lowest = marketdata::LowestPriceBand(bands);
        steps_.reserve(bands.size());
        for (const marketdata::PriceLimitRec& band : bands) {
            const bool isLowest = &band == lowest;
            steps_.push_back({isLowest ? kBelowEveryPrice : band.BandLow, band.Tick, band.Width});
            if (isLowest) break;
        }
    }

    void SetBand(KagiDayRec& day) {
        if (steps_.empty()) {
            const marketdata::PriceLimitRec* band = marketdata::FindPriceBand(bands_, day.Price);
            if (band == nullptr) return;
            day.Tick = band->Tick;
            day.Width = band->Width;
            return;
        }
        // The lows fall from step to step: from the band of the day before
        // (prices move little from day to day), down while the low is above
        // the price, up while the low of the band above is not.
        while (steps_[step_].low > day.Price) ++step_;
        while (step_ > 0 && steps_[step_ - 1].low <= day.Price) --step_;
        day.Tick = steps_[step_].tick;
        day.Width = steps_[step_].width;
    }

private:
    struct Step {
        Currency low;
        Currency tick;
        Currency width;
    };
    static constexpr Currency kBelowEveryPrice = Currency::FromRaw(std::numeric_limits<std::int64_t>::min());

    std::span<const marketdata::PriceLimitRec> bands_;
    std::vector<Step> steps_;  // the bands down to the lowest, when the table is ordered from the top
    std::size_t step_ = 0;
};

// The day serials of the rows in order. Within one month a serial is the one
// before plus the difference of the days, exactly as the calendar gives it,
// so almost every row is spared the calendar arithmetic. The calendar is
// only ever given copies, so that the state can stay in registers.
class DaySerials {
public:
    double Of(const platform::Date& date) {
        if (date.year != last_.year || date.month != last_.month) {
            last_ = date;
            serial_ = platform::ToDaySerial(platform::Date(date));
            return serial_;
        }
        serial_ += date.day - last_.day;
        last_.day = date.day;
        return serial_;
    }

private:
    platform::Date last_;
    double serial_ = platform::ToDaySerial(platform::Date());
};

// Day 1 is compared with itself, so it is a turn candidate, rising, only at a
// width of 0 or less; it is marked all the same. It spans its own price.
void MarkFirstDay(KagiDayRec& first) {
    if (first.Width <= Currency()) {
        first.Direction = KagiFlag(kFlagUp);
        first.Move = Currency();
    }
    first.Marked = KagiFlag(kMarked);
    first.High = first.Price;
    first.Low = first.Price;
    first.VolumeSum = first.Volume;
}

// A later day sums the volume since the last turn candidate (`volume`, day 1's
// own included) and is a candidate itself when it lies at least its own width
// from that candidate's price `reference`. A candidate spans the prices from
// there to its own and becomes the reference.
void MarkDay(KagiDayRec& day, Currency& reference, Currency& volume) {
    volume += day.Volume;
    day.VolumeSum = volume;
    const Currency move = Abs(reference - day.Price);
    if (move < day.Width) {
        day.Marked = KagiFlag(kUnmarked);
        return;
    }
    day.Marked = KagiFlag(kMarked);
    day.Direction = KagiFlag(day.Price >= reference ? kFlagUp : kFlagDown);
    day.Move = move;
    day.Low = std::min(reference, day.Price);
    day.High = std::max(reference, day.Price);
    reference = day.Price;
    volume = Currency();
}

// Days 1 to `end` - 1, none of them marked, take `direction`.
void SetDirections(std::vector<KagiDayRec>& days, std::size_t end, KagiFlag direction) {
    for (std::size_t k = 1; k < end; ++k) days[k].Direction = direction;
}

// Built once: a judgement opens hundreds of lines per series.
const KagiLineRec& LineTemplate() {
    static const KagiLineRec rec = KagiTemplateRecord();
    return rec;
}

void CopyDayValues(const KagiDayRec& day, KagiLineRec& rec) {
    rec.KagiDate = day.KagiDate;
    rec.Price = day.Price;
    rec.Low = day.Low;
    rec.High = day.High;
    rec.Volume = day.Volume;
    rec.VolumeSum = day.VolumeSum;
    rec.Tick = day.Tick;
    rec.Width = day.Width;
    rec.Move = day.Move;
    rec.Direction = day.Direction;
    rec.Marked = day.Marked;
    rec.OpenCopy = day.OpenCopy;
    rec.PriceCopy = day.PriceCopy;
}

// A record this size the compiler copies with a string instruction, whose
// start-up takes longer than the copy itself; in 16-byte words it does not.
template <std::size_t... Word>
void CopyInWords(const KagiLineRec& from, KagiLineRec& to, std::index_sequence<Word...>) {
    static_assert(std::is_trivially_copyable_v<KagiLineRec>);
    constexpr std::size_t kWord = 16;
    constexpr std::size_t kTail = sizeof(KagiLineRec) % kWord;
    const auto* source = reinterpret_cast<const unsigned char*>(&from);
    auto* target = reinterpret_cast<unsigned char*>(&to);
    (std::memcpy(target + Word * kWord, source + Word * kWord, kWord), ...);
    std::memcpy(target + sizeof(KagiLineRec) - kTail, source + sizeof(KagiLineRec) - kTail, kTail);
}

// The line series as it is built in the caller's vector, line 1 first. The
// vector may still hold the lines of the stock judged before: a new line
// overwrites the next of those records, from the template and its opening
// day, and only beyond them is the vector grown; it is cut to the series'
// lines when the series goes, also when an error ends the judgement.
class LineSeries {
public:
    explicit LineSeries(std::vector<KagiLineRec>& lines) : lines_(lines) {}
    LineSeries(const LineSeries&) = delete;
    LineSeries& operator=(const LineSeries&) = delete;
    ~LineSeries() { lines_.resize(count_); }

    KagiLineRec& Append(const KagiDayRec& day) {
        if (count_ == lines_.size()) lines_.emplace_back();
        KagiLineRec& rec = lines_[count_++];
        CopyInWords(LineTemplate(), rec, std::make_index_sequence<sizeof(KagiLineRec) / 16>());
        CopyDayValues(day, rec);
        return rec;
    }

    KagiLineRec& First() { return lines_.front(); }
    KagiLineRec& Last() { return lines_[count_ - 1]; }
    std::span<KagiLineRec> Lines() { return {lines_.data(), count_}; }

private:
    std::vector<KagiLineRec>& lines_;
    std::size_t count_ = 0;
};

// A new line starts where the previous one ended and breaks the previous line
// of its own direction two ticks beyond that line's end.
void OpenLine(const KagiDayRec& day, LineSeries& series) {
    KagiLineRec& previous = series.Last();
    previous.LineLength = Abs(previous.High - previous.Low);
    previous.LengthWork = previous.LineLength;
    const bool down = day.Direction.Is(kFlagDown);
    const Currency start = down ? previous.High : previous.Low;
    const Currency twoTicks = previous.Tick + previous.Tick;
    const Currency breakPrice = down ? previous.Low - twoTicks : previous.High + twoTicks;

    KagiLineRec& line = series.Append(day);
    if (down)
        line.High = start;
    else
        line.Low = start;
    line.BreakPrice = breakPrice;
}

void AddMarkedDay(const KagiDayRec& day, LineSeries& series) {
    KagiLineRec& last = series.Last();
    if (day.Direction != last.Direction)
        OpenLine(day, series);
    else if (day.Direction.Is(kFlagDown))
        last.Low = day.Low;
    else
        last.High = day.High;
}

}  // namespace

KagiLineRec KagiTemplateRecord() {
    // Every line opens from a template.
    static const double base = platform::ToDaySerial(platform::Date{1900, 1, 1});
    KagiLineRec rec;
    rec.KagiDate = base;
    rec.KagiDate2 = base;
    rec.RuleDate = base;
    return rec;
}

KagiLineRec DayRecord(const KagiDayRec& day) {
    KagiLineRec rec = LineTemplate();
    CopyDayValues(day, rec);
    return rec;
}

std::vector<KagiLineRec> DayRecords(std::span<const KagiDayRec> days) {
    std::vector<KagiLineRec> recs;
    recs.reserve(days.size());
    for (const KagiDayRec& day : days) recs.push_back(DayRecord(day));
    return recs;
}

void BuildDaySeries(std::span<const marketdata::PriceValues> rows, std::vector<KagiDayRec>& days) {
    DaySerials serials;
    days.clear();
    // At its full size at once: grown step by step, a first series would
    // copy its days and touch twice the memory.
    days.reserve(rows.size());
    for (const marketdata::PriceValues& row : rows) {
        const Currency price = row.AdjClose == Currency() ? row.Close : row.AdjClose;
        if (price == Currency()) continue;
        days.emplace_back(serials.Of(row.Date), price, row.Open, row.Close, row.Volume);
    }
}

void JudgeKagiLines(const KesenParamSet& params, std::span<const marketdata::PriceLimitRec> bands,
                    std::vector<KagiDayRec>& days, std::vector<KagiLineRec>& lines) {
    // At the full size at once: a vector grown step by step would copy its lines.
    if (lines.capacity() < days.size()) {
        lines.clear();
        lines.reserve(days.size());
    }
    LineSeries series(lines);
    if (days.empty()) return;
    // One walk: each day's band, mark, move, range and volume sum, and each
    // marked day judged as it is marked; the lines only ever look back.
    BandFinder finder(bands);
    KagiDayRec& first = days.front();
    finder.SetBand(first);
    MarkFirstDay(first);
    series.Append(first);
    Currency reference = first.Price;
    Currency volume = first.Volume;
    // A day that is not marked takes the direction of the last marked day
    // before it. Until the first turn there is none: day 1 and the days up to
    // that turn take its direction, and without any turn they all keep day
    // 1's own.
    KagiFlag running;
    bool turned = false;
    LineJudgement judgement;
    SignalState signals;
    // Walked through a span: the vector's own bounds would be read again after
    // every store of a day's one-byte texts, which may alias anything.
    const std::span<KagiDayRec> walked(days);
    for (std::size_t j = 1; j < walked.size(); ++j) {
        KagiDayRec& day = walked[j];
        finder.SetBand(day);
        MarkDay(day, reference, volume);
        if (!day.Marked.Is(kMarked)) {
            day.Direction = running;
            continue;
        }
        if (!turned) {
            // Day 1 takes the direction of the first turn, and so does its line.
            turned = true;
            first.Direction = day.Direction;
            series.First().Direction = day.Direction;
            SetDirections(days, j, day.Direction);
        }
        running = day.Direction;
        AddMarkedDay(day, series);
        const std::span<KagiLineRec> judged = series.Lines();
        JudgeMarkedDay(params, judged, static_cast<std::int32_t>(judged.size()), day.KagiDate, judgement, signals);
    }
    if (!turned) SetDirections(days, days.size(), first.Direction);
    judgement.features.Finish(series.Lines());
    CloseJudgement(days.back().Price, series.Lines(), signals);
}

bool AKAGI41M(const KesenParamSet& params, marketdata::CdmRec& company,
              std::span<const marketdata::PriceLimitRec> bands, std::vector<KagiDayRec>& days,
              std::vector<KagiLineRec>& lines, std::span<const marketdata::PriceValues> prices) {
    common::State().procedureId = "AKAGI41M";
    const common::FunctionIdGuard functionId("AKAGI41M");
    if (prices.empty()) {
        days.clear();
        lines.clear();
        return false;
    }

    marketdata::ProcMarkRec& mark = company.ProcMark[kJudgementProcess];
    mark.MarkDate = platform::DateText(prices.back().Date);
    mark.MarkTime = "00:00:00";

    BuildDaySeries(prices, days);
    if (days.empty()) {
        lines.clear();
        return true;
    }

    const platform::DateTime now = platform::Now();
    mark.MarkDate = platform::DateText(now.date);
    mark.MarkTime = platform::TimeText(now.hour, now.minute, now.second);
    marketdata::TermRec& term = company.Term[kJudgementProcess];
    term.FirstDate = platform::DateText(platform::FromDaySerial(days.front().KagiDate));
    term.LastDate = platform::DateText(platform::FromDaySerial(days.back().KagiDate));
    JudgeKagiLines(params, bands, days, lines);
    return true;
}

}  // namespace analysis

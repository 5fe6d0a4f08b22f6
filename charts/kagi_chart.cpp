/*
 * Draws a Kagi chart into a scene. The lines dated within the chosen period become bars, and their
 * lowest and highest prices size the price axis. Each bar is then shifted to a drawing value and
 * drawn with its date mark, body and label, one pitch to the right of the bar before it. Lines
 * before the period are not drawn, but the last turn among them sets the turn state the first
 * shown bars are coloured by. AGKSN00M must keep its order of steps: the axis needs the period's
 * extremes, and the bars need the axis low.
 */
#include "charts/kagi_chart.h"

#include <algorithm>
#include <string>
#include <vector>

#include "charts/axis_bounds.h"
#include "charts/axis_ticks.h"
#include "charts/chart_context.h"
#include "charts/chart_layout.h"
#include "charts/chart_primitives.h"
#include "charts/chart_title.h"
#include "charts/colour_palette.h"
#include "charts/date_mark.h"
#include "charts/kagi_label.h"
#include "charts/period_start.h"
#include "charts/price_axis.h"
#include "common/state/procedure_guard.h"

namespace charts {

namespace {

// Start of the running lowest price. It is larger than any price expected, so the first kept low
// takes its place.
constexpr double kNoMinimumYet = 99999999999999;

// One line in the period, its prices as drawing values.
struct KagiBar {
    const analysis::KagiLineRec* line = nullptr;
    double low = 0;
    double high = 0;
    double turn = 0;  // within [low, high]
};

struct ShownLines {
    std::vector<KagiBar> bars;
    std::string turnState;  // the direction after the last turn before the period
    double lowest = kNoMinimumYet;
    double highest = 0;
};

// Only turn lines change the turn state; a line is a turn when its signal mark is "1".
bool IsTurn(const analysis::KagiLineRec& line) { return line.SignalMark == "1"; }

int TurnStateColour(const std::string& state) {
    if (state == "2") return kColourBlue;
    if (state == "1") return kColourRed;
    return kColourGrey;
}

// The start date is counted back from the date of the last line in the span, and date texts are
// compared as strings. The caller returns early on fewer than two lines, so back() always has a
// line. Earlier lines are skipped, but each earlier turn overwrites turnState, so the state left
// is that of the last turn before the period. Low and high are put in order, so Low 120 and High
// 100 give low 100 and high 120.
ShownLines LinesOfPeriod(std::span<const analysis::KagiLineRec> lines, std::int32_t period) {
    ShownLines shown;
    const std::string start = PeriodStartDate(period, platform::FromDaySerial(lines.back().KagiDate));
    shown.bars.reserve(lines.size());
    for (const analysis::KagiLineRec& line : lines) {
        if (platform::DateText(platform::FromDaySerial(line.KagiDate)) < start) {
            if (IsTurn(line)) shown.turnState = line.TurnState.Text();
            continue;
        }
        KagiBar bar;
        bar.line = &line;
        bar.low = std::min(line.Low, line.High).ToDouble();
        bar.high = std::max(line.Low, line.High).ToDouble();
        // A turn price off the line would paint past its ends.
        bar.turn = std::clamp(line.SignalPrice.ToDouble(), bar.low, bar.high);
        KeepMinimum(bar.low, shown.lowest);
        KeepMaximum(bar.high, shown.highest);
        shown.bars.push_back(bar);
    }
    return shown;
}

// Turns prices into heights above the axis low: first through LogIfPositive when the scale is
// logarithmic, then less axisLow. A value of 0 or less is not shifted. For example, on a linear
// axis with axisLow 100, a low of 120 becomes 20.
void ToDrawingValues(std::vector<KagiBar>& bars, bool logScale, double axisLow) {
    for (KagiBar& bar : bars) {
        for (double* value : {&bar.low, &bar.high, &bar.turn}) {
            if (logScale) *value = LogIfPositive(*value);
            if (*value > 0) *value -= axisLow;
        }
    }
}

// Draws the bar's body, split at the turn price on a turn line with turn
// colouring; returns the colour used last.
int DrawKagiBar(const KagiBar& bar, double range, double barX, int previousColour, std::string& turnState,
                const ChartContext& ctx, DrawingList& surface) {
    // Returns the colour it drew with, so each branch can hand it back to the caller as the next
    // bar's previous colour.
    const auto body = [&](double first, double second, int colour) {
        DrawCandleBody(first, second, range, barX, surface, ctx, GetColourPair(colour));
        return colour;
    };
    const analysis::KagiLineRec& line = *bar.line;
    // Without turn colouring, a down line ("2") is drawn whole in blue and any other line whole in
    // red.
    if (ctx.turnColouring == 0) return body(bar.low, bar.high, line.Direction == "2" ? kColourBlue : kColourRed);
    // A line that is not a turn is drawn whole in the colour of the turn state carried from the
    // last turn.
    if (!IsTurn(line)) return body(bar.low, bar.high, TurnStateColour(turnState));
    turnState = line.TurnState.Text();
    // On a turn to "2", the part above the turn price keeps the previous colour and the part below
    // is blue. For low 100, turn 110 and high 130, the span 110–130 keeps the previous colour and
    // 100–110 is blue. A turn to "1" is the mirror case, with red above the turn.
    if (turnState == "2") {
        body(bar.turn, bar.high, previousColour);
        return body(bar.low, bar.turn, kColourBlue);
    }
    if (turnState == "1") {
        body(bar.low, bar.turn, previousColour);
        return body(bar.turn, bar.high, kColourRed);
    }
    // A turn whose state is neither "1" nor "2" is drawn whole in grey.
    return body(bar.low, bar.high, kColourGrey);
}

void DrawLines(const ShownLines& shown, const analysis::KesenParamSet& params, double range, ChartContext& ctx,
               DrawingList& surface) {
    // A local copy, so the state the turns update flows from bar to bar within this drawing only.
    std::string turnState = shown.turnState;
    int colour = TurnStateColour(turnState);
    // A date mark (two items) and a body split at its turn (four); the
    // labels' characters come on top.
    constexpr std::size_t kItemsPerBarBeforeLabel = 2 + 4;
    surface.items.reserve(surface.items.size() + shown.bars.size() * kItemsPerBarBeforeLabel);
    double barX = 0;
    for (const KagiBar& bar : shown.bars) {
        const analysis::KagiLineRec& line = *bar.line;
        DrawDateMark(barX, platform::FromDaySerial(line.KagiDate), 0, ctx, surface);
        colour = DrawKagiBar(bar, range, barX, colour, turnState, ctx, surface);
        // The label is the feature items followed by the rule items: one item per group when
        // EnvChange is "1", otherwise one item per rule.
        const std::string label =
            KagiFeatureText(params, line) +
            (params.EnvChange == "1" ? KagiRuleGroupText(params, line) : KagiRuleText(params, line));
        DrawKagiLabel(bar.low, bar.high, range, barX, ctx, surface, line.Direction.Text(), label);
        barX += ctx.pitch;
    }
}

}  // namespace

// The scene is reset only after the size check, so a false return leaves it untouched. The context
// is built fresh from the settings on each call, so layout and date-label state never carry over
// from a previous drawing.
bool AGKSN00M(const ChartFrame& frame, const ChartTarget& target, const ChartSettings& settings,
              const analysis::KesenParamSet& params, std::span<const analysis::KagiLineRec> lines, ChartScene& scene) {
    common::FunctionIdGuard guard("AGKSN00M");
    if (lines.size() <= 1) return false;
    ChartContext ctx(settings);
    scene = ChartScene{};
    scene.title = ChartTitleText(target.key, target.texts);

    ShownLines shown = LinesOfPeriod(lines, ctx.period);
    LayoutChartArea(ChartKind::Kagi, 0, static_cast<long>(shown.bars.size()), ctx, frame, scene);
    const AxisScale axis = DrawPriceAxis(shown.lowest, shown.highest, ctx, scene);
    ToDrawingValues(shown.bars, ctx.logScale == 1, axis.low);
    DrawLines(shown, params, axis.range, ctx, scene.surface);
    SetScrollRange(frame, scene);
    return true;
}

}  // namespace charts

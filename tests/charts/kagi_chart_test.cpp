/*
 * Tests the kagi chart builder charts::AGKSN00M and the label helpers of kagi_label.h. Lines are
 * given as KagiLineRec records, built from the short Line form by Rec or set field by field. They
 * are drawn with judgement parameters loaded from settings the fixture writes. The tests check
 * outline colours by direction and with turn colouring, how a turn line splits at its turn price,
 * which lines a period keeps, and the label texts the parameter switches let through. They also
 * check where labels stand, their font size by pitch, and that fewer than two lines draw nothing.
 */
#include "charts/kagi_chart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/kagi/kesen_settings.h"
#include "charts/colour_palette.h"
#include "charts/kagi_label.h"
#include "charts/price_to_y.h"
#include "tests/charts/chart_fixture.h"
#include "tests/support/judgement_market.h"

namespace {

using analysis::KagiLineRec;
using charts::DrawItem;
using charts::GetColourPair;

constexpr charts::ChartFrame kFrame{500, 420, 120};  // Kagi price pane: top 52, height 297 (without quantity)
constexpr double kBody = 14;

// first and second are stored as Low and High whatever the direction, so on a falling line Low
// holds the higher price.
struct Line {
    platform::Date date;
    long first;
    long second;
    const char* direction;
    const char* turn = " ";       // "1" on a turn line
    const char* turnState = " ";  // the direction after it
    long turnPrice = 0;
};

KagiLineRec Rec(const Line& line) {
    KagiLineRec rec;
    rec.KagiDate = platform::ToDaySerial(line.date);
    rec.Low = platform::Currency(line.first);
    rec.High = platform::Currency(line.second);
    rec.Direction = line.direction;
    // Marked and RuleHit are always blank, and the turn fields default to blank with price 0, so a
    // line is plain unless it names a turn.
    rec.Marked = " ";
    rec.RuleHit = " ";
    rec.SignalMark = line.turn;
    rec.TurnState = line.turnState;
    rec.SignalPrice = platform::Currency(line.turnPrice);
    return rec;
}

class KagiChart : public charts_test::ChartTest {
protected:
    KagiChart() {
        settings.barSize = 3;
        settings.turnColouring = 1;
        settings.lowHighMarks = 1;
        // These settings are only read when Draw calls LoadKesenParams. A test that rewrites one
        // of them, as the label placement test does, affects its next Draw.
        common::WriteSetting(common::SettingKeyPath("Kesen", "EnvKhn"), "11111111111100000000");
        common::WriteSetting(common::SettingKeyPath("Kesen", "EnvHsk"), std::string(50, '1'));
        common::WriteSetting(common::SettingKeyPath("Kesen", "EnvChange"), "0");
        target.key = testsupport::MarketCompany(testsupport::MarketCompanyCode(0)).Key;
    }

    // Draws the lines with the judgement parameters of the settings.
    bool Draw(const std::vector<KagiLineRec>& recs) {
        analysis::KesenParamSet params;
        analysis::LoadKesenParams(params);
        return charts::AGKSN00M(kFrame, target, settings, params, recs, scene);
    }

    bool Draw(const std::vector<Line>& lines) {
        std::vector<KagiLineRec> recs;
        for (const Line& line : lines) recs.push_back(Rec(line));
        return Draw(recs);
    }

    std::vector<charts::Rgb> BarColours() const {
        std::vector<charts::Rgb> colours;
        for (const DrawItem& item : scene.surface.items) {
            // Line bodies are outline boxes one body wide (x2 - x1 = 13), collected in drawing
            // order; other boxes are left out.
            if (item.kind == DrawItem::Kind::Box && item.x2 - item.x1 == kBody - 1) colours.push_back(item.colour);
        }
        return colours;
    }

    charts::ChartTarget target;
    charts::ChartSettings settings;
    charts::ChartScene scene;
};

const charts::Rgb kRed = GetColourPair(charts::kColourRed).strong;
const charts::Rgb kBlue = GetColourPair(charts::kColourBlue).strong;
const charts::Rgb kGrey = GetColourPair(charts::kColourGrey).strong;

TEST_F(KagiChart, ColoursByDirectionWithoutTurnColouring) {
    settings.turnColouring = 0;
    // With turn colouring off, direction "1" draws red and "2" draws blue.
    ASSERT_TRUE(Draw({{{2005, 1, 5}, 100, 120, "1"}, {{2005, 1, 12}, 120, 105, "2"}, {{2005, 1, 19}, 105, 130, "1"}}));
    EXPECT_EQ(BarColours(), (std::vector<charts::Rgb>{kRed, kBlue, kRed}));
    EXPECT_DOUBLE_EQ(scene.surface.height, 420);
}

TEST_F(KagiChart, TurnColouringSplitsTheTurnLineAtItsTurnPrice) {
    // Falling end prices draw as rising ones; a turn price beyond the line is held at its end.
    ASSERT_TRUE(Draw({{{2005, 1, 5}, 100, 140, "1"},
                      {{2005, 1, 12}, 140, 100, "2", "1", "2", 120},
                      {{2005, 1, 19}, 100, 130, "1"},
                      {{2005, 1, 26}, 130, 110, "2", "1", "1", 200}}));
    // Before any turn the colour is grey, and each turn line draws as two boxes, so four lines
    // give six: grey; grey over blue at the first turn; blue; then blue and red at the second
    // turn.
    EXPECT_EQ(BarColours(), (std::vector<charts::Rgb>{kGrey, kGrey, kBlue, kBlue, kBlue, kRed}));

    // Line prices run from 100 to 140, a range of 40 over the 297-pixel pane from top 52.
    const auto y = [](double price) { return charts::PriceToY(price - 100, 40, 297, 52); };
    std::vector<DrawItem> boxes;
    for (const DrawItem& item : scene.surface.items) {
        if (item.kind == DrawItem::Kind::Box && item.x2 - item.x1 == kBody - 1) boxes.push_back(item);
    }
    ASSERT_EQ(boxes.size(), 6u);
    // The turn to down: the previous colour from the turn price up, blue below it.
    EXPECT_DOUBLE_EQ(boxes[1].y1, y(120));
    EXPECT_DOUBLE_EQ(boxes[1].y2, y(140));
    EXPECT_DOUBLE_EQ(boxes[2].y1, y(100));
    EXPECT_DOUBLE_EQ(boxes[2].y2, y(120));
    // The turn to up at 200, held at the high end 130: all of the line below it in blue.
    EXPECT_DOUBLE_EQ(boxes[4].y1, y(110));
    EXPECT_DOUBLE_EQ(boxes[4].y2, y(130));
    // The red part above the held turn price has no height, since both of its ends are at 130.
    EXPECT_DOUBLE_EQ(boxes[5].y1, y(130));
    EXPECT_DOUBLE_EQ(boxes[5].y2, y(130));
}

TEST_F(KagiChart, PeriodStartingAfterATurnTakesItsColour) {
    settings.period = 3;  // one year
    ASSERT_TRUE(Draw(
        {{{2003, 6, 2}, 100, 120, "1", "1", "1", 110}, {{2004, 8, 2}, 120, 105, "2"}, {{2005, 1, 5}, 105, 130, "1"}}));
    // Only the two lines within the last year are drawn. The earlier line's turn, leaving the
    // direction up, still colours them red; without that turn they stay grey.
    EXPECT_EQ(BarColours(), (std::vector<charts::Rgb>{kRed, kRed}));

    ASSERT_TRUE(Draw({{{2003, 6, 2}, 100, 120, "1"}, {{2004, 8, 2}, 120, 105, "2"}, {{2005, 1, 5}, 105, 130, "1"}}));
    EXPECT_EQ(BarColours(), (std::vector<charts::Rgb>{kGrey, kGrey}));
}

TEST_F(KagiChart, LabelTextsFollowTheSwitches) {
    analysis::KesenParamSet params;
    // Every switch is on, so all the features and rules set on line show in the texts.
    params.Khn.fill(1);
    params.Hsk.fill(1);
    KagiLineRec line;
    line.Features = 8192 | 64 | 4;
    line.HoleLines = 7;
    line.RuleBits[analysis::kRuleBitsRosa] = 512 | 32;
    line.RuleBits[analysis::kRuleBitsRoa] = 128;
    EXPECT_EQ(charts::KagiFeatureText(params, line), "・はらみ・穴7・下下げ新");
    EXPECT_EQ(charts::KagiRuleText(params, line), "・ろさ一・ろさ五・ろあ三");
    EXPECT_EQ(charts::KagiRuleGroupText(params, line), "・ろさ・ろあ");

    params.Khn[8] = 0;   // 穴
    params.Hsk[1] = 0;   // ろさ一
    params.Hsk[33] = 0;  // ろあ三
    // A group also leaves the group text once all its rules are switched off, as ろあ does here.
    EXPECT_EQ(charts::KagiFeatureText(params, line), "・はらみ・下下げ新");
    EXPECT_EQ(charts::KagiRuleText(params, line), "・ろさ五");
    EXPECT_EQ(charts::KagiRuleGroupText(params, line), "・ろさ");
}

TEST_F(KagiChart, LabelsStandBelowUpLinesAndAboveDownLines) {
    // EnvChange becomes 1 here, where the fixture wrote 0, and Draw loads it afresh.
    common::WriteSetting(common::SettingKeyPath("Kesen", "EnvChange"), "1");
    std::vector<KagiLineRec> recs{Rec({{2005, 1, 5}, 100, 140, "1"}), Rec({{2005, 1, 12}, 140, 100, "2"})};
    recs[0].Features = 2048;                          // ・空間
    recs[1].RuleBits[analysis::kRuleBitsRoku] = 256;  // ・ろく (groups only)
    ASSERT_TRUE(Draw(recs));

    const std::vector<DrawItem> up = charts_test::ItemsOf(scene.surface, DrawItem::Kind::Text, kRed);
    ASSERT_EQ(up.size(), 2u);
    // A label's characters are separate text items, stacked one per row 10 pixels apart.
    EXPECT_EQ(scene.surface.TextOf(up[0]), "空");
    EXPECT_EQ(scene.surface.TextOf(up[1]), "間");
    EXPECT_EQ(up[0].fontSize, 8);
    const double bottom = 52 + 297;  // the low end of the first line
    EXPECT_DOUBLE_EQ(up[0].y1, bottom + 10);
    EXPECT_DOUBLE_EQ(up[1].y1, bottom + 20);
    EXPECT_DOUBLE_EQ(up[0].x1, 2 + 6 - 3);  // 13 ÷ 2 rounds half to even

    const std::vector<DrawItem> down = charts_test::ItemsOf(scene.surface, DrawItem::Kind::Text, kBlue);
    ASSERT_EQ(down.size(), 2u);
    EXPECT_EQ(std::string(scene.surface.TextOf(down[0])) + std::string(scene.surface.TextOf(down[1])), "ろく");
    // The falling line's high end is the pane's top, 52, and its labels stand above it, the first
    // at 12.
    EXPECT_DOUBLE_EQ(down[0].y1, 52 - 3 * 10 - 10 + 10);
    // The second line's label is placed as the first one is, one pitch of 15 further right.
    EXPECT_DOUBLE_EQ(down[1].x1, 17 + 6 - 3);
}

TEST_F(KagiChart, LabelFontSizeByPitch) {
    // Pitches 5 and 9, and even 0.3, give 6 points; the large pitch 15 gives 8.
    EXPECT_EQ(charts::KagiLabelFontSize(5), 6);
    EXPECT_EQ(charts::KagiLabelFontSize(9), 6);
    EXPECT_EQ(charts::KagiLabelFontSize(15), 8);
    EXPECT_EQ(charts::KagiLabelFontSize(0.3), 6);
}

TEST_F(KagiChart, FewerThanTwoLinesAreNothingToDraw) {
    scene.title = "前の図";
    // Neither zero lines nor one line is drawn: the builder returns false, keeps the earlier title
    // and shows no message box.
    EXPECT_FALSE(Draw(std::vector<Line>{}));
    EXPECT_FALSE(Draw({{{2005, 1, 5}, 100, 120, "1"}}));
    EXPECT_EQ(scene.title, "前の図");
    EXPECT_TRUE(Warnings().empty());

    ASSERT_TRUE(Draw({{{2005, 1, 5}, 100, 120, "1"}, {{2005, 1, 12}, 120, 105, "2"}}));
    // Two lines are enough, and each one draws one body box.
    EXPECT_EQ(BarColours().size(), 2u);
}

}  // namespace

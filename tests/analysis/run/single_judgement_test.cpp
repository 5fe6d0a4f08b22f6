/*
 * Judges one stock for the screen with ASKCM03M and checks both chart line files it writes: the
 * day file holds one line per counted row, and the line file holds the judged lines, which must
 * equal those handed back along with parameters read from the fixture's settings.
 */
#include "analysis/run/single_judgement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/results/chart_line_file.h"
#include "common/state/run_state.h"
#include "tests/analysis/kagi/kagi_price_rows.h"
#include "tests/analysis/run/part_judgement_fixture.h"

namespace {

class SingleJudgement : public analysis_test::PartJudgementTest {};

TEST_F(SingleJudgement, WritesBothChartLineFilesOfTheStock) {
    const marketdata::Key key = Company("7203").Key;
    std::vector<marketdata::PriceRec> rows = analysis_test::DailyRows(analysis_test::kSignalZigzag);
    rows.push_back(rows.back());  // beyond the count the screen gives

    analysis::ScreenJudgement judged;
    // The count of 13 leaves the duplicated 14th row out, so the day file holds 13 lines.
    EXPECT_TRUE(analysis::ASKCM03M(key, static_cast<long>(analysis_test::kSignalZigzag.size()), rows, judged));

    std::vector<analysis::KagiLineRec> days;
    std::vector<analysis::KagiLineRec> lines;
    ASSERT_TRUE(analysis::CFKSN10M(env, key, marketdata::kChartLineTempSuffix, ".dat", days));
    ASSERT_TRUE(analysis::CFKSN10M(env, key, "", ".dat", lines));
    EXPECT_EQ(days.size(), analysis_test::kSignalZigzag.size());
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[10].SignalMark, "1");
    // What it hands over is what the file holds, judged by the settings' parameters.
    std::vector<std::string> written;
    std::vector<std::string> handed;
    analysis::CFKSN501(lines, written);
    analysis::CFKSN501(judged.lines, handed);
    EXPECT_EQ(handed, written);
    EXPECT_EQ(judged.params.EnvRange, "10");
    EXPECT_EQ(common::State().functionId, "");
    EXPECT_TRUE(ui.presenter->boxes.empty());
}

}  // namespace

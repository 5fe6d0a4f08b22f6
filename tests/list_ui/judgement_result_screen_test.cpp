/*
 * Drives the judgement result screen as a user would. The fixture writes a summary file of two
 * level records and a judgement result file of four stocks. Tests pick a country and a level,
 * press Command3, double-click a summary row to fill the detail list, and double-click a detail
 * row to chart its stock. They check the lists, the saved settings, the boxes the recording
 * presenter captured and the chart window's target. The shared run state's busy flag and the
 * installed UI seams are state that the tests set and read across these calls.
 */
#include "list_ui/judgement_result_screen.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "analysis/kagi/kagi_line_rec.h"
#include "analysis/results/judge_result_file.h"
#include "analysis/results/summary_file.h"
#include "chart_ui/chart_controls.h"
#include "chart_ui/chart_picture.h"
#include "common/files/data_file.h"
#include "common/screens/ui_seam.h"
#include "common/settings/settings.h"
#include "common/state/run_state.h"
#include "platform/text/cp932.h"
#include "platform/trapped_error.h"
#include "tests/analysis/results/judge_test_records.h"
#include "tests/list_ui/list_screen_fixture.h"
#include "tests/support/file_bytes.h"

namespace {

using analysis::KagiSummaryRec;
using list_ui::JudgementResultScreen;
using list_ui_test::ClickHeader;
using list_ui_test::Column;
using list_ui_test::HeaderOf;
using list_ui_test::SaveScreenshot;
using ui::DoubleClickRow;

// A rising summary record of `level` aggregating judgement records first..last.
KagiSummaryRec SummaryRecord(const char* level, std::int32_t row, std::int32_t first, std::int32_t last) {
    return testsupport::SummaryRecord(level, "1", row, first, last);
}

class JudgementResultScreenTest : public list_ui_test::ListScreenTest {
protected:
    JudgementResultScreenTest() {
        common::MSGRec msg;
        // Both records aggregate judgement records 1 to 4, so opening either one lists all four
        // detail rows. Extracting level 4 keeps only the second record, shown as "4:0000002": the
        // level, a colon and the row number padded to seven digits.
        analysis::CFKRS52M(msg, env, analysis::kJudgeSummaryFileNumber, "JPN", "", 1, ".dat",
                           std::vector<KagiSummaryRec>{SummaryRecord("3", 1, 1, 4), SummaryRecord("4", 2, 1, 4)});
        // Three stocks of the market and one the name index does not hold.
        std::vector<analysis::KagiJudgeRec> results;
        // The order here is the detail list's unsorted order, 1001, 9999, 1000, 1002, which later
        // tests index by row.
        for (const char* code : {"1001", "9999", "1000", "1002"}) {
            results.push_back(testsupport::JudgeRecord(code, {2021, 3, 4}));
            // Each record takes the key the market fixture gives its code, so the known codes find
            // their price files when charted.
            results.back().Key = testsupport::MarketCompany(code).Key;
        }
        analysis::CFKGR52M(msg, env, analysis::kJudgeResultFileNumber, 1, "JPN", "", ".dat", results);
    }

    // Chooses the country and the level as a user does, and presses 抽出.
    static void Extract(JudgementResultScreen& screen, int country, int level) {
        screen.ComboCountry->setCurrentIndex(country);
        // The summary combo is zero-based, so level 4 selects entry 3.
        screen.ComboSummary->setCurrentIndex(level - 1);
        screen.Command3->click();
    }
};

TEST_F(JudgementResultScreenTest, ExtractFillsTheSummaryAndAMissingCountryKeepsItsRows) {
    JudgementResultScreen screen(chart);
    // A click while another action holds the busy flag is ignored.
    common::State().busy = true;
    Extract(screen, 1, 4);
    EXPECT_TRUE(screen.ListView1->list().rows.empty());
    common::State().busy = false;
    // Only the button is pressed again, because the combos still hold the choices from the refused
    // click.
    screen.Command3->click();
    const list_ui::ListView& summary = *screen.ListView1;
    ASSERT_EQ(summary.model()->columnCount(), 40);
    EXPECT_EQ(Column(summary, 0), std::vector<std::string>{"4:0000002"});
    // Of the 40 columns, only the last one, index 39, is hidden.
    EXPECT_TRUE(summary.isColumnHidden(39));
    EXPECT_FALSE(summary.isColumnHidden(38));
    EXPECT_EQ(summary.model()->headerData(16, Qt::Horizontal).toString(), QStringLiteral("法則詳細"));
    // A successful extract saves the country and the level's full caption, which the second screen
    // below reads back.
    EXPECT_EQ(common::ReadSetting("MirControl\\KsnSum\\RsltSaveCntry"), "JPN");
    EXPECT_EQ(common::ReadSetting("MirControl\\KsnSum\\RsltSlctSumry"), "Level4 : 陰陽・転換出現状況・法則・法則詳細");
    EXPECT_TRUE(Boxes().empty());
    SaveScreenshot(screen, "frmKsnList_summary.png");

    DoubleClickRow(*screen.ListView1, 0);
    ASSERT_EQ(screen.ListView2->list().rows.size(), 4u);
    // Index -1 leaves no country chosen. The extract then warns once and empties the detail list,
    // but leaves the summary list as it was.
    screen.ComboCountry->setCurrentIndex(-1);
    screen.Command3->click();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "「国」は選択必須項目です。　");
    EXPECT_EQ(Column(summary, 0), std::vector<std::string>{"4:0000002"});
    EXPECT_TRUE(screen.ListView2->list().rows.empty());

    // Another start puts the choices back.
    JudgementResultScreen again(chart);
    // Entry 3 is the level 4 saved by the first extract.
    EXPECT_EQ(again.ComboSummary->currentIndex(), 3);
    // A blank saved choice shows the list's own default.
    EXPECT_EQ(again.ComboCountry->currentText(), "JPN");
}

TEST_F(JudgementResultScreenTest, DetailRowsOpenTheChartOfTheirOwnStockAlsoAfterASort) {
    JudgementResultScreen screen(chart);
    Extract(screen, 1, 4);
    // The level the list was built with counts, not what the combo shows now.
    screen.ComboSummary->setCurrentIndex(2);
    DoubleClickRow(*screen.ListView1, 0);
    list_ui::ListView& detail = *screen.ListView2;
    ASSERT_EQ(detail.model()->columnCount(), 16);
    // The column is found by its caption rather than by a fixed index.
    const int code = HeaderOf(detail, "企業コード");
    EXPECT_EQ(Column(detail, static_cast<std::size_t>(code)),
              (std::vector<std::string>{"1001", "9999", "1000", "1002"}));

    // The second sort option is saved as "2" and makes the header click sort in descending order:
    // 9999, 1002, 1001, 1000.
    screen.OptSort2.buttons[1]->click();
    EXPECT_EQ(common::ReadSetting("MirControl\\KsnSum\\RsltSrtAD2"), "2");
    ClickHeader(detail, code);
    ASSERT_EQ(Column(detail, static_cast<std::size_t>(code)),
              (std::vector<std::string>{"9999", "1002", "1001", "1000"}));
    // After the sort, row 2 holds 1001, where the unsorted list had 1000. The chart has to follow
    // the row's own stock, not its first position.
    DoubleClickRow(detail, 2);
    // The chart key holds the code fitted to the 20-wide CorpCode field.
    EXPECT_EQ(chart.chartTarget().key.CorpCode, marketdata::FitField("1001", 20, "CorpCode"));
    EXPECT_TRUE(chart.isVisible());
    EXPECT_FALSE(chart.controls().Label1->text().isEmpty());
    EXPECT_TRUE(Boxes().empty());
    SaveScreenshot(screen, "frmKsnList_detail.png");

    // A stock missing from the name index is told and charts nothing else.
    DoubleClickRow(detail, 0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "株価時系列データが存在しません。　");
    // A code missing from the name index leaves the target at the stock charted last. Contrast the
    // next test, where a code with no price file moves the target.
    EXPECT_EQ(chart.chartTarget().key.CorpCode, marketdata::FitField("1001", 20, "CorpCode"));
}

// A stock whose chart cannot be drawn leaves the chart window empty: the
// stock charted before stays neither behind the warning nor after it.
TEST_F(JudgementResultScreenTest, AStockThatCannotBeChartedShowsNoOtherStocksChart) {
    JudgementResultScreen screen(chart);
    Extract(screen, 1, 4);
    DoubleClickRow(*screen.ListView1, 0);
    list_ui::ListView& detail = *screen.ListView2;
    ASSERT_EQ(Column(detail, static_cast<std::size_t>(HeaderOf(detail, "企業コード")))[0], "1001");
    DoubleClickRow(detail, 0);
    // 1001 is charted first, so there is a drawing for the failing stock to clear.
    ASSERT_FALSE(chart.controls().Pict2->drawing().items.empty());
    ASSERT_FALSE(chart.controls().Label1->text().isEmpty());
    // Removing the price-series file built for 1002's key makes only that stock fail to chart,
    // while it stays in the name index.
    std::filesystem::remove(common::BuildDataFilePath(
        marketdata::kPriceSeriesFileNumber, 0, 0,
        marketdata::PriceFileNamePart(testsupport::MarketCompany("1002").Key, "D"), ".txt", env));

    // Row 3 is 1002 in the unsorted order.
    DoubleClickRow(detail, 3);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "株価時系列データが存在しません。　");
    // The target moves to 1002 even though nothing is drawn, and the label and both pictures are
    // emptied.
    EXPECT_EQ(chart.chartTarget().key.CorpCode, marketdata::FitField("1002", 20, "CorpCode"));
    EXPECT_EQ(chart.controls().Label1->text(), "");
    EXPECT_TRUE(chart.controls().Pict2->drawing().items.empty());
    EXPECT_TRUE(chart.controls().Picture2->drawing().items.empty());
}

TEST_F(JudgementResultScreenTest, ADetailOfLevelsOneToThreeIsRefused) {
    JudgementResultScreen screen(chart);
    Extract(screen, 1, 3);
    // The list was built at level 3, so switching the combo to level 4 does not allow the detail.
    screen.ComboSummary->setCurrentIndex(3);
    DoubleClickRow(*screen.ListView1, 0);
    ASSERT_EQ(Boxes().size(), 1u);
    // rfind with position 0 checks that the text starts with the refusal message.
    EXPECT_EQ(Boxes()[0].text.rfind("「集計単位」がLevel1～3の場合", 0), 0u);
    EXPECT_TRUE(screen.ListView2->list().rows.empty());
}

// Progress dialogs that cannot be shown: a run-time error inside a build.
class FailingForms : public common::ProgressForms {
public:
    // Every Show throws a TrappedError with number 7, so a build fails at the point where it opens
    // a progress dialog.
    common::ProgressView& Show(const std::string&) override {
        throw platform::TrappedError(7, "メモリが不足しています。", "FormProgress3");
    }
    void Unload(const std::string&) override {}
};

// A build that fails is reported, the screen stays usable, and the run log
// tells of the build's abnormal end.
TEST_F(JudgementResultScreenTest, AFailedBuildIsReportedAndLogsItsAbnormalEnd) {
    JudgementResultScreen screen(chart);
    // One good extract runs first, so the summary row exists for the double-click build.
    Extract(screen, 1, 4);
    ASSERT_EQ(screen.ListView1->list().rows.size(), 1u);
    // The recording presenter and the pump are kept. Progress dialogs fail, and ending the program
    // throws instead of exiting.
    common::InstallUi({ui.presenter, std::make_shared<FailingForms>(), ui.pump, nullptr,
                       std::make_shared<testsupport::ThrowingProgramEnd>()});
    // Each build is paired with the name it writes to the run log.
    const std::pair<const char*, std::function<void()>> builds[] = {
        {"KsnSumMng", [&screen] { screen.Command3->click(); }},
        {"LvwDblcl", [&screen] { DoubleClickRow(*screen.ListView1, 0); }},
    };
    for (const auto& [logName, build] : builds) {
        SCOPED_TRACE(logName);
        // The recorded boxes are cleared so that each pass can expect exactly one.
        ui.presenter->boxes.clear();
        build();
        ASSERT_EQ(Boxes().size(), 1u);
        // The error text is expected at offset 2 of the box text, not at its start.
        EXPECT_EQ(Boxes()[0].text.find("ＶＢエラーを検出しました。　"), 2u);
        const std::string& path = common::State().runLogPath;
        // The log is read as raw bytes and decoded from CP932 before the search.
        const std::string log = platform::FromCp932(testsupport::ReadBytes(path)).text;
        EXPECT_NE(log.find(std::string(logName) + ",99:ABEND  ,00," + logName + " End(Abnormal)  : "),
                  std::string::npos)
            << log;
        // The busy flag must be cleared and the screen re-enabled after the failure. Otherwise the
        // second build in the loop would be ignored.
        EXPECT_FALSE(common::State().busy);
        EXPECT_TRUE(screen.isEnabled());
    }
}

}  // namespace

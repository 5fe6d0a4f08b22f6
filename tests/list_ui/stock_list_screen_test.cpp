/*
 * Exercises the stock screening screen and its column chooser. The fixture loads the column
 * catalogue from the program folder and fills the shared analysis table with four JPN stocks and
 * one USA stock, which Command1 screens. A condition row is a column chosen in Combo02 with values
 * picked in ListBox01, or a column in Combo03 with TextFrom01/TextTo01 bounds. Tests check the
 * listed codes, the settings saved for each condition, the boxes shown, the focus after a refused
 * bound, and the catalogue file's bytes before and after the chooser.
 */
#include "list_ui/stock_list_screen.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "analysis/run/analysis_info_record.h"
#include "common/files/data_file.h"
#include "common/settings/settings.h"
#include "common/state/run_state.h"
#include "list_ui/column_chooser_dialog.h"
#include "lists/column_catalogue.h"
#include "marketdata/companies/market_report.h"
#include "platform/numbers/date.h"
#include "tests/list_ui/list_screen_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/focus_taking_presenter.h"
#include "tests/support/keyboard_user.h"
#include "ui/program/box_answer.h"
#include "ui/program/qt_message_presenter.h"

namespace {

using common::AnalysisRec;
using list_ui::ColumnChooserDialog;
using list_ui::StockListScreen;
using list_ui_test::ClickHeader;
using list_ui_test::Column;
using list_ui_test::HeaderOf;
using list_ui_test::SaveScreenshot;
using ui::DoubleClickRow;

// An analysis row of a stock: country, category, company code and price (取引値).
AnalysisRec Stock(const char* country, const std::string& code, const char* price) {
    AnalysisRec rec;
    rec.Field[1] = country;
    rec.Field[2] = "1000";
    rec.Field[8] = code;
    rec.Field[19] = price;
    return rec;
}

class StockListScreenTest : public list_ui_test::ListScreenTest {
protected:
    StockListScreenTest() {
        lists::CFMCT10M(env, "", catalogue);
        // The information as the start-up has read it.
        common::State().analysisTable = {Stock("JPN", "1000", "150"), Stock("JPN", "1001", "90"),
                                         Stock("USA", "IBM", "300"), Stock("JPN", "1002", "1,200"),
                                         Stock("JPN", "1003", "")};
    }

    std::string CatalogueBytes() {
        // Reading the whole catalogue file as bytes lets a test prove the chooser wrote it, or
        // left it untouched.
        return testsupport::ReadBytes(common::BuildDataFilePath(lists::kCatalogueFileNumber, 0, 0, "", "", env));
    }

    lists::ColumnCatalogue catalogue;
};

TEST_F(StockListScreenTest, ScreeningListsTheStocksTheConditionsKeepAndChartsTheRowsOwnStock) {
    StockListScreen screen(catalogue, chart);
    // The defaults: country JPN in the first row.
    ASSERT_EQ(screen.Combo02[0]->currentText(), QStringLiteral("国"));
    ASSERT_EQ(screen.ListBox01[0]->selectedItems().size(), 1);
    // A lower bound of 100 on 取引値, with country JPN, keeps 1000 (150) and 1002 (1,200). 1001 (90)
    // is below the bound, IBM is in another country, and 1003 has no price.
    screen.Combo03[0]->setCurrentIndex(screen.Combo03[0]->findText(QStringLiteral("取引値")));
    screen.TextFrom01[0]->setText(QStringLiteral("100"));
    screen.Command1->click();
    list_ui::ListView& list = *screen.ListView1;
    const auto code = static_cast<std::size_t>(HeaderOf(list, "企業ｺｰﾄﾞ"));
    EXPECT_EQ(Column(list, code), (std::vector<std::string>{"1000", "1002"}));
    EXPECT_EQ(list.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("№"));
    EXPECT_TRUE(list.isColumnHidden(list.model()->columnCount() - 1));
    // Choosing the bound column in the first bound row is saved under MngSel201.
    EXPECT_EQ(common::ReadSetting("MirControl\\KsnMng\\MngSel201"), "取引値");
    EXPECT_TRUE(Boxes().empty());

    // The second sort option plus a header click puts 1,200 before 150. This is a descending
    // numeric order; a text sort would put "150" first.
    screen.OptSort.buttons[1]->click();
    ClickHeader(list, HeaderOf(list, "取引値"));
    ASSERT_EQ(Column(list, code), (std::vector<std::string>{"1002", "1000"}));
    // After the sort, row 1 holds 1000, and the chart opens that row's stock.
    DoubleClickRow(list, 1);
    EXPECT_EQ(chart.chartTarget().key.CorpCode, marketdata::FitField("1000", 20, "CorpCode"));
    EXPECT_FALSE(chart.controls().Label1->text().isEmpty());
    SaveScreenshot(screen, "frmGetList.png");

    // A second row of the same kind is refused and returned to blank.
    screen.Combo02[1]->setCurrentIndex(screen.Combo02[1]->findText(QStringLiteral("国")));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "同じ値を重複して選択する事は出来ません。");
    EXPECT_EQ(screen.Combo02[1]->currentIndex(), 0);
    EXPECT_EQ(screen.ListBox01[1]->count(), 0);
    EXPECT_EQ(common::ReadSetting("MirControl\\KsnMng\\MngSel102"), "");
    // Resetting the combo raises no second warning.
    EXPECT_TRUE(Boxes().size() == 1u);
}

// The analysis information of two stocks from their code-master records, one
// with a market report and one whose prices were never collected: the second
// lists no ratio, as it lists no price.
TEST_F(StockListScreenTest, AStockWithoutPricesListsNoRatio) {
    common::State().analysisTable.clear();
    for (const char* code : {"1000", "1001"}) {
        marketdata::CdmRec cdm;
        // The records are built from code-master records rather than set by hand, so the analysis
        // fields come out as the start-up would derive them.
        marketdata::InitCdmRec(cdm, 1);
        marketdata::InitKey("JPN", "", "1000", "", cdm.Key);
        cdm.Key.CorpCode = marketdata::FitField(code, 20, "CorpCode");
        // Only 1000 gets report values in fields 9 and 18, plus their derived values. 1001 keeps
        // the values InitCdmRec gives it.
        if (code == std::string("1000")) {
            cdm.RptText[9] = "1015";
            cdm.RptText[18] = "1000";
            marketdata::CalcReportDerived(cdm);
        }
        analysis::AnalysisInfoRec info;
        analysis::BuildAnalysisInfoRecord(cdm, info);
        analysis::FlattenAnalysisRecord(info, common::State().analysisTable.emplace_back());
    }
    StockListScreen screen(catalogue, chart);
    screen.Command1->click();
    const list_ui::ListView& list = *screen.ListView1;
    const auto code = static_cast<std::size_t>(HeaderOf(list, "企業ｺｰﾄﾞ"));
    ASSERT_EQ(Column(list, code), (std::vector<std::string>{"1000", "1001"}));
    // 1015 against 1000 lists as +1.50% and a price of 1,015.000. The stock without prices shows a
    // single blank in both columns.
    EXPECT_EQ(Column(list, static_cast<std::size_t>(HeaderOf(list, "前日比率"))),
              (std::vector<std::string>{"+1.50%", " "}));
    EXPECT_EQ(Column(list, static_cast<std::size_t>(HeaderOf(list, "取引値"))),
              (std::vector<std::string>{"1,015.000", " "}));
    SaveScreenshot(screen, "frmGetList_without_prices.png");
}

TEST_F(StockListScreenTest, ARefusedBoundIsToldOnceAndListsNothing) {
    StockListScreen screen(catalogue, chart);
    screen.Combo03[1]->setCurrentIndex(screen.Combo03[1]->findText(QStringLiteral("取引値")));
    // This is the upper bound of the second row. "12a" is not a number, so screening warns once,
    // lists nothing and leaves MngSel2To02 blank.
    screen.TextTo01[1]->setText(QStringLiteral("12a"));
    screen.Command1->click();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "数値を入力してください。　");
    EXPECT_TRUE(screen.ListView1->list().rows.empty());
    EXPECT_EQ(common::ReadSetting("MirControl\\KsnMng\\MngSel2To02"), "");
}

using testsupport::FocusTakingPresenter;

TEST_F(StockListScreenTest, LeavingABoundWithTextIsRefusedOnceAndKeepsTheFocus) {
    StockListScreen screen(catalogue, chart);
    screen.show();
    screen.activateWindow();
    QApplication::processEvents();
    // The presenter is given TextTo01[0], a box other than the one under test. The checks below
    // still expect focus back on TextFrom01[0] after each warning.
    auto presenter = std::make_shared<FocusTakingPresenter>(*screen.TextTo01[0]);
    common::InstallUi({presenter, nullptr, ui.pump, nullptr, nullptr});
    screen.Combo03[0]->setCurrentIndex(screen.Combo03[0]->findText(QStringLiteral("取引値")));
    QLineEdit& from = *screen.TextFrom01[0];
    from.setFocus();
    from.setText(QStringLiteral("-1,5x"));
    // Moving the focus away from the bound that holds "-1,5x" is what triggers the check, and
    // nothing is saved.
    screen.TextTo01[2]->setFocus();
    ASSERT_EQ(presenter->boxes.size(), 1u);
    EXPECT_EQ(presenter->boxes[0].text, "数値を入力してください。　");
    EXPECT_TRUE(from.hasFocus());
    EXPECT_EQ(common::ReadSetting("MirControl\\KsnMng\\MngSel2Fm01"), "");

    // Screening with the refused text is told once and goes back to its box.
    screen.Command1->click();
    // Screening with the same text shows exactly one more box.
    ASSERT_EQ(presenter->boxes.size(), 2u);
    EXPECT_EQ(presenter->boxes[1].text, "数値を入力してください。　");
    EXPECT_TRUE(from.hasFocus());

    // A signed value with a thousands separator passes, shows no box, and is saved once the bound
    // is left.
    from.setText(QStringLiteral("-1,500"));
    screen.TextTo01[2]->setFocus();
    EXPECT_EQ(presenter->boxes.size(), 2u);
    EXPECT_EQ(common::ReadSetting("MirControl\\KsnMng\\MngSel2Fm01"), "-1,500");
}

// With a real warning box and the keyboard: the bound corrected after the
// refusal and left by Tab is stored.
TEST_F(StockListScreenTest, ABoundCorrectedAfterARefusalIsStored) {
    StockListScreen screen(catalogue, chart);
    screen.show();
    const auto log = folder.root() / "boxes.txt";
    // A real Qt message presenter logs each box it shows to boxes.txt, and AnswerNextBox closes
    // the next box with OK.
    common::InstallUi({std::make_shared<ui::QtMessagePresenter>(log), nullptr, ui.pump, nullptr, nullptr});
    QLineEdit& from = *screen.TextFrom01[0];
    ASSERT_TRUE(testsupport::FocusByClick(from));
    ASSERT_TRUE(ui::AnswerNextBox("OK"));
    testsupport::TypeAndTab(screen, QStringLiteral("12a"));
    // A log line is a number, a tab and the message.
    EXPECT_EQ(testsupport::ReadBytes(log), "48\t数値を入力してください。　\n");
    // The focus comes back only after the event loop has served the closing of the box, so the
    // check waits for it.
    EXPECT_TRUE(testsupport::ServeUntil([&from] { return from.hasFocus(); })) << "the focus is not back in the box";

    testsupport::TypeAndTab(screen, QStringLiteral("-1,500"));
    EXPECT_EQ(from.text(), QStringLiteral("-1,500"));
    EXPECT_EQ(common::ReadSetting("MirControl\\KsnMng\\MngSel2Fm01"), "-1,500");
}

TEST_F(StockListScreenTest, TheChooserRefusesToHideEverythingAndSavesTheColumnsShown) {
    const std::string before = CatalogueBytes();
    ColumnChooserDialog chooser(catalogue);
    // The chooser shows 91 catalogue rows, the first of them numbered 001.
    ASSERT_EQ(chooser.ListView1->topLevelItemCount(), 91);
    EXPECT_EQ(chooser.ListView1->topLevelItem(0)->text(0), QStringLiteral("001"));
    SaveScreenshot(chooser, "frmGetDlog_columns.png");
    // Hiding every column and then saving warns, leaves the file untouched and keeps the dialog
    // open.
    chooser.CommandVisFalse->click();
    chooser.CommandReadWrite->click();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "全ての項目を非表示にする事は出来ません。　\r\n");
    EXPECT_EQ(CatalogueBytes(), before);
    EXPECT_TRUE(chooser.isVisible());

    chooser.CommandVisTrue->click();
    // The first row is 国; a user clears its tick.
    chooser.ListView1->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    // Closing the window does not hide the dialog; the save button ends it as Accepted.
    chooser.close();
    EXPECT_TRUE(chooser.isVisible());
    chooser.CommandReadWrite->click();
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
    EXPECT_NE(CatalogueBytes(), before);
    // Unticking row 0 sets the first catalogue column's Hidden to 1 and rewrites the file.
    EXPECT_EQ(catalogue.columns[0].Hidden, 1);
    EXPECT_EQ(Boxes().back().text.rfind("表示項目を設定しました。", 0), 0u);

    // The next screening shows the chosen columns.
    StockListScreen screen(catalogue, chart);
    screen.Command1->click();
    // With 国 hidden, 投資区分 moves up to index 1, right after the № column.
    EXPECT_EQ(screen.ListView1->list().columns[1].caption, "投資区分");
}

TEST_F(StockListScreenTest, TheStoredConditionsSampleOffersOnlyCancelAndWritesNothing) {
    const std::string before = CatalogueBytes();
    // A sample built for today's date shows 30 rows, and every button except Cancel is hidden.
    ColumnChooserDialog sample(lists::StoredConditionsSample(platform::Now().date));
    sample.show();
    EXPECT_EQ(sample.ListView1->topLevelItemCount(), 30);
    for (QPushButton* hidden :
         {sample.CommandReadWrite, sample.CommandVisTrue, sample.CommandVisFalse, sample.CommandDelete}) {
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    }
    EXPECT_TRUE(sample.CommandCancel->isVisible());
    SaveScreenshot(sample, "frmGetDlog_sample.png");
    // Cancel rejects and hides the dialog without writing the catalogue.
    sample.CommandCancel->click();
    EXPECT_FALSE(sample.isVisible());
    EXPECT_EQ(sample.result(), QDialog::Rejected);
    EXPECT_EQ(CatalogueBytes(), before);
}

}  // namespace

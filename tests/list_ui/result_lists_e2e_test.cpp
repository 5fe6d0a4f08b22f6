// Both lists filled from the files of a real judgement run, with the real
// Korvane as its child copies.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <set>

#include "analysis/run/batch_runner.h"
#include "chart_ui/chart_controls.h"
#include "chart_ui/chart_window.h"
#include "common/state/run_state.h"
#include "list_ui/judgement_result_screen.h"
#include "list_ui/list_view.h"
#include "list_ui/stock_list_screen.h"
#include "lists/column_catalogue.h"
#include "marketdata/companies/name_index.h"
#include "platform/text/utf8_text.h"
#include "tests/apps/judgement_installation.h"
#include "tests/list_ui/list_screen_fixture.h"
#include "tests/support/judgement_market.h"

namespace {

namespace Lists = list_ui_test;

TEST(ResultListsEndToEnd, BothListsFillFromARealJudgementRun) {
    // ExpectCompleteRun must report two entries after RunBatch before the lists are read.
    judgement_e2e::Installation run;
    analysis::RunBatch();
    ASSERT_EQ(run.ExpectCompleteRun().size(), 2u);
    common::MSGRec msg;
    // The name index is built over the run's code master, so the detail rows' codes can be looked
    // up for charting.
    marketdata::BuildNameIndex(marketdata::kCodeMasterFileNumber, 0, 0, "JPN", "", "", "", run.env, msg);
    chart_ui::ChartWindow chart;
    chart.resize(1000, 640);

    list_ui::JudgementResultScreen results(chart);
    // Chooses JPN and level 4, extracts, and opens the first summary row's details.
    Lists::ListFirstDetails(results, "JPN");
    ASSERT_FALSE(results.ListView1->list().rows.empty());
    // The real run's summary has the same 40 columns as the fixture's.
    EXPECT_EQ(results.ListView1->list().columns.size(), 40u);
    const list_ui::ListView& detail = *results.ListView2;
    ASSERT_FALSE(detail.list().rows.empty());
    ui::DoubleClickRow(*results.ListView2, 0);
    // The chart key is blank-padded, so it is trimmed before being compared with the cell text.
    const std::string code =
        detail.list().rows[0].cells[static_cast<std::size_t>(Lists::HeaderOf(detail, "企業コード"))].text;
    EXPECT_EQ(platform::TrimBlanks(chart.chartTarget().key.CorpCode), code);
    EXPECT_FALSE(chart.controls().Label1->text().isEmpty());
    Lists::SaveScreenshot(results, "frmKsnList_judgement_run.png");

    // The stocks of the run that turned to buy.
    lists::ColumnCatalogue catalogue;
    // The stock list screen is built from this column catalogue.
    lists::CFMCT10M(run.env, "", catalogue);
    list_ui::StockListScreen stocks(catalogue, chart);
    // Picks the turn-direction column in the second condition row, then the "1:買" value in its
    // list box.
    stocks.Combo02[1]->setCurrentIndex(stocks.Combo02[1]->findText(QStringLiteral("転換方向")));
    stocks.ListBox01[1]->setCurrentRow(
        stocks.ListBox01[1]->row(stocks.ListBox01[1]->findItems(QStringLiteral("1:買"), Qt::MatchExactly).value(0)));
    stocks.Command1->click();
    // The expected codes come straight from the analysis table: field 1 is the country, field 42
    // the direction ("1"), and field 8 the trimmed code. A multiset keeps any repeated code
    // counted.
    std::multiset<std::string> expected;
    for (const common::AnalysisRec& rec : common::State().analysisTable) {
        if (rec.Field[1] == "JPN" && platform::TrimBlanks(rec.Field[42]) == "1")
            expected.insert(platform::TrimBlanks(rec.Field[8]));
    }
    ASSERT_FALSE(expected.empty());
    const list_ui::ListView& list = *stocks.ListView1;
    std::multiset<std::string> listed;
    for (const std::string& text : Lists::Column(list, static_cast<std::size_t>(Lists::HeaderOf(list, "企業ｺｰﾄﾞ")))) {
        listed.insert(text);
    }
    EXPECT_EQ(listed, expected);
    Lists::SaveScreenshot(stocks, "frmGetList_judgement_run.png");
    // No message box may have appeared at any step.
    EXPECT_TRUE(run.ui.presenter->boxes.empty());
}

// One stock of a broken site jumps between hundredths of its walk and a
// hundred thousand times it: one of its gains is beyond a Long. The run ends,
// and the stock's judgements are listed with the others.
TEST(ResultListsEndToEnd, AStockOfABrokenSiteIsJudgedAndListedWithTheOthers) {
    judgement_e2e::Installation run;
    // Stock 0's series is rewritten in alternating blocks of 30 rows before the batch runs.
    const marketdata::CdmRec stock = testsupport::MarketCompany(testsupport::MarketCompanyCode(0));
    std::vector<marketdata::PriceRec> series = testsupport::MarketCompanySeries(0, judgement_e2e::kRows);
    for (std::size_t r = 0; r < series.size(); ++r) {
        // Rows 30 to 59, 90 to 119 and so on are high; all other rows are low.
        const bool high = (r / 30) % 2 == 1;
        // Only columns 1, 2, 3, 4 and 6 change; the other columns keep their text.
        for (const std::size_t c : {1, 2, 3, 4, 6}) {
            std::string& text = series[r].Text[c];
            // High rows get five zeros appended, so "123" becomes "12300000". Low rows are rebuilt
            // through Currency::FromRawRatio from the value times 10000.
            text = high ? text + "00000" : platform::Currency::FromRawRatio(std::stoll(text) * 10000, 100).ToText();
        }
    }
    // The altered series replaces the stock's price file, under the file name part built from its
    // key and "D".
    marketdata::CFHPJ50M(run.env, marketdata::kPriceSeriesFileNumber, marketdata::PriceFileNamePart(stock.Key, "D"),
                         ".txt", series);
    analysis::RunBatch();
    ASSERT_EQ(run.ExpectCompleteRun().size(), 2u);

    chart_ui::ChartWindow chart;
    list_ui::JudgementResultScreen results(chart);
    results.ComboCountry->setCurrentIndex(results.ComboCountry->findText(QStringLiteral("JPN")));
    results.ComboSummary->setCurrentIndex(3);
    results.Command3->click();
    const std::size_t rows = results.ListView1->list().rows.size();
    ASSERT_GT(rows, 0u);
    std::vector<std::string> gains;
    // Every summary row is opened, since the stock's rows can appear under any of them.
    for (std::size_t r = 0; r < rows; ++r) {
        ui::DoubleClickRow(*results.ListView1, static_cast<int>(r));
        const list_ui::ListView& detail = *results.ListView2;
        const auto code = static_cast<std::size_t>(Lists::HeaderOf(detail, "企業コード"));
        for (std::size_t d = 0; d < detail.list().rows.size(); ++d) {
            const auto& cells = detail.list().rows[d].cells;
            // Only detail rows of stock 0 are scanned for the large gain text, and each one is
            // double-clicked to chart it.
            if (cells[code].text != testsupport::MarketCompanyCode(0)) continue;
            for (const auto& cell : cells) {
                if (cell.text.find("2,423,173,703") != std::string::npos) gains.push_back(cell.text);
            }
            ui::DoubleClickRow(*results.ListView2, static_cast<int>(d));
        }
    }
    // Exactly one cell across all of the stock's rows shows that gain.
    EXPECT_EQ(gains.size(), 1u);
    // The stock's chart opened from its rows.
    EXPECT_EQ(platform::TrimBlanks(chart.chartTarget().key.CorpCode), testsupport::MarketCompanyCode(0));
    // The window is sized before the screenshot so that the picture has a fixed size.
    chart.resize(1000, 640);
    Lists::SaveScreenshot(chart, "frmKsnGraph_broken_site_stock.png");

    // The screening list of the stocks that turned as it did holds it.
    std::string direction;
    // The stock's turn direction comes from its analysis row, and it decides whether "1:買" or
    // "2:売" is screened.
    for (const common::AnalysisRec& rec : common::State().analysisTable) {
        if (platform::TrimBlanks(rec.Field[8]) == testsupport::MarketCompanyCode(0)) {
            direction = platform::TrimBlanks(rec.Field[42]);
        }
    }
    // Any other direction would have no value to select in the list box.
    ASSERT_TRUE(direction == "1" || direction == "2") << direction;
    lists::ColumnCatalogue catalogue;
    lists::CFMCT10M(run.env, "", catalogue);
    list_ui::StockListScreen stocks(catalogue, chart);
    stocks.Combo02[1]->setCurrentIndex(stocks.Combo02[1]->findText(QStringLiteral("転換方向")));
    const QString choice = direction == "1" ? QStringLiteral("1:買") : QStringLiteral("2:売");
    stocks.ListBox01[1]->setCurrentRow(
        stocks.ListBox01[1]->row(stocks.ListBox01[1]->findItems(choice, Qt::MatchExactly).value(0)));
    stocks.Command1->click();
    const list_ui::ListView& list = *stocks.ListView1;
    const std::vector<std::string> codes =
        Lists::Column(list, static_cast<std::size_t>(Lists::HeaderOf(list, "企業ｺｰﾄﾞ")));
    // Only the stock's presence is checked, since the screening also lists other stocks with the
    // same direction.
    EXPECT_NE(std::find(codes.begin(), codes.end(), testsupport::MarketCompanyCode(0)), codes.end());
    Lists::SaveScreenshot(stocks, "frmGetList_broken_site_stock.png");
    EXPECT_TRUE(run.ui.presenter->boxes.empty());
}

}  // namespace

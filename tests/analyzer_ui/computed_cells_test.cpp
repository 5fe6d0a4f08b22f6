// The computed and converted columns of the screening list, from the figures
// as the collectors store them to the cell the list shows: each figure is
// computed at the full precision of an amount and formatted only by its
// column.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "analysis/run/analysis_info_record.h"
#include "collect/company_pages/report_to_code_master.h"
#include "common/logs/progress.h"
#include "lists/column_catalogue.h"
#include "lists/list_data.h"
#include "lists/screening.h"
#include "marketdata/companies/market_report.h"
#include "tests/support/program_folder.h"

namespace {

// The stored figure an input names.
std::string& Figure(marketdata::CdmRec& cdm, const std::string& name) {
    if (name == "price") return cdm.RptText[9];
    if (name == "previous close") return cdm.RptText[18];
    if (name == "rate") return cdm.RptText[7];
    if (name == "unit shares") return cdm.InfoText[6];
    if (name == "dividend") return cdm.InfoText[12];
    if (name == "EPS") return cdm.InfoText[15];
    if (name == "BPS") return cdm.InfoText[16];
    if (name == "market value") return cdm.InfoText[18];
    ADD_FAILURE() << "no figure " << name;
    return cdm.Attr2;
}

struct Case {
    const char* market;
    std::vector<std::pair<std::string, std::string>> inputs;
    const char* caption;
    const char* cell;
};

// The list's cell of `caption` for a stock of these figures, after the
// report's derived values and the conversion by its rate.
std::string CellOf(const Case& c) {
    marketdata::CdmRec cdm;
    marketdata::InitCdmRec(cdm, 1);
    marketdata::InitKey(c.market, "", "1000", "", cdm.Key);
    cdm.Key.CorpCode = marketdata::FitField("600003", 20, "CorpCode");
    for (const auto& [name, value] : c.inputs) Figure(cdm, name) = value;
    marketdata::CalcReportDerived(cdm);
    collect::ConvertReportFigures(cdm);
    analysis::AnalysisInfoRec info;
    analysis::BuildAnalysisInfoRecord(cdm, info);
    std::vector<common::AnalysisRec> rows(1);
    analysis::FlattenAnalysisRecord(info, rows[0]);

    common::MSGRec msg;
    std::vector<lists::ColumnSortState> states;
    const std::vector<lists::ListColumnRec> columns = lists::BuildDefaultColumns();
    const lists::ListData list = lists::FillScreeningList(msg, rows, columns, states);
    for (std::size_t column = 0; column < list.columns.size(); ++column) {
        if (list.columns[column].caption == c.caption) return list.rows.at(0).cells.at(column).text;
    }
    ADD_FAILURE() << "no column " << c.caption;
    return "";
}

TEST(ComputedCells, AreTheFiguresAtFullPrecisionInTheColumnsFormat) {
    testsupport::ProgramFolder folder;
    const Case cases[] = {
        // 0.15 yuan at 20.35 yen is 3.0525 yen, not 3.
        {"CHN", {{"rate", "20.35"}, {"price", "10"}, {"dividend", "0.15"}}, "円一株配当", "3.05250"},
        {"CHN", {{"rate", "20.35"}, {"price", "10"}, {"dividend", "0.15"}}, "一株配当", "0.15000"},
        {"CHN", {{"rate", "19.5"}, {"price", "10"}, {"BPS", "85.06"}}, "円一株株主資本", "1,658.670"},
        // 1,234,567 yuan at 20.35: 25.1234 million yen.
        {"CHN", {{"rate", "20.35"}, {"price", "10"}, {"market value", "1234567"}}, "円時価総額(百万円)", "25.123"},
        {"CHN", {{"rate", "20.35"}, {"price", "10"}, {"market value", "1234567"}}, "時価総額(百万)", "1.235"},
        {"USA", {{"rate", "150.4"}, {"price", "10.25"}, {"previous close", "10"}}, "円取引値", "1,542"},
        {"USA", {{"rate", "150.4"}, {"price", "10.25"}, {"previous close", "10"}}, "円前日差額", "+38"},
        {"USA", {{"rate", "150.4"}, {"price", "10.25"}, {"previous close", "10"}}, "前日差額", "+0.250"},
        {"USA", {{"rate", "150.4"}, {"price", "10.25"}, {"previous close", "10"}}, "前日比率", "+2.50%"},
        {"USA", {{"rate", "150.4"}, {"price", "10.25"}, {"EPS", "6.82"}}, "円一株利益", "1,026"},
        {"JPN", {{"rate", "1"}, {"price", "908"}, {"previous close", "910"}}, "前日差額", "-2.000"},
        {"JPN", {{"rate", "1"}, {"price", "908"}, {"previous close", "910"}}, "前日比率", "-0.22%"},
        {"JPN", {{"rate", "1"}, {"price", "1000"}, {"unit shares", "100"}}, "概算購入価格", "100,000.000"},
        {"JPN", {{"rate", "1"}, {"price", "1785"}, {"dividend", "30"}}, "配当利回り", "+1.68%"},
        // A stock with no previous close has no change: blank, not 0.
        {"JPN", {{"rate", "1"}, {"price", "908"}}, "前日差額", " "},
        {"JPN", {{"rate", "1"}, {"price", "908"}}, "前日比率", " "},
        {"JPN", {{"rate", "1"}, {"price", "908"}}, "円前日差額", " "},
    };
    for (const Case& c : cases) EXPECT_EQ(CellOf(c), c.cell) << c.market << " " << c.caption;
}

}  // namespace

/*
 * Tests stock screening over analysis rows. These are AnalysisRec values whose Field array is
 * indexed by stored position, for example the country at 1, the company code at 8 and the price at
 * 19. The single-condition filters (FilterByRange, FilterFrom, FilterTo, FilterByCode) and the
 * bound check are tested on their own. ScreenAnalysisInfo is tested as a whole: it takes the
 * analysis rows, either loaded from the info and index files or already held in State(). It
 * applies the code and range conditions, enforces the ListMax setting, and fills a list with one
 * column per shown catalogue column. ScreeningRowChartTarget then maps a list row back to its
 * stock through the name index.
 */
#include "lists/screening.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "analysis/run/analysis_info_file.h"
#include "analysis/run/analysis_info_record.h"
#include "common/settings/settings.h"
#include "common/state/run_state.h"
#include "common/tasks/run_env.h"
#include "lists/list_sort.h"
#include "marketdata/companies/analysis_info_reader.h"
#include "marketdata/companies/name_index.h"
#include "tests/support/fake_ui.h"
#include "tests/support/judgement_market.h"
#include "tests/support/program_folder.h"

namespace {

using common::AnalysisRec;

// A stored row with the given values at their stored positions.
AnalysisRec Row(const std::map<int, std::string>& values) {
    // Positions not given stay as the field's default.
    AnalysisRec rec;
    for (const auto& [position, value] : values) rec.Field[static_cast<std::size_t>(position)] = value;
    return rec;
}

// The same row as the analysis writer takes it (stored position 76 on is
// one place further on in the record).
analysis::AnalysisInfoRec InfoRecord(const AnalysisRec& row) {
    // Positions 1 to 8 go to named fields. The rest go to Text, offset by kFirstTextPosition, and
    // every position from kUnstoredPosition on moves one place further, so the record's unstored
    // slot is skipped.
    analysis::AnalysisInfoRec rec;
    rec.Market = row.Field[1];
    rec.Category = row.Field[2];
    for (std::size_t i = 0; i < 5; ++i) rec.IndCode[i] = row.Field[3 + i];
    rec.CorpCode = row.Field[8];
    for (std::size_t e = 9; e <= 105; ++e) {
        const std::size_t position = e < analysis::kUnstoredPosition ? e : e + 1;
        rec.Text[position - analysis::kFirstTextPosition] = row.Field[e];
    }
    return rec;
}

// Stocks with a country, market code and name, a price (取引値, 19) and a
// direction (転換方向, 42).
std::vector<AnalysisRec> Market() {
    // Six rows: four JPN rows in market 0001 with prices "120", "", "n/a" and "120.0000", one JPN
    // row in market 0002 priced "-5", and one USA row priced "120". Only the first row has a value
    // at 101.
    return {Row({{1, "JPN"}, {2, "1000"}, {3, "0001"}, {8, "1301"}, {19, "120"}, {42, "1"}, {101, "東証"}}),
            Row({{1, "JPN"}, {2, "1000"}, {3, "0002"}, {8, "7203"}, {19, "-5"}, {42, "2"}}),
            Row({{1, "USA"}, {2, "1000"}, {3, "0001"}, {8, "IBM"}, {19, "120"}, {42, "1"}}),
            Row({{1, "JPN"}, {2, "1000"}, {3, "0001"}, {8, "9984"}, {19, ""}, {42, "1"}}),
            Row({{1, "JPN"}, {2, "1000"}, {3, "0001"}, {8, "6758"}, {19, "n/a"}, {42, "1"}}),
            Row({{1, "JPN"}, {2, "1000"}, {3, "0001"}, {8, "8306"}, {19, "120.0000"}, {42, "2"}})};
}

// A trailing comma after every code means both the order and the count of rows are checked.
std::string Codes(const std::vector<AnalysisRec>& rows) {
    std::string codes;
    for (const AnalysisRec& rec : rows) codes += rec.Field[8] + ",";
    return codes;
}

std::string Codes(const std::vector<lists::ListedStock>& stocks) {
    std::string codes;
    for (const lists::ListedStock& stock : stocks) codes += stock.companyCode + ",";
    return codes;
}

struct FilterCase {
    const char* name;
    const char* from;
    const char* to;
    const char* kept;
};

class RangeFilters : public ::testing::TestWithParam<FilterCase> {};

// Both bounds use FilterByRange, only a lower bound uses FilterFrom, and otherwise FilterTo is
// used, all on the price at 19.
TEST_P(RangeFilters, KeepNumericValuesWithinTheInclusiveBounds) {
    const FilterCase& c = GetParam();
    common::MSGRec msg;
    std::vector<AnalysisRec> rows = Market();
    const std::string from = c.from;
    const std::string to = c.to;
    if (!from.empty() && !to.empty()) {
        lists::FilterByRange(msg, 19, from, to, rows);
    } else if (!from.empty()) {
        lists::FilterFrom(msg, 19, from, rows);
    } else {
        lists::FilterTo(msg, 19, to, rows);
    }
    EXPECT_EQ(Codes(rows), c.kept);
}

// "120.0000" counts as equal to 120, a bound may contain a grouping comma, and a blank or
// non-numeric price never passes any bound.
INSTANTIATE_TEST_SUITE_P(
    Table, RangeFilters,
    ::testing::Values(FilterCase{"FromEqualsTo", "120", "120", "1301,IBM,8306,"},
                      FilterCase{"NegativeBounds", "-10", "-1", "7203,"},
                      FilterCase{"FromOnly", "0", "", "1301,IBM,8306,"}, FilterCase{"ToOnly", "", "0", "7203,"},
                      FilterCase{"WideRangeSkipsBlankAndText", "-1000", "1,000", "1301,7203,IBM,8306,"}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST(ScreeningFilters, CodesMatchExactlyAndBoundsMustBeNumbersInRange) {
    common::MSGRec msg;
    std::vector<AnalysisRec> rows = Market();
    // FilterByCode returns how many rows are left: the five JPN rows. A position no row holds a
    // value at leaves none.
    EXPECT_EQ(lists::FilterByCode(msg, 1, "JPN", rows), 5u);
    EXPECT_EQ(lists::FilterByCode(msg, 200, "JPN", rows), 0u);
    // A blank bound is accepted, and so are a sign, commas and a decimal point. Letters are
    // refused, and so are sixteen digits, which are past the fixed-point range.
    EXPECT_TRUE(lists::IsRangeBoundText("  "));
    EXPECT_TRUE(lists::IsRangeBoundText("-1,234.5"));
    EXPECT_FALSE(lists::IsRangeBoundText("12a"));
    EXPECT_FALSE(lists::IsRangeBoundText("1000000000000000"));
    const std::vector<std::string> kinds{"市場", "", "ｼｼﾞｮｳ", "", "市場"};
    // kinds[4] repeats kinds[0], so it is used elsewhere. Empty kinds never count, even though
    // index 3 is also empty. Different text, as at index 2, is no match.
    EXPECT_TRUE(lists::KindUsedInOtherRow(kinds, 4));
    EXPECT_FALSE(lists::KindUsedInOtherRow(kinds, 1));
    EXPECT_FALSE(lists::KindUsedInOtherRow(kinds, 2));
}

class ScreeningTest : public ::testing::Test {
protected:
    ScreeningTest() {
        common::CCENV00M(env_);
        common::SetTaskWorkPaths(0, 0, env_);
        // Sets the list limit explicitly, so the limit tests do not depend on the default.
        common::WriteSetting(common::SettingKeyPath("Common", "ListMax"), "1000");
        // Loads the catalogue, creating the default file in the fresh folder, so the conditions
        // can name columns by caption.
        lists::CFMCT10M(env_, "", catalogue_);
    }
    // Writes both the info file and the index file through InfoRecord, so the screening run must
    // load them itself.
    void WriteFiles(const std::vector<AnalysisRec>& info, const std::vector<AnalysisRec>& index) {
        for (const auto& [number, rows] : {std::pair{marketdata::kAnalysisInfoFileNumber, &info},
                                           std::pair{marketdata::kAnalysisIndexFileNumber, &index}}) {
            std::vector<analysis::AnalysisInfoRec> recs;
            for (const AnalysisRec& row : *rows) recs.push_back(InfoRecord(row));
            analysis::WriteAnalysisFile(msg_, number, 0, "", env_, recs);
        }
    }
    lists::ScreeningResult Run() { return lists::ScreenAnalysisInfo(env_, msg_, catalogue_, conditions_, states_); }

    testsupport::ProgramFolder folder_{true};
    testsupport::FakeUi ui_;
    common::EnvRec env_;
    common::MSGRec msg_;
    lists::ColumnCatalogue catalogue_;
    lists::ScreeningConditions conditions_;
    std::vector<lists::ColumnSortState> states_;
};

TEST_F(ScreeningTest, LoadsBothFilesAndListsTheStocksThatPassEveryCondition) {
    WriteFiles(Market(), {Row({{1, "JPN"}, {2, "0020"}, {8, "0001"}, {97, "東証一部"}}),
                          Row({{1, "JPN"}, {2, "0030"}, {8, "0009"}, {97, "other"}})});
    conditions_.code[0] = {"国", "JPN"};
    conditions_.code[3] = {"市場", "0001:東証一部"};
    conditions_.code[4] = {"転換方向", ""};  // no choice: no filter
    // The spaces around the lower bound are accepted. The range 100 to 120 keeps the two
    // market-0001 JPN rows priced 120 and "120.0000". It drops the blank and "n/a" prices, and the
    // -5 row is already out because of its market.
    conditions_.range[2] = {"取引値", " 100 ", "120"};
    // A range with neither bound filters nothing.
    conditions_.range[4] = {"前日比率", "", ""};
    const lists::ScreeningResult result = Run();
    ASSERT_EQ(result.outcome, lists::ScreeningOutcome::Listed);
    EXPECT_EQ(Codes(result.rows), "1301,8306,");
    // The run loaded both index rows into the shared state, and the 市場 choices are built from that
    // table.
    EXPECT_EQ(common::State().analysisIndexTable.size(), 2u);
    EXPECT_EQ(lists::ChoiceItems("市場", catalogue_, common::State().analysisIndexTable),
              std::vector<std::string>{"0001:東証一部"});

    const lists::ListData& list = result.list;
    ASSERT_EQ(list.rows.size(), 2u);
    EXPECT_EQ(list.columns.front().caption, "№");
    EXPECT_EQ(list.columns.back().caption, "ソート用カラム");
    // 91 offered columns, 9 of them hidden by default, plus № and the key.
    EXPECT_EQ(list.columns.size(), 84u);
    EXPECT_EQ(list.columns[3].caption, "市場");
    // The code is followed by a colon and its companion value from position 101. The second listed
    // row has no such value, so only the code shows.
    EXPECT_EQ(list.rows[0].cells[3].text, "0001:東証");
    EXPECT_EQ(list.rows[1].cells[3].text, "0001");
    EXPECT_EQ(list.rows[0].cells[8].text, "1301");  // an empty companion adds nothing
    EXPECT_TRUE(ui_.presenter->boxes.empty());
}

// The fixed choices of the code conditions, as the screen offers them.
TEST_F(ScreeningTest, FixedChoicesOfCountryAndCurrency) {
    // These choices come from a fixed list, so an empty table still offers them.
    const std::vector<common::AnalysisRec> none;
    EXPECT_EQ(lists::ChoiceItems("国", catalogue_, none), (std::vector<std::string>{"CHN", "JPN", "USA"}));
    EXPECT_EQ(lists::ChoiceItems(lists::kCurrencyKind, catalogue_, none),
              (std::vector<std::string>{"JPY:日本円", "CNY:人民元", "USD:米ドル", "HKD:香港ドル", "TWD:台湾ドル"}));
}

TEST_F(ScreeningTest, ARowOpensItsOwnStockAlsoAfterASort) {
    // With the rows already in the shared state, the run lists them without reading any file. No
    // conditions are set, so all six are listed.
    common::State().analysisTable = Market();
    const lists::ScreeningResult result = Run();
    lists::ListData list = result.list;
    std::size_t priceColumn = 0;
    while (list.columns[priceColumn].caption != "取引値") ++priceColumn;
    // SortListByColumn takes a 1-based column, hence the + 1.
    lists::SortListByColumn(states_, lists::SortMode::Descending, priceColumn + 1, list);
    // Equal prices descending come in reverse order.
    EXPECT_EQ(list.rows[0].cells[0].text, "000006");
    EXPECT_EQ(list.rows[2].cells[0].text, "000001");
    EXPECT_EQ(list.rows[5].cells[priceColumn].text, "n/a");
    EXPECT_EQ(list.rows[4].cells[priceColumn].text, " ");  // empty values sort after every number
    EXPECT_EQ(list.rows[3].cells[priceColumn].text, "-5.000");
    // The name index holds only the two JPN codes. The second code gets a currency and a name, and
    // the chart target must carry both.
    marketdata::CdmTbl master{testsupport::MarketCompany("1301"), testsupport::MarketCompany("7203")};
    master[1].RptText[6] = "JPY";
    master[1].InfoText[38] = "トヨタ";
    marketdata::WriteNameIndex(env_, "JPN", 2, master);
    // The row is found by its list number in cells[0], not by its place in the sorted list, so
    // after the sort row 3 still opens code 7203.
    const std::optional<charts::ChartTarget> target =
        lists::ScreeningRowChartTarget(env_, list.rows[3].cells[0].text, result.rows);
    ASSERT_TRUE(target);
    // The key's code is fitted to the field's width of 20, the same way the name index stores it.
    EXPECT_EQ(target->key.CorpCode, marketdata::FitField("7203", 20, "CorpCode"));
    EXPECT_EQ(target->currencyCode, "JPY");
    EXPECT_EQ(target->texts.name, "トヨタ");
    EXPECT_TRUE(ui_.presenter->boxes.empty());

    // A company the name index does not hold charts nothing, not the last one.
    std::size_t ibm = 0;
    while (list.rows[ibm].cells[8].text != "IBM") ++ibm;
    // The USA code is not in the name index, so no target is returned, and one box says so.
    EXPECT_FALSE(lists::ScreeningRowChartTarget(env_, list.rows[ibm].cells[0].text, result.rows));
    ASSERT_EQ(ui_.presenter->boxes.size(), 1u);
    EXPECT_EQ(ui_.presenter->boxes[0].text, "株価時系列データが存在しません。　");
    // No seventh row exists. The call fails without adding a box.
    EXPECT_FALSE(lists::ScreeningRowChartTarget(env_, "000007", result.rows));
    EXPECT_EQ(ui_.presenter->boxes.size(), 1u);
}

// 取引通貨 matches the stock's currency in whatever form its collector stored
// it, or without one the currency of the exchange its market name gives,
// every listed stock shows the code it matched by, and a chart opened from
// the list scales by that same currency.
TEST_F(ScreeningTest, TheCurrencyConditionAndTheChartShareTheStocksCurrency) {
    // Position 16 holds the stored currency, given as a code, a name, blank or a space. Positions
    // 102 and 104 hold market names, which decide the currency when none is stored.
    common::State().analysisTable = {
        Row({{1, "CHN"}, {2, "1000"}, {8, "600000"}, {16, "人民元"}}),
        Row({{1, "CHN"}, {2, "1000"}, {8, "600001"}, {16, ""}}),
        Row({{1, "CHN"}, {2, "1000"}, {8, "200002"}, {16, "香港ドル"}}),
        Row({{1, "CHN"}, {2, "1000"}, {8, "200003"}, {16, "ウォン"}}),
        Row({{1, "CHN"}, {2, "1000"}, {8, "00700"}, {16, ""}, {102, "香港メインボード"}}),
        Row({{1, "CHN"}, {2, "1000"}, {8, "00941"}, {16, " "}, {104, "香港メイン"}}),
        Row({{1, "USA"}, {2, "1000"}, {8, "IBM"}, {16, "USD"}}),
        Row({{1, "USA"}, {2, "1000"}, {8, "AAPL"}, {16, "米ドル"}}),
        Row({{1, "JPN"}, {2, "1000"}, {8, "7203"}, {16, "JPY"}}),
    };
    struct Case {
        const char* choice;
        const char* codes;
        const char* shown;  // the listed stocks' 取引通貨 cells
    };
    // 600001 (blank) and 200003 (a currency name not among the choices) fall to CNY. The two Hong
    // Kong market names give HKD when no currency is stored. Each listed cell shows the code the
    // stock matched by, not its stored text.
    const Case cases[] = {{"CNY:人民元", "600000,600001,200003,", "CNY,CNY,CNY,"},
                          {"HKD:香港ドル", "200002,00700,00941,", "HKD,HKD,HKD,"},
                          {"USD:米ドル", "IBM,AAPL,", "USD,USD,"},
                          {"JPY:日本円", "7203,", "JPY,"}};
    for (const Case& c : cases) {
        // Only the currency condition changes between runs, and each run starts again from the
        // shared table.
        conditions_.code[1] = {"取引通貨", c.choice};
        const lists::ScreeningResult result = Run();
        EXPECT_EQ(Codes(result.rows), c.codes) << c.choice;
        std::size_t column = 0;
        while (result.list.columns[column].caption != "取引通貨") ++column;
        std::string shown;
        for (const lists::ListRow& row : result.list.rows) shown += row.cells[column].text + ",";
        EXPECT_EQ(shown, c.shown) << c.choice;
    }
    EXPECT_TRUE(ui_.presenter->boxes.empty());

    // The name index keeps three bytes of "人民元".
    conditions_.code[1] = {"取引通貨", "CNY:人民元"};
    const lists::ScreeningResult result = Run();
    // A single company under the CHN key, with its currency stored as the name rather than the
    // code. The target must still report CNY.
    marketdata::CdmTbl master{testsupport::MarketCompany("600000")};
    marketdata::InitKey("CHN", "", "1000", "", master[0].Key);
    master[0].Key.CorpCode = marketdata::FitField("600000", 20, "CorpCode");
    master[0].RptText[6] = "人民元";
    marketdata::WriteNameIndex(env_, "CHN", 1, master);
    const std::optional<charts::ChartTarget> target = lists::ScreeningRowChartTarget(env_, "000001", result.rows);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->currencyCode, "CNY");

    // The stocks listed in Hong Kong without a stored currency chart in Hong Kong dollars.
    conditions_.code[1] = {"取引通貨", "HKD:香港ドル"};
    const lists::ScreeningResult hongKong = Run();
    // Adds the two Hong Kong codes with no stored currency. One gets its market name through
    // MarketName and the other directly in InfoText, and both must chart in HKD.
    for (const char* code : {"00700", "00941"}) master.push_back(testsupport::MarketCompany(code));
    for (std::size_t i = 1; i < master.size(); ++i) {
        marketdata::InitKey("CHN", "", "1000", "", master[i].Key);
        master[i].Key.CorpCode = marketdata::FitField(i == 1 ? "00700" : "00941", 20, "CorpCode");
        master[i].RptText[6] = "";
    }
    marketdata::MarketName(master[1]) = "香港メインボード";
    master[2].InfoText[183 - 133] = "香港メイン";
    marketdata::WriteNameIndex(env_, "CHN", static_cast<long>(master.size()), master);
    // Rows 000002 and 000003 of the HKD run are the two Hong Kong listings.
    for (const char* row : {"000002", "000003"}) {
        const std::optional<charts::ChartTarget> listed = lists::ScreeningRowChartTarget(env_, row, hongKong.rows);
        ASSERT_TRUE(listed) << row;
        EXPECT_EQ(listed->currencyCode, "HKD") << row;
    }
}

TEST_F(ScreeningTest, TheListLimitListsOneThousandAndRefusesOneMore) {
    // 1001 rows, of which only the first is USA, so the JPN filter leaves exactly the limit of
    // 1000.
    std::vector<AnalysisRec> table(1001, Row({{1, "JPN"}, {2, "1000"}, {8, "1"}}));
    table[0].Field[1] = "USA";
    common::State().analysisTable = table;
    conditions_.code[0] = {"国", "JPN"};
    EXPECT_EQ(Run().list.rows.size(), 1000u);
    // Without a filter, 1001 rows exceed the limit. The run lists nothing and shows one box, whose
    // opening gives the limit and the count.
    conditions_.code[0] = {};
    const lists::ScreeningResult over = Run();
    EXPECT_EQ(over.outcome, lists::ScreeningOutcome::OverLimit);
    EXPECT_TRUE(over.list.rows.empty());
    ASSERT_EQ(ui_.presenter->boxes.size(), 1u);
    EXPECT_EQ(ui_.presenter->boxes[0].text.rfind("対象データが１０００件を超えました（対象データ１００１件）　\r\n", 0),
              0u);

    // With the setting blank, even the single USA row is over the limit.
    common::WriteSetting(common::SettingKeyPath("Common", "ListMax"), "");
    conditions_.code[0] = {"国", "USA"};
    EXPECT_EQ(Run().outcome, lists::ScreeningOutcome::OverLimit);
}

TEST_F(ScreeningTest, NoInformationNoRowLeftAndRefusedBoundsEndTheRun) {
    // No shared table and no files: the run ends at once, with one box.
    EXPECT_EQ(Run().outcome, lists::ScreeningOutcome::NoAnalysisInfo);
    ASSERT_EQ(ui_.presenter->boxes.size(), 1u);
    EXPECT_EQ(ui_.presenter->boxes[0].text.rfind("分析情報が存在しません。　\r\n\r\n", 0), 0u);

    common::State().analysisTable = Market();
    // No price reaches 121, so every row is filtered out.
    conditions_.range[0] = {"取引値", "121", ""};
    EXPECT_EQ(Run().outcome, lists::ScreeningOutcome::NothingLeft);
    EXPECT_EQ(ui_.presenter->boxes.back().text, "抽出対象のデータはありませんでした。　");

    // A seventeen-digit upper bound is refused before filtering. It reports the condition's index,
    // 1, and that the upper bound was the bad one, even though the earlier condition alone would
    // have left nothing.
    conditions_.range[1] = {"出来高", "1", "99999999999999999"};
    const lists::ScreeningResult refused = Run();
    EXPECT_EQ(refused.outcome, lists::ScreeningOutcome::BadBound);
    EXPECT_EQ(refused.badRow, 1u);
    EXPECT_TRUE(refused.badBoundIsTo);
}

TEST(ScreeningList, BadPositionsGiveBlankCellsAndHiddenColumnsAreLeftOut) {
    testsupport::ProgramFolder folder(true);
    // Eight default columns: the first gets a position past the record, the third loses its
    // companion, and the fourth is hidden.
    std::vector<lists::ListColumnRec> columns = lists::BuildDefaultColumns();
    columns.resize(8);
    columns[0].ColNo = 300;
    columns[2].CompanionCol = 0;
    columns[3].Hidden = 1;
    common::MSGRec msg;
    std::vector<lists::ColumnSortState> states;
    const lists::ListData list = lists::FillScreeningList(msg, Market(), columns, states);
    // The seven shown columns plus № and the sort key. The hidden fourth column is skipped, so
    // index 4 is the fifth catalogue column.
    ASSERT_EQ(list.columns.size(), 9u);
    EXPECT_EQ(list.columns[1].caption, "国");
    // A column whose position is outside the record shows a blank cell.
    EXPECT_EQ(list.rows[0].cells[1].text, " ");
    // With no companion, the market cell is only the code.
    EXPECT_EQ(list.rows[0].cells[3].text, "0001");
    EXPECT_EQ(list.columns[4].caption, "ｾｸﾀｰ");
    EXPECT_EQ(states.size(), 9u);
}

TEST(ScreeningList, StoredConditionsSampleShowsThirtyDatedRows) {
    // Thirty rows, dated from the day before the given date back one day per row, so the leap day
    // counts as one of them.
    const lists::ListData sample = lists::StoredConditionsSample({2024, 3, 1});
    ASSERT_EQ(sample.rows.size(), 30u);
    EXPECT_EQ(sample.columns[2].caption, "保存名称");
    EXPECT_EQ(sample.rows[0].cells[0].text, "2024/02/29");
    EXPECT_EQ(sample.rows[29].cells[0].text, "2024/01/31");
    EXPECT_EQ(sample.rows[0].cells[1].text, "jikoku");
    EXPECT_EQ(sample.rows[0].cells[2].colour, (charts::Rgb{255, 0, 0}));
}

}  // namespace

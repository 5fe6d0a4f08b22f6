/*
 * Tests two things. The first is the tab-separated line form of RpiRec records. The second is how
 * CheckStockSplit and CalcReportDerived fill a code master record's report texts from price rows
 * and split rows. Row derives each price row's other columns from its close and date, so an
 * assertion can tell which row a copied value came from. The StockSplit and ReportDerived fixtures
 * take ErrorLog from CodeMasterTest, and the tests use it to check which results were logged as
 * out of range.
 */
#include "marketdata/companies/market_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/numbers/date.h"
#include "tests/marketdata/companies/code_master_fixture.h"

namespace {

using marketdata::CdmRec;
using marketdata::PriceRec;
using marketdata::RpiRec;

// Wraps the out-parameter form of RpiRecToLine so lines can be compared directly, as in the round
// trip below.
std::string LineOf(const RpiRec& rec) {
    std::string line;
    marketdata::RpiRecToLine(rec, line);
    return line;
}

// Open, high and low around the close: the close, 10 above it and 1 below;
// the volume the date's digits, so that a test sees which row it came from.
PriceRec Row(const std::string& date, const std::string& close, const std::string& adjusted = "0") {
    PriceRec row;
    row.Text[0] = date;
    row.Text[1] = close;
    // The close must be an integer string, since std::stol throws otherwise; a close of "1500"
    // gives a high of "1510" and a low of "1499".
    row.Text[2] = std::to_string(std::stol(close) + 10);
    row.Text[3] = std::to_string(std::stol(close) - 1);
    row.Text[4] = close;
    // Expects a yyyy/mm/dd date, so "2024/03/01" gives the volume "20240301".
    row.Text[5] = date.substr(0, 4) + date.substr(5, 2) + date.substr(8, 2);
    row.Text[6] = adjusted;
    return row;
}

PriceRec SplitRow(const std::string& date, std::vector<std::string> pieces) {
    PriceRec row;
    row.Text[0] = date;
    // Pads missing pieces with empty strings and drops any past five, so a single piece fills
    // column 1 only and columns 2-5 stay empty.
    pieces.resize(5);
    for (std::size_t c = 0; c < 5; ++c) row.Text[c + 1] = pieces[c];
    return row;
}

// The error log names this company "JPN-7203", as the range test below checks.
CdmRec Master() {
    CdmRec cdm;
    marketdata::InitCdmRec(cdm, 1);
    marketdata::InitKey("JPN", "", "1000", "", cdm.Key);
    cdm.Key.CorpCode = marketdata::FitField("7203", 20, "CorpCode");
    return cdm;
}

TEST(MarketReportLine, TextsFollowTheKeyFlatAndShortLinesStillRead) {
    RpiRec rec;
    marketdata::InitKey("USA", "", "1000", "", rec.Key);
    rec.Key.UpdateDate = "2024/03/01";
    // Texts start at index 1, so index 0 is never set.
    for (std::size_t n = 1; n <= 150; ++n) rec.Text[n] = "値" + std::to_string(n);

    const std::string line = LineOf(rec);
    const auto fields = marketdata::SplitTabs(line);
    // 16 key fields come first, then the 150 texts, so Text[n] lands at field 15 + n.
    ASSERT_EQ(fields.size(), 166u);
    EXPECT_EQ(fields[14], "2024/03/01");
    EXPECT_EQ(fields[16], "値1");
    EXPECT_EQ(fields[16 + 94], "値95");
    EXPECT_EQ(fields[165], "値150");

    RpiRec back;
    ASSERT_TRUE(marketdata::LineToRpiRec(line, back));
    EXPECT_EQ(back.Text[150], "値150");
    EXPECT_EQ(LineOf(back), line);
    // A trailing tab makes 167 fields, and a line with that count is refused.
    EXPECT_FALSE(marketdata::LineToRpiRec(line + "\t", back));
    // An empty record still writes all 166 fields.
    EXPECT_EQ(marketdata::SplitTabs(LineOf(RpiRec{})).size(), 166u);

    // A line of the older 110-field form: texts 1-94, the rest empty.
    std::string shortLine = line.substr(0, line.find("\t値95"));
    RpiRec old;
    // Set before parsing to show that a short line clears the texts it does not carry instead of
    // leaving earlier values.
    old.Text[120] = "stale";
    ASSERT_TRUE(marketdata::LineToRpiRec(shortLine, old));
    EXPECT_EQ(old.Text[94], "値94");
    EXPECT_EQ(old.Text[95], "");
    EXPECT_EQ(old.Text[120], "");
    // 111 fields is neither form and is refused; the next check shows the earlier Text[94]
    // survives the refused parse.
    EXPECT_FALSE(marketdata::LineToRpiRec(shortLine + "\tone more", old));
    EXPECT_EQ(old.Text[94], "値94");

    RpiRec target;
    marketdata::InitKey("JPN", "", "2000", "", target.Key);
    // The target keeps its own key market while the texts come over from rec.
    marketdata::CopyRpiRec(target, rec);
    EXPECT_EQ(target.Key.Market, "JPN");
    EXPECT_EQ(target.Text[150], "値150");
}

class StockSplit : public marketdata_test::CodeMasterTest {};

TEST_F(StockSplit, RefreshesFromTheLatestRows) {
    // The rows run oldest first. The row of 2024/02/29 has adjusted close "0", so its plain close
    // 9 is what gets used.
    std::vector<PriceRec> rows{Row("2024/02/26", "900"), Row("2024/02/27", "950", "940"), Row("2024/02/28", "1000"),
                               Row("2024/02/29", "9", "0"), Row("2024/03/01", "1500")};
    // The newest row's adjusted close 1100 differs from its close 1500, so the test can see which
    // one RptText[9] takes.
    rows.back().Text[6] = "1100";
    // Columns 8-19 of the newest row are expected in RptText[23]-[34].
    for (std::size_t c = 8; c < 20; ++c) rows.back().Text[c] = "平均" + std::to_string(c);
    CdmRec cdm = Master();
    // The master's last date is earlier than the newest row, so the refresh goes ahead; the test
    // at 160 shows the opposite case.
    cdm.RptText[8] = "2024/02/29";
    cdm.RptText[7] = "1000";
    cdm.InfoText[6] = "100";
    cdm.InfoText[12] = "30";
    const std::string today = platform::DateText(platform::Now().date);

    marketdata::CheckStockSplit(cdm, rows, {});
    EXPECT_EQ(cdm.RptText[1], "2");
    EXPECT_EQ(cdm.RptText[2], today);
    EXPECT_EQ(cdm.RptText[3].size(), 8u);
    EXPECT_EQ(cdm.RptText[8], "2024/03/01");
    EXPECT_EQ(cdm.RptText[9], "1100");  // the adjusted close wins when above 0
    EXPECT_EQ(cdm.RptText[10], "20240301");
    EXPECT_EQ(cdm.RptText[11], "1500");
    EXPECT_EQ(cdm.RptText[12], "1510");
    EXPECT_EQ(cdm.RptText[13], "1499");
    EXPECT_EQ(cdm.RptText[15], "2024/02/29");
    // The previous row's adjusted close is 0, so its close 9 is taken. The next pairs step back
    // one row each, using the adjusted close where it is above 0.
    EXPECT_EQ(cdm.RptText[18], "9");
    EXPECT_EQ(cdm.RptText[19], "2024/02/28");
    EXPECT_EQ(cdm.RptText[20], "1000");
    EXPECT_EQ(cdm.RptText[21], "2024/02/27");
    EXPECT_EQ(cdm.RptText[22], "940");
    EXPECT_EQ(cdm.RptText[23], "平均8");
    EXPECT_EQ(cdm.RptText[34], "平均19");
    EXPECT_EQ(cdm.RptText[16], "1091");  // derived values follow the new price
    // 1100 price x 1000 shares (RptText[7]) x 100 unit (InfoText[6]) = 110000000.
    EXPECT_EQ(cdm.RptText[14], "110000000");
}

// Rows whose prices cannot be true (stored before such rows were refused)
// give no market value: the latest true rows do.
TEST_F(StockSplit, RowsWhosePricesCannotBeTrueArePassedOver) {
    std::vector<PriceRec> rows{Row("2024/02/27", "950"), Row("2024/02/28", "1000"), Row("2024/02/29", "1100"),
                               Row("2024/03/01", "1500"), Row("2024/03/04", "1600")};
    // All four prices at 0 make the newest row invalid.
    for (std::size_t c = 1; c <= 4; ++c) rows[4].Text[c] = "0";
    rows[3].Text[2] = "1000";  // high below low
    // A negative close makes 2024/02/28 invalid as well, so the previous pair skips to 2024/02/27.
    rows[1].Text[4] = "-5";
    CdmRec cdm = Master();

    marketdata::CheckStockSplit(cdm, rows, {});
    EXPECT_EQ(cdm.RptText[8], "2024/02/29");
    EXPECT_EQ(cdm.RptText[9], "1100");
    EXPECT_EQ(cdm.RptText[15], "2024/02/27");
    EXPECT_EQ(cdm.RptText[18], "950");

    CdmRec none = Master();
    // With no valid row at all, the date and price fields stay empty.
    marketdata::CheckStockSplit(none, std::vector<PriceRec>{rows[4]}, {});
    EXPECT_EQ(none.RptText[8], "");
    EXPECT_EQ(none.RptText[9], "");
}

// With one row there is no earlier row, so the previous-date and previous-price pairs keep their
// old contents. RptText[9] falls back to the close because the adjusted close is "0".
TEST_F(StockSplit, SingleRowKeepsThePreviousPairs) {
    CdmRec cdm = Master();
    for (std::size_t n : {15, 18, 19, 20, 21, 22}) cdm.RptText[n] = "old" + std::to_string(n);
    marketdata::CheckStockSplit(cdm, std::vector<PriceRec>{Row("2024/03/01", "1500", "0")}, {});
    EXPECT_EQ(cdm.RptText[9], "1500");
    for (std::size_t n : {15, 18, 19, 20, 21, 22}) EXPECT_EQ(cdm.RptText[n], "old" + std::to_string(n));
    EXPECT_EQ(cdm.RptText[16], "");  // "old18" is no previous close
}

// The master date 2024/03/02 is later than the only row, and the second call has no rows. Neither
// call changes anything, and the split rows are not applied either.
TEST_F(StockSplit, NothingChangesWithoutRowsOrWithALaterMasterDate) {
    CdmRec cdm = Master();
    cdm.RptText[8] = "2024/03/02";
    cdm.RptText[9] = "777";
    cdm.InfoText[21] = "1:5";
    const std::vector<PriceRec> split{SplitRow("2024/01/04", {"分割: 1株 -> 2株"})};
    marketdata::CheckStockSplit(cdm, std::vector<PriceRec>{Row("2024/03/01", "1500")}, split);
    marketdata::CheckStockSplit(cdm, {}, split);
    EXPECT_EQ(cdm.RptText[9], "777");
    EXPECT_EQ(cdm.RptText[1], "");
    EXPECT_EQ(cdm.InfoText[21], "1:5");
}

// The latest split row is the 2006 one; the 2007 row's text is no split and is passed over. Its
// text pieces are joined, trimmed and reduced to a ratio, as each case shows.
TEST_F(StockSplit, LatestSplitRowGivesDateAndCleanedText) {
    const struct {
        std::vector<std::string> pieces;
        std::string text;
    } cases[] = {
        {{"分割: 1株 -> 2株"}, "1:2"},
        {{"分割:", " 1株", " ->", " 2株", ""}, "1:2"},
        {{"2:1 Stock Split"}, "2:1"},
        {{"  分割: 1株 -> 1.5株  "}, "1:1.5"},
    };
    const std::vector<PriceRec> rows{Row("2024/03/01", "1500")};
    for (const auto& c : cases) {
        CdmRec cdm = Master();
        const std::vector<PriceRec> split{SplitRow("2004/05/20", {"分割: 1株 -> 5株"}),
                                          SplitRow("2006/01/04", c.pieces), SplitRow("2007/01/04", {"配当落ち"})};
        marketdata::CheckStockSplit(cdm, rows, split);
        EXPECT_EQ(cdm.InfoText[20], "2006/01/04") << c.text;
        EXPECT_EQ(cdm.InfoText[21], c.text);
    }

    // When no split row is found, the earlier split date and ratio are cleared.
    CdmRec cdm = Master();
    cdm.InfoText[20] = "2000/01/01";
    cdm.InfoText[21] = "1:3";
    marketdata::CheckStockSplit(cdm, rows, std::vector<PriceRec>{SplitRow("2007/01/04", {"配当落ち"})});
    EXPECT_EQ(cdm.InfoText[20], "");
    EXPECT_EQ(cdm.InfoText[21], "");
}

class ReportDerived : public marketdata_test::CodeMasterTest {};

// Change is price minus previous close, for example 1100 - 1000 = 100. Ratio is change / previous,
// rounded to four places: -200 / 1200 = -0.1667. Market value is price x shares x unit, for
// example 1100 x 10 x 0.5 = 5500. Yield is per-share value / price x 100, for example 30 / 1100 x
// 100 = 2.7273. Commas are accepted, and unreadable or missing inputs give 0.
TEST_F(ReportDerived, ValuesFromPriceCloseSharesAndPerShareValue) {
    const struct {
        std::string price, previous, shares, unit, perShare;
        std::string change, ratio, marketValue, yield;
    } cases[] = {
        {"1100", "1000", "1000", "100", "30", "100", "0.1", "110000000", "2.7273"},
        {"1,100", "1,000", "", "100", "abc", "100", "0.1", "0", "0"},
        {"1000", "1200", "1000", "", "0", "-200", "-0.1667", "0", "0"},
        // Without a price and a previous close above 0 the change is not known.
        {"1100", "0", "10", "0.5", "11", "", "", "5500", "1"},
        {"1100", "-5", "10", "1", "", "", "", "11000", "0"},
        {"0", "1000", "1000", "100", "30", "", "", "0", "0"},
        {"N/A", "1000", "1000", "100", "30", "", "", "0", "0"},
        // 400000 x 5000000000 leaves the Currency range before the third factor brings it back.
        {"400000", "", "5000000000", "0.0001", "", "", "", "200000000000", "0"},
    };
    for (const auto& c : cases) {
        CdmRec cdm = Master();
        cdm.RptText[9] = c.price;
        cdm.RptText[18] = c.previous;
        cdm.RptText[7] = c.shares;
        cdm.InfoText[6] = c.unit;
        cdm.InfoText[12] = c.perShare;
        marketdata::CalcReportDerived(cdm);
        EXPECT_EQ(cdm.RptText[16], c.change) << c.price << " " << c.previous;
        EXPECT_EQ(cdm.RptText[17], c.ratio) << c.price << " " << c.previous;
        EXPECT_EQ(cdm.RptText[14], c.marketValue) << c.price << " " << c.shares << " " << c.unit;
        EXPECT_EQ(cdm.InfoText[13], c.yield) << c.price << " " << c.perShare;
    }
    // None of these cases reaches the logged out-of-range path.
    EXPECT_EQ(ErrorLog(), "");
}

TEST_F(ReportDerived, ResultsBeyondTheRangeShowZeroAndAreLogged) {
    CdmRec cdm = Master();
    // Change, 900000000000 - 0.0001, still fits. The ratio, about 9e15, and the market value, 9e11
    // x 1e9 x 1000, do not fit, so both become "0" and are logged.
    cdm.RptText[9] = "900000000000";
    cdm.RptText[18] = "0.0001";
    cdm.RptText[7] = "1000000000";
    cdm.InfoText[6] = "1000";
    cdm.InfoText[12] = "5";
    marketdata::CalcReportDerived(cdm);
    EXPECT_EQ(cdm.RptText[16], "899999999999.9999");
    EXPECT_EQ(cdm.RptText[17], "0");
    EXPECT_EQ(cdm.RptText[14], "0");
    EXPECT_EQ(cdm.InfoText[13], "0");  // 5 / 900000000000 x 100 rounds to 0 within range

    const std::string log = ErrorLog();
    // The log line names the field, the company as market-code, and the price.
    EXPECT_NE(log.find("計算結果が範囲を超えたため0としました。　RptText14　JPN-7203　株価=900000000000"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("RptText17"), std::string::npos) << log;

    cdm.RptText[9] = "99999999999999999999";  // a number, but none a Currency can hold
    marketdata::CalcReportDerived(cdm);
    // With a price no Currency can hold, the change is left empty while the market value still
    // shows 0.
    EXPECT_EQ(cdm.RptText[16], "");
    EXPECT_EQ(cdm.RptText[14], "0");
}

}  // namespace

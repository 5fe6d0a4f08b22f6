// From a market report to the code master: the mapping, the currency
// conversion of the figures and the day's quote in the price series.
#include "collect/company_pages/report_to_code_master.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "collect/prices/price_row_files.h"
#include "common/files/data_file.h"
#include "common/state/run_state.h"
#include "common/tasks/run_env.h"
#include "marketdata/prices/price_series.h"
#include "platform/text/cp932.h"
#include "tests/support/file_bytes.h"
#include "tests/support/program_folder.h"
#include "tests/support/unreadable_paths.h"

namespace {

using marketdata::CdmRec;
using marketdata::RpiRec;
using platform::Currency;

constexpr const char* kPage = "http://quotes.example/q?s=7203&d=t";

CdmRec Stock(const std::string& market) {
    CdmRec cdm;
    marketdata::InitCdmRec(cdm, 1);
    marketdata::InitKey(market, "", "1000", "", cdm.Key);
    cdm.Key.CorpCode = marketdata::FitField("7203", 20, "CorpCode");
    return cdm;
}

RpiRec Report() {
    RpiRec rpi;
    rpi.Key.UpdateDate = "2024/03/01";
    rpi.Key.UpdateTime = "15:10:00";
    for (std::size_t n = 1; n <= 150; ++n) rpi.Text[n] = "f" + std::to_string(n);
    const std::pair<std::size_t, const char*> numbers[] = {
        {4, "2024/02/29"}, {5, "09:00:00"}, {6, "JPY"},     {7, "1"},      {8, "100"},   {9, "2024/03/01"},
        {10, "1100"},      {13, "0.5"},     {14, "1000"},   {15, "12.5"},  {16, "M"},    {18, "1.2"},
        {19, "B"},         {20, "1010"},    {21, "1120"},   {22, "990"},   {32, "5000"}, {35, "3000"},
        {36, "500"},       {40, "30"},      {42, "セント"}, {47, "81.2"},  {48, ""},     {50, "1000000"},
        {53, " 1.2 "},     {55, "1000.5"},  {56, ""},       {70, "202403"}};
    for (const auto& [n, text] : numbers) rpi.Text[n] = text;
    return rpi;
}

TEST(ReportToCodeMaster, MapsTheReportIntoTheRecord) {
    testsupport::ProgramFolder folder;
    CdmRec cdm = Stock("JPN");
    cdm.InfoText[8] = "kept";
    collect::ReportToCdmRec(cdm, Report(), false);
    EXPECT_EQ(cdm.RptText[1], "1");
    EXPECT_EQ(cdm.RptText[2], "2024/03/01");
    EXPECT_EQ(cdm.RptText[3], "15:10:00");
    EXPECT_EQ(cdm.RptText[4], "2024/02/29");
    EXPECT_EQ(cdm.RptText[6], "JPY");
    EXPECT_EQ(cdm.RptText[7], "1");
    EXPECT_EQ(cdm.RptText[8], "2024/03/01");
    EXPECT_EQ(cdm.RptText[9], "1100");
    EXPECT_EQ(cdm.RptText[10], "12500000");
    EXPECT_EQ(cdm.RptText[11], "1010");
    EXPECT_EQ(cdm.RptText[13], "990");
    EXPECT_EQ(cdm.RptText[18], "1000");
    // Derived: change, ratio, minimum purchase amount (price x rate x unit),
    // yield.
    EXPECT_EQ(cdm.RptText[16], "100");
    EXPECT_EQ(cdm.RptText[17], "0.1");
    EXPECT_EQ(cdm.RptText[14], "110000");
    EXPECT_EQ(cdm.ProcMark[6].MarkFlag, "1");
    EXPECT_EQ(cdm.ProcMark[6].MarkDate, "2024/03/01");
    EXPECT_EQ(cdm.ProcMark[6].MarkTime, "15:10:00");
    EXPECT_EQ(cdm.InfoText[3], "202403");
    EXPECT_EQ(cdm.InfoText[6], "100");
    EXPECT_EQ(cdm.InfoText[7], "5000");
    EXPECT_EQ(cdm.InfoText[8], "kept");
    EXPECT_EQ(cdm.InfoText[12], "0.3");
    EXPECT_EQ(cdm.InfoText[13], "0.0273");  // 0.3 / 1100 x 100
    EXPECT_EQ(cdm.InfoText[15], "81.2");
    EXPECT_EQ(cdm.InfoText[16], "1000.5");
    EXPECT_EQ(cdm.InfoText[18], "1200000000");
    EXPECT_EQ(cdm.InfoText[19], "B");
    EXPECT_EQ(cdm.InfoText[61], "1.2");

    // The financials page's share counts arrive in shares.
    CdmRec china = Stock("CHN");
    collect::ReportToCdmRec(china, Report(), true);
    EXPECT_EQ(china.InfoText[7], "5000");
    EXPECT_EQ(china.InfoText[8], "3000");
    EXPECT_EQ(china.InfoText[9], "500");
}

// A quote without a price ("---", 0, a negative one, one beyond the range
// that the reader gave as 0) leaves every figure of the quote as the series
// or an earlier quote left it: no zero volume, change or -100 % ratio. The
// company figures of the page are taken all the same.
TEST(ReportToCodeMaster, AQuoteWithoutAPriceLeavesTheQuoteFigures) {
    testsupport::ProgramFolder folder;
    for (const char* price : {"0", "-5", "---", "", "1e308"}) {
        CdmRec cdm = Stock("JPN");
        cdm.RptText[1] = "2";
        cdm.RptText[7] = "1";
        cdm.RptText[8] = "2024/02/29";
        cdm.RptText[9] = "908";
        cdm.RptText[10] = "12300";
        cdm.RptText[18] = "910";
        marketdata::CalcReportDerived(cdm);
        const CdmRec before = cdm;
        RpiRec rpi = Report();
        rpi.Text[10] = price;
        rpi.Text[15] = "0";
        rpi.Text[14] = "0";
        EXPECT_FALSE(collect::QuoteGivesPrice(rpi)) << price;
        collect::ReportToCdmRec(cdm, rpi, false);
        // All but the minimum purchase amount, which the page's unit shares change.
        for (std::size_t n = 1; n <= 34; ++n) {
            if (n != 14) {
                EXPECT_EQ(cdm.RptText[n], before.RptText[n]) << price << " " << n;
            }
        }
        EXPECT_EQ(cdm.RptText[16], "-2");
        EXPECT_EQ(cdm.RptText[17], "-0.0022");
        EXPECT_EQ(cdm.InfoText[3], "202403") << price;
        EXPECT_EQ(cdm.InfoText[6], "100") << price;
    }
    RpiRec priced = Report();
    EXPECT_TRUE(collect::QuoteGivesPrice(priced));
    // Without a price held either, the change is not known: blank, not 0.
    CdmRec bare = Stock("JPN");
    RpiRec dashes = Report();
    dashes.Text[10] = "0";
    collect::ReportToCdmRec(bare, dashes, false);
    EXPECT_EQ(bare.RptText[9], "");
    EXPECT_EQ(bare.RptText[10], "");
    EXPECT_EQ(bare.RptText[16], "");
    EXPECT_EQ(bare.RptText[17], "");
}

TEST(ReportToCodeMaster, ConvertsTheFiguresByTheRate) {
    testsupport::ProgramFolder folder;
    CdmRec cdm = Stock("USA");
    cdm.RptText[6] = "USD";
    cdm.RptText[7] = "2";
    cdm.RptText[9] = "10.25";
    cdm.RptText[11] = "-";
    cdm.RptText[12] = "";
    cdm.InfoText[18] = "5000000000";
    collect::ConvertReportFigures(cdm);
    // At full precision: the lists format each as their column says.
    EXPECT_EQ(cdm.InfoText[22], "20.5");
    EXPECT_EQ(cdm.InfoText[23], "");
    EXPECT_EQ(cdm.InfoText[24], "");
    EXPECT_EQ(cdm.InfoText[37], "10000");

    CdmRec noRate = cdm;
    noRate.RptText[7] = " ";
    collect::ConvertReportFigures(noRate);
    EXPECT_EQ(noRate.InfoText[22], "20.5");  // as it was
    // A rate that is no number above 0 is no rate: a negative one would
    // make every figure negative yen.
    for (const char* rate : {"0", "-150.25", "1e308", "1000000000000000000000000000000000000000"}) {
        CdmRec falseRate = cdm;
        falseRate.RptText[7] = rate;
        collect::ConvertReportFigures(falseRate);
        EXPECT_EQ(falseRate.InfoText[22], "") << rate;
        EXPECT_EQ(falseRate.InfoText[37], "") << rate;
    }
    marketdata::RpiRec rpi;
    rpi.Text[10] = "150";
    collect::ConvertReportCurrency(Currency(-2), rpi);
    collect::ConvertReportCurrency(Currency(), rpi);
    EXPECT_EQ(rpi.Text[23], "");

    // Beyond the fixed-point range: the failure text, not a wrapped number.
    cdm.RptText[9] = "900000000000";
    cdm.RptText[7] = "5000";
    collect::ConvertReportFigures(cdm);
    EXPECT_EQ(cdm.InfoText[22], "0");

    std::string target = "old";
    collect::ConvertFigure(Currency(3), Currency(1), "1,000", target);
    EXPECT_EQ(target, "3000");
}

TEST(ReportToCodeMaster, TheDaysQuoteJoinsTheSeries) {
    testsupport::ProgramFolder folder;
    common::EnvRec env;
    common::CCENV00M(env);
    CdmRec cdm = Stock("CHN");
    const std::string namePart = marketdata::PriceFileNamePart(cdm.Key, "D");
    std::vector<marketdata::PriceRec> held(2);
    held[0].Text = {"2024/02/28", "9", "10", "8", "9.5", "1000", "9.5"};
    held[1].Text = {"2024/03/01", "9", "10", "8", "9.6", "1000", "9.6"};
    for (auto& row : held) marketdata::PriceRecToValues(row);
    collect::CFHPC50M(env, marketdata::kPriceSeriesFileNumber, held, namePart, ".txt");

    RpiRec rpi = Report();
    rpi.Text[7] = "19.5";
    marketdata::PriceRec row;
    ASSERT_TRUE(collect::PriceRowFromReport(cdm, rpi, true, row));
    EXPECT_EQ(row.Text[5], "12500000");
    EXPECT_EQ(row.Text[7], "*");
    rpi.Text[16] = "";
    ASSERT_TRUE(collect::PriceRowFromReport(cdm, rpi, true, row));
    EXPECT_EQ(row.Text[5], "12500");
    RpiRec noVolume = rpi;
    noVolume.Text[15] = "0";
    EXPECT_FALSE(collect::PriceRowFromReport(cdm, noVolume, true, row));
    RpiRec noDay = rpi;
    noDay.Text[9] = "1900/01/01";
    EXPECT_FALSE(collect::UpdatePriceFromReport(env, cdm, noDay, true, kPage));

    collect::ReportToCdmRec(cdm, rpi, true);
    ASSERT_TRUE(collect::UpdatePriceFromReport(env, cdm, rpi, true, kPage));
    std::vector<marketdata::PriceRec> rows;
    ASSERT_TRUE(marketdata::LoadPriceSeriesByNumber(env, marketdata::kPriceSeriesFileNumber, namePart, ".txt", rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].Text[0], "2024/03/01");  // the report's row replaced the day's
    EXPECT_EQ(rows[1].Text[4], "1100");
    EXPECT_EQ(rows[1].Text[7], "*");
    EXPECT_EQ(cdm.Term[1].FirstDate, "2024/02/28");
    EXPECT_EQ(cdm.Term[1].LastDate, "2024/03/01");
    EXPECT_EQ(cdm.ProcMark[1].MarkFlag, "1");
    // The market values stay marked as the report's, not the series'.
    EXPECT_EQ(cdm.RptText[1], "1");
    EXPECT_EQ(cdm.RptText[2], "2024/03/01");
    EXPECT_EQ(cdm.RptText[3], "15:10:00");
    EXPECT_EQ(cdm.RptText[9], "1100");
    EXPECT_EQ(cdm.RptText[18], "9.5");
    EXPECT_EQ(cdm.InfoText[22], "21450");  // 1100 x 19.5
    EXPECT_FALSE(std::filesystem::exists(
        common::BuildDataFilePath(marketdata::kPriceSeriesFileNumber, 0, 0, namePart, ".tmp", env)));
}

// The report adds or replaces its own day only: stored lines that the
// loader passes over (a price 0, a stock's quantity 0, a cell that is no
// number, a blank in the date) stay in the file as they are.
TEST(ReportToCodeMaster, TheDaysQuoteKeepsEveryStoredLine) {
    testsupport::ProgramFolder folder;
    common::EnvRec env;
    common::CCENV00M(env);
    CdmRec cdm = Stock("JPN");
    const std::filesystem::path series = common::BuildDataFilePath(
        marketdata::kPriceSeriesFileNumber, 0, 0, marketdata::PriceFileNamePart(cdm.Key, "D"), ".txt", env);
    const std::string held =
        "2024/02/26\t9\t10\t8\t9.5\t0\t9.5\r\n"
        "2024/02/27\t0\t0\t0\t0\t1000\t0\r\n"
        "2024/02/28\t9\tn/a\t8\t9.5\t1000\t9.5\r\n"
        "2024/02/29 \t9\t10\t8\t9.5\t1000\t9.5\r\n"
        "2024/03/04\t9\t10\t8\t9.7\t1000\t9.7\r\n";
    testsupport::WriteBytes(series, held);
    RpiRec rpi = Report();
    rpi.Text[15] = "12500";
    const std::string added = "2024/03/01\t1010\t1120\t990\t1100\t12500\t1100\t*\r\n";

    ASSERT_TRUE(collect::UpdatePriceFromReport(env, cdm, rpi, false, kPage));
    std::string expected = held;
    expected.insert(expected.find("2024/03/04"), added);
    EXPECT_EQ(testsupport::ReadBytes(series), expected);
    // The price term is that of the file.
    EXPECT_EQ(cdm.Term[1].FirstDate, "2024/02/26");
    EXPECT_EQ(cdm.Term[1].LastDate, "2024/03/04");

    // A later report of the same day takes its row's place.
    rpi.Text[10] = "1105";
    ASSERT_TRUE(collect::UpdatePriceFromReport(env, cdm, rpi, false, kPage));
    std::string replaced = expected;
    replaced.replace(replaced.find(added), added.size(), "2024/03/01\t1010\t1120\t990\t1105\t12500\t1105\t*\r\n");
    EXPECT_EQ(testsupport::ReadBytes(series), replaced);
}

// A quote whose prices cannot be true adds no row: the series file stays as
// it was, the record's series values and term too, and the error log names
// the stock, the day and the page. A quote without a price (0, no trade)
// adds none either, silently.
TEST(ReportToCodeMaster, AQuoteWhosePricesCannotBeTrueAddsNoRow) {
    testsupport::ProgramFolder folder;
    common::EnvRec env;
    common::CCENV00M(env);
    common::SetTaskWorkPaths(61, 1, env);
    const auto errorLog = [] {
        const std::string& path = common::State().errorLogPath;
        return std::filesystem::exists(path) ? platform::FromCp932(testsupport::ReadBytes(path)).text : "";
    };
    const std::filesystem::path series = common::BuildDataFilePath(
        marketdata::kPriceSeriesFileNumber, 0, 0, marketdata::PriceFileNamePart(Stock("JPN").Key, "D"), ".txt", env);
    const std::string held = "2024/02/28\t9\t10\t8\t9.5\t1000\t9.5\r\n";
    testsupport::WriteBytes(series, held);

    struct Case {
        const char* what;
        std::size_t field;  // 10 close, 20 open, 21 high, 22 low
        const char* text;
        bool logged;
    };
    const Case cases[] = {
        {"open 0 (\"---\")", 20, "0", true},
        {"high not a number", 21, "NaN", true},
        {"low beyond range", 22, "1e308", true},
        {"low above the open", 22, "1015", true},
        {"high below the close", 21, "1050", true},
        {"negative close", 10, "-1100", true},
        {"empty low", 22, "", true},
        {"no trade", 10, "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CdmRec cdm = Stock("JPN");
        cdm.InfoText[171 - 133] = "トヨタ自動車";
        cdm.Term[1] = {"2024/02/28", "2024/02/28"};
        RpiRec rpi = Report();
        rpi.Text[15] = "12500";
        rpi.Text[c.field] = c.text;
        collect::ReportToCdmRec(cdm, rpi, false);
        const CdmRec reported = cdm;
        const std::size_t logged = errorLog().size();

        EXPECT_FALSE(collect::UpdatePriceFromReport(env, cdm, rpi, false, kPage));
        EXPECT_EQ(testsupport::ReadBytes(series), held);
        EXPECT_EQ(cdm.Term[1].LastDate, "2024/02/28");
        EXPECT_EQ(cdm.RptText, reported.RptText);
        EXPECT_EQ(cdm.ProcMark[1].MarkFlag, reported.ProcMark[1].MarkFlag);
        const std::string errors = errorLog().substr(logged);
        const std::string line =
            "E0:ErrApl ,00,株価時系列の価格が不正です（除外）。　7203 : トヨタ自動車　日付=<2024/03/01>　" +
            std::string(kPage);
        EXPECT_EQ(errors.find(line) != std::string::npos, c.logged) << errors;
    }
}

// A series or split file that is there but cannot be read takes no quote:
// it stays as it is, the series file too, the record's term as well, and
// the error log names the stock, the file and why.
TEST(ReportToCodeMaster, AFileThatCannotBeReadTakesNoQuote) {
    testsupport::ProgramFolder folder;
    common::EnvRec env;
    common::CCENV00M(env);
    common::SetTaskWorkPaths(61, 1, env);
    const std::string held = "2024/02/28\t9\t10\t8\t9.5\t1000\t9.5\r\n";
    const struct {
        const char* code;
        long fileNumber;
        testsupport::Unreadable kind;
        const char* reason;
    } cases[] = {
        {"7201", marketdata::kPriceSeriesFileNumber, testsupport::Unreadable::kFolder, "フォルダです"},
        {"7202", marketdata::kSplitFileNumber, testsupport::Unreadable::kLinkLoop,
         "シンボリックリンクが循環しています"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        CdmRec cdm = Stock("JPN");
        cdm.Key.CorpCode = marketdata::FitField(c.code, 20, "CorpCode");
        cdm.InfoText[171 - 133] = "銘柄" + std::string(c.code);
        cdm.Term[1] = {"2024/02/28", "2024/02/28"};
        const auto file = [&](long fileNumber) {
            return std::filesystem::path(
                common::BuildDataFilePath(fileNumber, 0, 0, marketdata::PriceFileNamePart(cdm.Key, "D"), ".txt", env));
        };
        const std::filesystem::path series = file(marketdata::kPriceSeriesFileNumber);
        testsupport::MakeUnreadable(file(c.fileNumber), c.kind);
        if (c.fileNumber != marketdata::kPriceSeriesFileNumber) testsupport::WriteBytes(series, held);
        RpiRec rpi = Report();
        rpi.Text[15] = "12500";

        EXPECT_FALSE(collect::UpdatePriceFromReport(env, cdm, rpi, false, kPage));

        EXPECT_EQ(std::filesystem::symlink_status(file(c.fileNumber)).type(),
                  c.kind == testsupport::Unreadable::kFolder ? std::filesystem::file_type::directory
                                                             : std::filesystem::file_type::symlink);
        if (c.fileNumber != marketdata::kPriceSeriesFileNumber) {
            EXPECT_EQ(testsupport::ReadBytes(series), held);
        }
        EXPECT_EQ(cdm.Term[1].LastDate, "2024/02/28");
        const std::string errors = platform::FromCp932(testsupport::ReadBytes(common::State().errorLogPath)).text;
        EXPECT_NE(
            errors.find("株価時系列ファイルを読み込めないため、株価を追加しませんでした。　" + std::string(c.code) +
                        " : 銘柄" + c.code + "　" + file(c.fileNumber).string() + ": " + c.reason),
            std::string::npos)
            << errors;
    }
}

}  // namespace

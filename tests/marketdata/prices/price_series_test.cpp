/*
 * Checks reading and writing of a stock's daily price series file. The fixture sets up the program
 * folder and environment, writes a series where the loader looks for it, and reads the error log
 * back from CP932. The loaders split each line into text columns and take only some column counts.
 * They drop rows whose prices read as 0, put rows in date order keeping the last of each date, and
 * log what they skip. A missing file gives false and no rows, while a path that cannot be read
 * raises a file access error. The writers drop commas only from texts that read as numbers.
 */
#include "marketdata/prices/price_series.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "common/files/data_file.h"
#include "common/files/text_file_write.h"
#include "common/state/run_state.h"
#include "common/tasks/run_env.h"
#include "platform/text/cp932.h"
#include "platform/text/utf8_text.h"
#include "tests/support/file_bytes.h"
#include "tests/support/program_folder.h"
#include "tests/support/stock_key.h"
#include "tests/support/trapped.h"
#include "tests/support/unreadable_paths.h"

namespace {

using platform::Currency;

// Market "JPN" and code "7203" stay fixed and only the category varies; the category decides
// whether a row without quantity is kept, as the "1000" and "0010" cases show.
marketdata::Key StockKey(const std::string& category) { return testsupport::StockKey("JPN", category, "7203"); }

class PriceSeries : public ::testing::Test {
protected:
    // The flag goes to ProgramFolder; AnalysisPriceSeries sets it, and with it a date text holding
    // a blank is kept instead of dropped.
    explicit PriceSeries(bool korvane = false) : folder_(korvane) {
        common::CCENV00M(env_);
        common::SetTaskWorkPaths(0, 0, env_);
    }

    // The daily series file of the stock, written as the collectors write it.
    void WriteSeries(const marketdata::Key& key, const std::vector<std::string>& lines) {
        // Built from the same name part and ".txt" that the loader uses for a blank extension, so
        // Load reads exactly this file.
        common::CFFIL30M(lines, common::BuildDataFilePath(marketdata::kPriceSeriesFileNumber, 0, 0,
                                                          marketdata::PriceFileNamePart(key, "D"), ".txt", env_));
    }

    // The daily series of the stock; a blank extension means ".txt".
    bool Load(const std::string& category, std::vector<marketdata::PriceRec>& rows) {
        return marketdata::LoadPriceSeries(marketdata::kPriceSeriesFileNumber, env_, StockKey(category), "D", "", "",
                                           rows);
    }

    // The log is kept in CP932, so it is converted before the test's own literals are searched for
    // in it.
    std::string ErrorLog() { return platform::FromCp932(testsupport::ReadBytes(common::State().errorLogPath)).text; }

    testsupport::ProgramFolder folder_;
    common::EnvRec env_;
};

// Counts 7, 8, 12, 16 and 20 are taken and every other listed count is refused; a refused line
// leaves the record untouched, as the preset "old" in Text[19] shows.
TEST_F(PriceSeries, AcceptedColumnCounts) {
    const struct {
        std::size_t columns;
        bool accepted;
    } cases[] = {{6, false}, {7, true},   {8, true},   {9, false}, {11, false}, {12, true}, {13, false},
                 {16, true}, {17, false}, {19, false}, {20, true}, {21, false}, {23, false}};
    for (const auto& c : cases) {
        std::string line = "c0";
        for (std::size_t n = 1; n < c.columns; ++n) line += "\tc" + std::to_string(n);
        marketdata::PriceRec rec;
        rec.Text[19] = "old";
        EXPECT_EQ(marketdata::SplitPriceLine(line, rec), c.accepted) << c.columns;
        if (!c.accepted) {
            EXPECT_EQ(rec.Text[19], "old") << c.columns;
            continue;
        }
        // Text holds at most kPriceTextColumns columns, so a longer line is cut at that limit; the
        // text after the last column read must be blank, e.g. 8 columns give Text[7] = "c7" and
        // Text[8] = "".
        const std::size_t last = std::min<std::size_t>(c.columns, marketdata::kPriceTextColumns) - 1;
        EXPECT_EQ(rec.Text[last], "c" + std::to_string(last)) << c.columns;
        if (last + 1 < marketdata::kPriceTextColumns) {
            EXPECT_EQ(rec.Text[last + 1], "") << c.columns;
        }
    }
}

// The blanks around " D " are trimmed, and the parts follow in the order market, period letter,
// category, code.
TEST_F(PriceSeries, NamePart) { EXPECT_EQ(marketdata::PriceFileNamePart(StockKey("1000"), " D "), "-JPN-D-1000-7203"); }

// A code that cannot name a file names none: the name refuses it (error
// 52), and its stock has no series to load, whatever lies where the name
// would lead.
TEST_F(PriceSeries, CodeThatCannotNameAFileHasNoSeries) {
    // These codes are "..", hold a slash, climb out of the folder, hold "&" or are empty; for
    // each, the name part raises error 52, and both loaders return false and empty the outputs
    // they were given.
    for (const char* code : {"..", "a/b", "../Chart-JPN-D-1000-7203", "AB&s=1", ""}) {
        const marketdata::Key key = testsupport::StockKey("JPN", "1000", code);
        EXPECT_EQ(testsupport::ErrorNumberOf([&] { marketdata::PriceFileNamePart(key, "D"); }), 52) << code;
        std::vector<marketdata::PriceRec> rows(2);
        EXPECT_FALSE(marketdata::LoadPriceSeries(marketdata::kPriceSeriesFileNumber, env_, key, "D", "", ".txt", rows))
            << code;
        EXPECT_TRUE(rows.empty()) << code;
        std::vector<marketdata::PriceValues> values(2);
        EXPECT_FALSE(marketdata::LoadPriceSeriesValues(env_, key, "D", "", ".txt", values)) << code;
        EXPECT_TRUE(values.empty()) << code;
    }
    WriteSeries(StockKey("1000"), {"2004/01/05\t100\t110\t90\t105\t5000\t104"});
    // A file sits where code ".." would form the name "Chart-JPN-D-1000-...txt"; loading that key
    // still fails, so the loader never reaches it.
    testsupport::WriteBytes(folder_.data() / "Chart" / "Chart-JPN-D-1000-...txt", "2004/01/05\t1\t1\t1\t1\t1\t1\r\n");
    std::vector<marketdata::PriceRec> rows;
    EXPECT_FALSE(marketdata::LoadPriceSeries(marketdata::kPriceSeriesFileNumber, env_,
                                             testsupport::StockKey("JPN", "1000", ".."), "D", "", ".txt", rows));
}

// Unreadable texts read as 0 and the row then fails the filter; rows of a
// column count or date no writer produces are logged and skipped.
TEST_F(PriceSeries, LoadFiltersStockRows) {
    // Line by line: 1 loads; 2 (open 0), 3 ("n/a" reads as 0) and 4 (quantity 0) fail the filter;
    // 5 is blank; 6 loads with commas removed and 8 columns; 7 (9 columns), 8 (month 13) and 9 (5
    // columns) are logged by line number, counting the blank line.
    WriteSeries(StockKey("1000"), {
                                      "2004/01/05\t100\t110\t90\t105\t5000\t104",
                                      "2004/01/06\t0\t110\t90\t105\t5000\t104",
                                      "2004/01/07\t100\tn/a\t90\t105\t5000\t104",
                                      "2004/01/08\t100\t110\t90\t105\t0\t104",
                                      "   ",
                                      "2004/01/09\t1,234\t1,300.5\t1,200\t1,250\t7,000\t0\tnote",
                                      "2004/01/10\t100\t110\t90\t105\t5000\t104\tx\ty",
                                      "2004/13/01\t100\t110\t90\t105\t5000\t104",
                                      "2004/01/11\t100\t110\t90\t105",
                                  });
    std::vector<marketdata::PriceRec> rows;
    ASSERT_TRUE(Load("1000", rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Date, (platform::Date{2004, 1, 5}));
    EXPECT_EQ(rows[0].AdjClose, Currency(104));
    EXPECT_EQ(rows[1].Open, Currency(1234));
    // The raw value holds four decimal places: "1,300.5" reads as 1300.5 × 10000 = 13005000.
    EXPECT_EQ(rows[1].High, Currency::FromRaw(13005000));
    EXPECT_EQ(rows[1].Volume, Currency(7000));
    // No adjusted close: the close stands in, the text stays as read.
    EXPECT_EQ(rows[1].AdjClose, Currency(1250));
    EXPECT_EQ(rows[1].Text[6], "0");
    EXPECT_EQ(rows[1].Text[7], "note");

    const std::string log = ErrorLog();
    EXPECT_NE(log.find("株価時系列の読めない行を読み飛ばしました。　"), std::string::npos);
    EXPECT_NE(log.find("7行目　項目数=9"), std::string::npos) << log;
    EXPECT_NE(log.find("8行目　日付=2004/13/01"), std::string::npos) << log;
    EXPECT_NE(log.find("9行目　項目数=5"), std::string::npos) << log;
}

// Under category "0010" a row with quantity 0 stays, unlike under "1000"; the row with open 0 is
// still dropped.
TEST_F(PriceSeries, IndexKeepsRowsWithoutQuantity) {
    WriteSeries(StockKey("0010"), {"2004/01/05\t100\t110\t90\t105\t0\t0", "2004/01/06\t0\t110\t90\t105\t0\t0"});
    std::vector<marketdata::PriceRec> rows;
    ASSERT_TRUE(Load("0010", rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Volume, Currency{});
}

TEST_F(PriceSeries, NothingToLoad) {
    std::vector<marketdata::PriceRec> rows(3);
    EXPECT_FALSE(Load("1000", rows));
    EXPECT_TRUE(rows.empty());

    const std::vector<std::vector<std::string>> files = {
        {"", "  \t "},                     // blank lines only
        {"2004/01/05\t0\t0\t0\t0\t0\t0"},  // every row filtered
        {"2004/01/05\t1\t1\t1\t1"},        // every line unreadable
    };
    for (const auto& lines : files) {
        WriteSeries(StockKey("1000"), lines);
        rows.resize(2);
        EXPECT_FALSE(Load("1000", rows)) << lines[0];
        EXPECT_TRUE(rows.empty());
    }
}

// Only a path where nothing is has no series; an empty series file is named
// in the log as empty, and a path that is there but is no file to read
// raises an error naming it, so that the caller tells of it.
TEST_F(PriceSeries, EmptyOrUnreadableSeriesIsNamed) {
    const std::string path = common::BuildDataFilePath(
        marketdata::kPriceSeriesFileNumber, 0, 0, marketdata::PriceFileNamePart(StockKey("1000"), "D"), ".txt", env_);
    WriteSeries(StockKey("1000"), {});
    std::vector<marketdata::PriceRec> rows(2);
    EXPECT_FALSE(Load("1000", rows));
    EXPECT_TRUE(rows.empty());
    EXPECT_NE(ErrorLog().find("株価時系列ファイルが空です。　" + path), std::string::npos) << ErrorLog();

    // Each unreadable kind is made at the path in turn; here the loader raises instead of
    // returning false, with the path and the reason after ": " in the description, and remove_all
    // clears whatever the case left before the next one.
    for (const testsupport::UnreadableCase& c : testsupport::UnreadableCases()) {
        std::filesystem::remove(path);
        testsupport::MakeUnreadable(path, c.kind);
        const std::optional<platform::TrappedError> error = testsupport::CaughtError([&] { Load("1000", rows); });
        ASSERT_TRUE(error.has_value()) << c.name;
        EXPECT_EQ(error->number(), platform::error_number::kPathFileAccess) << c.name;
        EXPECT_NE(error->description().find(path + ": " + c.reason), std::string::npos) << error->description();
        std::filesystem::remove_all(path);
    }
}

// The split file keeps the notice texts as they are and converts nothing.
TEST_F(PriceSeries, SplitFileKeepsTexts) {
    const std::string namePart = marketdata::PriceFileNamePart(StockKey("1000"), "D");
    // Written and read back under the split file's number, the notice columns return as their
    // texts, and Close stays at its default because nothing is turned into a price.
    marketdata::WritePriceSeries(env_, marketdata::kSplitFileNumber, namePart, ".txt",
                                 std::vector<std::string>{"2004/01/05\t分割\t1株\t->\t2株\t\t"});
    std::vector<marketdata::PriceRec> rows;
    ASSERT_TRUE(marketdata::LoadPriceSeriesByNumber(env_, marketdata::kSplitFileNumber, namePart, "", rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Text[1], "分割");
    EXPECT_EQ(rows[0].Text[5], "");
    EXPECT_EQ(rows[0].Close, Currency{});
}

TEST_F(PriceSeries, LineWriter) {
    marketdata::PriceRec rec;
    // Number texts lose their commas and the all-blank Text[7] is left off, so seven columns are
    // written; Text[8] is not written although it is set.
    rec.Text = {"2004/01/05", "100", "110", "1,234", "105", "5,000", "0", "  "};
    rec.Text[8] = "never written";
    std::string line;
    marketdata::PriceRecToLine(rec, line);
    EXPECT_EQ(line, "2004/01/05\t100\t110\t1234\t105\t5000\t0");

    // Once Text[7] holds something it becomes an eighth column, with its comma removed: "a,b" is
    // written "ab".
    rec.Text[7] = "a,b";
    marketdata::PriceRecToLine(rec, line);
    EXPECT_EQ(line, "2004/01/05\t100\t110\t1234\t105\t5000\t0\tab");
}

// A price text that is not a number is written as it stands: without its
// commas "1," would read back as the number 1.
TEST_F(PriceSeries, LineWriterKeepsCommasOfTextsThatAreNoNumber) {
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"1,234.5", "1234.5"}, {"-1,000", "-1000"}, {" 12,345 ", " 12345 "}, {"1,", "1,"},   {",5", ",5"},
        {"1,,2", "1,,2"},      {"1.2,3", "1.2,3"},  {"1,2a", "1,2a"},        {"abc", "abc"}, {"", ""},
    };
    for (const auto& c : cases) {
        // In columns 1 to 6 a text that reads as a number loses only its commas and keeps its
        // blanks (" 12,345 " becomes " 12345 "); any other text is written unchanged.
        for (std::size_t column = 1; column <= 6; ++column) {
            SCOPED_TRACE(std::string(c.text) + " in column " + std::to_string(column));
            marketdata::PriceRec rec;
            rec.Text = {"2004/01/05", "1", "1", "1", "1", "1", "1"};
            rec.Text[column] = c.text;
            std::string line;
            marketdata::PriceRecToLine(rec, line);
            const std::vector<std::string_view> columns = platform::SplitAt(line, '\t');
            ASSERT_EQ(columns.size(), 7u);
            EXPECT_EQ(columns[column], c.written);
        }
    }

    // Written and read back, a close of "1," is still no number: the row goes.
    std::vector<marketdata::PriceRec> rows(2);
    // Row 1's close "1," survives writing, reads back as no number and fails the filter; row 2's
    // quantity "1,000" is written as 1000 and loads as 1000.
    rows[0].Text = {"2004/01/05", "1", "1", "1", "1,", "100", "0"};
    rows[1].Text = {"2004/01/06", "2", "2", "2", "2", "1,000", "0"};
    std::vector<std::string> lines;
    marketdata::PriceRecsToLines(rows, lines);
    WriteSeries(StockKey("1000"), lines);
    std::vector<marketdata::PriceRec> loaded;
    ASSERT_TRUE(Load("1000", loaded));
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].Text[0], "2004/01/06");
    EXPECT_EQ(loaded[0].Volume, Currency(1000));
}

TEST_F(PriceSeries, SortedRewrite) {
    std::vector<marketdata::PriceRec> rows(3);
    rows[0].Text = {"2004/01/07", "3", "3", "3", "3", "3", "3"};
    rows[1].Text = {"2004/01/05", "1", "1", "1", "1", "1", "1"};
    rows[2].Text = {"2004/01/06", "2", "2", "2", "2", "2", "2"};
    // Set beforehand so the check after the call shows the rewrite restores the caller's value.
    common::State().functionId = "CALLER";
    EXPECT_TRUE(marketdata::CFHPJ50M(env_, marketdata::kPriceSeriesFileNumber, "-JPN-D-0060-3050", ".tmp", rows));
    EXPECT_EQ(common::State().functionId, "CALLER");

    const std::string path =
        common::BuildDataFilePath(marketdata::kPriceSeriesFileNumber, 0, 0, "-JPN-D-0060-3050", ".tmp", env_);
    // The name part follows "Chart" inside the Chart folder with the given extension, and the rows
    // come out in date order with CRLF line ends.
    EXPECT_EQ(path, env_.folder(common::Folder::Chart) + "/Chart-JPN-D-0060-3050.tmp");
    EXPECT_EQ(testsupport::ReadBytes(path),
              "2004/01/05\t1\t1\t1\t1\t1\t1\r\n2004/01/06\t2\t2\t2\t2\t2\t2\r\n2004/01/07\t3\t3\t3\t3\t3\t3\r\n");
}

// A series held newest first is read in date order, and of rows of one date
// the file's last one is read: each is logged once, naming the file, which
// the reader leaves as it is. A series in order logs nothing.
TEST_F(PriceSeries, RowsComeInDateOrderOneADay) {
    // Newest first, with 2004/01/07 twice; the later line, of 9s, wins over the earlier one of 7s.
    WriteSeries(StockKey("1000"), {"2004/01/08\t8\t8\t8\t8\t8\t8", "2004/01/07\t7\t7\t7\t7\t7\t7",
                                   "2004/01/06\t6\t6\t6\t6\t6\t6", "2004/01/07\t9\t9\t9\t9\t9\t9"});
    const std::string path = common::BuildDataFilePath(
        marketdata::kPriceSeriesFileNumber, 0, 0, marketdata::PriceFileNamePart(StockKey("1000"), "D"), ".txt", env_);
    const std::string bytes = testsupport::ReadBytes(path);
    std::vector<marketdata::PriceRec> rows;
    ASSERT_TRUE(Load("1000", rows));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Text[0], "2004/01/06");
    EXPECT_EQ(rows[1].Text[0], "2004/01/07");
    EXPECT_EQ(rows[1].Close, Currency(9));
    EXPECT_EQ(rows[1].Text[4], "9");
    EXPECT_EQ(rows[2].Date, (platform::Date{2004, 1, 8}));
    // The bytes read before loading are unchanged after it, so the sorting happens only in memory.
    EXPECT_EQ(testsupport::ReadBytes(path), bytes);
    const std::string log = ErrorLog();
    const std::string sorted = "株価時系列の行が日付順でない為、日付順に並べ替えて読み込みました。　" + path;
    const std::string doubled = "株価時系列に同じ日付の行がある為、その日付の最後の行だけを読み込みました。　" + path +
                                "　2004/01/07　読み飛ばした行数=1";
    EXPECT_NE(log.find(sorted), std::string::npos) << log;
    // A second search past the first hit finds nothing, so the sort notice is logged once for the
    // file.
    EXPECT_EQ(log.find(sorted, log.find(sorted) + 1), std::string::npos) << log;
    EXPECT_NE(log.find(doubled), std::string::npos) << log;

    // The log is removed so that its absence after loading an ordered series shows nothing was
    // logged.
    std::filesystem::remove(common::State().errorLogPath);
    WriteSeries(StockKey("1000"), {"2004/01/06\t6\t6\t6\t6\t6\t6", "2004/01/07\t7\t7\t7\t7\t7\t7"});
    ASSERT_TRUE(Load("1000", rows));
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(common::State().errorLogPath));
}

class AnalysisPriceSeries : public PriceSeries {
protected:
    AnalysisPriceSeries() : PriceSeries(true) {}
};

// A date text with a blank is dropped by the collection program and kept by
// the analysis program.
TEST_F(PriceSeries, BlankInDateDropped) {
    // The first date text ends in a blank, and with the flag unset that row is dropped.
    WriteSeries(StockKey("1000"), {"2004/01/05 \t1\t1\t1\t1\t1\t1", "2004/01/06\t1\t1\t1\t1\t1\t1"});
    std::vector<marketdata::PriceRec> rows;
    ASSERT_TRUE(Load("1000", rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Text[0], "2004/01/06");
}

TEST_F(AnalysisPriceSeries, BlankInDateKept) {
    WriteSeries(StockKey("1000"), {"2004/01/05 \t1\t1\t1\t1\t1\t1", "2004/01/06\t1\t1\t1\t1\t1\t1"});
    std::vector<marketdata::PriceRec> rows;
    ASSERT_TRUE(Load("1000", rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Date, (platform::Date{2004, 1, 5}));
}

}  // namespace

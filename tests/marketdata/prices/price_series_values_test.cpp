/*
 * Checks that LoadPriceSeriesValues, which yields parsed PriceValues rows, keeps exactly the rows
 * that LoadPriceSeries keeps as PriceRec, with the same dates and amounts. Each test writes series
 * bytes through the fixture's WriteFile and drops old log text with NewLog. It then runs both
 * loads on that one file, compares them with ExpectSameRows, and checks the kept date texts and
 * the log lines each load wrote. Cases cover column counts, line ends, number forms, sorting,
 * repeated dates, negative and out-of-range values, future dates, stocks against indexes, random
 * lines and a generated market.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "common/files/data_file.h"
#include "common/state/run_state.h"
#include "common/tasks/run_env.h"
#include "marketdata/prices/price_series.h"
#include "platform/text/cp932.h"
#include "tests/support/file_bytes.h"
#include "tests/support/judgement_market.h"
#include "tests/support/program_folder.h"
#include "tests/support/stock_key.h"

namespace {

using marketdata::PriceRec;
using marketdata::PriceValues;
using platform::Currency;

// Every test uses code 7203 under JPN. Category "1000" is loaded as a stock and "0010" as an
// index, and that choice decides whether values below 0 and a zero Volume are kept.
marketdata::Key StockKey(const std::string& category) { return testsupport::StockKey("JPN", category, "7203"); }

// The values-only load against the load that keeps every text, on the same
// series file bytes.
class PriceSeriesValues : public ::testing::Test {
protected:
    // folder_ is declared before env_, so it exists before this body sets env_ up. Every path
    // built below comes from env_ after SetTaskWorkPaths(0, 0, ...).
    PriceSeriesValues() : folder_(true) {
        common::CCENV00M(env_);
        common::SetTaskWorkPaths(0, 0, env_);
    }

    // Builds the path from the file number, the two zeros, the "D" name part and ".txt", the same
    // values both loads are given, so the loads read these bytes.
    void WriteFile(const marketdata::Key& key, const std::string& bytes) {
        testsupport::WriteBytes(common::BuildDataFilePath(marketdata::kPriceSeriesFileNumber, 0, 0,
                                                          marketdata::PriceFileNamePart(key, "D"), ".txt", env_),
                                bytes);
    }

    // Both wrappers pass the key with "D", "" and ".txt", but only the text load names
    // kPriceSeriesFileNumber. Each returns the load's result, which the tests compare or assert.
    bool LoadTexts(const marketdata::Key& key, std::vector<PriceRec>& rows) {
        return marketdata::LoadPriceSeries(marketdata::kPriceSeriesFileNumber, env_, key, "D", "", ".txt", rows);
    }

    bool LoadValues(const marketdata::Key& key, std::vector<PriceValues>& rows) {
        return marketdata::LoadPriceSeriesValues(env_, key, "D", "", ".txt", rows);
    }

    // What the error log gained since the last call.
    std::string NewLog() {
        const std::filesystem::path path = common::State().errorLogPath;
        // With no log file nothing has been logged, and logSeen_ keeps its value.
        if (!std::filesystem::exists(path)) return "";
        const std::string log = platform::FromCp932(testsupport::ReadBytes(path)).text;
        // The whole log is read and converted from CP932 on each call, so logSeen_ counts bytes of
        // converted text. std::min keeps substr from throwing std::out_of_range if the log is now
        // shorter than what was seen. For example, with 120 seen and 150 now, the last 30 bytes
        // are returned and 150 is remembered.
        const std::string added = log.substr(std::min(logSeen_, log.size()));
        logSeen_ = log.size();
        return added;
    }

    // Same rows, dates and values.
    static void ExpectSameRows(const std::vector<PriceValues>& values, const std::vector<PriceRec>& texts,
                               const std::string& label) {
        // A failed ASSERT returns from this helper only, so the loop never indexes past the
        // shorter vector, and the calling test carries on.
        ASSERT_EQ(values.size(), texts.size()) << label;
        for (std::size_t i = 0; i < values.size(); ++i) {
            const PriceValues& v = values[i];
            const PriceRec& t = texts[i];
            const std::string row = label + " row " + std::to_string(i);
            // Every field is compared, not only the row count, so a value left in a reused earlier
            // row shows up, such as the AdjClose of 77 that the format cases plant.
            EXPECT_EQ(v.Date, t.Date) << row;
            EXPECT_EQ(v.Open, t.Open) << row;
            EXPECT_EQ(v.High, t.High) << row;
            EXPECT_EQ(v.Low, t.Low) << row;
            EXPECT_EQ(v.Close, t.Close) << row;
            EXPECT_EQ(v.Volume, t.Volume) << row;
            EXPECT_EQ(v.AdjClose, t.AdjClose) << row;
        }
    }

    testsupport::ProgramFolder folder_;
    common::EnvRec env_;
    // Starts at 0, so the first NewLog call returns the whole log.
    std::size_t logSeen_ = 0;
};

// A good line of `count` columns dated the `day`th of January 2004: the
// fixed seven (or their first ones), then "c7", "c8" ...
std::string Columns(std::size_t count, int day) {
    // Days below 10 get a leading zero: day 5 gives "2004/01/05" and day 12 gives "2004/01/12".
    const std::string date = "2004/01/" + std::string(day < 10 ? "0" : "") + std::to_string(day);
    // Holding date.c_str() is valid because date outlives the loop that reads it.
    const char* const fixed[] = {date.c_str(), "100", "110", "90", "105", "5000", "104"};
    std::string line;
    for (std::size_t n = 0; n < count; ++n) {
        if (n > 0) line += '\t';
        // Columns past the seventh are named by their index. Columns(9, 12) ends "\t104\tc7\tc8",
        // while Columns(6, 11) stops after "5000", one column short of a full row.
        line += n < std::size(fixed) ? fixed[n] : "c" + std::to_string(n);
    }
    return line;
}

TEST_F(PriceSeriesValues, FormatCasesMatchTheTextLoad) {
    const std::string good = "2004/01/05\t100\t110\t90\t105\t5000\t104";
    // A zero AdjClose keeps its row, but a zero Open or Volume, an empty or unreadable High, or a
    // bad date drops it. For a date given twice only its last line stays, and two dropped lines
    // give a count of 2. A last line ending in a lone CR still loads, and the out-of-order
    // 2004/01/14 is sorted ahead of 2004/01/15.
    const struct Case {
        const char* label;
        std::string bytes;
        std::vector<std::string> dates;  // the date texts of the rows kept
        // Each listed text must occur somewhere in both loads' new log text; further log lines are
        // not checked.
        std::vector<std::string> logged;
    } cases[] = {
        {"accepted column counts",
         Columns(7, 5) + "\r\n" + Columns(8, 6) + "\r\n" + Columns(12, 7) + "\r\n" + Columns(16, 8) + "\r\n" +
             Columns(20, 9) + "\r\n" + Columns(23, 10) + "\r\n" + Columns(6, 11) + "\r\n" + Columns(9, 12) + "\r\n" +
             Columns(19, 13) + "\r\n",
         {"2004/01/05", "2004/01/06", "2004/01/07", "2004/01/08", "2004/01/09"},
         {"6行目　項目数=23", "7行目　項目数=6", "8行目　項目数=9", "9行目　項目数=19"}},
        {"validity filter and unreadable numbers",
         "2004/01/05\t100\t110\t90\t105\t5000\t0\r\n"
         "2004/01/06\t0\t110\t90\t105\t5000\t104\r\n"
         "2004/01/07\t100\tn/a\t90\t105\t5000\t104\r\n"
         "2004/01/08\t100\t110\t90\t105\t0\t104\r\n"
         "2004/13/01\t100\t110\t90\t105\t5000\t104\r\n"
         "2004/01/09\t1,234\t1,300.5\t 1200 \t+1250\t7,000\t1250.00005\r\n",
         {"2004/01/05", "2004/01/09"},
         {"5行目　日付=2004/13/01"}},
        {"blank lines count in the line numbers",
         "\r\n  \t \r\n\r\r\n" + good + "\r\n\r\n2004/01\r\n",
         {"2004/01/05"},
         {"6行目　項目数=1"}},
        {"LF and CR LF mixed, a last line without its end",
         good + "\n2004/01/06\t1\t1\t1\t1\t1\t1\r\n2004/01/07\t2\t2\t2\t2\t2\t2",
         {"2004/01/05", "2004/01/06", "2004/01/07"},
         {}},
        {"a torn last line", good + "\r\n2004/01/06\t100\t11", {"2004/01/05"}, {"2行目　項目数=3"}},
        // Read as the collector writes a date, so that the rows merge with
        // collected ones date by date.
        {"other date forms, a Japanese one in CP932",
         platform::ToCp932("2004年1月6日\t5\t6\t4\t5\t10\t5\r\n2004-1-7\t5\t6\t4\t5\t10\t5\r\n").bytes +
             " 2004/01/08 \t5\t6\t4\t5\t10\t5\r\n2004/1/9\t5\t6\t4\t5\t10\t5\r\n",
         {"2004/01/06", "2004/01/07", "2004/01/08", "2004/01/09"},
         {}},
        {"plain amounts at the edges of the short way",
         "2004/01/05\t100.5\t110.1234\t90.12345\t105.\t0012\t104\r\n"
         "2004/01/06\t12345678901234\t110\t90\t105\t5000\t123456789012345\r\n"
         "2004/01/07\t123456789.1234\t110\t90\t105\t5000\t104\rX\r\n"
         "2004/01/08\t100\t110\t90\t105\t5000\t104 \r\n"
         "2004/01/09\t100\t110\t90\t105\t5000\t104\t\r\n"
         "2004/01/10\t100\t\t90\t105\t5000\t104\r\n"
         "2004/01/13\t100\t110\t90\t105\t5000\t-104\r\n"
         "2004/01/15\t12345678\t123456789\t1234567\t00000000105\t99999999\t104\r\n"
         "2004/01/14\t1\t1\t1\t1\t1\t1\r",
         {"2004/01/05", "2004/01/06", "2004/01/07", "2004/01/08", "2004/01/09", "2004/01/14", "2004/01/15"},
         {"7行目　負の数値=-104", "日付順でない為、日付順に並べ替えて読み込みました"}},
        {"newest first, a day twice",
         "2004/01/07\t7\t7\t7\t7\t7\t7\r\n2004/01/06\t6\t6\t6\t6\t6\t6\r\n2004/01/07\t8\t8\t8\t8\t8\t8\r\n"
         "2004/01/05\t5\t5\t5\t5\t5\t5\r\n2004/01/05\t4\t4\t4\t4\t4\t0\r\n",
         {"2004/01/05", "2004/01/06", "2004/01/07"},
         {"日付順でない為、日付順に並べ替えて読み込みました。　", "その日付の最後の行だけを読み込みました。　",
          "2004/01/05　読み飛ばした行数=2"}},
        {"a byte CP932 cannot read",
         good + "\t\x81\x20x\r\n",
         {"2004/01/05"},
         {"CP932として読めないバイトを「?」にしました（1件）"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WriteFile(StockKey("1000"), c.bytes);
        // Drops log text from writing or from the case before, so each load's log holds only what
        // that load wrote.
        NewLog();
        std::vector<PriceRec> texts;
        const bool textsLoaded = LoadTexts(StockKey("1000"), texts);
        const std::string textLog = NewLog();
        std::vector<PriceValues> values(3);  // rows of an earlier series are reused
        // A nonzero AdjClose in a slot the load must overwrite or drop. ExpectSameRows fails if it
        // survives or if the three preset slots change the row count.
        values[0].AdjClose = Currency(77);
        // The values load must succeed exactly when the text load does.
        EXPECT_EQ(LoadValues(StockKey("1000"), values), textsLoaded);
        const std::string valueLog = NewLog();
        ExpectSameRows(values, texts, c.label);
        ASSERT_EQ(texts.size(), c.dates.size());
        // Text[0] holds the date after normalizing, so "2004-1-7" and the CP932 Japanese date are
        // expected as "2004/01/07" and "2004/01/06".
        for (std::size_t i = 0; i < c.dates.size(); ++i) EXPECT_EQ(texts[i].Text[0], c.dates[i]);
        for (const std::string& line : c.logged) {
            EXPECT_NE(valueLog.find(line), std::string::npos) << valueLog;
            EXPECT_NE(textLog.find(line), std::string::npos) << textLog;
        }
    }
}

TEST_F(PriceSeriesValues, ConvertedValues) {
    // Commas, blanks around a number, a point with no digits on one side and leading zeros all
    // read as plain numbers.
    WriteFile(StockKey("1000"),
              "2004/01/05\t1,234\t1,300.5\t 1200 \t1250.12345\t7,000\t0\r\n"
              "2004/01/06\t0.5\t2.\t.25\t1\t00012\t3\r\n");
    std::vector<PriceValues> rows;
    ASSERT_TRUE(LoadValues(StockKey("1000"), rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Date, (platform::Date{2004, 1, 5}));
    EXPECT_EQ(rows[0].Open, Currency(1234));
    // The expectations imply four decimal places in the raw form: 1300.5 is raw 13005000, 0.5 is
    // 5000 and .25 is 2500.
    EXPECT_EQ(rows[0].High, Currency::FromRaw(13005000));
    EXPECT_EQ(rows[0].Low, Currency(1200));
    // 1250.12345 would be raw 12501234.5, and rounding to even keeps 12501234.
    EXPECT_EQ(rows[0].Close, Currency::FromRaw(12501234));  // half to even
    // An AdjClose of 0 is read as the day's Close.
    EXPECT_EQ(rows[0].AdjClose, rows[0].Close);
    EXPECT_EQ(rows[1].Open, Currency::FromRaw(5000));
    EXPECT_EQ(rows[1].High, Currency(2));
    EXPECT_EQ(rows[1].Low, Currency::FromRaw(2500));
    EXPECT_EQ(rows[1].Volume, Currency(12));
    EXPECT_EQ(rows[1].AdjClose, Currency(3));
}

// A number beyond the amount's range costs its line, logged once by either
// load with the file and the line; the rest of the series is read. On a line
// whose date does not read it is never converted.
TEST_F(PriceSeriesValues, NumberBeyondRangeSkipsItsLine) {
    // Used as the first line's Close, and negated with ".5" as the third line's AdjClose. The
    // negative one is logged as out of range, not as negative.
    const std::string huge = "99999999999999999999";
    WriteFile(StockKey("1000"), "2004/01/05\t1\t1\t1\t" + huge + "\t1\t1\r\n2004/01/06\t2\t2\t2\t2\t2\t2\r\n" +
                                    "2004/01/07\t3\t3\t3\t3\t3\t-" + huge + ".5\r\n");
    NewLog();
    std::vector<PriceValues> rows;
    std::vector<PriceRec> texts;
    ASSERT_TRUE(LoadValues(StockKey("1000"), rows));
    const std::string valueLog = NewLog();
    ASSERT_TRUE(LoadTexts(StockKey("1000"), texts));
    const std::string textLog = NewLog();
    ExpectSameRows(rows, texts, "beyond range");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text[0], "2004/01/06");
    const std::string path = common::BuildDataFilePath(
        marketdata::kPriceSeriesFileNumber, 0, 0, marketdata::PriceFileNamePart(StockKey("1000"), "D"), ".txt", env_);
    for (const std::string& log : {valueLog, textLog}) {
        // Both loads log exactly two lines, one per dropped line, each giving the path, the line
        // number and the number as written.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
        EXPECT_NE(log.find(path + "　1行目　範囲外の数値=" + huge), std::string::npos) << log;
        EXPECT_NE(log.find(path + "　3行目　範囲外の数値=-" + huge + ".5"), std::string::npos) << log;
    }

    // The invalid date comes before the huge Close, so the line is dropped for its date alone.
    // rows, still holding one row from above, again ends with one.
    WriteFile(StockKey("1000"), "2004/02/30\t1\t1\t1\t" + huge + "\t1\t1\r\n2004/01/06\t1\t1\t1\t1\t1\t1\r\n");
    ASSERT_TRUE(LoadValues(StockKey("1000"), rows));
    EXPECT_EQ(rows.size(), 1u);
    EXPECT_NE(NewLog().find("1行目　日付=2004/02/30"), std::string::npos);
}

// No price or quantity of a stock is below 0: such a line is skipped and
// logged by either load, and is never judged or drawn. An index keeps its
// values below 0, as a rate may fall there.
TEST_F(PriceSeriesValues, NegativeValueOfAStockSkipsItsLine) {
    // Each of the first four lines has one value below 0: Open, Close, Volume and AdjClose
    // "-1,040". The fifth line's "-0" counts as zero, not as negative.
    const std::string bytes =
        "2004/01/05\t-100\t110\t90\t105\t5000\t104\r\n"
        "2004/01/06\t100\t110\t90\t-105\t5000\t104\r\n"
        "2004/01/07\t100\t110\t90\t105\t-5000\t104\r\n"
        "2004/01/08\t100\t110\t90\t105\t5000\t-1,040\r\n"
        "2004/01/09\t100\t110\t90\t105\t5000\t-0\r\n";
    WriteFile(StockKey("1000"), bytes);
    NewLog();
    std::vector<PriceValues> values;
    ASSERT_TRUE(LoadValues(StockKey("1000"), values));
    const std::string valueLog = NewLog();
    std::vector<PriceRec> texts;
    ASSERT_TRUE(LoadTexts(StockKey("1000"), texts));
    const std::string textLog = NewLog();
    ExpectSameRows(values, texts, "stock");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text[0], "2004/01/09");
    // The "-0" AdjClose reads as 0 and so takes the Close of 105.
    EXPECT_EQ(texts[0].AdjClose, Currency(105));
    for (const std::string& log : {valueLog, textLog}) {
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 4) << log;
        for (const char* line :
             {"1行目　負の数値=-100", "2行目　負の数値=-105", "3行目　負の数値=-5000", "4行目　負の数値=-1,040"}) {
            EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
        }
    }

    // The same bytes under index category "0010" load all five lines, keep the negatives and log
    // nothing.
    WriteFile(StockKey("0010"), bytes);
    ASSERT_TRUE(LoadValues(StockKey("0010"), values));
    ASSERT_TRUE(LoadTexts(StockKey("0010"), texts));
    ExpectSameRows(values, texts, "index");
    EXPECT_EQ(texts.size(), 5u);
    EXPECT_EQ(values[1].Close, Currency(-105));
    EXPECT_EQ(NewLog(), "");
}

// A row dated after tomorrow is no day yet on any clock: the charts and the
// judgement read without it, with a word naming the file. Tomorrow's row
// stays, as a file written where the day has already turned holds it; the
// whole-file read the collectors merge from keeps every row.
TEST_F(PriceSeriesValues, RowsAfterTomorrowAreSkipped) {
    // Dates come from the clock at run time, so the rows stay one and two days ahead of whatever
    // day the test runs.
    const platform::Date today = platform::Now().date;
    const std::string tomorrow = platform::DateText(platform::AddDays(today, 1));
    const std::string later = platform::DateText(platform::AddDays(today, 2));
    // Four lines: a past day, tomorrow, the day after, and 9999/12/31. The last two are dropped,
    // so the log names the first of them with a count of 2.
    const std::string bytes = "2004/01/05\t1\t1\t1\t1\t1\t1\r\n" + tomorrow + "\t2\t2\t2\t2\t2\t2\r\n" + later +
                              "\t3\t3\t3\t3\t3\t3\r\n9999/12/31\t4\t4\t4\t4\t4\t4\r\n";
    for (const char* category : {"1000", "0010"}) {
        SCOPED_TRACE(category);
        WriteFile(StockKey(category), bytes);
        NewLog();
        std::vector<PriceValues> values;
        ASSERT_TRUE(LoadValues(StockKey(category), values));
        const std::string valueLog = NewLog();
        std::vector<PriceRec> texts;
        ASSERT_TRUE(LoadTexts(StockKey(category), texts));
        const std::string textLog = NewLog();
        ExpectSameRows(values, texts, category);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[1].Text[0], tomorrow);
        const std::string path =
            common::BuildDataFilePath(marketdata::kPriceSeriesFileNumber, 0, 0,
                                      marketdata::PriceFileNamePart(StockKey(category), "D"), ".txt", env_);
        for (const std::string& log : {valueLog, textLog}) {
            EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
            EXPECT_NE(log.find("株価時系列に明日より後の日付の行がある為、その行を読み飛ばしました。　" + path + "　" +
                               later + "　読み飛ばした行数=2"),
                      std::string::npos)
                << log;
        }
        // The raw line read fills texts with all four lines, including the two the loads drop.
        EXPECT_TRUE(marketdata::ReadPriceSeriesLines(path, marketdata::kPriceSeriesFileNumber, texts));
        EXPECT_EQ(texts.size(), 4u);
    }

    // A series of such rows alone holds none.
    WriteFile(StockKey("1000"), "9999/12/31\t4\t4\t4\t4\t4\t4\r\n");
    // Two stale rows, which the failed load must leave cleared.
    std::vector<PriceValues> values(2);
    EXPECT_FALSE(LoadValues(StockKey("1000"), values));
    EXPECT_TRUE(values.empty());
}

TEST_F(PriceSeriesValues, IndexAndMissingFile) {
    // For an index a zero Volume and a zero AdjClose still load, but the second line's zero Open
    // drops it.
    WriteFile(StockKey("0010"), "2004/01/05\t100\t110\t90\t105\t0\t0\r\n2004/01/06\t0\t110\t90\t105\t0\t0\r\n");
    std::vector<PriceValues> rows;
    ASSERT_TRUE(LoadValues(StockKey("0010"), rows));
    EXPECT_EQ(rows.size(), 1u);

    // Grown to four rows so that the failed load's clearing can be seen.
    rows.resize(4);
    // Nothing in this test wrote the stock's file, so the load fails, clears rows and records a
    // missing path in the run state.
    EXPECT_FALSE(LoadValues(StockKey("1000"), rows));
    EXPECT_TRUE(rows.empty());
    EXPECT_FALSE(common::State().missingFilePath.empty());
}

// Lines made at random near the plain form (odd digits, points, blanks,
// signs, line ends and column counts) load to the same rows both ways.
TEST_F(PriceSeriesValues, RandomLinesLoadAlike) {
    // A fixed seed makes every run produce the same bytes, so a failing round repeats.
    std::mt19937 random(20261211);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const auto amount = [&] {
        // From 1 to 14 digits.
        std::string text(static_cast<std::size_t>(1 + pick(14)), '0');  // within the range
        for (char& c : text) c = static_cast<char>('0' + pick(10));
        // Eight of twelve draws keep plain digits. The others insert a point anywhere, ends
        // included; or build a fraction of 0 to 6 digits after the first three; or add a leading
        // blank or "-"; or replace the text with "" or "x".
        switch (pick(12)) {
            case 0: text.insert(static_cast<std::size_t>(pick(static_cast<int>(text.size()) + 1)), "."); break;
            case 1: text = text.substr(0, 3) + "." + text.substr(0, static_cast<std::size_t>(pick(7))); break;
            case 2: text.insert(0, pick(2) == 0 ? " " : "-"); break;
            case 3: text = pick(2) == 0 ? "" : "x"; break;
            default: break;
        }
        return text;
    };
    // CRLF, LF, CR before CRLF, and a CR followed by x inside the line.
    const char* const ends[] = {"\r\n", "\n", "\r\r\n", "\rx\r\n"};
    for (int round = 0; round < 20; ++round) {
        std::string bytes;
        for (int line = 0; line < 100; ++line) {
            // One line in 20 has the invalid date 2004/02/30. The rest fall on January 10 to 29,
            // so a hundred lines must repeat dates and fall out of order.
            bytes += pick(20) == 0 ? "2004/02/30" : "2004/01/" + std::to_string(10 + pick(20));
            // pick(4)/3 is 1 only when pick(4) gives 3. So three lines in four get 6 values after
            // the date, and the rest get 7 to 18; for example, pick(12) = 1 gives 6 + 2 = 8.
            const int columns = 6 + pick(4) / 3 * (1 + pick(12));
            // Values past the sixth are "m7", "m8" and so on.
            for (int c = 1; c <= columns; ++c) bytes += "\t" + (c <= 6 ? amount() : "m" + std::to_string(c));
            // pick(8) below 5 chooses CRLF; otherwise any of the four ends is chosen.
            bytes += ends[pick(8) < 5 ? 0 : pick(4)];
        }
        if (pick(2) == 0) bytes += "2004/01/31\t1\t2\t3\t4\t5\t6";  // a last line without its end
        WriteFile(StockKey("1000"), bytes);
        std::vector<PriceRec> texts;
        std::vector<PriceValues> values;
        NewLog();
        // Only the results and the rows are compared here; the logs are not checked.
        EXPECT_EQ(LoadValues(StockKey("1000"), values), LoadTexts(StockKey("1000"), texts));
        ExpectSameRows(values, texts, "round " + std::to_string(round));
    }
}

// Every company of a generated market loads to the same rows both ways, the
// vectors reused from company to company as a judgement run does.
TEST_F(PriceSeriesValues, GeneratedMarketLoadsAlike) {
    // Declared outside the loop, so each company's loads refill the vectors left by the company
    // before.
    std::vector<PriceRec> texts;
    std::vector<PriceValues> values;
    for (long n = 0; n < 12; ++n) {
        const marketdata::CdmRec company = testsupport::MarketCompany(testsupport::MarketCompanyCode(n));
        // Series lengths run from 300 to 1367 in steps of 97, and every generated row must survive
        // the values load.
        const long rows = 300 + 97 * n;
        marketdata::CFHPJ50M(env_, marketdata::kPriceSeriesFileNumber, marketdata::PriceFileNamePart(company.Key, "D"),
                             ".txt", testsupport::MarketCompanySeries(n, rows));
        ASSERT_TRUE(LoadTexts(company.Key, texts));
        ASSERT_TRUE(LoadValues(company.Key, values));
        EXPECT_EQ(values.size(), static_cast<std::size_t>(rows));
        ExpectSameRows(values, texts, "company " + std::to_string(n));
    }
}

}  // namespace

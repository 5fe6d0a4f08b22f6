#include "marketdata/prices/price_band.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/files/data_file.h"
#include "common/files/text_file_write.h"
#include "common/state/run_state.h"
#include "common/tasks/run_env.h"
#include "platform/text/cp932.h"
#include "tests/support/fake_ui.h"
#include "tests/support/file_bytes.h"
#include "tests/support/program_folder.h"
#include "tests/support/unreadable_paths.h"

namespace {

using platform::Currency;

class PriceBand : public ::testing::Test {
protected:
    PriceBand() {
        common::CCENV00M(env_);
        common::SetTaskWorkPaths(0, 0, env_);
    }

    std::string TablePath() { return common::BuildDataFilePath(marketdata::kPriceBandFileNumber, 0, 0, "", "", env_); }
    void WriteTable(const std::vector<std::string>& lines) { common::CFFIL30M(lines, TablePath()); }

    std::vector<marketdata::PriceLimitRec> Load() {
        std::vector<marketdata::PriceLimitRec> table;
        std::string refusal = "old";
        EXPECT_TRUE(marketdata::CFNHB10M(marketdata::kPriceBandFileNumber, "", env_, table, refusal));
        EXPECT_EQ(refusal, "");
        return table;
    }

    std::string ErrorLog() { return platform::FromCp932(testsupport::ReadBytes(common::State().errorLogPath)).text; }

    testsupport::ProgramFolder folder_;
    testsupport::FakeUi ui_;
    common::EnvRec env_;
};

TEST_F(PriceBand, BuiltInRows) {
    const std::vector<marketdata::PriceLimitRec> table = Load();
    ASSERT_EQ(table.size(), 96u);
    EXPECT_EQ(table[0].BandLowText, "100000000");
    EXPECT_EQ(table[0].BandHigh, Currency(999999999));
    EXPECT_EQ(table[0].Width, Currency(2000000));
    EXPECT_EQ(table[0].Tick, Currency(100000));
    EXPECT_EQ(table[95].BandLow, Currency(1));
    EXPECT_EQ(table[95].BandHigh, Currency(49));
    EXPECT_EQ(table[95].WidthText, "4");
    EXPECT_EQ(table[95].TickText, "1");
    // Every band ends one tick below the next higher one: no gap, no overlap.
    for (std::size_t k = 1; k < table.size(); ++k) {
        EXPECT_EQ(table[k].BandHigh + table[k].Tick, table[k - 1].BandLow) << "row " << k + 1;
    }
    EXPECT_TRUE(ui_.presenter->boxes.empty());
}

TEST_F(PriceBand, Lookup) {
    std::vector<marketdata::PriceLimitRec> table;
    marketdata::BuildBuiltInPriceBands(table);
    const struct {
        Currency price;
        long long width;
        long long tick;
    } cases[] = {
        {Currency(2000), 35, 5},
        {Currency(1999), 33, 1},
        {Currency(30000), 350, 50},
        {Currency(29999), 310, 10},
        {Currency(1), 4, 1},
        {Currency(2000000000), 2000000, 100000},
        {Currency::FromRaw(5000), 4, 1},  // below every band: the lowest band still gives a width
        {Currency(0), 4, 1},
    };
    for (const auto& c : cases) {
        const marketdata::PriceLimitRec* band = marketdata::FindPriceBand(table, c.price);
        ASSERT_NE(band, nullptr) << c.price.ToText();
        EXPECT_EQ(band->Width, Currency(c.width)) << c.price.ToText();
        EXPECT_EQ(band->Tick, Currency(c.tick)) << c.price.ToText();
    }
    EXPECT_EQ(marketdata::FindPriceBand({}, Currency(1)), nullptr);
}

// The user's rows are used from the highest band down whatever their order
// in the file: a lookup in file order would give every price of a table
// written from low to high its lowest band.
TEST_F(PriceBand, UserTable) {
    WriteTable({"", "100\t199\t10\t1", "  ", "1000\t1999\t20\t1\textra", "50\t99\t5\t1", ""});
    const std::vector<marketdata::PriceLimitRec> table = Load();
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].BandLowText, "1000");
    EXPECT_EQ(table[0].TickText, "1");
    EXPECT_EQ(marketdata::FindPriceBand(table, Currency(1500))->Width, Currency(20));
    EXPECT_EQ(marketdata::FindPriceBand(table, Currency(150))->Width, Currency(10));
    EXPECT_EQ(marketdata::FindPriceBand(table, Currency(60))->Width, Currency(5));
    EXPECT_EQ(marketdata::FindPriceBand(table, Currency(10))->Width, Currency(5));
    EXPECT_TRUE(ui_.presenter->boxes.empty());
}

// The built-in bands saved from low to high, shuffled, or with full-width
// digits (as a Japanese editor may type them) are the built-in table, and
// no line of them is warned about.
TEST_F(PriceBand, AnyOrderAndFullWidthDigitsGiveTheSameBands) {
    std::vector<marketdata::PriceLimitRec> builtIn;
    marketdata::BuildBuiltInPriceBands(builtIn);
    std::vector<std::string> lines;
    for (const marketdata::PriceLimitRec& band : builtIn) {
        lines.push_back(band.BandLowText + "\t" + band.BandHighText + "\t" + band.WidthText + "\t" + band.TickText);
    }
    std::vector<std::string> lowToHigh(lines.rbegin(), lines.rend());
    std::vector<std::string> shuffled;
    for (std::size_t k = 0; k < lines.size(); ++k) shuffled.push_back(lines[(k * 37) % lines.size()]);
    std::vector<std::string> fullWidth;
    for (const std::string& line : lines) {
        std::string wide;
        for (const char c : line)
            wide +=
                c >= '0' && c <= '9' ? std::string("０１２３４５６７８９").substr((c - '0') * 3, 3) : std::string(1, c);
        fullWidth.push_back(wide);
    }
    for (const auto& file : {lowToHigh, shuffled, fullWidth}) {
        WriteTable(file);
        const std::vector<marketdata::PriceLimitRec> table = Load();
        ASSERT_EQ(table.size(), builtIn.size()) << file[0];
        for (std::size_t k = 0; k < table.size(); ++k) {
            EXPECT_EQ(table[k].BandLow, builtIn[k].BandLow) << file[0] << " row " << k + 1;
            EXPECT_EQ(table[k].BandHigh, builtIn[k].BandHigh) << file[0] << " row " << k + 1;
            EXPECT_EQ(table[k].Width, builtIn[k].Width) << file[0] << " row " << k + 1;
            EXPECT_EQ(table[k].Tick, builtIn[k].Tick) << file[0] << " row " << k + 1;
        }
    }
    EXPECT_TRUE(ui_.presenter->boxes.empty());
    EXPECT_FALSE(std::filesystem::exists(common::State().errorLogPath));
}

// Bands that share prices leave some price without one band whatever their
// order: the table is refused, naming both lines. Bands that only touch (a
// high equal to the next low, as ranges are often written) are a table.
TEST_F(PriceBand, OverlappingBandsAreRefused) {
    const struct {
        std::vector<std::string> lines;
        const char* named;  // "" for a table that is taken
    } cases[] = {
        {{"1\t49\t4\t1", "1000\t1999\t20\t1", "40\t99\t5\t1"}, "1行目と3行目"},
        {{"100\t199\t10\t1", "100\t149\t6\t1"}, "1行目と2行目"},
        {{"100\t100\t10\t1", "", "50\t150\t5\t1"}, "1行目と3行目"},
        {{"1\t1000\t4\t1", "1000\t2000\t20\t1"}, ""},
    };
    for (const auto& c : cases) {
        WriteTable(c.lines);
        std::vector<marketdata::PriceLimitRec> table(1);
        std::string refusal;
        const bool taken = marketdata::CFNHB10M(marketdata::kPriceBandFileNumber, "", env_, table, refusal);
        if (*c.named == '\0') {
            EXPECT_TRUE(taken) << refusal;
            ASSERT_EQ(table.size(), 2u);
            EXPECT_EQ(marketdata::FindPriceBand(table, Currency(1000))->Width, Currency(20));
            EXPECT_EQ(marketdata::FindPriceBand(table, Currency(999))->Width, Currency(4));
            continue;
        }
        EXPECT_FALSE(taken) << c.named;
        EXPECT_TRUE(table.empty()) << c.named;
        EXPECT_TRUE(refusal.starts_with("次の値幅表には価格の帯が重なる行があります。　\r\n\r\n" + TablePath() +
                                        "\r\n" + c.named))
            << refusal;
        EXPECT_NE(ErrorLog().find("値幅表の帯が重なっています。　" + TablePath() + "　" + c.named), std::string::npos)
            << ErrorLog();
    }
    EXPECT_TRUE(ui_.presenter->boxes.empty());
}

// An editor may save the table in UTF-8, with the mark or without, and
// Japanese words beside the numbers; read as such, the first band stays
// whole and nothing is warned about. The file is left as the user wrote it.
TEST_F(PriceBand, TableSavedInUtf8) {
    const std::string rows = "20000000\t29950000\t300000\t50000\r\n1\t49\t4\t1\r\n";
    const std::string words = "20000000\t29950000\t300000\t50000\t上位\r\n1\t49\t4\t1\t下位\r\n";
    for (const std::string& bytes : {"\xEF\xBB\xBF" + rows, "\xEF\xBB\xBF" + words, words}) {
        testsupport::WriteBytes(TablePath(), bytes);
        const std::vector<marketdata::PriceLimitRec> table = Load();
        ASSERT_EQ(table.size(), 2u) << bytes;
        EXPECT_EQ(table[0].BandLowText, "20000000") << bytes;
        EXPECT_EQ(table[0].Width, Currency(300000)) << bytes;
        EXPECT_EQ(marketdata::FindPriceBand(table, Currency(25000000))->Width, Currency(300000)) << bytes;
        EXPECT_EQ(testsupport::ReadBytes(TablePath()), bytes);
    }
    EXPECT_TRUE(ui_.presenter->boxes.empty());
    EXPECT_FALSE(std::filesystem::exists(common::State().errorLogPath));
}

TEST_F(PriceBand, UnreadableLinesSkipped) {
    WriteTable({"100\t199\t10\t1", "abc\t199\t10\t1", "", "100\t199\t10", "1\t49\t4\t99999999999999999"});
    const std::vector<marketdata::PriceLimitRec> table = Load();
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].Width, Currency(10));

    ASSERT_EQ(ui_.presenter->boxes.size(), 1u);
    const std::string& warning = ui_.presenter->boxes[0].text;
    EXPECT_NE(warning.find(TablePath()), std::string::npos) << warning;
    EXPECT_NE(warning.find("2行目（他に2行）"), std::string::npos) << warning;
    EXPECT_EQ(ui_.presenter->boxes[0].style, 48);
    const std::string log = ErrorLog();
    // A line's TABs show as their codes in the log.
    for (const char* line : {"2行目　abc", "4行目　100", "5行目　1\\x0949"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line;
    }
}

// A table of which no line gives a row (saved as CSV, written in words, or
// every line refused) is the user's table all the same: it cannot be read,
// and the built-in bands do not stand in for it. Only a table holding
// nothing but blank lines gives them.
TEST_F(PriceBand, TableWithoutAReadableRowIsRefused) {
    const struct {
        std::string bytes;
        const char* refusal;  // the start of the text the box shows after the table's box
    } cases[] = {
        {"100000000,999999999,2000000,100000\r\n1,49,4,1\r\n", "次の値幅表には読める行がありません。　"},
        {"下限\t上限\t値幅\t呼値\r\n", "次の値幅表には読める行がありません。　"},
        {"1\t49\t0\t1\r\n49\t1\t4\t1\r\n", "次の値幅表には読める行がありません。　"},
        {"\xEF\xBB\xBF\xEE\x80\x80\t49\t4\t1\r\n", "次のファイルには日本語の文書にない文字"},
    };
    for (const auto& c : cases) {
        testsupport::WriteBytes(TablePath(), c.bytes);
        std::vector<marketdata::PriceLimitRec> table(1);
        std::string refusal;
        EXPECT_FALSE(marketdata::CFNHB10M(marketdata::kPriceBandFileNumber, "", env_, table, refusal)) << c.bytes;
        EXPECT_TRUE(table.empty()) << c.bytes;
        EXPECT_TRUE(refusal.starts_with(c.refusal)) << refusal;
        EXPECT_NE(refusal.find(TablePath() + (c.bytes.starts_with("\xEF") ? "　" : "\r\n") + "1行目"),
                  std::string::npos)
            << refusal;
        EXPECT_EQ(testsupport::ReadBytes(TablePath()), c.bytes);
    }
    // The table's own box says why; no box of skipped lines comes before it.
    EXPECT_TRUE(ui_.presenter->boxes.empty());
    EXPECT_NE(ErrorLog().find("値幅表に読める行がありません。　" + TablePath()), std::string::npos);

    testsupport::WriteBytes(TablePath(), "\r\n  \r\n");
    EXPECT_EQ(Load().size(), 96u);
}

// A band width of 0 or less would make every day of the band a turn
// candidate: such a line is refused like any unreadable one.
TEST_F(PriceBand, WidthOfZeroOrLessRefused) {
    WriteTable({"1000\t1999\t20\t1", "100\t999\t0\t1", "10\t99\t-0.5\t1", "1\t9\t0.0001\t1"});
    const std::vector<marketdata::PriceLimitRec> table = Load();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[1].Width, Currency::FromRaw(1));  // the smallest width there is

    ASSERT_EQ(ui_.presenter->boxes.size(), 1u);
    const std::string& warning = ui_.presenter->boxes[0].text;
    EXPECT_NE(warning.find(TablePath()), std::string::npos) << warning;
    EXPECT_NE(warning.find("2行目（他に1行）"), std::string::npos) << warning;
    const std::string log = ErrorLog();
    for (const char* line : {"2行目　100\\x09999\\x090\\x091", "3行目　10\\x0999\\x09-0.5\\x091"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line;
    }
}

// A line breaks the previous line of its direction two ticks beyond that
// line's end: a tick of 0 or less would count a line that only reaches the
// end, or stops short of it, as broken. Such a line is refused like any
// unreadable one.
TEST_F(PriceBand, TickOfZeroOrLessRefused) {
    WriteTable({"1000\t1999\t20\t1", "100\t999\t10\t0", "10\t99\t2\t-1", "1\t9\t1\t0.0001"});
    const std::vector<marketdata::PriceLimitRec> table = Load();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[1].Tick, Currency::FromRaw(1));  // the smallest tick there is

    ASSERT_EQ(ui_.presenter->boxes.size(), 1u);
    EXPECT_NE(ui_.presenter->boxes[0].text.find("2行目（他に1行）"), std::string::npos) << ui_.presenter->boxes[0].text;
    const std::string log = ErrorLog();
    for (const char* line : {"2行目　100\\x09999\\x0910\\x090", "3行目　10\\x0999\\x092\\x09-1"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line;
    }
}

// An editor may end the lines with a lone CR.
TEST_F(PriceBand, EveryLineEndEndsARow) {
    testsupport::WriteBytes(TablePath(), "100\t199\t10\t1\r50\t99\t5\t1\r1\t49\t4\t1");
    const std::vector<marketdata::PriceLimitRec> table = Load();
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[2].Width, Currency(4));
    EXPECT_TRUE(ui_.presenter->boxes.empty());
}

// A user's table that is there but cannot be read gives no table at all, so
// that nothing is judged by bands the user did not choose; only a path where
// nothing is gives the built-in bands. The check run shows why.
TEST_F(PriceBand, TableThatCannotBeReadGivesNoBands) {
    for (const testsupport::UnreadableCase& c : testsupport::UnreadableCases()) {
        std::filesystem::remove(TablePath());
        testsupport::MakeUnreadable(TablePath(), c.kind);
        std::vector<marketdata::PriceLimitRec> table(1);
        std::string refusal;
        EXPECT_FALSE(marketdata::CFNHB10M(marketdata::kPriceBandFileNumber, "", env_, table, refusal)) << c.name;
        EXPECT_TRUE(table.empty()) << c.name;
        EXPECT_NE(refusal.find(TablePath() + "\r\n" + c.reason), std::string::npos) << refusal;
        std::filesystem::remove_all(TablePath());
    }
    testsupport::MakeSparseFile(TablePath(), 64ULL << 20);
    marketdata::AHNHB00M();
    testsupport::WriteBytes(TablePath(), "100\t199\t10\t\xFF\r\n");
    marketdata::AHNHB00M();
    ASSERT_EQ(ui_.presenter->boxes.size(), 2u);
    EXPECT_NE(ui_.presenter->boxes[0].text.find(TablePath() + "\r\n大き過ぎます（67108864バイト"), std::string::npos)
        << ui_.presenter->boxes[0].text;
    EXPECT_NE(ui_.presenter->boxes[1].text.find("CP932（シフトJIS）でも UTF-8 でもない"), std::string::npos)
        << ui_.presenter->boxes[1].text;
    EXPECT_EQ(ui_.presenter->boxes[1].style, 48);
}

TEST_F(PriceBand, CheckRunShowsCount) {
    marketdata::AHNHB00M();
    WriteTable({"100\t199\t10\t1", "", "50\t99\t5\t1", "1\t49\t4\t1"});
    marketdata::AHNHB00M();
    ASSERT_EQ(ui_.presenter->boxes.size(), 2u);
    EXPECT_EQ(ui_.presenter->boxes[0].text, "pCnt=96");
    EXPECT_EQ(ui_.presenter->boxes[0].style, 0);
    EXPECT_EQ(ui_.presenter->boxes[1].text, "pCnt=3");
}

}  // namespace

/*
 * Tests building the analysis information and Index files from the code master, and loading them
 * into the program-wide tables. The fixture writes a CP932 code master, sets the four market
 * switches in settings, and calls AMNCM46M to build or AMNCM00M to build and load. Results are
 * checked through the files read back, the stored counters and build time, the run log and the
 * message boxes a fake UI collects. Free tests call BuildAnalysisInfoRecord directly on a code
 * master record to check how each value is converted, rescaled or left blank.
 */
#include "analysis/run/analysis_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "analysis/run/analysis_info_file.h"
#include "analysis/run/analysis_info_record.h"
#include "common/files/data_file.h"
#include "common/files/log_switch_file.h"
#include "common/settings/settings.h"
#include "common/state/run_state.h"
#include "common/tasks/run_env.h"
#include "marketdata/companies/analysis_info_reader.h"
#include "marketdata/companies/market_report.h"
#include "platform/numbers/date.h"
#include "platform/numbers/numeric_text.h"
#include "platform/text/cp932.h"
#include "tests/marketdata/companies/code_master_fixture.h"
#include "tests/support/fake_ui.h"
#include "tests/support/file_bytes.h"
#include "tests/support/program_folder.h"
#include "tests/support/trapped.h"

namespace {

using marketdata::AnalysisRec;
using marketdata::kAnalysisIndexFileNumber;
using marketdata::kAnalysisInfoFileNumber;
using marketdata_test::Fields;
using marketdata_test::FullFields;

// Opens the message box and run-log entry when no company is selected; kNoInfoText opens the
// warning a load gives when analysis information is missing.
constexpr const char* kNoCompanyText = "処理対象の企業が存在しません。　";
constexpr const char* kNoInfoText = "分析情報が存在しません。　";

class AnalysisInfo : public ::testing::Test {
protected:
    AnalysisInfo() {
        common::CCENV00M(env);
        common::SetTaskWorkPaths(0, 0, env);
        common::LoadLogSwitches(env);
        // Every test starts with all four markets switched on.
        SetSwitches("1111");
    }

    // "1" or "0" per switch 01 to 04.
    void SetSwitches(const std::string& on) {
        for (std::int16_t n = 1; n <= 4; ++n) {
            // Switch n takes the nth character of on.
            common::WriteIndexedSetting("MirControl\\Help\\MngCntry", n, on.substr(n - 1, 1));
        }
    }
    void WriteMaster(const std::vector<Fields>& records) {
        std::vector<std::string> lines;
        for (const Fields& f : records) lines.push_back(marketdata_test::Join(f));
        testsupport::WriteBytes(Path(marketdata::kCodeMasterFileNumber), marketdata_test::Cp932File(lines));
    }
    // A master of companies in three named markets and one other, and
    // industry entries of two levels plus one outside the Index.
    void WriteMarket() {
        // The master holds one company of each of the markets JPN, USA, CHN and EUR, a second
        // Japanese one with its market written as jpn, and three JPN entries of codes 0020, 0090
        // and 0100. The tests expect the first two of these in the Index and the third only in the
        // information file.
        WriteMaster({FullFields("JPN", "1000", "7203"), FullFields("jpn", "1000", "6758"),
                     FullFields("USA", "1000", "AAPL"), FullFields("CHN", "1000", "600519"),
                     FullFields("EUR", "1000", "SAP"), FullFields("JPN", "0020", "0050"),
                     FullFields("JPN", "0090", "3700"), FullFields("JPN", "0100", "9999")});
    }
    std::string Path(long fileNumber, const std::string& extension = "") {
        return common::BuildDataFilePath(fileNumber, 0, 0, "", extension, env);
    }
    std::vector<AnalysisRec> ReadBack(long fileNumber) {
        std::vector<AnalysisRec> recs;
        marketdata::ReadAnalysisRecords(fileNumber, 0, env, recs);
        return recs;
    }
    static std::vector<std::string> Codes(const std::vector<AnalysisRec>& recs) {
        std::vector<std::string> codes;
        // Field 8 holds the company code padded with blanks; codes are trimmed and sorted so
        // checks do not depend on record order.
        for (const AnalysisRec& rec : recs) codes.push_back(platform::TrimBlanks(rec.Field[8]));
        std::sort(codes.begin(), codes.end());
        return codes;
    }
    bool Build(long& infoCount, long& indexCount) { return analysis::AMNCM46M(env, msg, infoCount, indexCount); }
    std::string RunLog() const {
        const std::string path = common::State().runLogPath;
        // A run log not yet written reads as empty text, so a search in it fails instead of the
        // read.
        return std::filesystem::exists(path) ? platform::FromCp932(testsupport::ReadBytes(path)).text : "";
    }

    testsupport::ProgramFolder folder{true};
    testsupport::FakeUi ui;
    common::EnvRec env;
    common::MSGRec msg;
};

// Line field (1-based) of the code master behind each stored element 9 to
// 105; field 152 (company text 19) is never stored.
std::vector<std::size_t> SourceFields() {
    // Elements 9 and 10 come from line fields 18 and 19; the rest follow the stored order, which
    // is not line order: 192 sits between 138 and 139, and 193 comes after 194 to 197.
    std::vector<std::size_t> fields{18, 19};
    const auto range = [&](std::size_t first, std::size_t last) {
        for (std::size_t n = first; n <= last; ++n) fields.push_back(n);
    };
    range(60, 77);
    range(82, 96);
    for (std::size_t n : {98, 105, 106, 107, 108}) fields.push_back(n);
    range(126, 138);
    fields.push_back(192);
    range(139, 151);
    range(153, 154);
    range(194, 197);
    fields.push_back(193);
    range(155, 161);
    range(164, 172);
    fields.push_back(177);
    range(179, 184);
    // The 97 entries cover elements 9 to 105, one line field each.
    return fields;
}

TEST_F(AnalysisInfo, StoresEachCodeMasterValueAtItsPlaceAndMireldaReadsIt) {
    Fields f = FullFields("JPN", "1000", "7203");
    f[60] = "2024/03/01";   // report value 2: slashes go
    f[61] = "2024/03/02";   // report value 3: as is
    f[75] = "1.5";          // report value 17: hundredfold
    f[93] = "2024/03/29";   // Attr4: slashes go
    f[104] = "12.50";       // Amount3: no trailing zero
    f[128] = "1.50";        // third group, first Currency
    f[150] = "2500000";     // company text 18: millions
    f[151] = "書かない";    // company text 19: not stored
    f[152] = "2024/03/31";  // company text 20: slashes go
    f[67] = "1100";         // a price and
    f[144] = "0.3";         // a dividend: the yield (company text 13) is kept
    WriteMaster({f});
    long infoCount = 0;
    long indexCount = 0;
    // One company record with no industry entry builds one information record and no Index record.
    ASSERT_TRUE(Build(infoCount, indexCount));
    EXPECT_EQ(infoCount, 1);
    EXPECT_EQ(indexCount, 0);

    const std::vector<AnalysisRec> recs = ReadBack(kAnalysisInfoFileNumber);
    ASSERT_EQ(recs.size(), 1u);
    const AnalysisRec& rec = recs[0];
    const std::vector<std::string> identity{
        "", "JPN", "1000", "0050", "0100", "0200", "0300", "0400", "7203                "};
    for (std::size_t i = 0; i < identity.size(); ++i) EXPECT_EQ(rec.Field[i], identity[i]) << i;

    std::vector<std::pair<std::size_t, std::string>> converted{
        {61, "20240301"}, {76, "150"}, {94, "20240329"}, {105, "12.5"}, {129, "1.5"}, {151, "2.5"}, {153, "20240331"}};
    const std::vector<std::size_t> sources = SourceFields();
    ASSERT_EQ(sources.size(), 97u);
    for (std::size_t i = 0; i < sources.size(); ++i) {
        // Line field n sits at f[n - 1]; where the build rescales or reformats a field, the
        // converted value replaces the raw text as the expected one.
        std::string expected = f[sources[i] - 1];
        for (const auto& [field, value] : converted) {
            if (field == sources[i]) expected = value;
        }
        EXPECT_EQ(rec.Field[9 + i], expected) << "element " << 9 + i << ", line field " << sources[i];
    }
    EXPECT_EQ(std::count(rec.Field.begin(), rec.Field.end(), "書かない"), 0);
}

TEST(AnalysisInfoRecord, RescalesNumbersWhenNumeric) {
    struct Case {
        std::string rpt17;
        std::string rpt17Stored;
        std::string info18;
        std::string info18Stored;
    };
    // Report value 17 is stored hundredfold and is blank when not a number. Company text 18 is
    // stored in millions and kept as given when not a number. Blanks and thousands separators are
    // accepted, and 0.00001 gives 0. A millions value of 1 is written 1e-06. A rescaled value out
    // of range, as from 9223372036854.7759 or -1,000,000,000,000,000, is blank, while
    // 9223372036854.7758 still gives 922337203685477.58.
    const Case cases[] = {
        {"1.5", "150", "2500000", "2.5"},
        {"abc", "", "abc", "abc"},
        {"", "", "", ""},
        {"-0.25", "-25", "1,234,567", "1.234567"},
        {" 1,234.5 ", "123450", "-3000000", "-3"},
        {"0.00001", "0", "1", "1e-06"},
        {"9223372036854.7758", "922337203685477.58", "", ""},
        {"9223372036854.7759", "", "", ""},
        {"-1,000,000,000,000,000", "", "", ""},
    };
    // One record for all cases, as a build uses it: nothing of a case stays for the next.
    analysis::AnalysisInfoRec rec;
    for (const Case& c : cases) {
        marketdata::CdmRec cdm;
        marketdata::InitCdmRec(cdm, 1);
        cdm.RptText[17] = c.rpt17;
        cdm.InfoText[18] = c.info18;
        analysis::BuildAnalysisInfoRecord(cdm, rec);
        // Text is indexed from kFirstTextPosition, so position 27 holds report value 17 and
        // position 75 company text 18.
        EXPECT_EQ(rec.Text[27 - analysis::kFirstTextPosition], c.rpt17Stored) << c.rpt17;
        EXPECT_EQ(rec.Text[75 - analysis::kFirstTextPosition], c.info18Stored) << c.info18;
    }
}

// What a stock has not got is blank, not 0: the latest judgement of a stock
// without a judgement date, the statistics of one without a counted
// judgement, a rate over no amount, and the yield without a dividend or a
// price.
TEST(AnalysisInfoRecord, ValuesNothingGaveAreBlank) {
    struct Case {
        const char* name;
        const char* judgementDate;  // Attr4
        std::int32_t judgements;    // statistics of both directions
        const char* absoluteTotal;
        const char* price;                                        // RptText09
        const char* dividend;                                     // InfoText012
        std::vector<std::pair<std::size_t, std::string>> stored;  // position, text
    };
    // Amount[4] is -3 in every case and shows at position 46 only when a judgement date is set. A
    // blank date blanks the latest-judgement positions 46 and 47, while 49, 52 and 56 keep the
    // statistics. An absolute total of 0 still stores 53 as 0 but blanks the rate at 56.
    const Case cases[] = {
        {"never judged",
         "          ",
         0,
         "0",
         "",
         "",
         {{44, ""},
          {45, ""},
          {46, ""},
          {47, ""},
          {48, ""},
          {49, ""},
          {51, ""},
          {52, ""},
          {53, ""},
          {56, ""},
          {70, ""}}},
        {"judged",
         "2024/03/29",
         4,
         "12.5",
         "1100",
         "0.3",
         {{44, "0"},
          {45, "0"},
          {46, "-3"},
          {47, "0"},
          {48, "0"},
          {49, "4"},
          {51, "0"},
          {52, "50"},
          {53, "12.5"},
          {56, "20"},
          {70, "0.0273"}}},
        {"latest judgement found none, earlier statistics kept",
         "          ",
         4,
         "12.5",
         "1100",
         "abc",
         {{46, ""}, {47, ""}, {49, "4"}, {52, "50"}, {56, "20"}, {70, ""}}},
        {"judged without any gain or loss",
         "2024/03/29",
         2,
         "0",
         "0",
         "0.3",
         {{46, "-3"}, {49, "2"}, {52, "50"}, {53, "0"}, {56, ""}, {70, ""}}},
    };
    analysis::AnalysisInfoRec rec;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        marketdata::CdmRec cdm;
        marketdata::InitCdmRec(cdm, 1);
        cdm.Attr4 = c.judgementDate;
        cdm.Amount[4] = platform::Currency(-3);
        marketdata::NumGroupRec& stats = cdm.NumGroup[3];
        // Nums holds the judgements of both directions; the Amounts give 50 at position 52, the
        // absolute total at 53 and 20 at 56 once anything was judged.
        stats.Nums = {c.judgements, c.judgements, 0};
        stats.Amounts = {platform::Currency(50), *platform::ParseCurrency(c.absoluteTotal), platform::Currency(),
                         platform::Currency(), platform::Currency(20)};
        // With price 1100 and dividend 0.3, the yield at position 70 is 0.3 / 1100 x 100 =
        // 0.02727..., stored as 0.0273; a price of 0 or a dividend of abc leaves it blank.
        cdm.RptText[9] = c.price;
        cdm.InfoText[12] = c.dividend;
        marketdata::CalcReportDerived(cdm);
        analysis::BuildAnalysisInfoRecord(cdm, rec);
        for (const auto& [position, text] : c.stored) {
            EXPECT_EQ(rec.Text[position - analysis::kFirstTextPosition], text) << position;
        }
    }
}

// What no site gave is blank in every market: a date that stands for none,
// a zero where no true figure is zero (share counts, PER, PBR), a price or
// market value not above zero, and a zero statement figure without the fiscal period that
// a page giving the statements gives (a Chinese stock without financials, a
// Japanese quote of dashes); beside a fiscal period a zero dividend is one.
TEST(AnalysisInfoRecord, WhatNoSiteGaveIsBlank) {
    struct Case {
        const char* name;
        const char* fiscalPeriod;                                 // InfoText003
        std::vector<std::pair<std::size_t, std::string>> report;  // RptText number, text
        std::vector<std::pair<std::size_t, std::string>> info;    // InfoText number, text
        std::vector<std::pair<std::size_t, std::string>> stored;  // position, text
    };
    // In the first case, 1900/01/01 and 0000/00/00 stand for no date and are blank, a real date
    // loses its slashes, and a date written in Japanese is kept as is. Fiscal period 000000 counts
    // as none: zero statement figures go blank, and so does the period at 59, yet report value 16
    // stays 0 and company text 6 of 1 is kept. In the third case, an empty period blanks the zero
    // figures while the price 12.18 and 23400 are kept.
    const Case cases[] = {
        {"dates standing for none",
         "202403",
         {{2, "1900/01/01"}, {4, "0000/00/00"}, {8, "2024/03/01"}, {15, "1900/01/01"}},
         {{1, "2007年10月"}, {2, "1900/01/01"}, {20, "0000/00/00"}},
         {{12, ""}, {14, ""}, {18, "20240301"}, {25, ""}, {57, "2007年10月"}, {58, ""}, {59, "202403"}, {77, ""}}},
        {"a quote of dashes",
         "000000",
         {{9, "0"}, {11, "0"}, {14, "0.000"}, {18, "0"}, {16, "0"}},
         {{6, "1"},
          {7, "0"},
          {12, "0"},
          {13, "0"},
          {14, "0"},
          {15, "0"},
          {16, "0"},
          {17, "0"},
          {18, "0"},
          {61, "0"},
          {64, "0"}},
         {{19, ""},
          {21, ""},
          {24, ""},
          {28, ""},
          {26, "0"},
          {59, ""},
          {63, "1"},
          {64, ""},
          {69, ""},
          {70, ""},
          {71, ""},
          {72, ""},
          {73, ""},
          {74, ""},
          {75, ""},
          {79, ""},
          {82, ""}}},
        {"no financials",
         "",
         {{9, "12.18"}},
         {{7, "0"},
          {8, "0"},
          {9, "0"},
          {12, "0"},
          {15, "0"},
          {16, "0"},
          {34, "0"},
          {35, "0"},
          {36, "0"},
          {37, "23400"}},
         {{19, "12.18"},
          {64, ""},
          {65, ""},
          {66, ""},
          {69, ""},
          {72, ""},
          {73, ""},
          {94, ""},
          {95, ""},
          {96, ""},
          {97, "23400"}}},
        {"financials with no dividend",
         "202312",
         {{9, "12.18"}},
         {{7, "230000000"}, {9, "0"}, {12, "0"}, {15, "-0.5"}, {34, "0"}},
         {{64, "230000000"}, {66, "0"}, {69, "0"}, {72, "-0.5"}, {94, "0"}}},
        {"a quote of negative prices",
         "202403",
         {{9, "-12.5"}, {11, "-1"}, {13, "-0.01"}, {14, "-3000"}, {18, "-12"}},
         {},
         {{19, ""}, {21, ""}, {23, ""}, {24, ""}, {28, ""}}},
        {"a US quote",
         "",
         {{9, "21.16"}},
         {{12, "0.96"}, {14, "25.3"}, {15, "6.82"}, {16, "0"}},
         {{69, "0.96"}, {71, "25.3"}, {72, "6.82"}, {73, ""}}},
    };
    analysis::AnalysisInfoRec rec;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        marketdata::CdmRec cdm;
        marketdata::InitCdmRec(cdm, 1);
        // With period 202312, zero figures stay 0 and -0.5 is kept; prices not above zero are
        // blank even beside a period; without a period the US figures stay and only the zero at 73
        // is blank.
        cdm.InfoText[3] = c.fiscalPeriod;
        for (const auto& [n, text] : c.report) cdm.RptText[n] = text;
        for (const auto& [n, text] : c.info) cdm.InfoText[n] = text;
        analysis::BuildAnalysisInfoRecord(cdm, rec);
        for (const auto& [position, text] : c.stored) {
            EXPECT_EQ(rec.Text[position - analysis::kFirstTextPosition], text) << position;
        }
    }
}

TEST_F(AnalysisInfo, MarketSwitchesChooseTheRecordsAndTheIndexTakesIndustryEntries) {
    WriteMarket();
    // Both the JPN and the jpn records count as Japan.
    const std::vector<std::string> japan{"0050", "3700", "6758", "7203", "9999"};
    // The cases show that 1001 keeps only Japan, so switch 4 adds no market, and that SAP of EUR
    // is kept only under 1111. 0110 keeps the Chinese and US companies, and 2220 keeps every
    // market of switches 1 to 3.
    const struct {
        const char* switches;
        std::vector<std::string> codes;
    } cases[] = {
        {"1111", {"0050", "3700", "600519", "6758", "7203", "9999", "AAPL", "SAP"}},
        {"1000", japan},
        {"1001", japan},
        {"0110", {"600519", "AAPL"}},
        {"2220", {"0050", "3700", "600519", "6758", "7203", "9999", "AAPL"}},
    };
    for (const auto& c : cases) {
        SetSwitches(c.switches);
        long infoCount = 0;
        long indexCount = 0;
        ASSERT_TRUE(Build(infoCount, indexCount)) << c.switches;
        EXPECT_EQ(Codes(ReadBack(kAnalysisInfoFileNumber)), c.codes) << c.switches;
        EXPECT_EQ(infoCount, static_cast<long>(c.codes.size())) << c.switches;
        const std::vector<std::string> index = Codes(ReadBack(kAnalysisIndexFileNumber));
        EXPECT_EQ(indexCount, static_cast<long>(index.size()));
        // The Index holds the two industry entries 0050 and 3700 whenever the Japanese records
        // were built, and is empty otherwise.
        const bool japanKept = std::count(c.codes.begin(), c.codes.end(), "7203") == 1;
        const std::vector<std::string> expectedIndex =
            japanKept ? std::vector<std::string>{"0050", "3700"} : std::vector<std::string>{};
        EXPECT_EQ(index, expectedIndex) << c.switches;
    }
    // No switch setting shows a message box.
    EXPECT_TRUE(ui.presenter->boxes.empty());
}

TEST_F(AnalysisInfo, BuildStoresCountsAndTime) {
    WriteMarket();
    // Compact stamps are compared as strings, relying on their text order following time, to bound
    // the stored build time.
    const std::string before = platform::CompactStamp(platform::Now());
    long infoCount = 0;
    long indexCount = 0;
    ASSERT_TRUE(Build(infoCount, indexCount));
    const std::string after = platform::CompactStamp(platform::Now());
    // All switches are on, so the counters store the 8 information and 2 Index records of
    // WriteMarket.
    EXPECT_EQ(common::ReadSetting("MirControl\\Counter\\CntTrlMng"), "8");
    EXPECT_EQ(common::ReadSetting("MirControl\\Counter\\CntTrlMngIdx"), "2");
    const std::string stamp = common::ReadSetting("MirControl\\Counter\\DateTrlMng");
    EXPECT_TRUE(before <= stamp && stamp <= after) << stamp;
    // Ten stages are announced and all ten finish.
    EXPECT_EQ(msg.StageCount, 10);
    EXPECT_EQ(msg.StagesDone, 10);
    // A successful build leaves no .tmp file beside either result.
    EXPECT_FALSE(std::filesystem::exists(Path(kAnalysisInfoFileNumber, ".tmp")));
    EXPECT_FALSE(std::filesystem::exists(Path(kAnalysisIndexFileNumber, ".tmp")));
}

TEST_F(AnalysisInfo, NoSelectedCompanyWarnsAndKeepsThePreviousFiles) {
    WriteMarket();
    long infoCount = 0;
    long indexCount = 0;
    ASSERT_TRUE(Build(infoCount, indexCount));
    const std::string info = testsupport::ReadBytes(Path(kAnalysisInfoFileNumber));
    const std::string index = testsupport::ReadBytes(Path(kAnalysisIndexFileNumber));

    // 0001 and 0000 both select no company, so the build returns false and shows one warning box;
    // both earlier files and the counter stay as they were.
    for (const char* switches : {"0001", "0000"}) {
        SetSwitches(switches);
        EXPECT_FALSE(Build(infoCount, indexCount)) << switches;
        EXPECT_EQ(infoCount, 0);
        ASSERT_EQ(ui.presenter->boxes.size(), 1u) << switches;
        EXPECT_EQ(ui.presenter->boxes[0].text,
                  std::string(kNoCompanyText) +
                      "\r\n\r\nご不便をお掛けして、大変申し訳ございません。　\r\n"
                      "企業一覧の収集、または「その他の機能」のコードマスターの初期化を行って"
                      "から再実行して下さい。　\r\n\r\nそれでも同様のエラーが発生する場合は、"
                      "お手数をお掛けしますが、　\r\n開発者へ連絡をお願い致します。　\r\n");
        EXPECT_EQ(ui.presenter->boxes[0].style, 48);
        // Boxes are cleared so the next switch setting is checked on its own box.
        ui.presenter->boxes.clear();
        EXPECT_EQ(testsupport::ReadBytes(Path(kAnalysisInfoFileNumber)), info);
        EXPECT_EQ(testsupport::ReadBytes(Path(kAnalysisIndexFileNumber)), index);
    }
    EXPECT_NE(RunLog().find("AMNCM46M,90:Worning,01," + std::string(kNoCompanyText)), std::string::npos) << RunLog();
    EXPECT_EQ(common::ReadSetting("MirControl\\Counter\\CntTrlMng"), "8");
}

TEST_F(AnalysisInfo, FailedBuildLeavesThePreviousFilesInPlace) {
    WriteMarket();
    long infoCount = 0;
    long indexCount = 0;
    ASSERT_TRUE(Build(infoCount, indexCount));
    const std::string info = testsupport::ReadBytes(Path(kAnalysisInfoFileNumber));
    const std::string index = testsupport::ReadBytes(Path(kAnalysisIndexFileNumber));

    // The Index cannot be written: a folder holds its place.
    std::filesystem::create_directories(Path(kAnalysisIndexFileNumber, ".tmp") + "/blocked");
    SetSwitches("1000");
    // With the Index's temporary path taken by a non-empty folder, the build ends with an error
    // number; neither result file is replaced and the counter stays 8.
    EXPECT_NE(testsupport::ErrorNumberOf([&] { Build(infoCount, indexCount); }), 0);
    EXPECT_EQ(testsupport::ReadBytes(Path(kAnalysisInfoFileNumber)), info);
    EXPECT_EQ(testsupport::ReadBytes(Path(kAnalysisIndexFileNumber)), index);
    EXPECT_EQ(common::ReadSetting("MirControl\\Counter\\CntTrlMng"), "8");

    // Once the folder is gone the same build succeeds and, with switch 1 only, writes the five
    // Japanese records.
    std::filesystem::remove_all(Path(kAnalysisIndexFileNumber, ".tmp"));
    ASSERT_TRUE(Build(infoCount, indexCount));
    EXPECT_EQ(ReadBack(kAnalysisInfoFileNumber).size(), 5u);
}

TEST_F(AnalysisInfo, LoadRepairsACountTooSmallToPaceTheProgress) {
    WriteMarket();
    long infoCount = 0;
    long indexCount = 0;
    ASSERT_TRUE(Build(infoCount, indexCount));
    const struct {
        const char* saved;
        const char* after;
    } cases[] = {{"", "8"}, {"49", "8"}, {"-3", "8"}, {"3", "8"}, {"150", "150"}};
    for (const auto& c : cases) {
        common::WriteSetting("MirControl\\Counter\\CntTrlMng", c.saved);
        const long pumped = ui.pump->count;
        std::vector<analysis::AnalysisFileRec> recs;
        ASSERT_TRUE(analysis::ReadAnalysisInfoFile(kAnalysisInfoFileNumber, 0, env, msg, recs)) << c.saved;
        EXPECT_EQ(recs.size(), 8u);
        EXPECT_EQ(common::ReadSetting("MirControl\\Counter\\CntTrlMng"), c.after) << c.saved;
        if (std::string(c.after) == "8") {
            EXPECT_GE(ui.pump->count - pumped, 8) << c.saved;
        }
    }
}

TEST_F(AnalysisInfo, LoadOfAnEmptyOrMissingFileFails) {
    std::vector<analysis::AnalysisFileRec> recs(2);
    // A missing file returns false and empties the output even though it held two records; the
    // empty Index file below does the same.
    EXPECT_FALSE(analysis::ReadAnalysisInfoFile(kAnalysisInfoFileNumber, 0, env, msg, recs));
    EXPECT_TRUE(recs.empty());
    testsupport::WriteBytes(Path(kAnalysisIndexFileNumber), "");
    recs.resize(2);
    EXPECT_FALSE(analysis::ReadAnalysisInfoFile(kAnalysisIndexFileNumber, 0, env, msg, recs));
    EXPECT_TRUE(recs.empty());
    // An unknown file number such as 30003 ends the program, which the test support raises as
    // ProgramEnded.
    EXPECT_THROW(analysis::ReadAnalysisInfoFile(30003, 0, env, msg, recs), testsupport::ProgramEnded);
}

TEST_F(AnalysisInfo, BuildAndLoadFillTheProgramWideTables) {
    WriteMarket();
    SetSwitches("1000");
    // AMNCM00M builds with switch 1 only and loads both tables into the program-wide state.
    EXPECT_TRUE(analysis::AMNCM00M(env, msg));
    const common::RunState& state = common::State();
    EXPECT_EQ(Codes(state.analysisTable), (std::vector<std::string>{"0050", "3700", "6758", "7203", "9999"}));
    EXPECT_EQ(Codes(state.analysisIndexTable), (std::vector<std::string>{"0050", "3700"}));
    EXPECT_TRUE(ui.presenter->boxes.empty());
    EXPECT_EQ(msg.LabelText2, "");
    // Twelve stages are announced and eleven finish on success.
    EXPECT_EQ(msg.StageCount, 12);
    EXPECT_EQ(msg.StagesDone, 11);
}

// The build loads the records it has written without reading the files back:
// the tables must be what a reader of the files gets, whatever the texts.
TEST_F(AnalysisInfo, LoadedTablesAreWhatTheFilesGiveBack) {
    Fields company = FullFields("JPN", "1000", "7203");
    // Half-width katakana and the odd byte sequences below check that the tables loaded in memory
    // equal what the reader decodes from the files.
    company[154] = "ｶﾌﾞｼｷｶﾞｲｼｬ";
    company[155] = "@@";    // a character CP932 holds twice
    company[156] = "a##b";  // a byte that is no character
    Fields industry = FullFields("JPN", "0020", "0050");
    industry[170] = "@@";
    WriteMaster({company, industry, FullFields("USA", "1000", "AAPL")});
    std::string bytes = testsupport::ReadBytes(Path(marketdata::kCodeMasterFileNumber));
    // The markers are swapped for raw bytes after the master is written, so the file carries bytes
    // that the joined text cannot produce.
    for (std::size_t at = bytes.find("@@"); at != std::string::npos; at = bytes.find("@@")) {
        bytes.replace(at, 2, "\xED\x40");
    }
    bytes.replace(bytes.find("##"), 2, "\xFF");
    testsupport::WriteBytes(Path(marketdata::kCodeMasterFileNumber), bytes);

    EXPECT_TRUE(analysis::AMNCM00M(env, msg));

    const auto expectSame = [](const std::vector<AnalysisRec>& loaded, const std::vector<AnalysisRec>& read) {
        ASSERT_EQ(loaded.size(), read.size());
        for (std::size_t i = 0; i < loaded.size(); ++i) EXPECT_EQ(loaded[i].Field, read[i].Field) << i;
    };
    const common::RunState& state = common::State();
    expectSame(state.analysisTable, ReadBack(kAnalysisInfoFileNumber));
    expectSame(state.analysisIndexTable, ReadBack(kAnalysisIndexFileNumber));
    // The three records are the JPN company, the JPN industry entry and the USA company; only the
    // industry entry goes to the Index.
    EXPECT_EQ(state.analysisTable.size(), 3u);
    EXPECT_EQ(state.analysisIndexTable.size(), 1u);
}

TEST_F(AnalysisInfo, LoadWarnsOfMissingAnalysisInformation) {
    const std::string advice =
        "\r\n\r\n「その他の機能」の「分析情報の作成」で、分析情報を作成して下さい。\r\n\r\n"
        "それでも同様のエラーが発生する場合は、お手数をお掛けしますが、　\r\n"
        "開発者へ連絡をお願い致します。　\r\n";
    // No code master: nothing built, nothing to load, no Index tried.
    common::State().analysisIndexTable.resize(3);
    // With no code master, two boxes follow: the build's no-company warning, then the load's
    // missing-information warning; the Index table sized to 3 beforehand ends empty.
    EXPECT_FALSE(analysis::AMNCM00M(env, msg));
    ASSERT_EQ(ui.presenter->boxes.size(), 2u);
    EXPECT_EQ(ui.presenter->boxes[0].text.rfind(kNoCompanyText, 0), 0u);
    EXPECT_EQ(ui.presenter->boxes[1].text, kNoInfoText + advice);
    EXPECT_NE(RunLog().find("AMNCM00M,90:Worning,01," + std::string(kNoInfoText)), std::string::npos) << RunLog();
    EXPECT_TRUE(common::State().analysisIndexTable.empty());

    // Companies without an industry entry: an empty Index.
    ui.presenter->boxes.clear();
    WriteMaster({FullFields("JPN", "1000", "7203")});
    // The information loads, so the result is true, but the empty Index brings the same warning,
    // logged as number 02.
    EXPECT_TRUE(analysis::AMNCM00M(env, msg));
    ASSERT_EQ(ui.presenter->boxes.size(), 1u);
    EXPECT_EQ(ui.presenter->boxes[0].text, kNoInfoText + advice);
    EXPECT_NE(RunLog().find("AMNCM00M,90:Worning,02," + std::string(kNoInfoText)), std::string::npos) << RunLog();
    EXPECT_EQ(common::State().analysisTable.size(), 1u);
}

}  // namespace

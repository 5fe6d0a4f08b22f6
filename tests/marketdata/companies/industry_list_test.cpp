/*
 * Checks the industry list: the IndustryRec line form, loading a list file through filters,
 * merging the China, Japan and USA source files into the list, and committing a work file into a
 * list or a source. It also checks the text encodings a source may have, and the lookups that fill
 * a stock's industry codes from the loaded entries. The IndustryList fixture writes files where
 * common::BuildDataFilePath puts them and loads them back through LoadIndustryList, so data goes
 * from file to entries the way the program reads it.
 */
#include "marketdata/companies/industry_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/files/file_registry.h"
#include "marketdata/companies/company_list.h"
#include "marketdata/records/key_layout.h"
#include "platform/numbers/date.h"
#include "platform/text/cp932.h"
#include "tests/marketdata/companies/code_master_fixture.h"
#include "tests/support/unreadable_paths.h"

namespace {

using marketdata::IndustryRec;

// Builds an entry keyed by market and category, with the code padded to 20 characters in CorpCode,
// Flag1 as the flag filter sees it, and the name in Text[22], which the merge checks and lookups
// read.
IndustryRec Entry(const std::string& market, const std::string& category, const std::string& code,
                  const std::string& name, const std::string& flag = "1") {
    IndustryRec rec;
    marketdata::InitIndustryRec(market, "", category, "", rec);
    rec.Key.CorpCode = platform::PadRightChars(code, 20);
    rec.Key.Flag1 = flag;
    rec.Text[22] = name;
    return rec;
}

// Takes the record by value because IndustryRecToLine stamps the update date and time into the
// record it writes, and the caller's entry should stay as it was.
std::string LineOf(IndustryRec rec) {
    std::string line;
    marketdata::IndustryRecToLine(rec, line);
    return line;
}

// Each entry becomes market, category and trimmed code, so JPN, 0050 and a padded 5001 give
// JPN00505001.
std::vector<std::string> CodesOf(const std::vector<IndustryRec>& entries) {
    std::vector<std::string> codes;
    for (const IndustryRec& rec : entries)
        codes.push_back(rec.Key.Market + rec.Key.Category + platform::TrimBlanks(rec.Key.CorpCode));
    return codes;
}

class IndustryList : public marketdata_test::CodeMasterTest {
protected:
    void WriteLines(long fileNumber, const std::vector<std::string>& lines, const std::string& namePart = "",
                    const std::string& extension = ".txt") {
        // Writes the bytes marketdata_test::Cp932File makes of the lines, at the path the program
        // builds for that file number, name part and extension.
        testsupport::WriteBytes(common::BuildDataFilePath(fileNumber, 0, 0, namePart, extension, env),
                                marketdata_test::Cp932File(lines));
    }
    // An empty filter selects nothing out, as the first loading case shows. The return value of
    // LoadIndustryList is dropped, so a missing file and an empty one both give no entry here.
    std::vector<IndustryRec> Load(long fileNumber, const std::string& market = "", const std::string& category = "",
                                  const std::string& flag = "") {
        marketdata::IndustryLoadReq req;
        req.FNameIdx = fileNumber;
        req.MarketFilter = market;
        req.CategoryFilter = category;
        req.FlagFilter = flag;
        std::vector<IndustryRec> entries;
        marketdata::LoadIndustryList(req, env, entries);
        return entries;
    }
};

TEST_F(IndustryList, LineRoundTripWithJapaneseNamesStampsAndFitsFixedFields) {
    IndustryRec rec = Entry("JPN", "0050", "5001", "電気機器");
    rec.Key.IndCode0050 = "5001";
    rec.Fixed1 = "K";
    rec.Fixed4 = "東証";
    rec.Fixed6 = "abcdefgh";
    rec.Text[1] = "";
    rec.Text[11] = "東証プライム\t市場";
    rec.Text[17] = "電気機器業";
    rec.Text[33] = "最終テキスト";

    const platform::DateTime before = platform::Now();
    std::string line;
    marketdata::IndustryRecToLine(rec, line);
    // Serialising stamps the record: the date is today's, taken just before the call, and the time
    // has eight characters.
    EXPECT_EQ(rec.Key.UpdateDate, platform::DateText(before.date)) << "the entry itself is stamped";
    EXPECT_EQ(rec.Key.UpdateTime.size(), 8u);

    const auto fields = marketdata::SplitTabs(line);
    // There are 16 key fields, then Fixed1, Fixed4 and Fixed6, then Text[1] to Text[33] at fields
    // 19 to 51: 16 + 3 + 33 = 52.
    ASSERT_EQ(fields.size(), 52u);
    EXPECT_EQ(fields[14], rec.Key.UpdateDate);
    EXPECT_EQ(fields[16], "K");
    // Fixed widths count characters, not bytes: Fixed4 gets two blanks after its two characters,
    // and Fixed6 is cut from eight characters to six.
    EXPECT_EQ(fields[17], "東証  ");
    EXPECT_EQ(fields[18], "abcdef");
    EXPECT_EQ(fields[19], "");
    EXPECT_EQ(fields[29], "東証プライム 市場") << "a TAB inside a text would shift every later field";
    EXPECT_EQ(fields[35], "電気機器業");
    EXPECT_EQ(fields[40], "電気機器");
    EXPECT_EQ(fields[51], "最終テキスト");

    IndustryRec back;
    ASSERT_TRUE(marketdata::ParseIndustryLine(line, back));
    EXPECT_EQ(back.Key.CorpCode, rec.Key.CorpCode);
    EXPECT_EQ(back.Fixed4, "東証  ");
    EXPECT_EQ(back.Text[22], "電気機器");
    EXPECT_EQ(back.Text[33], "最終テキスト");

    // A sentinel in Fixed1 shows that a rejected line leaves the record untouched, whether it is
    // one field short, one over or empty.
    back.Fixed1 = "KEEP";
    for (const std::string& bad : {line.substr(0, line.rfind('\t')), line + "\t", std::string()}) {
        EXPECT_FALSE(marketdata::ParseIndustryLine(bad, back));
        EXPECT_EQ(back.Fixed1, "KEEP");
    }
}

TEST_F(IndustryList, LoadSkipsBlankAndBrokenLinesAndFilters) {
    WriteLines(marketdata::kIndustryListFileNumber,
               {LineOf(Entry("JPN", "0050", "5001", "電気機器")), "  \t  ",
                LineOf(Entry("JPN", "0050", "5002", "機械", "2")), "JPN\t\t0050\tbroken",
                LineOf(Entry("JPN", "0030", "3001", "製造業")), LineOf(Entry("CHN", "0050", "5001", "电子")), ""});
    // Each filter that is not empty must match its key field: market, category or Flag1. The
    // JPN/0050/1 case drops 5002 only by its flag.
    const struct {
        const char* market;
        const char* category;
        const char* flag;
        std::vector<std::string> codes;
    } cases[] = {
        {"", "", "", {"JPN00505001", "JPN00505002", "JPN00303001", "CHN00505001"}},
        {"JPN", "0050", "1", {"JPN00505001"}},
        {"CHN", "", "", {"CHN00505001"}},
        {"", "0030", "", {"JPN00303001"}},
        {"", "", "2", {"JPN00505002"}},
        {"USA", "", "", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CodesOf(Load(marketdata::kIndustryListFileNumber, c.market, c.category, c.flag)), c.codes)
            << c.market << "/" << c.category << "/" << c.flag;
    }
    // The broken line is reported with the file's path, its line number 4 and its field count 4.
    EXPECT_NE(ErrorLog().find(DataPath(marketdata::kIndustryListFileNumber, ".txt") + "　4行目　項目数=4"),
              std::string::npos)
        << ErrorLog();

    EXPECT_TRUE(Load(marketdata::kJapanIndustryFileNumber).empty()) << "a missing file gives no entry";
}

TEST_F(IndustryList, MergeFoldsTheFourSourcesIntoTheListByKey) {
    const long list = marketdata::kIndustryListFileNumber;
    // The list holds one JPN entry that a source also has and one USA entry that no source has.
    WriteLines(list,
               {LineOf(Entry("JPN", "0050", "5001", "旧名称")), LineOf(Entry("USA", "0060", "6001", "残る業種"))});
    std::vector<IndustryRec> chn{Entry("CHN", "0050", "5001", "电子")};
    std::vector<IndustryRec> jpn{Entry("JPN", "0050", "5001", "電気機器"), Entry("JPN", "0020", "2001", "製造業")};
    std::vector<IndustryRec> usaSector{Entry("USA", "0020", "2001", "Technology")};
    std::vector<IndustryRec> usa{Entry("USA", "0030", "3001", "Software")};
    marketdata::BuildIndustryLines(marketdata::kChinaIndustryFileNumber, 0, 0, "", "", env, chn);
    marketdata::BuildIndustryLines(marketdata::kJapanIndustryFileNumber, 0, 0, "", "", env, jpn);
    // The USA file number is written twice, once with the Sector name part, which makes four
    // sources.
    marketdata::BuildIndustryLines(marketdata::kUsaIndustryFileNumber, 0, 0, "Sector", "", env, usaSector);
    marketdata::BuildIndustryLines(marketdata::kUsaIndustryFileNumber, 0, 0, "", "", env, usa);

    common::MSGRec msg;
    // CFIDXI0M merges the sources into the list. The result is ordered by market, category and
    // code, not by source.
    marketdata::CFIDXI0M(env, msg);

    const std::vector<IndustryRec> merged = Load(list);
    EXPECT_EQ(CodesOf(merged), (std::vector<std::string>{"CHN00505001", "JPN00202001", "JPN00505001", "USA00202001",
                                                         "USA00303001", "USA00606001"}));
    ASSERT_EQ(merged.size(), 6u);
    EXPECT_EQ(merged[2].Text[22], "電気機器") << "a source entry replaces the list's entry of the same key";
    EXPECT_EQ(merged[5].Text[22], "残る業種") << "an entry only in the list stays";
    // The merge leaves no work file behind.
    EXPECT_FALSE(std::filesystem::exists(DataPath(list, ".tmp")));
}

TEST_F(IndustryList, MergeWithoutSourcesLeavesTheList) {
    const long list = marketdata::kIndustryListFileNumber;
    WriteLines(list, {LineOf(Entry("JPN", "0050", "5001", "電気機器"))});
    // A Japanese source holding only blanks gives no entries, so the merge must leave the list's
    // bytes as they were.
    WriteLines(marketdata::kJapanIndustryFileNumber, {"   "});
    const std::string old = testsupport::ReadBytes(DataPath(list, ".txt"));
    common::MSGRec msg;
    marketdata::CFIDXI0M(env, msg);
    EXPECT_EQ(testsupport::ReadBytes(DataPath(list, ".txt")), old);
    EXPECT_FALSE(std::filesystem::exists(DataPath(list, ".tmp")));
}

TEST_F(IndustryList, CommitKeepsTheWorkFileWhenTheRecoveryRefusesToMerge) {
    const long list = marketdata::kIndustryListFileNumber;
    WriteLines(list, {LineOf(Entry("JPN", "0050", "5001", "電気機器"))});
    const std::string old = testsupport::ReadBytes(DataPath(list, ".txt"));
    std::vector<IndustryRec> work{Entry("JPN", "0020", "2001", "製造業")};
    // The work file .tmp holds one new entry, and the recovery file .rcv holds that entry's line
    // twice.
    marketdata::BuildIndustryLines(list, 0, 0, "", ".tmp", env, work);
    WriteLines(list, {LineOf(work[0]), LineOf(work[0])}, "", ".rcv");

    common::MSGRec msg;
    // The commit must then leave the list's bytes as they were and keep the work file.
    marketdata::CommitIndustryList(list, 0, 0, "", ".tmp", ".txt", env, msg);
    EXPECT_EQ(testsupport::ReadBytes(DataPath(list, ".txt")), old);
    EXPECT_TRUE(std::filesystem::exists(DataPath(list, ".tmp"))) << "its lines are not in the list yet";
}

// A source an editor saved in UTF-8 is read as it is and left so; the merge
// of a collection, which writes the source, writes it in CP932.
TEST_F(IndustryList, AUtf8SourceFromAnEditorIsReadAsItIsAndMergedInCp932) {
    // The expected CP932 form is built from the same lines, each ended with CR LF.
    std::vector<IndustryRec> rows{Entry("JPN", "0050", "3050", "食料品"), Entry("JPN", "0050", "3650", "電気機器")};
    std::string utf8;
    std::string cp932;
    for (const IndustryRec& row : rows) {
        const std::string line = LineOf(row);
        utf8 += line + "\n";
        cp932 += platform::ToCp932(line + "\r\n").bytes;
    }
    const std::string path = DataPath(marketdata::kJapanIndustryFileNumber, ".txt");
    testsupport::WriteBytes(path, utf8);

    // Loading the UTF-8 source gives the names as written and does not rewrite the file.
    const std::vector<IndustryRec> loaded = Load(marketdata::kJapanIndustryFileNumber, "JPN", "0050", "1");
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].Text[22], "食料品");
    EXPECT_EQ(loaded[1].Text[22], "電気機器");
    EXPECT_EQ(testsupport::ReadBytes(path), utf8);

    std::vector<IndustryRec> work{Entry("JPN", "1000", "2802", "味の素")};
    marketdata::BuildIndustryLines(marketdata::kJapanIndustryFileNumber, 0, 0, "", ".tmp", env, work);
    common::MSGRec msg;
    // The commit uses the extension common::CFFIL03M gives for the source's file number. It
    // rewrites the source so that it starts with the two old entries in CP932 and CR LF, and it
    // adds the new name in CP932.
    marketdata::CommitIndustryList(marketdata::kJapanIndustryFileNumber, 0, 0, "", ".tmp",
                                   common::CFFIL03M(marketdata::kJapanIndustryFileNumber), env, msg);
    const std::string merged = testsupport::ReadBytes(path);
    EXPECT_TRUE(merged.starts_with(cp932)) << merged;
    EXPECT_NE(merged.find(platform::ToCp932("味の素").bytes), std::string::npos);
}

// An editor may end a source's lines with a lone CR; a source that is there
// but cannot be read is named in a warning box and gives no entry, as it
// is no missing source.
TEST_F(IndustryList, SourceWithLoneCarriageReturnsOrThatCannotBeRead) {
    const std::string path = DataPath(marketdata::kJapanIndustryFileNumber, ".txt");
    // Two entries, each ended with a lone CR and no LF.
    const std::string lines =
        LineOf(Entry("JPN", "0050", "3050", "食料品")) + "\r" + LineOf(Entry("JPN", "0050", "3650", "電気機器")) + "\r";
    testsupport::WriteBytes(path, platform::ToCp932(lines).bytes);
    EXPECT_EQ(Load(marketdata::kJapanIndustryFileNumber).size(), 2u);

    // Each unreadable kind starts from a removed path. The boxes are cleared first, so the single
    // box counted is the one this load raised; it names the path, then CR LF, then the reason.
    for (const testsupport::UnreadableCase& c : testsupport::UnreadableCases()) {
        std::filesystem::remove_all(path);
        testsupport::MakeUnreadable(path, c.kind);
        ui.presenter->boxes.clear();
        EXPECT_TRUE(Load(marketdata::kJapanIndustryFileNumber).empty()) << c.name;
        ASSERT_EQ(ui.presenter->boxes.size(), 1u) << c.name;
        EXPECT_NE(ui.presenter->boxes[0].text.find(path + "\r\n" + c.reason), std::string::npos)
            << ui.presenter->boxes[0].text;
        std::filesystem::remove_all(path);
    }
}

// A source the program wrote itself (the merge of a collection) reads back
// as it was written, also where its CP932 bytes happen to be valid UTF-8 as
// well: 鬘連 (E9 A1 98 41) would read as 願A, ﾍｱ (CD B1) as a Greek letter.
// The file is left as it is.
TEST_F(IndustryList, TheProgramsOwnSourceReadsBackUnchanged) {
    const std::vector<std::string> names{"鬘連", "ﾍｱ", "ﾊﾟﾙﾌﾟ・紙", "髙島屋", "水産・農林業", "①"};
    std::vector<IndustryRec> rows;
    for (std::size_t n = 0; n < names.size(); ++n) {
        // Codes from 3000 upward keep the keys apart, and Text[14] carries the name as well, so
        // two fields of each line hold it.
        rows.push_back(Entry("JPN", "0050", std::to_string(3000 + n), names[n]));
        rows.back().Text[14] = names[n];
    }
    // The sources are the whole set, then one holding only the first entry and one holding only
    // the second.
    for (const std::vector<IndustryRec>& source :
         {rows, std::vector<IndustryRec>{rows[0]}, std::vector<IndustryRec>{rows[1]}}) {
        std::vector<IndustryRec> written = source;
        const std::string path = DataPath(marketdata::kJapanIndustryFileNumber, ".txt");
        // Removing the source first lets each commit write it from the work file alone.
        std::filesystem::remove(path);
        marketdata::BuildIndustryLines(marketdata::kJapanIndustryFileNumber, 0, 0, "", ".tmp", env, written);
        common::MSGRec msg;
        marketdata::CommitIndustryList(marketdata::kJapanIndustryFileNumber, 0, 0, "", ".tmp",
                                       common::CFFIL03M(marketdata::kJapanIndustryFileNumber), env, msg);
        const std::string bytes = testsupport::ReadBytes(path);

        const std::vector<IndustryRec> loaded = Load(marketdata::kJapanIndustryFileNumber);
        ASSERT_EQ(loaded.size(), source.size());
        for (std::size_t n = 0; n < source.size(); ++n) {
            EXPECT_EQ(loaded[n].Text[22], source[n].Text[22]);
            EXPECT_EQ(loaded[n].Text[14], source[n].Text[14]);
        }
        // Loading must leave the bytes the commit wrote.
        EXPECT_EQ(testsupport::ReadBytes(path), bytes);
    }
}

// The collectors' merge into a source writes CP932 that may read as UTF-8
// as well ("霆ｽ", E8 BB BD, reads as 軽): it reads back as written, and stays
// as it is. A source the user saved in UTF-8 is merged as the user's text;
// one holding a line no Japanese text holds is left as it is, with the work
// file, and the error log says so.
TEST_F(IndustryList, TheMergeIntoASourceReadsBackAsWritten) {
    const long source = marketdata::kJapanIndustryFileNumber;
    const std::string path = DataPath(source, ".txt");
    // Writes one entry with the given name into a work file and commits it into the Japanese
    // source.
    const auto merge = [&](const std::string& name) {
        std::vector<IndustryRec> work{Entry("JPN", "1000", "7203", name)};
        marketdata::BuildIndustryLines(source, 0, 0, "", ".tmp", env, work);
        common::MSGRec msg;
        marketdata::CommitIndustryList(source, 0, 0, "", ".tmp", common::CFFIL03M(source), env, msg);
    };
    // Collects the names of all entries the source loads, in load order.
    const auto names = [&] {
        std::vector<std::string> found;
        for (const IndustryRec& rec : Load(source)) found.push_back(rec.Text[22]);
        return found;
    };

    merge("霆ｽ");
    const std::string bytes = testsupport::ReadBytes(path);
    ASSERT_NE(bytes.find("\xE8\xBB\xBD"), std::string::npos);
    // The source is read twice, since a read that rewrote the file would show on the second pass.
    for (int read = 0; read < 2; ++read) {
        EXPECT_EQ(names(), std::vector<std::string>{"霆ｽ"});
        EXPECT_EQ(testsupport::ReadBytes(path), bytes);
    }

    // The source is now one the user saved in UTF-8. The merge must keep its entry's text and add
    // the new entry after it.
    testsupport::WriteBytes(path, LineOf(Entry("JPN", "0050", "3050", "食料品")) + "\n");
    merge("霆ｽ");
    EXPECT_EQ(names(), (std::vector<std::string>{"食料品", "霆ｽ"}));

    // The reader cannot take this source as Japanese text. The merge must leave the file as it is,
    // keep the work file and write the error log line.
    const std::string foreign = LineOf(Entry("JPN", "0050", "3050", "\xEE\x80\x80")) + "\n";
    testsupport::WriteBytes(path, foreign);
    merge("銘柄");
    EXPECT_EQ(testsupport::ReadBytes(path), foreign);
    EXPECT_TRUE(std::filesystem::exists(DataPath(source, ".tmp")));
    EXPECT_NE(ErrorLog().find("読み込めなかった業種情報ファイルを書き換えずに残しました：" + path), std::string::npos)
        << ErrorLog();
}

// The example industry files that the README points to, read with the filters
// of the collectors that take them: each yields the rows the README promises.
TEST_F(IndustryList, TheExampleFilesYieldTheirRows) {
    const struct {
        const char* file;
        long fileNumber;
        const char* namePart;
        const char* market;
        const char* country;
        std::vector<std::string> codes;
        std::vector<std::string> names;
        const char* firstAddress;
        const char* firstExpected;
    } examples[] = {
        {"IndustryJpn.txt",
         marketdata::kJapanIndustryFileNumber,
         "",
         "JPN",
         "日本",
         {"3050", "3650", "7050"},
         {"食料品", "電気機器", "銀行業"},
         "http://portal.example/jp/3050/p",
         "000082"},
        {"IndustryUsa.txt",
         marketdata::kUsaIndustryFileNumber,
         "",
         "USA",
         "米国",
         {"6010", "6020", "6030"},
         {"Software", "Banks", "Semiconductors"},
         "http://quote.example/us/6010.html",
         "000000"},
        {"IndustryChnMarket.txt",
         marketdata::kChinaIndustryFileNumber,
         "Market",
         "",
         "中国",
         {"0101", "0102", "0103"},
         {"銀行", "不動産", "自動車"},
         "http://cnstock.example/cn/0101.html",
         "000000"},
    };
    for (const auto& example : examples) {
        // Each example is read from the examples folder of the source tree and copied to where the
        // program looks for that file.
        const std::string bytes = testsupport::ReadBytes(std::string(MIR_SOURCE_DIR) + "/examples/" + example.file);
        EXPECT_FALSE(platform::IsValidUtf8(bytes)) << example.file << " is CP932";
        // The first LF in the file must be the second byte of a CR LF.
        EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1) << example.file << " ends its lines with CR LF";
        const std::string path = common::BuildDataFilePath(example.fileNumber, 0, 0, example.namePart, ".txt", env);
        testsupport::WriteBytes(path, bytes);

        marketdata::IndustryLoadReq req;
        req.FNameIdx = example.fileNumber;
        req.Concati = example.namePart;
        req.MarketFilter = example.market;
        // The China example is read with no market filter and therefore no category filter either;
        // the other examples take category 0050. Flag 1 and the third key layout for sorting apply
        // to all three.
        req.CategoryFilter = *example.market == '\0' ? "" : "0050";
        req.FlagFilter = "1";
        marketdata::SetKeyLayout3(req.SortKeys);
        std::vector<IndustryRec> rows;
        ASSERT_TRUE(marketdata::LoadIndustryList(req, env, rows)) << example.file;
        ASSERT_EQ(rows.size(), example.codes.size()) << example.file;
        for (std::size_t n = 0; n < rows.size(); ++n) {
            const IndustryRec& row = rows[n];
            // Every row is of category 0050, with its code both in CorpCode and in IndCode0050.
            // Text[13] holds the country, and Text[17] and Text[22] both hold the name.
            EXPECT_EQ(row.Key.Category, "0050") << example.file;
            EXPECT_EQ(platform::TrimBlanks(row.Key.CorpCode), example.codes[n]) << example.file;
            EXPECT_EQ(row.Key.IndCode0050, example.codes[n]) << example.file;
            EXPECT_EQ(row.Text[13], example.country) << example.file;
            EXPECT_EQ(row.Text[17], example.names[n]) << example.file;
            EXPECT_EQ(row.Text[22], example.names[n]) << example.file;
        }
        EXPECT_EQ(rows[0].Text[23], example.firstAddress) << example.file;
        EXPECT_EQ(rows[0].Fixed4, "0000") << example.file;
        EXPECT_EQ(rows[0].Fixed6, example.firstExpected) << example.file;
        EXPECT_EQ(testsupport::ReadBytes(path), bytes) << example.file << " is read as it is";
    }
    // Reading all three examples logs no error and shows no box.
    EXPECT_EQ(ErrorLog(), "");
    EXPECT_TRUE(ui.presenter->boxes.empty());
}

TEST(FindIndustryCode, ComparesAsTextAndTakesTheFirstMatch) {
    std::vector<IndustryRec> entries{Entry("JPN", "0040", "4001", "エレクトロニクス"),
                                     Entry("JPN", "0050", "5001", "エレクトロニクス　"),
                                     Entry("JPN", "0050", "5002", " エレクトロニクス "), Entry("", "", "9999", "")};
    long index = -1;
    // The market matches despite its case, and the half-width name matches the full-width one. The
    // ASCII blanks around the third entry's name are trimmed. The result is that entry's CorpCode,
    // still padded to 20 characters, and index counts entries from 1.
    EXPECT_EQ(marketdata::FindIndustryCode("jpn", "0050", "ｴﾚｸﾄﾛﾆｸｽ", index, entries),
              platform::PadRightChars("5002", 20));
    EXPECT_EQ(index, 3) << "the ideographic blank is not trimmed, so the second entry differs";
    // No entry has category 0060, so the result is an empty code and index 0.
    EXPECT_EQ(marketdata::FindIndustryCode("JPN", "0060", "エレクトロニクス", index, entries), "");
    EXPECT_EQ(index, 0);
    index = -1;
    // The last entry has an empty market, category and name, yet it is still not matched, and
    // index is reset to 0.
    EXPECT_EQ(marketdata::FindIndustryCode("", "", "", index, entries), "") << "an empty name is never looked up";
    EXPECT_EQ(index, 0);
}

class FillIndustryLevels : public ::testing::Test {
protected:
    // Two entries carry codes and texts of a higher level: the CHN 0050 entry names its level-0040
    // code and text, and the JPN 0030 entry names its level-0020 code and text.
    FillIndustryLevels() {
        IndustryRec chn0050 = Entry("CHN", "0050", "5101", "半导体");
        chn0050.Key.IndCode0040 = "4101";
        chn0050.Text[16] = "电子";
        IndustryRec jpn0030 = Entry("JPN", "0030", "3001", "電気機器");
        jpn0030.Key.IndCode0020 = "2001";
        jpn0030.Text[14] = "製造業";
        entries = {chn0050,
                   jpn0030,
                   Entry("JPN", "0020", "2009", "旧製造業"),
                   Entry("JPN", "0060", "6001", "半導体"),
                   Entry("USA", "0060", "6201", "Semiconductors"),
                   Entry("USA", "0050", "5201", "Technology")};
    }

    // Names go into InfoText[47] onward, one per level, as the tests below read them: 47 for 0020,
    // 48 for 0030, 49 for 0040, 50 for 0050 and 51 for 0060.
    marketdata::CdmRec Stock(const std::string& market, const std::vector<std::string>& names) {
        marketdata::CdmRec rec;
        marketdata::InitCdmRec(rec, 0);
        marketdata::InitKey(market, "", "1000", "", rec.Key);
        for (std::size_t i = 0; i < names.size(); ++i) rec.InfoText[47 + i] = names[i];
        return rec;
    }

    std::vector<IndustryRec> entries;
};

TEST_F(FillIndustryLevels, ChineseLevel0040ComesFromTheLevel0050Entry) {
    marketdata::CdmRec rec = Stock("CHN", {"", "", "不明", "半导体", ""});
    // The 0050 name finds 5101. That entry, not the 0040 name 不明, supplies the 0040 code and
    // overwrites InfoText[49].
    marketdata::FillIndustryLevels(0, rec, entries);
    EXPECT_EQ(rec.Key.IndCode0050, "5101");
    EXPECT_EQ(rec.Key.IndCode0040, "4101");
    EXPECT_EQ(rec.InfoText[49], "电子");
}

TEST_F(FillIndustryLevels, UnitedStatesStocksGetNoLevel0060) {
    marketdata::CdmRec rec = Stock("USA", {"", "", "", "Technology", "Semiconductors"});
    // A USA 0060 entry with this name exists, yet the code comes out blank.
    marketdata::FillIndustryLevels(1, rec, entries);
    EXPECT_EQ(rec.Key.IndCode0050, "5201");
    EXPECT_EQ(rec.Key.IndCode0060, "    ");
}

TEST_F(FillIndustryLevels, Level0030SetsLevel0020AndOnlyBlankCodesAreRefilledUnlessAsked) {
    marketdata::CdmRec rec = Stock("JPN", {"旧製造業", "電気機器", "", "", "半導体"});
    rec.Key.IndCode0060 = "OLD ";
    // With 0, only blank codes are looked up, so IndCode0060 keeps OLD even though 半導体 has an
    // entry.
    marketdata::FillIndustryLevels(0, rec, entries);
    EXPECT_EQ(rec.Key.IndCode0020, "2001") << "the level-0030 entry overrides the level-0020 find";
    EXPECT_EQ(rec.InfoText[47], "製造業");
    EXPECT_EQ(rec.Key.IndCode0030, "3001");
    EXPECT_EQ(rec.Key.IndCode0060, "OLD ");

    rec.Key.IndCode0040 = "STAY";
    rec.InfoText[48] = "不明";
    // With 1, every level is looked up again from the current names. A name that is empty or not
    // found stores four blanks, and with no 0030 match nothing overrides level 0020.
    marketdata::FillIndustryLevels(1, rec, entries);
    EXPECT_EQ(rec.Key.IndCode0060, "6001");
    EXPECT_EQ(rec.Key.IndCode0030, "    ") << "a name not found stores blanks";
    EXPECT_EQ(rec.Key.IndCode0040, "    ");
    EXPECT_EQ(rec.Key.IndCode0020, "    ") << "refilled from the level-0020 name, now 製造業, which no entry has";
}

TEST(CopyListRec, TakesTheKeyTheCodeAndTheLevelTexts) {
    IndustryRec industry = Entry("JPN", "0050", "5001", "電気機器");
    industry.Key.IndCode0050 = "5001";
    industry.Fixed4 = "AB  ";
    for (std::size_t n = 1; n <= 33; ++n) industry.Text[n] = "業種" + std::to_string(n);
    marketdata::ListRec rec;
    rec.ListFlag = "9";
    rec.ListText[7] = "会社";
    rec.ListText[19] = "会社";

    // The key is copied whole and is compared through its line form. ListCode takes Fixed4, while
    // ListFlag, ListText[7] and ListText[19] keep their values. ListText[8] takes Text[11] and
    // ListText[18] takes Text[21].
    marketdata::CopyListRec(industry, rec);
    std::string industryKey;
    std::string listKey;
    marketdata::KeyToLine(industry.Key, industryKey);
    marketdata::KeyToLine(rec.Key, listKey);
    EXPECT_EQ(listKey, industryKey);
    EXPECT_EQ(rec.ListCode, "AB  ");
    EXPECT_EQ(rec.ListFlag, "9");
    EXPECT_EQ(rec.ListText[7], "会社");
    EXPECT_EQ(rec.ListText[8], "業種11");
    EXPECT_EQ(rec.ListText[18], "業種21");
    EXPECT_EQ(rec.ListText[19], "会社");
}

}  // namespace

/*
 * Tests the reader of the analysis-info record file. Each test writes whole and cut records at the
 * fixture's data path, then reads them into a table that already holds three records. Read checks
 * the reader's return value against the caller's expectation and hands back the table, so the size
 * checks show the reader replaces the table's contents. Whole records must come back field for
 * field. A cut record at the end must be dropped and logged with the path, its record number and
 * the bytes present. The tool entry point must log under its own name and leave the caller's
 * procedure id as it was.
 */
#include "marketdata/companies/analysis_info_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/record_io.h"
#include "tests/marketdata/companies/code_master_fixture.h"

namespace {

using marketdata::AnalysisRec;
using marketdata::kAnalysisInfoFileNumber;

// The stored form of one record whose fields name the record and their position.
std::string RecordBytes(int record) {
    // Positions 0 to 2 are fixed. Each later position n holds "記録<record>-<n>", so field 105 of
    // record 1 reads "記録1-105" and a test can tell which record and position a value came from.
    platform::RecordWriter out;
    out.VarText("");
    out.VarText("JPN");
    out.VarText("1000");
    for (std::size_t n = 3; n < marketdata::kAnalysisFieldCount; ++n) {
        out.VarText("記録" + std::to_string(record) + "-" + std::to_string(n));
    }
    return out.data();
}

class AnalysisInfoReader : public marketdata_test::CodeMasterTest {
protected:
    std::string Path() { return DataPath(kAnalysisInfoFileNumber, ".dat"); }
    void WriteFile(const std::string& bytes) { testsupport::WriteBytes(Path(), bytes); }
    std::vector<AnalysisRec> Read(bool expected) {
        // The table starts with three entries. A one-record file giving size 1 and a missing file
        // giving an empty table therefore prove that the reader resizes it rather than filling in
        // place.
        std::vector<AnalysisRec> recs(3);
        EXPECT_EQ(marketdata::ReadAnalysisRecords(kAnalysisInfoFileNumber, 0, env, recs), expected);
        return recs;
    }
};

TEST_F(AnalysisInfoReader, ReadsEveryWholeRecord) {
    WriteFile(RecordBytes(1));
    std::vector<AnalysisRec> recs = Read(true);
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].Field[0], "");
    EXPECT_EQ(recs[0].Field[1], "JPN");
    EXPECT_EQ(recs[0].Field[105], "記録1-105");

    WriteFile(RecordBytes(1) + RecordBytes(2) + RecordBytes(3));
    recs = Read(true);
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[2].Field[3], "記録3-3");
    EXPECT_EQ(ErrorLog(), "");
}

TEST_F(AnalysisInfoReader, TrailingPartialRecordIsLeftOutAndLogged) {
    // The third record is cut to its first byte, and then to one byte short of whole. Both ends of
    // the range must be dropped, and the log must give the kept byte count, for example 1.
    for (const std::size_t kept : {std::size_t{1}, RecordBytes(3).size() - 1}) {
        WriteFile(RecordBytes(1) + RecordBytes(2) + RecordBytes(3).substr(0, kept));
        const std::vector<AnalysisRec> recs = Read(true);
        ASSERT_EQ(recs.size(), 2u) << kept;
        EXPECT_EQ(recs[1].Field[105], "記録2-105");
        EXPECT_NE(ErrorLog().find("分析情報の末尾の不完全なレコードを読み飛ばしました。　" + Path() + "　3件目　" +
                                  std::to_string(kept) + "バイト"),
                  std::string::npos)
            << ErrorLog();
    }

    // A file too short to hold any record, and an empty file, both still read as success with no
    // record.
    WriteFile("\x05");
    EXPECT_TRUE(Read(true).empty());
    WriteFile("");
    EXPECT_TRUE(Read(true).empty());
}

TEST_F(AnalysisInfoReader, MissingFileGivesFalseAndNoRecord) { EXPECT_TRUE(Read(false).empty()); }

TEST_F(AnalysisInfoReader, ToolRunNamesItselfInTheLog) {
    // A single stray byte after one whole record is enough to make a partial-record warning.
    WriteFile(RecordBytes(1) + "\x01");
    common::State().procedureId = "caller";
    // The entry point returns true although it logs a warning.
    EXPECT_TRUE(marketdata::AMNCM50M(env));
    EXPECT_NE(ErrorLog().find("AMNCM50M,90:Worning,00,分析情報の末尾の不完全なレコード"), std::string::npos)
        << ErrorLog();
    // The entry point sets its own procedure id for the log line and must put the caller's back
    // afterwards.
    EXPECT_EQ(common::State().procedureId, "caller");
}

}  // namespace

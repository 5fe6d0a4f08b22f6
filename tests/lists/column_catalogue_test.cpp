/*
 * Tests the column catalogue: reading it with CFMCT10M, writing it with CFMCT50M, the 105 default
 * columns from BuildDefaultColumns, the lists DeriveColumnLists takes from them, and the
 * ColumnChooser that edits the Hidden flags. Each test starts in its own program folder, and
 * FakeUi records any message box instead of showing it. env_ is filled before any test body runs,
 * because both the catalogue path and every read or write are built from it. A read that finds no
 * usable file returns the defaults, and it writes them out only when it can.
 */
#include "lists/column_catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/files/data_file.h"
#include "common/tasks/run_env.h"
#include "lists/column_chooser.h"
#include "tests/support/fake_ui.h"
#include "tests/support/file_bytes.h"
#include "tests/support/program_folder.h"

namespace {

using lists::ColumnCatalogue;
using lists::ListColumnRec;

class CatalogueTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the program folder already exists when
    // CCENV00M fills env_.
    CatalogueTest() { common::CCENV00M(env_); }
    // The same path the catalogue reader and writer use, so a test can inspect or damage the
    // file's raw bytes between calls.
    std::string Path() { return common::BuildDataFilePath(lists::kCatalogueFileNumber, 0, 0, "", "", env_); }
    // Each call starts from an empty catalogue, so nothing carries over from one read to the next
    // except what is in the file.
    ColumnCatalogue Read() {
        ColumnCatalogue catalogue;
        lists::CFMCT10M(env_, "", catalogue);
        return catalogue;
    }
    testsupport::ProgramFolder folder_{true};
    testsupport::FakeUi ui_;
    common::EnvRec env_;
};

// With no file present, the first read must return the defaults and create the file. The second
// read must then give back exactly the same columns.
TEST_F(CatalogueTest, NoFileGivesTheDefaultsAndLeavesAFileThatReadsTheSame) {
    const ColumnCatalogue first = Read();
    ASSERT_EQ(first.columns.size(), 105u);
    // companyCodeRow is 1-based: 8 names columns[7], and the round-trip test shows it follows that
    // column when it moves.
    EXPECT_EQ(first.companyCodeRow, 8u);
    EXPECT_EQ(first.companyCodeCompanion, 97);
    const ListColumnRec& market = first.columns[2];
    EXPECT_EQ(market.Caption, "市場");
    EXPECT_EQ(market.CompanionCol, 101);
    EXPECT_EQ(market.CondList, 1);
    EXPECT_EQ(first.columns[28].Hidden, 1);  // 5日移動平均値
    EXPECT_EQ(first.columns[43].CellType, lists::kCellRuleSet);
    // Multiples are plain numbers, per-share earnings amounts shown as the
    // prices of their currency are, and only true rates percentages.
    const auto type = [&first](std::size_t colNo) { return first.columns[colNo - 1].CellType; };
    EXPECT_EQ(type(71), lists::kCellDec2);  // 株価収益率
    EXPECT_EQ(type(78), lists::kCellDec2);  // 純資産倍率
    EXPECT_EQ(type(72), type(19));          // 一株利益 as 取引値
    EXPECT_EQ(type(94), type(83));          // 円一株利益 as 円取引値
    for (const std::size_t rate : {27, 70, 74, 79, 80}) EXPECT_EQ(type(rate), lists::kCellPct) << rate;
    // Every default row is numbered in order from 1, its SeqNo matches its ColNo, its Spare is "0"
    // and it has a caption.
    for (std::size_t i = 0; i < first.columns.size(); ++i) {
        EXPECT_EQ(first.columns[i].ColNo, static_cast<std::int32_t>(i + 1));
        EXPECT_EQ(first.columns[i].SeqNo, first.columns[i].ColNo);
        EXPECT_EQ(first.columns[i].Spare, "0");
        EXPECT_FALSE(first.columns[i].Caption.empty());
    }
    ASSERT_TRUE(std::filesystem::exists(Path()));
    EXPECT_EQ(Read().columns, first.columns);

    // 91 of the 105 columns are offered for choosing, so 14 are not. Ten columns are offered as
    // conditions.
    const lists::ColumnLists lists = lists::DeriveColumnLists(first.columns);
    EXPECT_EQ(lists.selectable.size(), 91u);
    EXPECT_EQ(lists.condList.size(), 10u);
}

TEST_F(CatalogueTest, RoundTripKeepsEveryFieldAndPublishesAMovedCompanyCodeRow) {
    std::vector<ListColumnRec> columns = lists::BuildDefaultColumns();
    // Moves the company-code column to the front, so the catalogue read back must report row 1.
    std::swap(columns[0], columns[7]);
    columns[0].Spare = "spare text";
    columns[5].Caption = "一二三四五六七八九十壱弐";
    lists::CFMCT50M(env_, "", columns);
    ColumnCatalogue catalogue = Read();
    EXPECT_EQ(catalogue.columns, columns);
    EXPECT_EQ(catalogue.companyCodeRow, 1u);
    const std::string bytes = testsupport::ReadBytes(Path());
    EXPECT_NE(bytes.find(std::string("\x18\x00", 2) + "\x88\xea", 0), std::string::npos);  // count 24, then 一
}

TEST_F(CatalogueTest, WritingNothingLeavesTheFile) {
    // This first read creates the default file, so there are bytes to compare.
    Read();
    const std::string before = testsupport::ReadBytes(Path());
    // An empty column list is not written, so the defaults on disk stay byte for byte.
    lists::CFMCT50M(env_, "", {});
    EXPECT_EQ(testsupport::ReadBytes(Path()), before);
}

TEST_F(CatalogueTest, ATornLastRecordIsDroppedAndAFileWithoutAWholeRecordGetsTheDefaults) {
    std::vector<ListColumnRec> columns = lists::BuildDefaultColumns();
    // With three records, the whole file is three records long, and its first 30 bytes are less
    // than one record.
    columns.resize(3);
    lists::CFMCT50M(env_, "", columns);
    std::string bytes = testsupport::ReadBytes(Path());
    // Appends a partial record. The reader must keep the three whole ones and ignore the tail.
    testsupport::WriteBytes(Path(), bytes + bytes.substr(0, 30));
    EXPECT_EQ(Read().columns, columns);

    // Now no whole record is left, so the reader falls back to the defaults and rewrites the file,
    // which is why it grows past 30 bytes.
    testsupport::WriteBytes(Path(), bytes.substr(0, 30));
    EXPECT_EQ(Read().columns.size(), 105u);
    EXPECT_GT(testsupport::ReadBytes(Path()).size(), 30u);
}

TEST_F(CatalogueTest, AnUnreadableFileGivesTheDefaultsAndStaysAsItIs) {
    // A folder in the file's place cannot be read by anyone, root included.
    std::filesystem::create_directories(Path());
    // The defaults are still returned, but the directory stays in place and nothing is written
    // over it.
    EXPECT_EQ(Read().columns.size(), 105u);
    EXPECT_TRUE(std::filesystem::is_directory(Path()));
}

TEST_F(CatalogueTest, ChooserRefusesToHideEverythingAndSavesTheTicks) {
    ColumnCatalogue loaded = Read();
    lists::ColumnChooser chooser(loaded.columns);
    // One row for each of the 91 selectable columns. RowText is the column number padded to three
    // digits.
    ASSERT_EQ(chooser.RowCount(), 91u);
    EXPECT_EQ(chooser.RowText(1), "001");
    EXPECT_EQ(chooser.RowCaption(1), "国" + std::string(42, ' '));

    const std::string before = testsupport::ReadBytes(Path());
    chooser.HideAll();
    // A save with every row hidden is refused. It shows exactly one box and leaves the file as it
    // was.
    EXPECT_FALSE(chooser.Save(env_, loaded));
    ASSERT_EQ(ui_.presenter->boxes.size(), 1u);
    EXPECT_EQ(ui_.presenter->boxes[0].text, "全ての項目を非表示にする事は出来ません。　\r\n");
    EXPECT_EQ(testsupport::ReadBytes(Path()), before);

    // After HideAll, row 1 is toggled on, and row 2 is toggled twice, so it ends hidden again.
    chooser.Toggle(1);
    chooser.Toggle(2);
    chooser.Toggle(2);
    EXPECT_TRUE(chooser.Checked(1));
    EXPECT_FALSE(chooser.Checked(2));
    // A successful save writes the file and also updates loaded in place to the chooser's edit
    // copy.
    EXPECT_TRUE(chooser.Save(env_, loaded));
    EXPECT_EQ(loaded.columns, chooser.EditCopy());
    EXPECT_EQ(loaded.columns[0].Hidden, 0);
    EXPECT_EQ(loaded.columns[1].Hidden, 1);
    EXPECT_EQ(loaded.columns[8].Hidden, 1);  // reserved rows are not offered and keep their flags
    EXPECT_EQ(Read().columns, loaded.columns);
}

}  // namespace

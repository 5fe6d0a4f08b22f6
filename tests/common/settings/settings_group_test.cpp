#include "common/settings/settings_group.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/settings/default_settings.h"
#include "common/settings/settings.h"
#include "common/state/run_state.h"
#include "common/tasks/run_env.h"
#include "platform/text/cp932.h"
#include "tests/support/fake_ui.h"
#include "tests/support/file_bytes.h"
#include "tests/support/program_folder.h"
#include "tests/support/unreadable_paths.h"

namespace {

namespace fs = std::filesystem;

struct GroupCase {
    int group;
    std::string section;
    std::string keys;  // blank-separated, in file order
};

const GroupCase kGroups[] = {
    {1, "Kesen",
     "EnvBscLR EnvLR EnvLRS EnvKhn EnvHsk EnvTdai EnvRoeN EnvRoeD EnvIkoN EnvIkoD EnvIkoRng EnvHnnN EnvHnnD "
     "EnvAnaMin EnvAnaMax EnvAnadpt EnvRoaIgA EnvRoaIgB EnvRoaIgC EnvChange EnvRoaIg1 EnvRoaIg2 EnvRoaIg3 EnvRange "
     "EnvKagi01 EnvKagi02 EnvKagi03 EnvKagi04 EnvSumRng"},
    {2, "KsnSum",
     "RsltSlctCntry RsltSlctSumry RsltSlctRule RsltSaveCntry RsltSaveSumry RsltSaveRule RsltSrtAD1 RsltSrtAD2"},
    {3, "KsnMng",
     "MngSel101 MngSel102 MngSel103 MngSel104 MngSel105 MngSel1Lst01 MngSel1Lst02 MngSel1Lst03 MngSel1Lst04 "
     "MngSel1Lst05 MngSel201 MngSel202 MngSel203 MngSel204 MngSel205 MngSel2Fm01 MngSel2Fm02 MngSel2Fm03 "
     "MngSel2Fm04 MngSel2Fm05 MngSel2To01 MngSel2To02 MngSel2To03 MngSel2To04 MngSel2To05 MngSrtAD"},
    {4, "HpGet",
     "HpDupSts HpSplit BscExcg BscList01 BscList02 BscList03 BscCorp01 BscCorp02 BscCorp03 BscMark01 BscMark02 "
     "BscMark03 BscOthe BscHpri01 BscHpri02 BscHpri03 HpRepToHp HpSelect HpCntry01 HpCntry02 HpCntry03 HpCandle "
     "HpPr HpPrFrom HpPrTo HpBackUp SitePortal SiteChinaStock SiteUsQuote SiteUsPortal SiteJpPrices SiteRates "
     "SiteReport ListBrand"},
    {5, "KsnGrh", "GrahWide GrahLog GrahConv Grahmidl GrahLwhi GrahSplt GrahSize GrahRange GrahPeriod"},
    {6, "Common", "MultiTask ListMax"},
    {7, "Help", "MngCntry01 MngCntry02 MngCntry03 MngCntry04"},
};

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_EQ(start, text.size()) << "text after the last CR LF";
    return lines;
}

std::string Cp932(const std::string& text) { return platform::ToCp932(text).bytes; }

std::string LinesAsFile(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return Cp932(text);
}

class SettingsGroup : public ::testing::Test {
protected:
    void SetUp() override {
        common::CCENV00M(env_);
        common::SetTaskWorkPaths(0, 0, env_);
        common::WriteKesenDefaults();
        common::WriteAllDefaults();
    }

    fs::path GroupFile(int group) const {
        return folder_.data() / "DispData" / ("DspSaveNo0" + std::to_string(group) + ".dat");
    }
    std::vector<std::string> FileLines(int group) const {
        return Lines(platform::FromCp932(testsupport::ReadBytes(GroupFile(group))).text);
    }
    std::string ErrorLog() const {
        const fs::path log = common::State().errorLogPath;
        return fs::exists(log) ? platform::FromCp932(testsupport::ReadBytes(log)).text : "";
    }

    testsupport::FakeUi ui_;
    testsupport::ProgramFolder folder_;
    common::EnvRec env_;
};

TEST_F(SettingsGroup, EveryGroupRoundTripsInFileOrder) {
    for (const GroupCase& c : kGroups) {
        const std::vector<std::string> keys = Words(c.keys);
        std::vector<std::string> expected;
        for (std::size_t n = 0; n < keys.size(); ++n) {
            const std::string value = "値" + std::to_string(n);
            common::WriteSetting("MirControl\\" + c.section + "\\" + keys[n], value);
            expected.push_back("MirControl_" + c.section + "_" + keys[n] + "=" + value);
        }
        common::ExportSettingsGroup(c.group, env_);
        EXPECT_EQ(FileLines(c.group), expected) << c.group;

        for (const std::string& key : keys) common::WriteSetting("MirControl\\" + c.section + "\\" + key, "changed");
        EXPECT_TRUE(common::ImportSettingsGroup(c.group, env_)) << c.group;
        for (std::size_t n = 0; n < keys.size(); ++n) {
            EXPECT_EQ(common::ReadSetting("MirControl\\" + c.section + "\\" + keys[n]), "値" + std::to_string(n))
                << c.group << " " << keys[n];
        }
    }
    EXPECT_EQ(ErrorLog(), "");
    EXPECT_TRUE(ui_.presenter->boxes.empty());
}

TEST_F(SettingsGroup, ExportTrimsValuesAndWritesCp932Lines) {
    common::WriteSetting("MirControl\\Common\\MultiTask", "  3 ");
    common::WriteSetting("MirControl\\Common\\ListMax", " 500  ");
    common::ExportSettingsGroup(6, env_);
    EXPECT_EQ(testsupport::ReadBytes(GroupFile(6)),
              "MirControl_Common_MultiTask=3\r\nMirControl_Common_ListMax=500\r\n");

    common::WriteSetting("MirControl\\Help\\MngCntry02", "日本");
    common::WriteSetting("MirControl\\Help\\MngCntry03", "");
    common::ExportSettingsGroup(7, env_);
    EXPECT_EQ(testsupport::ReadBytes(GroupFile(7)),
              "MirControl_Help_MngCntry01=1\r\n"
              "MirControl_Help_MngCntry02=\x93\xfa\x96\x7b\r\n"
              "MirControl_Help_MngCntry03=\r\n"
              "MirControl_Help_MngCntry04=1\r\n");

    // Written whole in place of the old file, with no work file left behind.
    common::ExportSettingsGroup(6, env_);
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_.data() / "DispData")) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"DspSaveNo06.dat", "DspSaveNo07.dat"}));
}

// Every key a line names is written, the group's own or not, run state
// included, with the blanks around the key and the value left out as the
// export leaves them out; only a line that names no settings path is skipped.
TEST_F(SettingsGroup, ImportWritesEveryKeyTheFileNames) {
    const std::vector<std::string> skipped = {
        "MirControl_HpGet_HpPr",  // no "="
        "MirControl_HpGet=1",     // two path parts
        "MirControl=1",           // one path part
    };
    std::vector<std::string> lines = {
        "MirControl_HpGet_HpPrFrom=a=b",    "", "   ", "MirControl_HpGet_HpPrTo=日本", "MirControl_HpGet_HpSplit=",
        "MirControl_HpGet_HpCntry02=0",
        "mircontrol_hpget_HPBACKUP=3",       // the store ignores letter case in keys
        "MirControl_HpGet_Nothing=1",        // not a key of the group
        "MirControl_Kesen_EnvLR=9",          // another group's key
        "MirControl_Common_Exec=1",          // run state
        "MirControl_HpGet_HpPr_Extra=2",     // more than three parts: the third is the key
        " MirControl_HpGet_HpCntry03 = 5 ",  // blanks around the key and the value, as an editor lets them be
    };
    lines.insert(lines.begin() + 2, skipped.begin(), skipped.end());
    testsupport::WriteBytes(GroupFile(4), LinesAsFile(lines));
    common::WriteSetting("MirControl\\HpGet\\HpSplit", "x");
    common::WriteSetting("MirControl\\HpGet\\HpBackUp", "7");

    EXPECT_TRUE(common::ImportSettingsGroup(4, env_));

    const std::pair<const char*, const char*> expected[] = {
        {"HpGet\\HpPrFrom", "a=b"}, {"HpGet\\HpPrTo", "日本"}, {"HpGet\\HpSplit", ""},    {"HpGet\\HpCntry02", "0"},
        {"HpGet\\HpCntry01", "1"},  {"HpGet\\HpBackUp", "3"},  {"HpGet\\HpPr", "2"},      {"HpGet\\Nothing", "1"},
        {"Kesen\\EnvLR", "9"},      {"Common\\Exec", "1"},     {"HpGet\\HpCntry03", "5"},
    };
    for (const auto& [key, value] : expected) {
        EXPECT_EQ(common::ReadSetting(std::string("MirControl\\") + key), value) << key;
    }
    EXPECT_TRUE(ui_.presenter->boxes.empty());

    const std::vector<std::string> log = Lines(ErrorLog());
    ASSERT_EQ(log.size(), skipped.size());
    for (std::size_t n = 0; n < log.size(); ++n) {
        EXPECT_NE(log[n].find("90:Worning"), std::string::npos) << log[n];
        EXPECT_TRUE(log[n].ends_with("：" + skipped[n])) << log[n];
    }
}

// A TAB or a NUL in a line is stored as a blank, as page text is, with a
// warning that names the file and the line; a lone CR ends a line, as an
// editor may save it.
TEST_F(SettingsGroup, ImportBlanksControlCharacters) {
    const std::string bytes =
        std::string("MirControl_HpGet_SitePortal=portal\t.example\r\n") + "MirControl_HpGet_HpSelect=1\r2\r\n" +
        "\r\n" + std::string("MirControl_HpGet_ListBrand=a\0b\x7F\r\n", 33) + "MirControl_HpGet_HpPr=1\r\n";
    testsupport::WriteBytes(GroupFile(4), bytes);
    EXPECT_TRUE(common::ImportSettingsGroup(4, env_));
    EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\SitePortal"), "portal .example");
    EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\HpSelect"), "1");
    EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\ListBrand"), "a b");
    EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\HpPr"), "1");

    const std::vector<std::string> log = Lines(ErrorLog());
    ASSERT_EQ(log.size(), 3u) << ErrorLog();
    const std::string file = GroupFile(4).string();
    EXPECT_TRUE(log[0].ends_with(file + "：1行目：MirControl_HpGet_SitePortal=portal .example")) << log[0];
    EXPECT_TRUE(log[1].ends_with("設定ファイルの行を読み飛ばしました：" + file + "：3行目：2")) << log[1];
    EXPECT_TRUE(log[2].ends_with(file + "：5行目：MirControl_HpGet_ListBrand=a b ")) << log[2];
    for (const std::string& line : log) EXPECT_NE(line.find("90:Worning"), std::string::npos) << line;
}

// A file an editor saved in UTF-8 is read as UTF-8 at every start, also
// where its bytes read as CP932 as well ("名前" would be "蜷榊燕"), and left
// as it is; the export writes it in CP932, which then reads back as written
// although it is valid UTF-8 too ("霆ｽ", E8 BB BD, would be "軽").
TEST_F(SettingsGroup, ImportTakesAFileAnEditorSavedInUtf8AndLeavesIt) {
    const std::string utf8 =
        "MirControl_HpGet_SitePortal=portal.example\n"
        "MirControl_HpGet_ListBrand=名前\n"
        "MirControl_HpGet_SiteReport=時刻\n";
    testsupport::WriteBytes(GroupFile(4), utf8);
    for (int start = 0; start < 2; ++start) {
        common::WriteSetting("MirControl\\HpGet\\ListBrand", "changed");
        EXPECT_TRUE(common::ImportSettingsGroup(4, env_));
        EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\SitePortal"), "portal.example");
        EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\ListBrand"), "名前");
        EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\SiteReport"), "時刻");
        EXPECT_EQ(testsupport::ReadBytes(GroupFile(4)), utf8);
    }
    EXPECT_EQ(ErrorLog(), "");
    EXPECT_TRUE(ui_.presenter->boxes.empty());

    common::WriteSetting("MirControl\\HpGet\\ListBrand", "霆ｽ");
    common::ExportSettingsGroup(4, env_);
    EXPECT_NE(testsupport::ReadBytes(GroupFile(4)).find("MirControl_HpGet_ListBrand=\xE8\xBB\xBD\r\n"),
              std::string::npos);
    common::WriteSetting("MirControl\\HpGet\\ListBrand", "changed");
    EXPECT_TRUE(common::ImportSettingsGroup(4, env_));
    EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\ListBrand"), "霆ｽ");
}

// A value holding a character CP932 cannot hold is refused, as a value of no
// Japanese text is: the store keeps its value, a box names the file, the line
// and the character, and the file stays as the user saved it, also at the
// export, rather than be written with "?".
TEST_F(SettingsGroup, ValueCp932CannotHoldIsRefusedAndItsFileKept) {
    for (const std::string value : {"Café", "株価ナビ™", "ナビ😀"}) {
        SCOPED_TRACE(value);
        common::State().keptGroupFiles.clear();
        ui_.presenter->boxes.clear();
        const std::string bytes = "MirControl_HpGet_HpBackUp=3\nMirControl_HpGet_ListBrand=" + value + "\n";
        testsupport::WriteBytes(GroupFile(4), bytes);
        common::WriteSetting("MirControl\\HpGet\\ListBrand", "株価ナビ");
        EXPECT_TRUE(common::ImportSettingsGroup(4, env_));
        EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\HpBackUp"), "3");
        EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\ListBrand"), "株価ナビ");
        ASSERT_EQ(ui_.presenter->boxes.size(), 1u);
        EXPECT_TRUE(ui_.presenter->boxes[0].text.starts_with("次のファイルには CP932（シフトJIS）で表せない文字「"))
            << ui_.presenter->boxes[0].text;
        EXPECT_NE(ui_.presenter->boxes[0].text.find(GroupFile(4).string() + "　2行目"), std::string::npos);
        common::ExportCollectorSettings(env_);
        EXPECT_EQ(testsupport::ReadBytes(GroupFile(4)), bytes);
    }
}

// Lines ended by a lone CR, as some editors save them, are lines.
TEST_F(SettingsGroup, ImportTakesEveryLineEnd) {
    testsupport::WriteBytes(GroupFile(4), Cp932("MirControl_HpGet_SitePortal=portal.example\r"
                                                "MirControl_HpGet_ListBrand=株価ナビ\r"));
    EXPECT_TRUE(common::ImportSettingsGroup(4, env_));
    EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\SitePortal"), "portal.example");
    EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\ListBrand"), "株価ナビ");
    EXPECT_EQ(ErrorLog(), "");
}

// A group file that is there but cannot be read is no missing one: a
// warning box names it and why, the store keeps its values, and the
// exports of this run leave the file as it is for the user to mend, while
// the other groups are written.
TEST_F(SettingsGroup, FileThatCannotBeReadIsNamedAndLeftAsItIs) {
    common::WriteSetting("MirControl\\HpGet\\HpBackUp", "7");
    std::vector<std::pair<std::string, std::string>> cases;  // name, reason
    for (const testsupport::UnreadableCase& c : testsupport::UnreadableCases()) cases.push_back({c.name, c.reason});
    cases.push_back({"64 MB of NUL", "大き過ぎます（67108864バイト。このファイルは1024000バイトまでです）"});
    cases.push_back({"neither encoding", "CP932（シフトJIS）でも UTF-8 でもない"});
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name);
        common::State().keptGroupFiles.clear();
        fs::remove_all(GroupFile(4));
        if (name == "64 MB of NUL") {
            testsupport::MakeSparseFile(GroupFile(4), 64ULL << 20);
        } else if (name == "neither encoding") {
            testsupport::WriteBytes(GroupFile(4), "MirControl_HpGet_HpBackUp=\xFF\r\n");
        } else {
            for (const testsupport::UnreadableCase& c : testsupport::UnreadableCases()) {
                if (c.name == name) testsupport::MakeUnreadable(GroupFile(4), c.kind);
            }
        }
        const fs::file_status before = fs::symlink_status(GroupFile(4));
        ui_.presenter->boxes.clear();
        EXPECT_FALSE(common::ImportSettingsGroup(4, env_));
        EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\HpBackUp"), "7");
        ASSERT_EQ(ui_.presenter->boxes.size(), 1u);
        EXPECT_NE(ui_.presenter->boxes[0].text.find(GroupFile(4).string()), std::string::npos);
        EXPECT_NE(ui_.presenter->boxes[0].text.find(reason), std::string::npos) << ui_.presenter->boxes[0].text;
        EXPECT_EQ(ui_.presenter->boxes[0].style, 48);

        fs::remove(GroupFile(6));
        common::ExportCollectorSettings(env_);
        EXPECT_EQ(fs::symlink_status(GroupFile(4)).type(), before.type());
        EXPECT_TRUE(fs::exists(GroupFile(6)));
        EXPECT_EQ(ui_.presenter->boxes.size(), 1u);
        EXPECT_NE(ErrorLog().find("読み込めなかった設定ファイルを書き換えずに残しました：" + GroupFile(4).string()),
                  std::string::npos);
    }
    // No line of the log copies the file.
    for (const std::string& line : Lines(ErrorLog())) EXPECT_LT(line.size(), 1000u) << line.substr(0, 200);
}

// A file that cannot be written at the end (here a folder has taken its
// place since the start) is named in a warning box; the other groups are
// written all the same.
TEST_F(SettingsGroup, ExportThatCannotWriteAFileGoesOn) {
    fs::create_directories(GroupFile(4));
    common::ExportCollectorSettings(env_);
    EXPECT_TRUE(fs::is_directory(GroupFile(4)));
    EXPECT_TRUE(fs::is_regular_file(GroupFile(6)));
    ASSERT_EQ(ui_.presenter->boxes.size(), 1u);
    const std::string& text = ui_.presenter->boxes[0].text;
    EXPECT_TRUE(text.starts_with("次の設定ファイルを書き込めませんでした。　")) << text;
    EXPECT_NE(text.find(GroupFile(4).string() + ": フォルダです"), std::string::npos) << text;
    EXPECT_EQ(ui_.presenter->boxes[0].style, 48);
    EXPECT_NE(ErrorLog().find("設定ファイルを書き込めませんでした"), std::string::npos);
}

// A value read as characters no Japanese text holds (a file saved in
// EUC-JP) is refused with the file and the line, and the file stays as the
// user saved it; the other lines are taken.
TEST_F(SettingsGroup, ValueOfNoJapaneseTextIsRefusedAndItsFileKept) {
    const std::string bytes =
        "MirControl_HpGet_HpBackUp=3\r\nMirControl_HpGet_ListBrand=\xB3\xF4\xB2\xC1\xA5\xCA\xA5\xD3\r\n";
    testsupport::WriteBytes(GroupFile(4), bytes);
    common::WriteSetting("MirControl\\HpGet\\ListBrand", "株価ナビ");
    EXPECT_TRUE(common::ImportSettingsGroup(4, env_));
    EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\HpBackUp"), "3");
    EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\ListBrand"), "株価ナビ");
    ASSERT_EQ(ui_.presenter->boxes.size(), 1u);
    EXPECT_EQ(ui_.presenter->boxes[0].text,
              "次のファイルには日本語の文書にない文字（私用領域の文字など）を含む行があるため、"
              "その行を読み込みませんでした。　\r\n\r\n" +
                  GroupFile(4).string() +
                  "　2行目\r\n\r\n文字コードを確認し、CP932（シフトJIS）または UTF-8 で保存し直して下さい。　"
                  "\r\n\r\n保存し直されるまで、このファイルは終了時に書き換えません。　\r\n"
                  "そのため、今回変更した設定はこのファイルに残りません。　");
    common::ExportCollectorSettings(env_);
    EXPECT_EQ(testsupport::ReadBytes(GroupFile(4)), bytes);
}

// Every file the program writes reads back as it was written, also where
// its CP932 bytes are valid UTF-8 as well (ﾍｱ is CD B1, 鬘連 E9 A1 98 41),
// and stays as it is.
TEST_F(SettingsGroup, ImportReadsBackWhatTheExportWrote) {
    for (const std::string value : {"ﾍｱ", "鬘連", "ﾊﾟﾙﾌﾟ", "日本", "髙島屋", "①ﾃｩ", "霆ｽ"}) {
        common::WriteSetting("MirControl\\HpGet\\ListBrand", value);
        common::ExportSettingsGroup(4, env_);
        const std::string bytes = testsupport::ReadBytes(GroupFile(4));
        common::WriteSetting("MirControl\\HpGet\\ListBrand", "changed");
        EXPECT_TRUE(common::ImportSettingsGroup(4, env_));
        EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\ListBrand"), value);
        EXPECT_EQ(testsupport::ReadBytes(GroupFile(4)), bytes) << value;
    }
    EXPECT_EQ(ErrorLog(), "");
}

TEST_F(SettingsGroup, MissingFileAndUnknownGroup) {
    common::WriteSetting("MirControl\\HpGet\\HpBackUp", "7");
    EXPECT_FALSE(common::ImportSettingsGroup(4, env_));
    EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\HpBackUp"), "7");
    EXPECT_FALSE(fs::exists(GroupFile(4)));

    EXPECT_THROW(common::ExportSettingsGroup(8, env_), testsupport::ProgramEnded);
    EXPECT_NE(ErrorLog().find("E0:ErrApl"), std::string::npos);
    ASSERT_EQ(ui_.presenter->boxes.size(), 1u);
    EXPECT_FALSE(fs::exists(GroupFile(8)));
}

TEST(SettingsGroupPrograms, KorvaneKeepsItsOwnTaskCount) {
    testsupport::ProgramFolder folder(true);
    common::EnvRec env;
    common::CCENV00M(env);
    common::WriteSetting("MirControl\\Common\\MultiTask", "5");
    common::WriteSetting("MirControl\\Common\\MultiTaskKsn", "4");
    common::WriteSetting("MirControl\\Common\\ListMax", "300");
    common::ExportSettingsGroup(6, env);
    EXPECT_EQ(testsupport::ReadBytes(folder.data() / "DispData" / "DspSaveNo06.dat"),
              "MirControl_Common_MultiTaskKsn=4\r\nMirControl_Common_ListMax=300\r\n");
}

TEST(SettingsGroupPrograms, EitherProgramsTaskCountFileIsImportedWithoutComplaint) {
    testsupport::ProgramFolder folder(true);
    common::EnvRec env;
    common::CCENV00M(env);
    common::SetTaskWorkPaths(0, 0, env);
    testsupport::WriteBytes(folder.data() / "DispData" / "DspSaveNo06.dat",
                            "MirControl_Common_MultiTask=6\r\nMirControl_Common_ListMax=300\r\n");
    ASSERT_TRUE(common::ImportSettingsGroup(6, env));
    EXPECT_EQ(common::ReadSetting("MirControl\\Common\\MultiTask"), "6");
    EXPECT_EQ(common::ReadSetting("MirControl\\Common\\ListMax"), "300");
    EXPECT_FALSE(fs::exists(common::State().errorLogPath));
}

TEST(SettingsGroupPrograms, CollectorSettingsExportGroupsFourAndSix) {
    testsupport::ProgramFolder folder;
    common::WriteKesenDefaults();
    common::WriteAllDefaults();
    common::EnvRec env;
    common::CCENV00M(env);
    common::ExportCollectorSettings(env);
    const fs::path dispData = folder.data() / "DispData";
    EXPECT_EQ(testsupport::ReadBytes(dispData / "DspSaveNo06.dat"),
              "MirControl_Common_MultiTask=2\r\nMirControl_Common_ListMax=1000\r\n");
    EXPECT_TRUE(fs::exists(dispData / "DspSaveNo04.dat"));
    EXPECT_FALSE(fs::exists(dispData / "DspSaveNo01.dat"));
}

}  // namespace

// The real Mirelda started and ended ("終　　了") over settings-group files
// that are not what they seem: files that are there but cannot be read,
// a file far larger than a group file, text saved in another encoding,
// lone-CR line ends, text of its own that reads two ways, text saved in
// UTF-8 in a folder that cannot be written, and files that are links.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/settings/settings.h"
#include "common/state/run_state.h"
#include "platform/text/cp932.h"
#include "tests/apps/mirelda_installation.h"
#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"
#include "tests/support/small_disk.h"
#include "tests/support/unreadable_paths.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class SettingsGroupFiles : public ::testing::Test {
protected:
    SettingsGroupFiles() : install_(1) { common::WriteSetting("MirControl\\Common\\Init", "1"); }

    fs::path GroupFile(int group) const {
        return install_.folder.data() / "DispData" / ("DspSaveNo0" + std::to_string(group) + ".dat");
    }

    // Starts Mirelda, presses "終　　了" and waits for its end: the boxes it
    // showed, as the scripted presenter records them (style TAB text).
    std::vector<std::string> StartAndEnd() {
        const fs::path script = install_.folder.root() / "ui_script.txt";
        const fs::path boxes = install_.folder.root() / "boxes.txt";
        const fs::path answers = install_.folder.root() / "answers.txt";
        testsupport::WriteBytes(script, "click frmGetMenu/Command6\n");
        testsupport::WriteBytes(answers, "");
        fs::remove(boxes);
        testsupport::ChildProcess mirelda((install_.folder.program() / "Mirelda").string(), {},
                                          {{"QT_QPA_PLATFORM", "offscreen"},
                                           {"MIR_UI_SCRIPT", script.string()},
                                           {"MIR_MSGBOX_SCRIPT", answers.string()},
                                           {"MIR_MSGBOX_LOG", boxes.string()}});
        const std::optional<int> status = mirelda.WaitForExit(60s);
        EXPECT_TRUE(status.has_value()) << "Mirelda did not end";
        if (status) {
            EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
        }
        std::vector<std::string> shown;
        if (!fs::exists(boxes)) return shown;
        const std::string text = testsupport::ReadBytes(boxes);
        for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
            end = text.find('\n', start);
            shown.push_back(text.substr(start, end - start));
        }
        return shown;
    }

    std::string ErrorLog() const {
        const fs::path log = common::State().errorLogPath;
        return fs::exists(log) ? platform::FromCp932(testsupport::ReadBytes(log)).text : "";
    }

    mirelda_e2e::MireldaInstallation install_;
};

// A group file that is a folder or a link that leads nowhere or in a loop is
// named at the start with why, in a box and the error log; the values in the
// store stand. "終　　了" leaves it as it is and still writes the other
// group, and the program ends as usual.
TEST_F(SettingsGroupFiles, FileThatCannotBeReadIsNamedAtTheStartAndLeftAtTheEnd) {
    common::WriteSetting("MirControl\\HpGet\\SitePortal", "portal.example");
    for (const testsupport::UnreadableCase& c : testsupport::UnreadableCases()) {
        SCOPED_TRACE(c.name);
        if (c.kind == testsupport::Unreadable::kFifo) continue;  // a FIFO is tried in the unit tests
        fs::remove_all(GroupFile(4));
        fs::remove(GroupFile(6));
        testsupport::MakeUnreadable(GroupFile(4), c.kind);
        const fs::file_type before = fs::symlink_status(GroupFile(4)).type();

        const std::vector<std::string> boxes = StartAndEnd();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], "48\t次のファイルを読み込めませんでした。　\\r\\n\\r\\n" + GroupFile(4).string() +
                                "\\r\\n" + c.reason + "\\r\\n\\r\\nファイルを確認して下さい。　");
        EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\SitePortal"), "portal.example");
        EXPECT_EQ(fs::symlink_status(GroupFile(4)).type(), before);
        EXPECT_TRUE(fs::is_regular_file(GroupFile(6)));
        EXPECT_NE(ErrorLog().find(GroupFile(4).string() + "　" + c.reason), std::string::npos) << ErrorLog();
        EXPECT_EQ(ErrorLog().find("ＶＢエラー"), std::string::npos) << ErrorLog();
    }
}

// Lines ended by a lone CR are lines: each value goes to its own key, and
// "終　　了" writes them back as lines of their own.
TEST_F(SettingsGroupFiles, LoneCarriageReturnsEndLines) {
    testsupport::WriteBytes(GroupFile(4), platform::ToCp932("MirControl_HpGet_SitePortal=portal.example\r"
                                                            "MirControl_HpGet_ListBrand=株価ナビ\r")
                                              .bytes);
    EXPECT_TRUE(StartAndEnd().empty());
    EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\SitePortal"), "portal.example");
    EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\ListBrand"), "株価ナビ");
    const std::string written = testsupport::ReadBytes(GroupFile(4));
    EXPECT_NE(written.find("MirControl_HpGet_SitePortal=portal.example\r\n"), std::string::npos);
    EXPECT_NE(written.find(platform::ToCp932("MirControl_HpGet_ListBrand=株価ナビ\r\n").bytes), std::string::npos);
}

// A value Mirelda wrote in CP932 whose bytes are valid UTF-8 as well ("霆ｽ",
// E8 BB BD, is "軽" in UTF-8) reads back at every start as it was written.
TEST_F(SettingsGroupFiles, WhatMireldaWroteReadsBackAsWritten) {
    common::WriteSetting("MirControl\\HpGet\\ListBrand", "霆ｽ");
    EXPECT_TRUE(StartAndEnd().empty());
    const std::string written = testsupport::ReadBytes(GroupFile(4));
    EXPECT_NE(written.find("MirControl_HpGet_ListBrand=\xE8\xBB\xBD\r\n"), std::string::npos);
    for (int run = 0; run < 2; ++run) {
        EXPECT_TRUE(StartAndEnd().empty());
        EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\ListBrand"), "霆ｽ");
        EXPECT_EQ(testsupport::ReadBytes(GroupFile(4)), written);
    }
}

// A group file of 2 GiB is refused at once, naming its size, and a value
// read as characters no Japanese text holds (a file saved in EUC-JP) is
// refused naming its line; both files stay as they are, no log line copies
// them, and the program ends as usual.
TEST_F(SettingsGroupFiles, HugeFilesAndForeignTextAreRefusedAndKept) {
    common::WriteSetting("MirControl\\HpGet\\ListBrand", "株価ナビ");
    const std::string eucJp =
        "MirControl_HpGet_SitePortal=portal.example\r\n"
        "MirControl_HpGet_ListBrand=\xB3\xF4\xB2\xC1\xA5\xCA\xA5\xD3\r\n";
    testsupport::WriteBytes(GroupFile(4), eucJp);
    testsupport::MakeSparseFile(GroupFile(6), 2ULL << 30);

    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::string> boxes = StartAndEnd();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find(GroupFile(4).string() + "　2行目"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[1].find(GroupFile(6).string() + "\\r\\n大き過ぎます（2147483648バイト"), std::string::npos)
        << boxes[1];
    EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\SitePortal"), "portal.example");
    EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\ListBrand"), "株価ナビ");
    EXPECT_EQ(testsupport::ReadBytes(GroupFile(4)), eucJp);
    EXPECT_EQ(fs::file_size(GroupFile(6)), 2ULL << 30);
    const std::string log = ErrorLog();
    EXPECT_LT(log.size(), 4000u) << log.substr(0, 2000);
}

// A group file an editor saved in UTF-8 is read at the start and left as it
// is, also where its folder cannot be written: read-only or full, Mirelda
// starts with its values and runs as usual, and "終　　了" names each file it
// cannot write in a box; the program ends as usual.
TEST_F(SettingsGroupFiles, Utf8FileInAFolderThatCannotBeWrittenIsReadAndLeft) {
    const std::string utf8 =
        "MirControl_HpGet_SitePortal=portal.example\n"
        "MirControl_HpGet_ListBrand=名前\n";
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only" : "full");
        const std::unique_ptr<testsupport::SmallDisk> disk =
            testsupport::SmallDisk::Over(GroupFile(4).parent_path(), 256 * 1024);
        if (!disk) GTEST_SKIP() << "no file system can be mounted here";
        testsupport::WriteBytes(GroupFile(4), utf8);
        readOnly ? disk->MakeReadOnly() : disk->Fill();
        common::WriteSetting("MirControl\\HpGet\\ListBrand", "changed");

        const std::vector<std::string> boxes = StartAndEnd();
        EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\SitePortal"), "portal.example");
        EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\ListBrand"), "名前");
        EXPECT_EQ(testsupport::ReadBytes(GroupFile(4)), utf8);
        ASSERT_EQ(boxes.size(), 2u);
        for (std::size_t n = 0; n < boxes.size(); ++n) {
            EXPECT_TRUE(boxes[n].starts_with("48\t次の設定ファイルを書き込めませんでした。　\\r\\n\\r\\n")) << boxes[n];
            EXPECT_NE(boxes[n].find(GroupFile(n == 0 ? 4 : 6).string()), std::string::npos) << boxes[n];
        }
        EXPECT_EQ(ErrorLog().find("ＶＢエラー"), std::string::npos) << ErrorLog();
    }
}

// A value holding a character CP932 cannot hold is refused at the start,
// named with its file, line and character, and the store keeps its value;
// "終　　了" leaves the file as the user saved it, rather than write "?".
TEST_F(SettingsGroupFiles, ValueCp932CannotHoldIsRefusedAndTheFileKept) {
    common::WriteSetting("MirControl\\HpGet\\ListBrand", "株価ナビ");
    const std::string utf8 = "MirControl_HpGet_SitePortal=portal.example\nMirControl_HpGet_ListBrand=Café™\n";
    testsupport::WriteBytes(GroupFile(4), utf8);
    const std::vector<std::string> boxes = StartAndEnd();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].starts_with("48\t次のファイルには CP932（シフトJIS）で表せない文字「é」を含む行")) << boxes[0];
    EXPECT_NE(boxes[0].find(GroupFile(4).string() + "　2行目"), std::string::npos) << boxes[0];
    EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\SitePortal"), "portal.example");
    EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\ListBrand"), "株価ナビ");
    EXPECT_EQ(testsupport::ReadBytes(GroupFile(4)), utf8);
}

// Group files that are symbolic links into a synchronised folder (one by
// its full path, one relative to its folder) are read through them, and
// "終　　了" writes through them: the files they lead to get the values, in
// their own folder, the links stay, and nothing else is left behind.
TEST_F(SettingsGroupFiles, LinkedFilesAreWrittenThroughTheirLinks) {
    const fs::path sync = install_.folder.root() / "Sync";
    testsupport::WriteBytes(sync / "DspSaveNo04.dat", "MirControl_HpGet_ListBrand=名前\n");
    testsupport::WriteBytes(sync / "DspSaveNo06.dat", "MirControl_Common_ListMax=300\r\n");
    fs::create_directories(GroupFile(4).parent_path());
    fs::create_symlink(sync / "DspSaveNo04.dat", GroupFile(4));
    fs::create_symlink(fs::relative(sync / "DspSaveNo06.dat", GroupFile(6).parent_path()), GroupFile(6));

    for (int run = 0; run < 2; ++run) {
        EXPECT_TRUE(StartAndEnd().empty());
        EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\ListBrand"), "名前");
        EXPECT_EQ(common::ReadSetting("MirControl\\Common\\ListMax"), "300");
        for (const int group : {4, 6}) EXPECT_TRUE(fs::is_symlink(fs::symlink_status(GroupFile(group))));
        EXPECT_NE(testsupport::ReadBytes(sync / "DspSaveNo04.dat")
                      .find(platform::ToCp932("MirControl_HpGet_ListBrand=名前\r\n").bytes),
                  std::string::npos);
        EXPECT_NE(testsupport::ReadBytes(sync / "DspSaveNo06.dat").find("MirControl_Common_ListMax=300\r\n"),
                  std::string::npos);
        EXPECT_EQ(testsupport::EntriesOf(sync), (std::vector<std::string>{"DspSaveNo04.dat", "DspSaveNo06.dat"}));
        EXPECT_EQ(testsupport::EntriesOf(GroupFile(4).parent_path()),
                  (std::vector<std::string>{"DspSaveNo04.dat", "DspSaveNo06.dat"}));
    }
}

}  // namespace

// The real Mirelda started and ended ("終　　了") over settings-group files
// that are not what they seem: files that are there but cannot be read,
// a file far larger than a group file, text saved in another encoding,
// lone-CR line ends, and text of its own that reads two ways.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "common/settings/settings.h"
#include "common/state/run_state.h"
#include "platform/text/cp932.h"
#include "tests/apps/mirelda_installation.h"
#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"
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

}  // namespace

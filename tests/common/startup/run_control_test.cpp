/*
 * Tests the start-up guards. TryEnterBusy is a one-shot flag in the shared state.
 * CheckExclusiveCollection reads the Exec, Cancel and ProcId settings to decide whether a
 * collection run may start. A run mark in Exec blocks the start with a warning that names one
 * program or the other. An interrupted run (Cancel "1") whose id is one of a few analysis ids is
 * reported. Any other interrupted run leads to a question about resuming. The fake UI records
 * every message box and gives queued answers, so the tests check texts, styles and box counts.
 */
#include "common/startup/run_control.h"

#include <gtest/gtest.h>

#include <string>

#include "common/settings/settings.h"
#include "common/state/run_state.h"
#include "common/tasks/run_env.h"
#include "platform/text/cp932.h"
#include "tests/support/fake_ui.h"
#include "tests/support/file_bytes.h"
#include "tests/support/program_folder.h"

namespace {

// Only the tail of the resume question is fixed; the process name goes in front of it, so a
// substring search finds it for any name.
constexpr const char* kResumeQuestion = "の処理が中断中です。　\r\n\r\n中断中の処理を再開しますが、宜しいですか？　";

class RunControl : public ::testing::Test {
protected:
    void SetUp() override {
        // Environment and task work paths must exist before any check writes to the logs or reads
        // the settings.
        common::CCENV00M(env_);
        common::SetTaskWorkPaths(0, 0, env_);
    }

    // Writes the three settings the check reads, overwriting whatever an earlier loop pass stored.
    void Store(const char* exec, const char* cancel, const char* procId) {
        common::WriteSetting("MirControl\\Common\\Exec", exec);
        common::WriteSetting("MirControl\\Common\\Cancel", cancel);
        common::WriteSetting("MirControl\\Common\\ProcId", procId);
    }

    // True if any recorded box contains the resume question, wherever it appears among the boxes.
    bool AskedToResume() const {
        for (const testsupport::ShownBox& box : ui_.presenter->boxes) {
            if (box.text.find(kResumeQuestion) != std::string::npos) return true;
        }
        return false;
    }

    testsupport::ProgramFolder folder_;
    testsupport::FakeUi ui_;
    common::EnvRec env_;
};

TEST_F(RunControl, SecondEntryIsRefusedUntilTheFlagIsCleared) {
    // The first call takes the flag. The second is refused because busy stays set until something
    // clears it, as done by hand below.
    EXPECT_TRUE(common::TryEnterBusy());
    EXPECT_FALSE(common::TryEnterBusy());
    EXPECT_TRUE(common::State().busy);
    common::State().busy = false;
    EXPECT_TRUE(common::TryEnterBusy());
}

TEST_F(RunControl, MarkedCollectionRunIsNamedInTheWarning) {
    Store("1", "", "");
    EXPECT_FALSE(common::CheckExclusiveCollection());
    ASSERT_EQ(ui_.presenter->boxes.size(), 1u);
    EXPECT_EQ(ui_.presenter->boxes[0].text,
              "\r\n\r\n「Mirelda」処理中です。　\r\n「Mirelda」処理が終了してから実行して下さい。　"
              "\r\n\r\n処理中で無いにもかかわらず、このメッセージが表示される場合は、　"
              "\r\nご不便をお掛けして、大変申し訳ございませんが、　"
              "\r\n「その他の機能」の「実行環境のリセット」を行ってから再実行して下さい。　\r\n\r\n");
    EXPECT_EQ(ui_.presenter->boxes[0].style, 48);
    EXPECT_EQ(ui_.presenter->boxes[0].caption, "Mirelda");
}

TEST_F(RunControl, AnyOtherRunMarkNamesTheAnalysisProgram) {
    // Both "2" and the non-numeric "x" take the branch for any mark other than "1".
    for (const char* exec : {"2", "x"}) {
        Store(exec, "1", "");
        ui_.presenter->boxes.clear();
        EXPECT_FALSE(common::CheckExclusiveCollection()) << exec;
        ASSERT_EQ(ui_.presenter->boxes.size(), 1u) << exec;
        const std::string& text = ui_.presenter->boxes[0].text;
        // rfind with position 0 only matches at the start, so this is a prefix check.
        EXPECT_EQ(text.rfind("\r\n\r\n「Korvane」処理中です。　\r\n「Korvane」処理が終了してから", 0), 0u) << text;
        // The program name must be substituted into the warning text, not left as a placeholder.
        EXPECT_EQ(text.find("@string@"), std::string::npos) << text;
    }
    EXPECT_FALSE(AskedToResume());  // the run mark wins over Cancel
}

TEST_F(RunControl, InterruptedAnalysisRunIsReportedNotResumed) {
    common::WriteSetting("MirControl\\Common\\ProcName", "鉤足判定");
    // Mixed-case forms of the listed ids still match, so the id comparison ignores case.
    for (const char* id : {"akagi000", "AMNIG000", "AboaS000"}) {
        Store("", "1", id);
        ui_.presenter->boxes.clear();
        EXPECT_FALSE(common::CheckExclusiveCollection()) << id;
        ASSERT_EQ(ui_.presenter->boxes.size(), 1u) << id;
        EXPECT_EQ(ui_.presenter->boxes[0].text,
                  "\r\n鉤足判定の処理が中断中です。　\r\n\r\n「Korvane」で中断中の処理を再開するか、　"
                  "\r\n「その他の機能」の「実行環境のリセット」を行ってから再実行して下さい。　\r\n")
            << id;
        EXPECT_EQ(ui_.presenter->boxes[0].style, 48);
    }
    EXPECT_FALSE(AskedToResume());
}

TEST_F(RunControl, OtherInterruptedRunsGoToTheResume) {
    // An empty id, an unknown id and one that differs from a listed id only in its last digit all
    // count as other runs.
    for (const char* id : {"", "TQ800000", "AKAGI001"}) {
        ui_.presenter->boxes.clear();
        ui_.presenter->answers = {2};  // decline: the advice follows and nothing runs
        Store("", "1", id);
        EXPECT_FALSE(common::CheckExclusiveCollection()) << id;
        EXPECT_TRUE(AskedToResume()) << id;
        // One box for the question and one for the advice shown after declining.
        ASSERT_EQ(ui_.presenter->boxes.size(), 2u) << id;
        EXPECT_EQ(ui_.presenter->boxes[1].style, 48);
        // Declining leaves the interruption mark in place.
        EXPECT_EQ(common::ReadSetting("MirControl\\Common\\Cancel"), "1");
    }
}

TEST_F(RunControl, NoMarkAndNoInterruptionMayStart) {
    // Only an exact "1" counts as interrupted; "", "0" and " 1" with a leading space all allow the
    // start.
    for (const char* cancel : {"", "0", " 1"}) {
        Store("", cancel, "AKAGI000");
        EXPECT_TRUE(common::CheckExclusiveCollection()) << '"' << cancel << '"';
    }
    EXPECT_TRUE(ui_.presenter->boxes.empty());
    EXPECT_FALSE(AskedToResume());
}

}  // namespace

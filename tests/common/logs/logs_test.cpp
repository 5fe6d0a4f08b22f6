/*
 * Tests the log writer. Run, procedure and error lines go to files whose paths are held in
 * State(), stored in code page 932 as comma-separated lines ending in CRLF. A very long message is
 * cut to about kLogLineBytes. An error dump writes one header line and then a line for each field
 * of the run state and the trapped error. ShownInLog turns control bytes into \xHH codes and
 * shortens long text to an excerpt followed by its byte size.
 */
#include "common/logs/logs.h"

#include <gtest/gtest.h>

#include <regex>

#include "common/files/log_switch_file.h"
#include "common/state/run_state.h"
#include "common/tasks/run_env.h"
#include "platform/text/cp932.h"
#include "platform/trapped_error.h"
#include "tests/support/file_bytes.h"
#include "tests/support/program_folder.h"

namespace {

using namespace common::log_tag;

class Logs : public ::testing::Test {
protected:
    // Before each test this fills env_ and then sets the task work paths from it. The log helpers
    // below read the log file paths from State().
    void SetUp() override {
        common::CCENV00M(env_);
        common::SetTaskWorkPaths(0, 0, env_);
    }

    // The log files hold code page 932 bytes, so they are decoded to UTF-8 here before being
    // compared with the UTF-8 literals.
    std::string RunLog() { return platform::FromCp932(testsupport::ReadBytes(common::State().runLogPath)).text; }
    std::string ErrorLog() { return platform::FromCp932(testsupport::ReadBytes(common::State().errorLogPath)).text; }

    testsupport::ProgramFolder folder_;
    common::EnvRec env_;
};

// Whatever a caller hands the writer, one log line stays short: a message
// that would copy a file is cut before a character.
TEST_F(Logs, LineOfAHugeMessageIsCut) {
    // The message is one 3-byte character followed by 1 MiB of 'x', so the cut falls well inside
    // the run of x's.
    common::WriteErrorLog(true, "ImportSettingsGroup", kWarning, "00", "株" + std::string(1 << 20, 'x'));
    const std::string log = ErrorLog();
    // The bound allows 100 bytes beyond kLogLineBytes, which is still far below the 1 MiB message.
    EXPECT_LT(log.size(), common::kLogLineBytes + 100);
    EXPECT_TRUE(log.ends_with("xxx…\r\n")) << log.substr(log.size() - 20);
}

TEST_F(Logs, LineLayout) {
    common::LoadLogSwitches(env_);
    common::State().processNumber = 117;
    common::State().taskSequence = 5;
    common::WriteRunLog(common::LogSwitch(1), "AKAGI00M", kStart, "00", "判定, 開始,");
    common::WriteProcLog(common::LogSwitch(4), "AHPJP30M", kStart, "00", "not written");
    common::WriteErrorLog(common::State().errorLogOn, "CFFIL02M", kErrApl, "01", "エラー");

    // regex_match must match the whole file, so the run log holds exactly this one line. It has
    // date, time with milliseconds, process number 117, task sequence padded to 005, id, tag code
    // and name padded to seven characters, subcode, and the message with its own commas kept.
    const std::regex line(
        R"(\d{4}/\d{2}/\d{2},\d{2}:\d{2}:\d{2}\.\d{3},117,005,AKAGI00M,01:Start  ,00,判定, 開始,\r\n)");
    EXPECT_TRUE(std::regex_match(RunLog(), line)) << RunLog();
    EXPECT_NE(ErrorLog().find(",117,005,CFFIL02M,E0:ErrApl ,01,エラー\r\n"), std::string::npos);
    // On disk the log is code page 932.
    EXPECT_NE(testsupport::ReadBytes(common::State().runLogPath).find(platform::ToCp932("判定").bytes),
              std::string::npos);
}

TEST_F(Logs, ErrorDump) {
    common::State().procedureId = "Main";
    common::State().functionId = " ";
    common::State().context.processName = "株価時系列";
    common::State().errStep = "Print";
    const platform::TrappedError error(11, "0 で除算しました。", "Mirelda");
    // The last argument, 21, comes out as the ProcIdx line of the dump.
    common::LogProcIdxLine("ＶＢエラーを検出しました。　", 16, "", 21, error);

    const std::string log = ErrorLog();
    const char* expected[] = {
        ",,E0:ErrApl ,00,ＶＢエラーを検出しました。　\r\n",
        ",00,　　Err.Msg   =0 で除算しました。\r\n",
        ",00,　　Err.Src   =Mirelda\r\n",
        ",00,　　ExecProcNm=株価時系列\r\n",
        ",00,　　ExecProcID=\r\n",
        ",00,　　MyID      =********\r\n",
        ",00,　　ProcID    =Main\r\n",
        ",00,　　FuncID    =********\r\n",
        ",00,　　ErrFName=\r\n",
        ",00,　　ErrFileNum=0\r\n",
        ",00,　　ErrStep=Print\r\n",
        ",00,　　ProcIdx   =21\r\n",
    };
    // Each piece is searched for from where the previous one was found, so the pieces must appear
    // in this order. A blank function id and the MyID field both show as ********.
    std::size_t at = 0;
    for (const char* piece : expected) {
        const std::size_t found = log.find(piece, at);
        ASSERT_NE(found, std::string::npos) << piece;
        at = found;
    }
}

}  // namespace

namespace {

// A text from a page cannot break its log line or hide in it.
TEST(ShownInLog, ControlCharactersShowAsTheirCodes) {
    // The string is built with an explicit length of 11 so that the embedded NUL stays in it. The
    // 8 ASCII bytes plus the 3-byte Ａ make 11. Each control byte becomes \x with two upper-case
    // hex digits, and the multibyte Ａ passes through unchanged.
    EXPECT_EQ(common::ShownInLog(std::string("a\r\nb\0c\x7F\tＡ", 11)), "a\\x0D\\x0Ab\\x00c\\x7F\\x09Ａ");
    EXPECT_EQ(common::ShownInLog("BRK.B (a/b)"), "BRK.B (a/b)");
}

// A text of a file shows as an excerpt of its first characters, never split
// inside one, with its size: no log line copies a whole file.
TEST(ShownInLog, LongTextShowsAsAnExcerpt) {
    // Text of exactly kLogExcerptChars characters shows whole. One more 3-byte character turns it
    // into an excerpt, and the size shown is most + 3 bytes.
    const std::size_t most = common::kLogExcerptChars;
    const std::string full(most, 'x');
    EXPECT_EQ(common::ShownInLog(full), full);
    EXPECT_EQ(common::ShownInLog(full + "株"), full + "…（" + std::to_string(most + 3) + "バイト）");
    std::string kana;
    for (std::size_t n = 0; n < most + 1; ++n) kana += "株";
    // With most + 1 characters of 3 bytes each, the excerpt is the first 3 × most bytes and the
    // reported size is 3 × most + 3.
    EXPECT_EQ(common::ShownInLog(kana), kana.substr(0, 3 * most) + "…（" + std::to_string(3 * most + 3) + "バイト）");
    std::string nuls;
    for (std::size_t n = 0; n < common::kLogExcerptChars; ++n) nuls += "\\x00";
    // 64 << 20 is 67108864 NUL bytes. The cut counts characters before escaping, so exactly
    // kLogExcerptChars NULs appear, each as \x00.
    EXPECT_EQ(common::ShownInLog(std::string(64 << 20, '\0')), nuls + "…（67108864バイト）");
}

}  // namespace

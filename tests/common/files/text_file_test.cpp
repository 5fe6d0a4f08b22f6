/*
 * Tests the text file routines in a temporary folder. Reads split on CRLF or LF and convert from
 * CP932; writes add CRLF after each line. A byte or character that cannot be converted becomes
 * "?", and each call logs one warning with the count. The tests also fix how each routine treats a
 * missing file: one raises, others return false and record the path, and one can show a message.
 * Failed writes must leave the old file and no stray file behind.
 */
#include <gtest/gtest.h>

#include "tests/support/file_size_limit.h"

#include <csignal>
#include <filesystem>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/files/text_file_io.h"
#include "common/files/text_file_read.h"
#include "common/files/text_file_write.h"
#include "common/state/procedure_guard.h"
#include "common/state/run_state.h"
#include "platform/trapped_error.h"
#include "tests/common/files/file_routine_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/sanitizers.h"
#include "tests/support/trapped.h"

namespace {

using Lines = std::vector<std::string>;
using testsupport::ErrorNumberOf;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

class TextFile : public testsupport::FileRoutineTest {};

TEST_F(TextFile, ReadsEveryKindOfLineEnd) {
    const struct {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"last line without end", {"last line without end"}},
        {"a\rb\r\n", {"a\rb"}},  // a lone CR is text
        {"\n\n", {"", ""}},
    };
    // A final line end starts no extra line, so "\r\n" gives one empty line while "\n\n" gives
    // two.
    for (const auto& c : cases) {
        WriteBytes(Path("in.txt"), c.bytes);
        // Starting from "stale" proves the read replaces the vector's contents rather than
        // appending to it.
        Lines lines{"stale"};
        common::CFFIL20M(Path("in.txt"), lines);
        EXPECT_EQ(lines, c.lines) << testing::PrintToString(c.bytes);
        // UpperBoundOrZero must equal the line count here, including 0 for the empty file.
        EXPECT_EQ(common::UpperBoundOrZero(lines), static_cast<long>(c.lines.size()));
    }
    EXPECT_TRUE(ErrorLog().empty());
}

TEST_F(TextFile, JapaneseRoundTripIsByteExact) {
    // The second, empty line adds only the final CRLF, and the tab is written through unchanged.
    const std::string bytes = "\x8A\xE9\x8B\xC6\x88\xEA\x97\x97\t\x81\x60\x87\x40\r\n\r\n";
    common::CFFIL30M(Lines{"企業一覧\t～①", ""}, Path("out.txt"));
    EXPECT_EQ(ReadBytes(Path("out.txt")), bytes);

    Lines lines;
    common::CFFIL20M(Path("out.txt"), lines);
    EXPECT_EQ(lines, (Lines{"企業一覧\t～①", ""}));
}

TEST_F(TextFile, InvalidBytesReadAsQuestionMarksWithOneWarning) {
    WriteBytes(Path("bad.txt"), "a\xFF\r\n\x81\r\nok\r\n");
    Lines lines;
    {
        // The guard's block ends before the checks. The warning still starts with the reading
        // routine's own name, not the caller's.
        common::FunctionIdGuard caller("CALLER1M");
        common::CFFIL20M(Path("bad.txt"), lines);
    }
    EXPECT_EQ(lines, (Lines{"a?", "?", "ok"}));
    const Lines log = ErrorLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("CFFIL20M,90:Worning,00,", 0), 0u) << log[0];
    // The warning gives the number of replaced sequences across all lines and names the file.
    EXPECT_NE(log[0].find("2件"), std::string::npos) << log[0];
    EXPECT_NE(log[0].find(Path("bad.txt")), std::string::npos) << log[0];
}

TEST_F(TextFile, UnmappableCharactersWrittenAsQuestionMarksWithOneWarning) {
    // The emoji becomes one "?" because replacement counts characters, not encoded units; the
    // count of 3 sums both lines.
    common::CFFIL30M(Lines{"한국", "ok", "😀"}, Path("out.txt"));
    EXPECT_EQ(ReadBytes(Path("out.txt")), "??\r\nok\r\n?\r\n");
    const Lines log = ErrorLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("CFFIL30M,90:Worning,00,", 0), 0u) << log[0];
    EXPECT_NE(log[0].find("3件"), std::string::npos) << log[0];
}

TEST_F(TextFile, ReadingAMissingFileRaisesToTheCaller) {
    Lines lines;
    EXPECT_EQ(ErrorNumberOf([&] { common::CFFIL20M(Path("none.txt"), lines); }), platform::error_number::kFileNotFound);
    EXPECT_EQ(ErrorNumberOf([&] { common::CFFIL20M(Path("no/none.txt"), lines); }),
              platform::error_number::kPathNotFound);
    // The function id is back to empty even though the read raised.
    EXPECT_EQ(common::State().functionId, "");
}

// Only a file holding at least one line, even a blank one, returns true. A missing file also
// records its path, and no case shows a message box.
TEST_F(TextFile, CFFIL21MTellsWhetherThereIsALine) {
    Lines lines{"stale"};
    EXPECT_FALSE(common::CFFIL21M(Path("none.txt"), lines));
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(common::State().missingFilePath, Path("none.txt"));

    WriteBytes(Path("empty.txt"), "");
    EXPECT_FALSE(common::CFFIL21M(Path("empty.txt"), lines));
    EXPECT_TRUE(lines.empty());

    WriteBytes(Path("blank.txt"), "\r\n");
    EXPECT_TRUE(common::CFFIL21M(Path("blank.txt"), lines));
    EXPECT_EQ(lines, Lines{""});
    EXPECT_TRUE(ui_.presenter->boxes.empty());
}

// The text keeps its CRLF and is converted. An empty or missing file returns false, and the
// missing one clears the output.
TEST_F(TextFile, CFFIL23MReadsTheWholeText) {
    std::string text = "stale";
    EXPECT_FALSE(common::CFFIL23M(Path("none.txt"), text));
    EXPECT_EQ(text, "");
    WriteBytes(Path("empty.txt"), "");
    EXPECT_FALSE(common::CFFIL23M(Path("empty.txt"), text));
    WriteBytes(Path("two.txt"), "\x95\x5C\r\nb");
    EXPECT_TRUE(common::CFFIL23M(Path("two.txt"), text));
    EXPECT_EQ(text, "表\r\nb");
}

// A present file clears missingFilePath. A missing file records its path, but a message box and
// two log lines (the message, then the path) appear only when a label is given.
TEST_F(TextFile, CFFIL10MReportsOnlyWithALabel) {
    WriteBytes(Path("here.txt"), "x");
    common::State().missingFilePath = "old";
    EXPECT_TRUE(common::CFFIL10M(Path("here.txt"), "Label"));
    EXPECT_EQ(common::State().missingFilePath, "");

    EXPECT_FALSE(common::CFFIL10M(Path("none.txt"), ""));
    EXPECT_EQ(common::State().missingFilePath, Path("none.txt"));
    EXPECT_TRUE(ui_.presenter->boxes.empty());
    EXPECT_TRUE(ErrorLog().empty());

    EXPECT_FALSE(common::CFFIL10M(Path("gone.txt"), "銘柄登録"));
    EXPECT_EQ(common::State().missingFilePath, Path("gone.txt"));
    const std::string message = "ファイル[ 銘柄登録 ]が存在しません。\r\n";
    ASSERT_EQ(ui_.presenter->boxes.size(), 1u);
    EXPECT_EQ(ui_.presenter->boxes[0].text, message);
    EXPECT_EQ(ui_.presenter->boxes[0].style, 16);
    EXPECT_EQ(ErrorLog(), (Lines{"CFFIL10M,E0:ErrApl ,00,ファイル[ 銘柄登録 ]が存在しません。",
                                 "CFFIL10M,E0:ErrApl ,00," + Path("gone.txt")}));
}

// The read at one opening finds a file where CFFIL10M finds one and reads
// what ReadFileBytes reads; only where nothing is at the path is there no
// file, while a folder or a FIFO there is refused as no file to read.
TEST_F(TextFile, ReadFileIfPresentAgreesWithTheExistenceCheck) {
    WriteBytes(Path("long.txt"), std::string(5000, 'x') + "\r\n");
    WriteBytes(Path("short.txt"), "a\r\nb");
    WriteBytes(Path("empty.txt"), "");
    std::filesystem::create_directory(Path("folder"));
    // The FIFO has no writer, so ReadFileIfPresent must fail rather than wait for one.
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    for (const char* name : {"long.txt", "short.txt", "empty.txt", "none.txt", "no/none.txt"}) {
        SCOPED_TRACE(name);
        // Resetting to "old" before each call shows whether a call sets missingFilePath, so the
        // two routines can be compared.
        common::State().missingFilePath = "old";
        const bool exists = common::CFFIL10M(Path(name), "");
        const std::string missing = common::State().missingFilePath;
        common::State().missingFilePath = "old";
        const std::optional<common::FileBytes> bytes = common::ReadFileIfPresent(Path(name));
        EXPECT_EQ(bytes.has_value(), exists);
        EXPECT_EQ(common::State().missingFilePath, missing);
        if (bytes) {
            // When the file is found, its bytes must equal what ReadFileBytes returns.
            EXPECT_EQ(bytes->view(), common::ReadFileBytes(Path(name)));
        }
    }
    // A folder or FIFO is not a missing file: it raises a path access error that names the path.
    for (const char* name : {"folder", "fifo"}) {
        const std::optional<platform::TrappedError> error =
            testsupport::CaughtError([&] { common::ReadFileIfPresent(Path(name)); });
        ASSERT_TRUE(error.has_value()) << name;
        EXPECT_EQ(error->number(), platform::error_number::kPathFileAccess) << name;
        EXPECT_NE(error->description().find(Path(name)), std::string::npos) << error->description();
    }
    EXPECT_TRUE(ErrorLog().empty());
    EXPECT_TRUE(ui_.presenter->boxes.empty());
}

// A file that is there but cannot be opened fails as ReadFileBytes fails, not
// as a missing one: here no file descriptor is left.
TEST_F(TextFile, ReadFileIfPresentRaisesWhatReadFileBytesRaises) {
    // UndefinedBehaviorSanitizer checks an object's type through a pipe of
    // its own, which the limit below leaves no descriptor for: it then takes
    // every object for one of no type.
    MIR_SKIP_UNDER_SANITIZERS("their checks need descriptors that this test leaves none of");
    WriteBytes(Path("here.txt"), "x");
    rlimit before{};
    getrlimit(RLIMIT_NOFILE, &before);
    // dup returns the lowest free descriptor. Setting the soft limit to that number leaves every
    // lower descriptor in use and allows none above, so the next open fails.
    const int lowestFree = dup(0);
    close(lowestFree);
    rlimit none = before;
    none.rlim_cur = static_cast<rlim_t>(lowestFree);
    setrlimit(RLIMIT_NOFILE, &none);
    const std::optional<platform::TrappedError> read =
        testsupport::CaughtError([&] { common::ReadFileIfPresent(Path("here.txt")); });
    const std::optional<platform::TrappedError> plain =
        testsupport::CaughtError([&] { common::ReadFileBytes(Path("here.txt")); });
    // The limit is restored before any assertion can return early.
    setrlimit(RLIMIT_NOFILE, &before);
    ASSERT_TRUE(read.has_value());
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(read->number(), platform::error_number::kPathFileAccess);
    // Same description and source, so the error comes from the same failure path as the plain
    // read.
    EXPECT_EQ(read->description(), plain->description());
    EXPECT_EQ(read->source(), plain->source());
}

TEST_F(TextFile, CFFIL30MReplacesTheWholeFile) {
    WriteBytes(Path("out.txt"), "old\r\nlines\r\n");
    // An empty line list truncates the file to zero bytes.
    common::CFFIL30M(Lines{}, Path("out.txt"));
    EXPECT_EQ(ReadBytes(Path("out.txt")), "");

    const Lines lines{"a", "b", "c"};
    // Only the two lines the span covers are written.
    common::CFFIL30M(std::span(lines).first(2), Path("out.txt"));
    EXPECT_EQ(ReadBytes(Path("out.txt")), "a\r\nb\r\n");
}

TEST_F(TextFile, FailedWriteKeepsTheOldFile) {
    WriteBytes(Path("out.txt"), "old\r\n");
    const Lines big(200, std::string(50, 'x'));
    {
        // The 200 lines of 52 bytes each (10400 bytes) exceed the 1000-byte limit, so both
        // replacing and appending fail with disk full.
        testsupport::FileSizeLimit limit(1000);
        EXPECT_EQ(ErrorNumberOf([&] { common::CFFIL30M(big, Path("out.txt")); }), platform::error_number::kDiskFull);
        EXPECT_EQ(ErrorNumberOf([&] { common::CFFIL32M(big, Path("out.txt")); }), platform::error_number::kDiskFull);
    }
    // Neither failed call changed the file, so the append wrote no part of its lines either.
    EXPECT_EQ(ReadBytes(Path("out.txt")), "old\r\n");
    EXPECT_EQ(ErrorNumberOf([&] { common::CFFIL30M(big, Path("no/out.txt")); }), platform::error_number::kPathNotFound);
    EXPECT_EQ(ErrorNumberOf([&] { common::AppendLineToFile(Path("no/out.txt"), "x"); }),
              platform::error_number::kPathNotFound);
    // The folder holds only out.txt: failed writes leave no work file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1);
}

TEST_F(TextFile, CFFIL31MKeepsTheWriteStepRegister) {
    common::CFFIL31M("一行", Path("one.txt"));
    EXPECT_EQ(ReadBytes(Path("one.txt")), "\x88\xEA\x8D\x73\r\n");
    // After a successful write, errStep ends at "Close"; a failure leaves the step it reached,
    // here "Print".
    EXPECT_EQ(common::State().errFileName, Path("one.txt"));
    EXPECT_EQ(common::State().errStep, "Close");

    EXPECT_EQ(ErrorNumberOf([&] { common::CFFIL31M("x", Path("no/one.txt")); }), platform::error_number::kPathNotFound);
    EXPECT_EQ(common::State().errFileName, Path("no/one.txt"));
    EXPECT_EQ(common::State().errStep, "Print");
}

TEST_F(TextFile, AppendingAddsLinesAndCreatesMissingFiles) {
    // Appending no lines still creates a missing file, empty, and leaves an existing file
    // untouched.
    common::CFFIL32M(Lines{}, Path("new.txt"));
    EXPECT_EQ(ReadBytes(Path("new.txt")), "");

    WriteBytes(Path("old.txt"), "keep");
    common::CFFIL32M(Lines{}, Path("old.txt"));
    EXPECT_EQ(ReadBytes(Path("old.txt")), "keep");

    common::CFFIL32M(Lines{"a", "b"}, Path("new.txt"));
    common::AppendLineToFile(Path("new.txt"), "表");
    EXPECT_EQ(ReadBytes(Path("new.txt")), "a\r\nb\r\n\x95\x5C\r\n");
}

TEST_F(TextFile, AFileKeptOpenTakesWholeBlocksOnly) {
    {
        common::AppendingFile nothing(Path("none.txt"));
        nothing.Close();
    }
    // Unlike CFFIL32M, an appending file that is closed with nothing written creates no file.
    EXPECT_FALSE(std::filesystem::exists(Path("none.txt")));

    WriteBytes(Path("kept.txt"), "old\r\n");
    common::AppendingFile file(Path("kept.txt"));
    common::AppendLine(file, "一");
    {
        // The second block does not fit: it goes, the first stays, and the
        // file takes the next block after the first.
        testsupport::FileSizeLimit limit(20);
        // 5 old bytes plus 4 for the first line and 3 for "x" make 12, which fits under 20. The
        // 32-byte line would end at 44, so none of it is written.
        common::AppendLine(file, "x");
        EXPECT_EQ(ErrorNumberOf([&] { common::AppendLine(file, std::string(30, 'y')); }),
                  platform::error_number::kDiskFull);
    }
    common::AppendLine(file, "z");
    file.Close();
    // After the limit is lifted, "z" follows directly after "x", for 15 bytes in total.
    EXPECT_EQ(ReadBytes(Path("kept.txt")), "old\r\n\x88\xEA\r\nx\r\nz\r\n");
}

}  // namespace

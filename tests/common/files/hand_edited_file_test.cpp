#include "common/files/hand_edited_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/text/cp932.h"
#include "tests/common/files/file_routine_fixture.h"
#include "tests/support/unreadable_paths.h"

namespace {

using State = common::EditedFile::State;

std::string Cp932(const std::string& text) { return platform::ToCp932(text).bytes; }

constexpr std::uint64_t kRoomy = 1 << 20;

class HandEditedFile : public testsupport::FileRoutineTest {
protected:
    common::EditedFile Read(const std::string& name, std::uint64_t maxBytes = kRoomy) {
        return common::ReadEditedFile(Path(name), {maxBytes, {}});
    }
};

// Either encoding, and every line end an editor saves, read as they are;
// the file itself is never written.
TEST_F(HandEditedFile, ReadsEitherEncodingWithEveryLineEnd) {
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
        bool utf8;
    } cases[] = {
        {"cp932 CR LF", Cp932("業種\r\n水産・農林業\r\n"), {"業種", "水産・農林業"}, false},
        {"ascii LF, open last line", "a=1\nb=2", {"a=1", "b=2"}, false},
        {"utf8 LF", "業種\n水産・農林業\n", {"業種", "水産・農林業"}, true},
        {"utf8 with its mark, CR LF, open last line",
         "\xEF\xBB\xBF業種\r\n水産・農林業",
         {"業種", "水産・農林業"},
         true},
        {"cp932 lone CR",
         Cp932("MirControl_HpGet_SitePortal=portal.example\rMirControl_HpGet_ListBrand=株価ナビ\r"),
         {"MirControl_HpGet_SitePortal=portal.example", "MirControl_HpGet_ListBrand=株価ナビ"},
         false},
        {"utf8 lone CR", "業種\r銀行業", {"業種", "銀行業"}, true},
        {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}, false},
        {"a lone CR before CR LF ends a blank line", "a\r\r\nb\n\nc", {"a", "", "b", "", "c"}, false},
        {"empty", "", {}, false},
        // Valid both ways, and not what the program remembers writing: an
        // editor saved it, in UTF-8. As CP932, 名前 would read as 蜷榊燕 and
        // 時刻 as 譎ょ綾.
        {"utf8 that reads as cp932 too", "名前\n時刻\r\n", {"名前", "時刻"}, true},
        {"utf8 kanji and a letter", "\xE9\xA1\x98\x41\r\n", {"願A"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::WriteBytes(Path("Industry.txt"), c.bytes);
        const common::EditedFile file = Read("Industry.txt");
        EXPECT_EQ(file.state, State::kRead);
        EXPECT_EQ(file.lines, c.lines);
        EXPECT_EQ(file.utf8, c.utf8);
        EXPECT_TRUE(file.warning.empty());
        EXPECT_EQ(testsupport::ReadBytes(Path("Industry.txt")), c.bytes);
    }
    EXPECT_TRUE(ErrorLog().empty());
    EXPECT_TRUE(ui_.presenter->boxes.empty());
}

// Only a path where nothing is is missing; anything else there that gives
// no file to read is refused, named with its reason in the log and in the
// warning for the user. The reader shows no box itself.
TEST_F(HandEditedFile, RefusesWhatIsThereButIsNoFileToRead) {
    EXPECT_EQ(Read("none.dat").state, State::kMissing);
    EXPECT_EQ(Read("no/none.dat").state, State::kMissing);
    EXPECT_TRUE(ErrorLog().empty());

    for (const testsupport::UnreadableCase& c : testsupport::UnreadableCases()) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("DspSaveNo04-") + c.name + ".dat";
        testsupport::MakeUnreadable(Path(name), c.kind);
        const common::EditedFile file = Read(name);
        EXPECT_EQ(file.state, State::kRefused);
        EXPECT_TRUE(file.lines.empty());
        EXPECT_NE(file.warning.find(Path(name) + "\r\n" + c.reason), std::string::npos) << file.warning;
        ASSERT_FALSE(ErrorLog().empty());
        EXPECT_TRUE(ErrorLog().back().ends_with(Path(name) + "　" + c.reason)) << ErrorLog().back();
    }
    EXPECT_TRUE(ui_.presenter->boxes.empty());
}

TEST_F(HandEditedFile, RefusesAFileItMayNotRead) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads a file whatever its permissions";
    testsupport::MakeUnreadable(Path("DspSaveNo04.dat"), testsupport::Unreadable::kNoPermission);
    const common::EditedFile file = Read("DspSaveNo04.dat");
    EXPECT_EQ(file.state, State::kRefused);
    EXPECT_NE(file.warning.find(Path("DspSaveNo04.dat") + "\r\nアクセスする権限がありません"), std::string::npos)
        << file.warning;
}

// A file far larger than its kind can be is refused before it is read: a
// sparse file of 3 GiB takes no time and no memory.
TEST_F(HandEditedFile, RefusesAFileFarLargerThanItsKindAtOnce) {
    testsupport::MakeSparseFile(Path("huge.dat"), 3ULL << 30);
    const auto start = std::chrono::steady_clock::now();
    const common::EditedFile file = Read("huge.dat", 1000);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(file.state, State::kRefused);
    const std::string reason = "大き過ぎます（3221225472バイト。このファイルは1000バイトまでです）";
    EXPECT_NE(file.warning.find(Path("huge.dat") + "\r\n" + reason), std::string::npos) << file.warning;
    ASSERT_EQ(ErrorLog().size(), 1u);
    EXPECT_TRUE(ErrorLog()[0].ends_with(reason)) << ErrorLog()[0];

    // Just at the limit it is read.
    testsupport::WriteBytes(Path("full.dat"), std::string(998, 'a') + "\r\n");
    EXPECT_EQ(Read("full.dat", 1000).state, State::kRead);
}

TEST_F(HandEditedFile, RefusesAFileInNeitherEncodingNamingItsFirstBadLine) {
    const std::string path = Path("DspSaveNo04.dat");
    const std::string bytes = Cp932("MirControl_HpGet_HpPr=1\r\n") + "MirControl_HpGet_ListBrand=\xFF\xFE\r\n" +
                              Cp932("MirControl_HpGet_HpBackUp=\x81\r\n");
    testsupport::WriteBytes(path, bytes);
    const common::EditedFile file = Read("DspSaveNo04.dat");
    EXPECT_EQ(file.state, State::kRefused);
    EXPECT_TRUE(file.lines.empty());
    EXPECT_EQ(testsupport::ReadBytes(path), bytes);
    EXPECT_NE(file.warning.find(path + "　2行目"), std::string::npos) << file.warning;
    ASSERT_EQ(ErrorLog().size(), 1u);
    EXPECT_NE(ErrorLog()[0].find(path + "　2行目"), std::string::npos) << ErrorLog()[0];
}

// Text saved in another encoding reads as CP932 with characters of the
// private-use area, which no editor writes: each such line is refused alone,
// named by its number, and the others are read.
TEST_F(HandEditedFile, RefusesLinesHoldingCharactersNoJapaneseTextHolds) {
    const std::string eucJp = "\xB3\xF4\xB2\xC1\xA5\xCA\xA5\xD3";  // 株価ナビ in EUC-JP
    const std::string bytes = "MirControl_HpGet_HpPr=1\r\nMirControl_HpGet_ListBrand=" + eucJp +
                              "\r\nMirControl_HpGet_HpBackUp=2\r\nMirControl_HpGet_SiteReport=" + eucJp + "\r\n";
    testsupport::WriteBytes(Path("DspSaveNo04.dat"), bytes);
    const common::EditedFile file = Read("DspSaveNo04.dat");
    EXPECT_EQ(file.state, State::kRead);
    EXPECT_TRUE(file.linesRefused);
    EXPECT_EQ(file.lines, (std::vector<std::string>{"MirControl_HpGet_HpPr=1", "", "MirControl_HpGet_HpBackUp=2", ""}));
    EXPECT_NE(file.warning.find(Path("DspSaveNo04.dat") + "　2行目（他に1行）"), std::string::npos) << file.warning;
    ASSERT_EQ(ErrorLog().size(), 2u);
    EXPECT_TRUE(ErrorLog()[0].ends_with(Path("DspSaveNo04.dat") + "　2行目")) << ErrorLog()[0];
    EXPECT_TRUE(ErrorLog()[1].ends_with(Path("DspSaveNo04.dat") + "　4行目")) << ErrorLog()[1];
    EXPECT_EQ(testsupport::ReadBytes(Path("DspSaveNo04.dat")), bytes);

    // The same in UTF-8, and a noncharacter.
    testsupport::WriteBytes(Path("Industry.txt"), "a\n\xEE\x80\x80\nb\xEF\xBF\xBE\nc\n");
    EXPECT_EQ(Read("Industry.txt").lines, (std::vector<std::string>{"a", "", "", "c"}));
}

// A character CP932 cannot hold, which the data files could keep only as
// "?", refuses its line alone, the box naming the character; the file stays as
// it is. So does CP932 the program wrote that it no longer remembers and
// that reads as such characters in UTF-8 (ﾃｩ, C3 A9, as "é"): refused, not
// changed.
TEST_F(HandEditedFile, RefusesLinesHoldingCharactersCp932CannotHold) {
    const struct {
        const char* name;
        std::string value;
        std::string character;
    } cases[] = {
        {"Latin", "Café", "é"},
        {"trade mark", "Brand™", "™"},
        {"emoji", "株価😀", "😀"},
        {"Korean", "한국", "한"},
        {"unremembered CP932", Cp932("ﾃｩ"), "é"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = "MirControl_HpGet_HpPr=1\nMirControl_HpGet_ListBrand=" + c.value + "\n名前=値\n";
        testsupport::WriteBytes(Path("DspSaveNo04.dat"), bytes);
        const common::EditedFile file = Read("DspSaveNo04.dat");
        EXPECT_EQ(file.state, State::kRead);
        EXPECT_TRUE(file.linesRefused);
        EXPECT_EQ(file.lines, (std::vector<std::string>{"MirControl_HpGet_HpPr=1", "", "名前=値"}));
        EXPECT_EQ(file.warning, "次のファイルには CP932（シフトJIS）で表せない文字「" + c.character +
                                    "」を含む行があるため、その行を読み込みませんでした。　\r\n\r\n" +
                                    Path("DspSaveNo04.dat") +
                                    "　2行目\r\n\r\nその文字を CP932 で表せる文字に置き換えて保存し直して下さい。　");
        ASSERT_FALSE(ErrorLog().empty());
        EXPECT_TRUE(ErrorLog().back().ends_with("CP932 で表せない文字を含む行を読み込みませんでした。　" +
                                                Path("DspSaveNo04.dat") + "　2行目"))
            << ErrorLog().back();
        EXPECT_EQ(testsupport::ReadBytes(Path("DspSaveNo04.dat")), bytes);
    }
    // Characters that CP932 holds in another form of the same character (the
    // wave dash and the minus of a Linux input method) are taken.
    testsupport::WriteBytes(Path("Industry.txt"), "1〜2\n−3\n");
    EXPECT_EQ(Read("Industry.txt").lines, (std::vector<std::string>{"1〜2", "−3"}));
}

// Bytes the program wrote are its CP932, also where they are valid UTF-8
// and would be guessed so: "霆ｽ" (E8 BB BD) is "軽" in UTF-8.
TEST_F(HandEditedFile, ReadsWhatTheProgramWroteAsItWroteIt) {
    const std::string bytes = "MirControl_HpGet_ListBrand=\xE8\xBB\xBD\r\n";
    testsupport::WriteBytes(Path("DspSaveNo04.dat"), bytes);
    std::string asked;
    const common::EditedFile own = common::ReadEditedFile(Path("DspSaveNo04.dat"), {kRoomy, [&](std::string_view b) {
                                                                                        asked = b;
                                                                                        return true;
                                                                                    }});
    EXPECT_EQ(asked, bytes);
    EXPECT_EQ(own.lines, std::vector<std::string>{"MirControl_HpGet_ListBrand=霆ｽ"});
    EXPECT_FALSE(own.utf8);

    const common::EditedFile edited =
        common::ReadEditedFile(Path("DspSaveNo04.dat"), {kRoomy, [](std::string_view) { return false; }});
    EXPECT_EQ(edited.lines, std::vector<std::string>{"MirControl_HpGet_ListBrand=軽"});
    EXPECT_TRUE(ErrorLog().empty());
}

}  // namespace

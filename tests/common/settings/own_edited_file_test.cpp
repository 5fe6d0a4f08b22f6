#include "common/settings/own_edited_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "common/settings/settings.h"
#include "common/tasks/run_env.h"
#include "platform/text/cp932.h"
#include "platform/text/utf8_text.h"
#include "tests/support/fake_ui.h"
#include "tests/support/file_bytes.h"
#include "tests/support/program_folder.h"

namespace {

// Words of the settings and of the companies, as a person types them.
constexpr const char* kWords[] = {
    "名前", "時刻", "株価", "銘柄",     "日本",   "東京",   "会社", "設定", "業種",   "情報", "市場",
    "売上", "利益", "価格", "取引",     "証券",   "銀行",   "電気", "機器", "食料品", "水産", "農林業",
    "通信", "終了", "開始", "期間",     "日付",   "週足",   "月足", "検索", "表示",   "保存", "変更",
    "確認", "条件", "ナビ", "ポータル", "テスト", "サイト", "の",   "と",   "ﾃｽﾄ",
};

// A short text as a person types it: a few pieces, each a character (a
// kanji of the first level, hiragana, katakana, half-width katakana, ASCII)
// or a common word, drawn with the weights of `shares` (per hundred, in that
// order); the characters are built from their CP932 codes.
std::string RandomText(std::mt19937& random, const int (&shares)[6], int most) {
    const auto draw = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    std::string text;
    const int length = draw(1, most);
    for (int n = 0; n < length; ++n) {
        int pick = draw(0, 99);
        int kind = 0;
        while (pick >= shares[kind]) pick -= shares[kind++];
        std::string cp932;
        if (kind == 0) {
            const int row = draw(16, 47);
            const int cell = draw(1, row == 47 ? 51 : 94);
            cp932 += static_cast<char>((row + 1) / 2 + 0x80);
            const int trail = row % 2 == 1 ? cell + 0x3F + (cell >= 64 ? 1 : 0) : cell + 0x9E;
            cp932 += static_cast<char>(trail);
        } else if (kind == 1) {
            cp932 += "\x82";
            cp932 += static_cast<char>(draw(0x9F, 0xF1));
        } else if (kind == 2) {
            int trail = draw(0x40, 0x95);
            if (trail >= 0x7F) ++trail;
            cp932 += "\x83";
            cp932 += static_cast<char>(trail);
        } else if (kind == 3) {
            cp932 += static_cast<char>(draw(0xA6, 0xDD));
        } else if (kind == 4) {
            cp932 += "abcdefghijklmnopqrstuvwxyz0123456789"[draw(0, 35)];
        } else {
            text += kWords[draw(0, static_cast<int>(std::size(kWords)) - 1)];
            continue;
        }
        text += platform::FromCp932(cp932).text;
    }
    return text;
}

class OwnEditedFile : public ::testing::Test {
protected:
    void SetUp() override {
        common::CCENV00M(env_);
        common::SetTaskWorkPaths(0, 0, env_);
    }

    std::string Path() const { return (folder_.data() / "DispData" / "DspSaveNo04.dat").string(); }

    testsupport::FakeUi ui_;
    testsupport::ProgramFolder folder_;
    common::EnvRec env_;
};

struct Tally {
    int right = 0;
    int refused = 0;  // a line refused, named in a box: the value in the store stands
    int wrong = 0;    // read as another text, without a word
    void Count(const common::EditedFile& file, const std::string& line) {
        if (file.linesRefused) {
            ++refused;
        } else if (file.lines == std::vector<std::string>{line}) {
            ++right;
        } else {
            ++wrong;
        }
    }
};

// What reading a settings-group line gives over texts a person types: saved
// by an editor in UTF-8, every one reads right, also where its bytes read as
// CP932 as well (名前 as 蜷榊燕); written by the program in CP932, every one
// reads right while the store remembers the write. Without that memory (a
// store made anew) those valid as UTF-8 too read as UTF-8: refused where
// that holds characters CP932 cannot hold, else changed. The figures are
// printed for each corpus.
TEST_F(OwnEditedFile, TextsReadRightWhoeverWroteThem) {
    const struct {
        const char* name;
        int shares[6];
        int most;
    } corpora[] = {
        {"common words, 1-3", {0, 0, 0, 0, 0, 100}, 3},
        {"kanji and kana, 1-4 characters", {50, 30, 20, 0, 0, 0}, 4},
        {"half-width katakana, 1-6 characters", {0, 0, 0, 100, 0, 0}, 6},
        {"mixed, 1-8 pieces", {25, 20, 10, 15, 10, 20}, 8},
    };
    constexpr int kTexts = 200;
    std::mt19937 random(60);
    const std::string memory = common::SettingKeyPath("WrittenFile", "DspSaveNo04.dat");
    for (const auto& corpus : corpora) {
        SCOPED_TRACE(corpus.name);
        Tally user;
        Tally remembered;
        Tally forgotten;
        int tiesOfUser = 0;
        int tiesOfProgram = 0;
        for (int n = 0; n < kTexts; ++n) {
            const std::string line = "MirControl_HpGet_ListBrand=" + RandomText(random, corpus.shares, corpus.most);
            const std::string utf8 = line + "\n";
            if (!platform::IsAscii(utf8) && platform::FromCp932(utf8).invalid == 0) ++tiesOfUser;
            testsupport::WriteBytes(Path(), utf8);
            user.Count(common::ReadOwnEditedFile(Path(), 1 << 20), line);

            common::WriteOwnEditedFile(std::vector<std::string>{line}, Path());
            const std::string cp932 = testsupport::ReadBytes(Path());
            if (!platform::IsAscii(cp932) && platform::IsValidUtf8(cp932)) ++tiesOfProgram;
            remembered.Count(common::ReadOwnEditedFile(Path(), 1 << 20), line);
            common::WriteSetting(memory, "");
            forgotten.Count(common::ReadOwnEditedFile(Path(), 1 << 20), line);
        }
        std::printf(
            "[ figures  ] %s, %d texts:\n"
            "             user UTF-8: %d right, %d refused, %d wrong (%d valid as CP932 too)\n"
            "             program CP932, remembered: %d right, %d refused, %d wrong\n"
            "             program CP932, forgotten: %d right, %d refused, %d wrong (%d valid as UTF-8 too)\n",
            corpus.name, kTexts, user.right, user.refused, user.wrong, tiesOfUser, remembered.right, remembered.refused,
            remembered.wrong, forgotten.right, forgotten.refused, forgotten.wrong, tiesOfProgram);
        EXPECT_EQ(user.right, kTexts);
        EXPECT_EQ(remembered.right, kTexts);
        EXPECT_EQ(forgotten.right + forgotten.refused + forgotten.wrong, kTexts);
    }
}

}  // namespace

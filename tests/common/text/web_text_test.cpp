/*
 * Tests the page-text helpers. They cover matching as text regardless of width, case and kana
 * kind, exact substring replacement, cleaning a field of brackets, commas, blanks and extra text,
 * splitting into non-blank pieces, cutting between markers, and turning number text into a plain
 * number or 0. Most cases preload their outputs with "stale" or -1, so a helper that leaves an
 * output untouched, instead of overwriting or clearing it, fails the test.
 */
#include "common/text/web_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Items = std::vector<std::string>;

// Positions count characters, not bytes. In "株式会社ABC" the match starts at the fifth character even
// though each kanji takes several bytes, and full-width "ａｂｃ" still matches the narrow "ABC".
TEST(ContainsText, FindsAsTextAndGivesThePosition) {
    struct Case {
        const char* text;
        const char* searched;
        bool found;
        long position;  // 1-based, 0 when not found
    };
    const Case cases[] = {
        {"Hello World", "WORLD", true, 7}, {"株式会社ABC", "ａｂｃ", true, 5}, {"ﾄﾖﾀ自動車", "トヨタ", true, 1},
        {"Hello", "x", false, 0},          {"Price: N/A", "n/a", true, 8},     {"", "a", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.searched);
        // Preset to -1, so a not-found case must actively write 0.
        long position = -1;
        EXPECT_EQ(common::ContainsText(c.text, c.searched, position), c.found);
        EXPECT_EQ(position, c.position);
        // The overload without a position must agree on whether the text was found.
        EXPECT_EQ(common::ContainsText(c.text, c.searched), c.found);
    }
}

// Unlike ContainsText, only exact byte matches are replaced, so "A" survives in "aAa". An empty
// old text leaves the text unchanged.
TEST(ReplaceInPlace, ReplacesEveryOccurrenceCaseSensitively) {
    struct Case {
        const char* text;
        const char* oldText;
        const char* newText;
        const char* replaced;
    };
    // What was put in is not scanned again ("aa"); left to right, no overlaps ("aaa").
    const Case cases[] = {
        {"a-b-c", "-", "+", "a+b+c"}, {"aAa", "a", "x", "xAx"}, {"aa", "a", "aa", "aaaa"},
        {"aaa", "aa", "b", "ba"},     {"abc", "", "x", "abc"},  {"１,０００円", "円", "", "１,０００"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        common::ReplaceInPlace(text, c.oldText, c.newText);
        EXPECT_EQ(text, c.replaced) << c.text << " " << c.oldText << " → " << c.newText;
    }
}

// The old and new texts are views into the very string being changed, so the helper must not read
// them through bytes it has already overwritten. With "a" replaced by "b" in "abab", every
// character must end as "b".
TEST(ReplaceInPlace, AcceptsArgumentsThatPointIntoTheText) {
    std::string text = "abab";
    const std::string_view view(text);
    common::ReplaceInPlace(text, view.substr(0, 1), view.substr(1, 1));
    EXPECT_EQ(text, "bbbb");
}

// The value is compared with the marker before any trimming. So " - " does not match "-" and comes
// back trimmed, while a match returns the replacement as given, even with the strip flag set.
TEST(CleanField, MarkerGivesTheReplacementUntrimmedAndUnchanged) {
    EXPECT_EQ(common::CleanField(true, "-", "-", "  (n/a), ", "n"), "  (n/a), ");
    // The marker comparison is exact.
    EXPECT_EQ(common::CleanField(false, "N/A", "n/a", "X", ""), "N/A");
    EXPECT_EQ(common::CleanField(false, " - ", "-", "X", ""), "-");
}

// With the strip flag, brackets (full-width ones included) and thousands commas go. The extra text
// is removed at every occurrence before trimming, so "円 100円 " becomes " 100 " and then "100".
TEST(CleanField, StripsTheListedSignsAndTheExtraText) {
    EXPECT_EQ(common::CleanField(true, " (1,234) ", "-", "", ""), "1234");
    EXPECT_EQ(common::CleanField(true, "（株）トヨタ", "", "", ""), "株トヨタ");
    EXPECT_EQ(common::CleanField(false, " 1,234 ", "", "", ""), "1,234");
    EXPECT_EQ(common::CleanField(false, "円 100円 ", "", "", "円"), "100");
    EXPECT_EQ(common::CleanField(true, "(1,000)株", "", "", "株"), "1000");
    // A number's commas go only as thousands commas: any other stays, and the
    // number reads as none. A comma beside a word or a blank goes.
    const std::pair<const char*, const char*> commas[] = {
        {"880,0", "880,0"},
        {"+17,81 (+1,234.5%)", "+17,81 +1234.5%"},
        {"0,5", "0,5"},
        {"1.234,5", "1.234,5"},
        {"1,234,567", "1234567"},
        {"1,2,3", "1,2,3"},
        {"強気, 3件,", "強気 3件"},
        {"1,234,", "1234"},
    };
    // In "+17,81 (+1,234.5%)" the comma of 17,81 is not a thousands comma, so it stays, while
    // 1,234.5 loses its comma and both brackets go.
    for (const auto& [text, cleaned] : commas) EXPECT_EQ(common::CleanField(true, text, "", "", ""), cleaned) << text;
    EXPECT_EQ(common::CleanField(false, "", "", "R", ""), "R");  // "" equal to the marker ""
    // A blank-only value that misses the marker trims to empty instead of giving the replacement.
    EXPECT_EQ(common::CleanField(false, " \t", "x", "R", ""), "");
}

// The count is that of the pieces; the stale items go.
TEST(SplitNonEmpty, KeepsTheNonBlankPiecesUntrimmed) {
    struct Case {
        const char* text;
        const char* separator;
        Items pieces;
    };
    // The last two have no usable piece.
    const Case cases[] = {
        {" a, ,b ,,", ",", {"a", "b "}}, {"x<>y<>z", "<>", {"x", "y", "z"}}, {"  one  ", "", {"one"}}, {"", ",", {}},
        {" , ,\t, ", ",", {}},
    };
    // The expected pieces match a split of the trimmed text. For example, " a, ,b ,," trims to "a,
    // ,b ,,", whose pieces "a", " ", "b ", "" and "" keep only the non-blank ones, exactly as they
    // stand.
    for (const Case& c : cases) {
        long count = -1;
        Items items{"stale"};
        common::SplitNonEmpty(c.text, c.separator, count, items);
        EXPECT_EQ(count, static_cast<long>(c.pieces.size())) << c.text;
        EXPECT_EQ(items, c.pieces) << c.text;
    }
}

// Mode 1 keeps the last `limit` pieces and mode 0 the first ones. A limit of 0 keeps none, and a
// limit above the count keeps all. The extra text goes before the split, so "1円/ /2円" splits as
// "1/ /2", and its blank middle piece is dropped.
TEST(CleanAndSplit, CleansBeforeSplittingAndModeOneKeepsTheLastPieces) {
    struct Case {
        bool strip;
        int mode;
        long limit;
        const char* text;
        const char* separator;
        const char* extra;
        Items pieces;
    };
    const Case cases[] = {
        {false, 1, 2, "a,b,c", ",", "", {"b", "c"}},
        {false, 0, 2, "a,b,c", ",", "", {"a", "b"}},
        {false, 1, 5, "a,b,c", ",", "", {"a", "b", "c"}},
        {false, 1, 0, "a,b,c", ",", "", {}},
        {true, 0, 5, "a,b", ",", "", {"ab"}},  // the strip flag removes the commas before the split on them
        {false, 0, 5, "1円/ /2円", "/", "円", {"1", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " mode " + std::to_string(c.mode) + " limit " + std::to_string(c.limit));
        long count = -1;
        Items items{"stale"};
        common::CleanAndSplit(c.strip, c.mode, c.limit, c.text, c.separator, c.extra, count, items);
        EXPECT_EQ(count, static_cast<long>(c.pieces.size()));
        EXPECT_EQ(items, c.pieces);
    }
}

// A value equal to the marker, or a blank one, keeps both defaults, and a single piece fills only
// the first output. Without the strip flag the pieces keep their blanks ("10 ", " 20") even though
// the extra text "円" is removed; with it, "(3)x(5)" gives 3 and 5.
TEST(SplitPair, TakesTwoPiecesOrKeepsTheDefaults) {
    struct Case {
        bool strip;
        const char* text;
        const char* marker;
        const char* default1;
        const char* default2;
        const char* separator;
        const char* extra;
        const char* v1;
        const char* v2;
    };
    const Case cases[] = {
        {false, "10 - 20円", "", "d1", "d2", "-", "円", "10 ", " 20"},
        {true, "N/A", "N/A", "d1", "d2", "x", "", "d1", "d2"},
        {true, "  ", "N/A", "d1", "d2", "x", "", "d1", "d2"},
        {true, "7", "", "d1", "d2", "x", "", "7", "d2"},
        {true, "(3)x(5)", "", "0", "0", "x", "", "3", "5"},
    };
    for (const Case& c : cases) {
        std::string v1 = "stale";
        std::string v2 = "stale";
        common::SplitPair(c.strip, c.text, c.marker, c.default1, c.default2, c.separator, c.extra, v1, v2);
        EXPECT_EQ(v1, c.v1) << c.text;
        EXPECT_EQ(v2, c.v2) << c.text;
    }
}

// v1 is both the input and the first output, so the whole input must be split before v1 is
// assigned, or "9" would be lost.
TEST(SplitPair, OutputsMayAliasTheInput) {
    std::string v1 = "4x9";
    std::string v2;
    common::SplitPair(false, v1, "", "0", "0", "x", "", v1, v2);
    EXPECT_EQ(v1, "4");
    EXPECT_EQ(v2, "9");
}

// Markers are found as text, ignoring case, width and kana kind, and the cut is trimmed. Without
// the start marker the text comes back whole and untrimmed; without the end marker the cut runs to
// the end.
TEST(TextBetween, CutsBetweenTheMarkers) {
    EXPECT_EQ(common::TextBetween("価格：1,234円（前日比）", "価格：", "円"), "1,234");
    EXPECT_EQ(common::TextBetween("key= value ", "KEY=", ";"), "value");  // no end marker
    EXPECT_EQ(common::TextBetween("  abc  ", "x", "y"), "  abc  ");       // no start marker
    EXPECT_EQ(common::TextBetween("ｶﾞｲﾄﾞ 12 円", "ガイド", "円"), "12");  // marker found as text
    EXPECT_EQ(common::TextBetween("Open: 5 Close: 6", "open:", "CLOSE"), "5");
    EXPECT_EQ(common::TextBetween("abc", "abc", "x"), "");
}

// A number is left exactly as given, blanks and commas included, while anything else becomes "0";
// exponent notation such as "1e5" does not count as a number.
TEST(NumericOrZero, KeepsNumbersUntouched) {
    const std::pair<const char*, const char*> cases[] = {
        {" 12 ", " 12 "}, {"-1,234.5", "-1,234.5"}, {"abc", "0"}, {"", "0"}, {"1e5", "0"},
    };
    for (const auto& [given, kept] : cases) {
        std::string text = given;
        common::NumericOrZero(text);
        EXPECT_EQ(text, kept) << given;
    }
}

// Both helpers trim a number and drop its commas. They differ only on a non-number, giving "0" or
// the trimmed text with its commas kept.
TEST(NumberText, TrimsAndDropsCommas) {
    EXPECT_EQ(common::NumberTextOrZero(" 1,234 "), "1234");
    EXPECT_EQ(common::NumberTextOrZero(" -1,000.5 "), "-1000.5");
    EXPECT_EQ(common::NumberTextOrZero(" x "), "0");
    EXPECT_EQ(common::NumberTextOrZero(""), "0");
    EXPECT_EQ(common::NumberTextOrSame(" 1,234 "), "1234");
    EXPECT_EQ(common::NumberTextOrSame(" x,y "), "x,y");
    EXPECT_EQ(common::NumberTextOrSame(""), "");
}

// The first value goes to the middle, the second to the first text on the
// sell side ("S", anything but an exact "B") and to the third on the buy
// side; not available and missing parts are 0.
TEST(SplitTimesPair, SideCodeChoosesWhereTheSecondValueGoes) {
    struct Case {
        const char* side;
        const char* text;
        const char* first;
        const char* middle;
        const char* third;
    };
    const Case cases[] = {
        {"S", "3 x 5", "5", "3", ""},
        {"B", "3 x 5", "", "3", "5"},
        {"b", "3 x 5", "5", "3", ""},  // the side code is exact
        {"S", " n/a ", "0", "0", ""},
        {"B", "1.5 x N/A", "", "0", "0"},
        {"B", "(1,000) x (2,000)", "", "1000", "2000"},
        {"S", "3 x", "0", "3", ""},
        {"S", "", "0", "0", ""},
    };
    // The output the side does not choose is set to "", not "0", so its "stale" must be cleared
    // too.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.side) + " " + c.text);
        common::ThreeTexts out{"stale", "stale", "stale"};
        common::SplitTimesPair(c.side, c.text, out);
        EXPECT_EQ(out.first, c.first);
        EXPECT_EQ(out.middle, c.middle);
        EXPECT_EQ(out.third, c.third);
    }
}

// Each end is cleaned of brackets and thousands commas. A missing or not-available end gives "0",
// and a single value fills only the low end, as "(100)" shows.
TEST(SplitRangePair, SplitsLowAndHigh) {
    struct Case {
        const char* text;
        const char* low;
        const char* high;
    };
    const Case cases[] = {
        {"N/A", "0", "0"},
        {" n/a ", "0", "0"},
        {"1,200 - 1,500", "1200", "1500"},
        {"N/A - 1,500", "0", "1500"},
        {"(100)", "100", "0"},
        {"", "0", "0"},
        // A comma of no thousands leaves its end no number, as the page gives it.
        {"17,81 - 18,00", "17,81", "18,00"},
        {"1,234,567.5 - 1,240,000", "1234567.5", "1240000"},
    };
    for (const Case& c : cases) {
        // Preset so that each case must write both ends.
        std::string low = "stale";
        std::string high = "stale";
        common::SplitRangePair(c.text, low, high);
        EXPECT_EQ(low, c.low) << c.text;
        EXPECT_EQ(high, c.high) << c.text;
    }
}

}  // namespace

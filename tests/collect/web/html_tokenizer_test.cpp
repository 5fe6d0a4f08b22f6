// The tokenizer: every tag treatment of the tag table on small pages.
#include <gtest/gtest.h>
#include <malloc.h>

#include <ostream>
#include <string>
#include <utility>

#include "collect/web/html_items.h"
#include "collect/web/html_tag_table.h"
#include "common/state/run_state.h"

namespace {

// Items as "text" pieces and <tags>, a link value in [brackets], joined by "|".
std::string Render(const collect::HtmlItems& items) {
    // Tags are written as they stand and text is written in single quotes. For example, "<a
    // href=x>y" renders as <a>[x]|'y'.
    std::string out;
    for (const collect::HtmlItem& item : items) {
        if (!out.empty()) out += "|";
        // The item's text is a view into the page the items hold. It is copied so that it can be
        // joined.
        const std::string str(items.Str(item));
        out += item.IsTag ? str : "'" + str + "'";
        const std::string attr = items.Attr(item);
        if (!attr.empty()) out += "[" + attr + "]";
    }
    return out;
}

std::string Tokenize(const std::string& page) {
    // Attributes are resolved only after the split, and the expected renders rely on that order,
    // for example the href that becomes the bracketed value.
    collect::HtmlItems items = collect::SplitHtmlItems(page);
    collect::ResolveTagAttributes(items);
    return Render(items);
}

struct TokenCase {
    const char* name;
    const char* page;
    const char* items;
};

// Failure messages name the case instead of dumping its bytes.
void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.name; }

class Tokenizer : public ::testing::TestWithParam<TokenCase> {
protected:
    // The tokenizer uses the tag table, so the table is built once before any case of the suite
    // runs.
    static void SetUpTestSuite() { collect::BuildHtmlTagTable(); }
};

TEST_P(Tokenizer, GivesTheItemsOfTheTreatment) { EXPECT_EQ(Tokenize(GetParam().page), GetParam().items); }

// Each case pairs a page with its expected render. The names become the test names.
const TokenCase kTokenCases[] = {
    {"TableTagInCapitalsLosesItsAttributes", "<TABLE border=1>", "<TABLE>"},
    {"ClosingCellWithBlankBeforeBracket", "</td >", "</td>"},
    {"BreakWithSlashAfterNameIsUnlisted", "<br/>", "<br/>"},
    {"BreakWithBlankBeforeSlash", "<br />", "<br>"},
    {"AnchorKeepsItsHref", "<a href=\"next.html\" class=\"x\">次へ</a>", "<a>[next.html]|'次へ'|</a>"},
    {"AnchorWithoutQuotes", "<A HREF=list.cgi?p=2>x</A>", "<A>[list.cgi?p=2]|'x'|</A>"},
    {"AnchorWithSingleQuotesKeepsThem", "<a href='y.html'>", "<a>['y.html']"},
    {"ImageAltBecomesText", "<img src=\"a.gif\" alt=\"上昇\">", "'上昇'"},
    {"ImageWithoutAltGoes", "<img src=\"a.gif\">", ""},
    {"InputBecomesEmptyText", "<input type=\"text\" value=\"1\">", "''"},
    {"ScriptGoesWithItsContent", "a<script>if (x < 1) { y = \"<b>\"; }</script>b", "'a'|'b'"},
    {"StyleWithoutCloseTakesTheRest", "a<style>p {}<table><tr>", "'a'"},
    {"HeadGoes", "<html><head><title>t</title></head><body>x", "<html>|<body>|'x'"},
    {"StrayClosingScriptGoesAlone", "a</script>b", "'a'|'b'"},
    {"FormattingTagsGo", "<td><b><font color=red>売買単位</font></b></td>", "<td>|'売買単位'|</td>"},
    {"FormGoesDespiteKeepName", "<form action=\"x\">f</form>", "'f'"},
    {"ParagraphKeepsItsText", "<p class=\"x\">t</p>", "<p class=\"x\">|'t'|</p>"},
    {"UnlistedTagStaysInert", "<h1>T</h1>", "<h1>|'T'|</h1>"},
    {"CommentEndsAtFirstBracket", "<!-- a > b -->c", "' b -->'|'c'"},
    {"EntitiesReplacedAfterTheCut", "&lt;b&gt;&nbsp;&amp;&copy;", "'<b> &(C)'"},
    {"NumericReferenceStaysForTheCell", "&#12354;", "'&#12354;'"},
    {"LineEndsBecomeBlanksTabsGo", "a\r\nb\rc\nd\te", "'a b c de'"},
    {"BlankTextIsNotKeptButStays", "<td> </td>", "<td>|' '|</td>"},
    {"UnclosedTagAtEnd", "x<td", "'x'|<td"},
    {"StrayOpeningBracket", "a < b", "'a '|< b"},
    {"AnchorCutByTheNextTag", "<a href=x y<td>", "<a>[x]|<td>"},
    {"TextAfterABareAnchorIsNoLink", "<a>href=y</a>", "<a>|'href=y'|</a>"},
    {"AnchorAtTheEndOfThePage", "x<a href=\"z\" ", "'x'|<a>[z]"},
    {"EachEntityIsReplacedOnce", "&amp;lt;&amp;amp;", "'&lt;&amp;'"},
};

// Each name becomes a test name, so names must be unique and made of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, Tokenizer, ::testing::ValuesIn(kTokenCases),
                         [](const ::testing::TestParamInfo<TokenCase>& info) { return std::string(info.param.name); });

std::size_t HeapInUse() {
    // uordblks counts the bytes in allocated heap chunks and hblkhd the bytes in mmapped blocks.
    // Large buffers such as a 1 MiB page are mmapped, so both must be summed.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The items point into the page's text, which they take over: a page of
// price rows, with a tag or a text every six bytes, holds a few times its
// own size in items.
TEST(TokenizerMemory, ItemsHoldAFewTimesThePage) {
    collect::BuildHtmlTagTable();
    std::string page = "<table>";
    // Repeats the row until the page reaches 1 << 20 = 1,048,576 bytes.
    while (page.size() < (1 << 20)) {
        page +=
            "<tr align=right><td><small>2005年3月9日</small></td><td>4,120</td><td>4,150</td><td>4,080</td>"
            "<td><b>4,130</b></td><td>5,312,300</td><td>4,130</td></tr>\n";
    }
    // The size is taken before the move, which leaves `page` empty.
    const std::size_t pageBytes = page.size();
    // Measured after the page is built, and the items take over that buffer, so the difference is
    // the items' own memory.
    const std::size_t before = HeapInUse();
    collect::HtmlItems items = collect::SplitHtmlItems(std::move(page));
    collect::ResolveTagAttributes(items);
    // For the page of just over 1 MiB, the items may take up to about 5 MiB.
    EXPECT_LT(HeapInUse() - before, 5 * pageBytes);
}

TEST(TagTable, HoldsTheRowsAndTheirIndex) {
    collect::BuildHtmlTagTable();
    const collect::HtmlTagTable& table = collect::TagTable();
    // The table holds 77 rows, the count every index below is checked against.
    ASSERT_EQ(table.rows.size(), 77u);
    EXPECT_EQ(table.Row(table.td).Name, "td");
    EXPECT_EQ(table.Row(table.li).Name, "li");
    // Rows are indexed by first letter. The 12 rows under 's' run from "script" to "s".
    const collect::LetterRows& s = table.FirstLetterIndex['s'];
    EXPECT_EQ(s.count, 12);
    EXPECT_EQ(table.Row(s.first).Name, "script");
    EXPECT_EQ(table.Row(s.last).Name, "s");
    // The name is looked up with a trailing blank. "h1 " gives 0, the index that, as the inert
    // <h1> case shows, stands for a tag not in the table.
    EXPECT_EQ(table.Row(collect::CWHTMU12("img ")).CloseForm, "");
    EXPECT_EQ(table.Row(collect::CWHTMU12("table ")).CloseForm, "</table");
    EXPECT_EQ(collect::CWHTMU12("h1 "), 0);
}

TEST(TagTable, BlankItemIsKeptOnlyWhenNotBlank) {
    collect::BuildHtmlTagTable();
    // A text of blanks is not kept. "&nbsp;" is kept because it is classified before any reference
    // is replaced.
    EXPECT_FALSE(collect::ClassifyHtmlItem("  ").Keep);
    EXPECT_TRUE(collect::ClassifyHtmlItem("&nbsp;").Keep);
    // A tag of nothing but slashes is still a tag, with the same index 0 as an unlisted name.
    const collect::HtmlItem slashes = collect::ClassifyHtmlItem("<//////////>");
    EXPECT_TRUE(slashes.IsTag);
    EXPECT_EQ(slashes.TagIdx, 0);
}

}  // namespace

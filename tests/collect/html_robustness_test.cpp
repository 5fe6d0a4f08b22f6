// The tokenizer and the layout take any bytes: seeded mutations of the
// fixture pages (cuts, byte flips, repeated and dropped tags, junk) must
// neither crash nor hang, and must give a grid that holds every item.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "collect/web/html_items.h"
#include "collect/web/html_tag_table.h"
#include "collect/web/page_layout.h"
#include "tests/collect/page_mutation.h"
#include "tests/collect/page_pages.h"

namespace {

std::vector<std::string> Seeds() {
    // The price page both as text and as CP932 bytes, plus small pages with nested tables,
    // rowspan, unclosed list items, empty tags, comments, script, style and entities.
    return {testsupport::PricePage(""), testsupport::ToCp932Bytes(testsupport::PricePage("")),
            "<table><tr><td>L</td><td><table><tr><td>n1<br></td><td rowspan=2>n2</td></tr><tr><td>n3</td></tr>"
            "</table></td></tr></table><ul><li>a<li>b</ul><p>c<img alt=\"d\"><input><a href='x'>e</a>",
            "<!-- c --><script>x<y</script><style>p{}</style>&#12354;&lt;&amp;<a href=\"q\" x>z</a>"};
}

TEST(HtmlRobustness, MutatedPagesAreLaidOutInsideTheirGrid) {
    collect::BuildHtmlTagTable();
    const std::vector<std::string> seeds = Seeds();
    // A fixed seed makes each round repeatable, and every failure message names its round.
    std::mt19937 random(20240601);
    for (int round = 0; round < 4000; ++round) {
        // Rounds cycle through the seeds, so each seed is mutated 1000 times.
        const std::string page =
            collect_test::MutatePage(seeds[static_cast<std::size_t>(round) % seeds.size()], random);
        collect::HtmlItems items = collect::SplitHtmlItems(page);
        collect::ResolveTagAttributes(items);
        std::int32_t cols = 0;
        std::int32_t rows = 0;
        collect::LayoutHtmlItems(items, cols, rows);
        collect::PageCellTable text;
        collect::PageCellTable link;
        collect::FillPageCellTables(items, cols, rows, text, link);
        // Even a page cut to nothing must give a grid of at least one cell.
        ASSERT_GE(cols, 1) << round;
        ASSERT_GE(rows, 1) << round;
        for (const collect::HtmlItem& item : items) {
            // Closing table tags are the only items not required to lie inside the text grid.
            if (item.IsTag && item.IsClose && item.Flags().TableTag) continue;
            ASSERT_TRUE(text.Contains(item.Row, item.Col)) << "round " << round << ": " << items.Str(item);
        }
    }
}

// Deep nesting is walked without recursion.
TEST(HtmlRobustness, DeeplyNestedCellsAndTables) {
    collect::BuildHtmlTagTable();
    std::string page;
    // 50000 unclosed tables, each opening a cell that holds "x".
    for (int n = 0; n < 50000; ++n) page += "<table><tr><td>x";
    collect::HtmlItems items = collect::SplitHtmlItems(page);
    collect::ResolveTagAttributes(items);
    std::int32_t cols = 0;
    std::int32_t rows = 0;
    collect::LayoutHtmlItems(items, cols, rows);
    // The whole nesting must come out as a single 1 by 1 grid.
    EXPECT_EQ(cols, 1);
    EXPECT_EQ(rows, 1);
}

}  // namespace

#include "list_ui/list_view.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <algorithm>
#include <string>
#include <vector>

namespace {

// A list as the screens build it: the item's own text, a name column whose
// widest name kerning narrows ("AV" pairs) among others that it does not, a
// number column, a column of blanks, a header wider than its cells and the
// hidden key column. `widest` rows get the widest texts that no kerning
// narrows; the other rows the usual ones.
lists::ListData ListOf(std::size_t rows, const std::vector<std::size_t>& widest) {
    lists::ListData list;
    std::vector<lists::ColumnSortState> states;
    std::int32_t counter = 0;
    lists::AddListColumn("№", lists::kSortAsText, lists::ColumnAlign::Default, counter, states, list);
    lists::AddListColumn("企業名", lists::kSortAsText, lists::ColumnAlign::Left, counter, states, list);
    lists::AddListColumn("転換損益率", lists::kSortAsNumber, lists::ColumnAlign::Right, counter, states, list);
    lists::AddListColumn("配当", lists::kSortAsNumber, lists::ColumnAlign::Right, counter, states, list);
    lists::AddListColumn("とても長い見出しの列", lists::kSortAsText, lists::ColumnAlign::Centre, counter, states, list);
    lists::AddListColumn(lists::kSortKeyCaption, lists::kSortAsText, lists::ColumnAlign::Right, counter, states, list);
    for (std::size_t r = 0; r < rows; ++r) {
        const bool wide = std::ranges::find(widest, r) != widest.end();
        lists::ListRow& row = list.AddRow(std::string(6 - std::to_string(r + 1).size(), '0') + std::to_string(r + 1));
        row.cells[1].text = wide ? "VVVVVVVVVVVVVVVVVVV" : r % 7 == 0 ? "AVAVAVAVAVAVAVAVAVAV" : "株式会社サンプル";
        row.cells[2].text = wide ? "-12,345,678.00%" : (r % 2 == 0 ? "+" : "-") + std::to_string(r % 100) + ".25%";
        row.cells[3].text = " ";
        row.cells[4].text = r % 3 == 0 ? "同時" : "-";
        row.cells[5].text = std::to_string(r);
    }
    return list;
}

// The widths of the shown columns.
std::vector<int> Widths(const list_ui::ListView& view) {
    std::vector<int> widths;
    for (int c = 0; c + 1 < view.model()->columnCount(); ++c) widths.push_back(view.columnWidth(c));
    return widths;
}

TEST(ListViewTest, AShortListsColumnsFitAsTheViewsOwnSizingFitsThem) {
    list_ui::ListView view(QStringLiteral("ListView1"), nullptr);
    view.resize(800, 400);
    view.ShowList(ListOf(30, {12}), {});
    const std::vector<int> shown = Widths(view);
    for (int c = 0; c + 1 < view.model()->columnCount(); ++c) view.resizeColumnToContents(c);
    EXPECT_EQ(shown, Widths(view));
    EXPECT_TRUE(view.isColumnHidden(view.model()->columnCount() - 1));
}

TEST(ListViewTest, ALongListsColumnsFitTheirHeaderAndEveryCell) {
    list_ui::ListView view(QStringLiteral("ListView1"), nullptr);
    view.resize(800, 400);
    // The widest cells far down the list, the last row among them.
    view.ShowList(ListOf(1500, {1400, 1499}), {});
    std::vector<int> fits;
    for (int c = 0; c + 1 < view.model()->columnCount(); ++c) {
        int fit = view.header()->sectionSizeHint(c);
        for (int r = 0; r < view.model()->rowCount(); ++r)
            fit = std::max(fit, view.sizeHintForIndex(view.model()->index(r, c)).width());
        fits.push_back(fit);
    }
    EXPECT_EQ(Widths(view), fits);
}

}  // namespace

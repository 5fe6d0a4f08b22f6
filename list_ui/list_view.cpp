/*
 * A read-only tree view with single-row selection shows a ListModel as a flat report list.
 * ShowList stores the column sort states, loads the list, hides the last model column and sizes
 * the rest through FitColumns. SortByHeader clears the current item and has the model reorder its
 * rows in place with those stored states. CurrentRow maps the current index back to the row record
 * held by the model.
 */
#include "list_ui/list_view.h"

#include <QHeaderView>
#include <algorithm>

#include "list_ui/column_fit.h"
#include "list_ui/list_model.h"

namespace list_ui {

// The model is parented to the view, so it is deleted with it.
ListView::ListView(const QString& name, QWidget* parent) : QTreeView(parent), model_(new ListModel(this)) {
    setObjectName(name);
    setModel(model_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setAlternatingRowColors(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Sorting is the list's own, by the column-click routine, never the
    // view's; turning the view's off also makes the headers unclickable, so
    // they are made clickable after it.
    setSortingEnabled(false);
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
}

void ListView::ShowList(lists::ListData list, std::vector<lists::ColumnSortState> states) {
    states_ = std::move(states);
    model_->SetList(std::move(list));
    const int columns = model_->columnCount();
    // Only the last column is hidden: with 5 columns, c = 4 is hidden and 0 to 3 are shown, and
    // each call re-shows columns hidden by a list with another column count.
    for (int c = 0; c < columns; ++c) setColumnHidden(c, c == columns - 1);
    FitColumns();
}

void ListView::FitColumns() {
    const int shown = model_->columnCount() - 1;
    // With one column or none, the only column is the hidden one and there is nothing to size.
    if (shown <= 0) return;
    // Polishing first makes the style's font current before initViewItemOption copies it into the
    // option.
    ensurePolished();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    TextWidthEstimate estimate(option.font);
    // FitColumnWidths gets the font estimate and a callback asking a cell's delegate for its real
    // size hint; each section then takes the larger of that width and its header hint, so no
    // caption is cut.
    const std::vector<int> contents =
        FitColumnWidths(list(), static_cast<std::size_t>(shown), estimate, [&](std::size_t row, std::size_t column) {
            const QModelIndex index = model_->index(static_cast<int>(row), static_cast<int>(column));
            return itemDelegateForIndex(index)->sizeHint(option, index).width();
        });
    for (int c = 0; c < shown; ++c) {
        header()->resizeSection(c, std::max(contents[static_cast<std::size_t>(c)], header()->sectionSizeHint(c)));
    }
}

void ListView::Clear() {
    states_.clear();
    model_->SetList({});
}

void ListView::SortByHeader(lists::SortMode mode, int section) {
    // A negative section does nothing; otherwise header section s sorts list column s + 1, so
    // header 0 sorts list column 1.
    if (section < 0) return;
    // The rows move under the selection; a stale choice would name another row.
    setCurrentIndex({});
    clearSelection();
    model_->Rearrange([&](lists::ListData& list) {
        lists::SortListByColumn(states_, mode, static_cast<std::size_t>(section) + 1, list);
    });
}

const lists::ListData& ListView::list() const { return model_->list(); }

const lists::ListRow* ListView::CurrentRow() const {
    const QModelIndex index = currentIndex();
    // The bound check gives nullptr when the current index has no row in the list held now.
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= list().rows.size()) return nullptr;
    return &list().rows[static_cast<std::size_t>(index.row())];
}

}  // namespace list_ui

/*
 * Exposes a lists::ListData table to Qt views as a flat model, whose rows and columns come
 * straight from the held list, with each cell giving its text, colour and alignment by role.
 * SetList replaces the whole list inside a model reset. Rearrange lets a caller change the held
 * list in place between layout-change signals, which suits reordering rows as a sort does. Header
 * captions and alignments come from the column records.
 */
#include "list_ui/list_model.h"

#include <QColor>

#include "ui/widgets/qt_text.h"

namespace list_ui {

namespace {

// Default and Left fall through to the left, vertically centred result, as does any value the
// switch does not name.
Qt::Alignment AlignmentOf(lists::ColumnAlign align) {
    switch (align) {
        case lists::ColumnAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
        case lists::ColumnAlign::Centre: return Qt::AlignCenter;
        case lists::ColumnAlign::Default:
        case lists::ColumnAlign::Left: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace

// The reset signals bracket the move, so views drop every index and re-query the counts rather
// than reading rows of the old list.
void ListModel::SetList(lists::ListData list) {
    beginResetModel();
    list_ = std::move(list);
    endResetModel();
}

// The change runs between layoutAboutToBeChanged and layoutChanged, so attached views can carry
// their persistent indexes across a reorder.
void ListModel::Rearrange(const std::function<void(lists::ListData&)>& change) {
    emit layoutAboutToBeChanged();
    change(list_);
    emit layoutChanged();
}

// Only the invisible root has children, so any valid parent gives zero and the model stays a flat
// table.
int ListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(list_.rows.size());
}

int ListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(list_.columns.size());
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const lists::ListRow& row = list_.rows[static_cast<std::size_t>(index.row())];
    const auto column = static_cast<std::size_t>(index.column());
    // The column is checked against this row's own cell count, so a row shorter than the column
    // list gives an empty value for its missing cells.
    if (column >= row.cells.size()) return {};
    const lists::ListCell& cell = row.cells[column];
    switch (role) {
        case Qt::DisplayRole: return ui::ToQt(cell.text);
        case Qt::ForegroundRole: return QColor(cell.colour.red, cell.colour.green, cell.colour.blue);
        case Qt::TextAlignmentRole:
            // The item's own text (column 1) always stands at the left, as in a report list.
            return column == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                               : QVariant(AlignmentOf(list_.columns[column].align));
        default: return {};
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and out-of-range sections give an empty value, so only column captions
    // appear.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    const lists::ListColumn& column = list_.columns[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole) return ui::ToQt(column.caption);
    if (role == Qt::TextAlignmentRole) return QVariant(AlignmentOf(column.align));
    return {};
}

}  // namespace list_ui

/*
 * Sorts the rows of a result list when a column header is clicked. Numeric columns are ranked into
 * the list's key cell, with negatives, positives and non-numbers as separate groups, and the rows
 * are then stably sorted by that key. Other columns sort by their normalised text. Each column's
 * ColumnSortState keeps its last direction for toggling.
 */
#include "lists/list_sort.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/text/text_compare.h"
#include "platform/numbers/number_format.h"
#include "platform/numbers/numeric_text.h"
#include "platform/text/utf8_text.h"

namespace lists {

namespace {

// A numeric cell: its magnitude and 1-based item index.
struct NumberLine {
    double magnitude = 0;
    std::size_t item = 0;
};

std::optional<double> CellNumber(const std::string& text) {
    std::string bare = platform::TrimBlanks(text);
    // Every "%" is removed, so a percent cell such as "+12.50%" parses as 12.5.
    std::erase(bare, '%');
    return platform::ParseDouble(bare);
}

// The sort is stable, so equal magnitudes keep their list order.
void SortByMagnitude(std::vector<NumberLine>& lines) {
    std::stable_sort(lines.begin(), lines.end(),
                     [](const NumberLine& a, const NumberLine& b) { return a.magnitude < b.magnitude; });
}

void WriteGroup(const char* group, std::size_t keyCell, const std::vector<NumberLine>& lines, bool reversed,
                ListData& list, long& rank) {
    if (reversed) {
        for (auto it = lines.rbegin(); it != lines.rend(); ++it) WriteRankKey(group, keyCell, it->item, list, rank);
    } else {
        for (const NumberLine& line : lines) WriteRankKey(group, keyCell, line.item, list, rank);
    }
}

void SortByText(std::size_t cell, bool ascending, ListData& list) {
    std::vector<std::pair<std::string, ListRow>> keyed;
    keyed.reserve(list.rows.size());
    for (ListRow& row : list.rows) {
        // A row shorter than the column sorts as empty text.
        const std::string& text = cell < row.cells.size() ? row.cells[cell].text : std::string();
        keyed.emplace_back(common::NormalizeForCompare(text), std::move(row));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto& a, const auto& b) {
        return ascending ? a.first < b.first : b.first < a.first;
    });
    // The rows were moved into keyed, so every slot is assigned back.
    for (std::size_t i = 0; i < keyed.size(); ++i) list.rows[i] = std::move(keyed[i].second);
}

bool NextDirection(SortMode mode, bool lastAscending) {
    switch (mode) {
        case SortMode::Ascending: return true;
        case SortMode::Descending: return false;
        case SortMode::Toggle: break;
    }
    return !lastAscending;
}

}  // namespace

void WriteRankKey(const std::string& groupDigit, std::size_t keyCell, std::size_t itemIndex, ListData& list,
                  long& rank) {
    // The rank is pre-incremented, so the first key written ends in "00000001", and rank runs on
    // across groups.
    ++rank;
    SetCellText(list.rows[itemIndex - 1], keyCell,
                groupDigit + platform::FormatNumber(static_cast<double>(rank), "00000000"));
}

void SortListByNumber(std::size_t sortedCell, std::size_t keyCell, bool ascending, ListData& list) {
    std::vector<NumberLine> positives;
    std::vector<NumberLine> negatives;
    std::vector<NumberLine> texts;
    for (std::size_t i = 0; i < list.rows.size(); ++i) {
        const ListRow& row = list.rows[i];
        const std::optional<double> value =
            sortedCell < row.cells.size() ? CellNumber(row.cells[sortedCell].text) : std::nullopt;
        if (!value) {
            texts.push_back({0, i + 1});
        } else if (*value >= 0) {
            positives.push_back({*value, i + 1});
        } else {
            negatives.push_back({std::fabs(*value), i + 1});
        }
    }
    SortByMagnitude(positives);
    SortByMagnitude(negatives);

    long rank = 0;
    // Take an ascending sort of values 5, -2, "x" and -7 in rows 1 to 4: row 4 gets key 100000001,
    // row 2 gets 100000002, row 1 gets 200000003 and row 3 gets 300000004.
    if (ascending) {
        WriteGroup("1", keyCell, negatives, true, list, rank);
        WriteGroup("2", keyCell, positives, false, list, rank);
    } else {
        // Descending ranks positives from largest down, then negatives by rising magnitude, so -1
        // precedes -5; zero counts as positive.
        WriteGroup("1", keyCell, positives, true, list, rank);
        WriteGroup("2", keyCell, negatives, false, list, rank);
    }
    // Non-numeric cells always come last, in their list order, whatever the direction.
    WriteGroup("3", keyCell, texts, false, list, rank);

    // The group digit and the eight-digit zero-padded rank make string order equal rank order.
    std::stable_sort(list.rows.begin(), list.rows.end(), [keyCell](const ListRow& a, const ListRow& b) {
        return a.cells[keyCell].text < b.cells[keyCell].text;
    });
}

void SortListByColumn(std::vector<ColumnSortState>& states, SortMode mode, std::size_t clickedColumn, ListData& list) {
    // Columns are 1-based, and an index outside the list's columns or the saved states changes
    // nothing.
    if (clickedColumn < 1 || clickedColumn >= list.columns.size() || clickedColumn > states.size()) return;
    ColumnSortState& state = states[clickedColumn - 1];
    const bool ascending = NextDirection(mode, state.lastAscending);
    state.lastAscending = ascending;
    // Column 1 always sorts as text.
    if (clickedColumn > 1 && state.sortKind >= kSortAsNumber) {
        SortListByNumber(clickedColumn - 1, list.KeyCell(), ascending, list);
    } else {
        SortByText(clickedColumn - 1, ascending, list);
    }
}

}  // namespace lists

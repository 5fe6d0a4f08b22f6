/*
 * Walks a page's cell table through ScanPageCells, whose callback returns whether the walk goes
 * on. ScanQuoteLabels offers each cell to every label's lookup until all distinct targets hold
 * non-blank text. FindQuoteStart finds the first cell containing the start text, unless a stop
 * text comes first.
 */
#include "collect/company_pages/quote_label_scan.h"

#include <algorithm>
#include <set>

#include "collect/web/label_lookup.h"
#include "collect/web/page_cell_scan.h"
#include "platform/text/utf8_text.h"

namespace collect {

void ScanQuoteLabels(const PageCellTable& table, std::int32_t startRow, std::int32_t startCol,
                     std::span<const QuoteLabel> labels) {
    // A set, so that a target shared by several labels is checked only once.
    std::set<std::string*> targets;
    for (const QuoteLabel& label : labels) targets.insert(label.target);
    const auto allFilled = [&targets] {
        return std::all_of(targets.begin(), targets.end(),
                           [](const std::string* target) { return !platform::TrimBlanks(*target).empty(); });
    };
    // One counter shared by every lookup of the whole scan.
    std::int32_t hits = 0;
    ScanPageCells(table, startRow, startCol, [&](std::int32_t row, std::int32_t col, const std::string& cell) {
        for (const QuoteLabel& label : labels) {
            if (label.exact) {
                LookupLabelValueExact(cell, label.direction, "", hits, label.label, *label.target, table, row, col);
            } else {
                LookupLabelValueContains(cell, label.direction, "", hits, label.label, *label.target, table, row, col);
            }
        }
        // Returning false ends the scan. A target holding only blanks still counts as empty.
        return !allFilled();
    });
}

std::int32_t FindQuoteStart(const PageCellTable& table, std::string_view start, std::span<const std::string_view> stops,
                            std::int32_t& row, std::int32_t& col) {
    row = 0;
    col = 0;
    ScanPageCells(table, 1, 1, [&](std::int32_t r, std::int32_t c, const std::string& cell) {
        for (const std::string_view stop : stops) {
            // Stops are tested before the start text, so a cell containing both ends the search
            // with row 0.
            if (cell.find(stop) != std::string::npos) return false;
        }
        if (cell.find(start) == std::string::npos) return true;
        row = r;
        col = c;
        return false;
    });
    // Still 0 when a stop came first or no cell matched.
    return row;
}

}  // namespace collect

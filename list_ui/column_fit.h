#pragma once
#include <QFontMetricsF>
#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "lists/list_data.h"

namespace list_ui {

// The width of a UTF-8 text in one font, estimated as the sum of its
// characters' advances: no kerning or shaping, so cheap enough for every cell
// of a long list. Kerning only narrows a text, so the estimate is never much
// below the drawn width; it may be above it.
class TextWidthEstimate {
public:
    explicit TextWidthEstimate(const QFont& font);
    double operator()(std::string_view text);
    // The text's width as it is drawn, kerning included.
    double Drawn(std::string_view text) const;

private:
    double Advance(char32_t cp);

    QFontMetricsF metrics_;
    std::vector<float> known_;  // the advances of the characters met so far, NaN for the others
    std::array<float, 128> ascii_{};
};

// The widths that fit every cell of the first `columns` columns of `list`:
// for each, the largest `cellWidth(row, column)` of its rows, which is the
// drawn width of the cell's text and a room of the same size in every cell,
// without asking it of every row. The rows are taken widest estimate first,
// and the search stops at the first row whose estimate, with what drawing
// can add to it, cannot pass the widest width found. Of rows whose estimates
// tie only the first four are looked at, and of the others the 64 widest
// estimates. -1 for a column of a list without rows.
std::vector<int> FitColumnWidths(const lists::ListData& list, std::size_t columns, TextWidthEstimate& estimate,
                                 const std::function<int(std::size_t row, std::size_t column)>& cellWidth);

}  // namespace list_ui

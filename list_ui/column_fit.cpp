#include "list_ui/column_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/text/utf8_text.h"

namespace list_ui {

namespace {

// What drawing may add to a text's estimate, in pixels: the rounding of
// fractional advances and the rare pair that kerning widens.
constexpr double kDrawnSlack = 2;

// The rows of widest estimate looked at per column: well above the rows
// whose drawn width can come near the widest.
constexpr std::size_t kRowsLookedAt = 64;
// Of rows whose estimates tie (a column of numbers of one length, drawn alike
// but for kerning), the number looked at: ties never crowd out a narrower
// estimate whose text kerning narrows less.
constexpr std::size_t kTiesAsked = 4;

constexpr std::size_t kKnownCharacters = 0x10000;

// The rows of one column with the widest estimates, widest first, an earlier
// row before a later one of the same estimate; rows are offered in order.
class WidestRows {
public:
    struct Row {
        float estimate;
        std::size_t row;
    };

    void Offer(float estimate, std::size_t row) {
        if (rows_.size() == kRowsLookedAt && !(estimate > rows_.back().estimate)) return;
        const auto at = std::upper_bound(rows_.begin(), rows_.end(), estimate,
                                         [](float e, const Row& kept) { return e > kept.estimate; });
        if (at - rows_.begin() >= static_cast<std::ptrdiff_t>(kTiesAsked) &&
            (at - static_cast<std::ptrdiff_t>(kTiesAsked))->estimate == estimate)
            return;
        rows_.insert(at, {estimate, row});
        if (rows_.size() > kRowsLookedAt) rows_.pop_back();
    }

    const std::vector<Row>& rows() const { return rows_; }

private:
    std::vector<Row> rows_;
};

}  // namespace

TextWidthEstimate::TextWidthEstimate(const QFont& font)
    : metrics_(font), known_(kKnownCharacters, std::numeric_limits<float>::quiet_NaN()) {
    for (char32_t cp = 0; cp < ascii_.size(); ++cp) ascii_[cp] = static_cast<float>(Advance(cp));
}

double TextWidthEstimate::Advance(char32_t cp) {
    if (cp >= kKnownCharacters) return metrics_.horizontalAdvance(QString::fromUcs4(&cp, 1));
    float& known = known_[cp];
    if (std::isnan(known)) known = static_cast<float>(metrics_.horizontalAdvance(QChar(static_cast<char16_t>(cp))));
    return known;
}

double TextWidthEstimate::operator()(std::string_view text) {
    double width = 0;
    std::size_t pos = 0;
    char32_t cp = 0;
    while (pos < text.size()) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80) {
            width += ascii_[byte];
            ++pos;
            continue;
        }
        platform::NextCodePoint(text, pos, cp);
        width += Advance(cp);
    }
    return width;
}

double TextWidthEstimate::Drawn(std::string_view text) const {
    return metrics_.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

std::vector<int> FitColumnWidths(const lists::ListData& list, std::size_t columns, TextWidthEstimate& estimate,
                                 const std::function<int(std::size_t row, std::size_t column)>& cellWidth) {
    std::vector<int> widths(columns, -1);
    // Row by row, as the cells lie in memory.
    std::vector<WidestRows> widest(columns);
    for (std::size_t r = 0; r < list.rows.size(); ++r) {
        const std::vector<lists::ListCell>& cells = list.rows[r].cells;
        for (std::size_t c = 0; c < columns && c < cells.size(); ++c)
            widest[c].Offer(static_cast<float>(estimate(cells[c].text)), r);
    }
    for (std::size_t c = 0; c < columns; ++c) {
        const std::vector<WidestRows::Row>& kept = widest[c].rows();
        if (kept.empty()) continue;
        int drawn = cellWidth(kept.front().row, c);
        // The room a cell adds to its text, the same in every row.
        const double room = drawn - std::ceil(estimate.Drawn(list.rows[kept.front().row].cells[c].text));
        for (std::size_t k = 1; k < kept.size(); ++k) {
            if (std::ceil(kept[k].estimate + kDrawnSlack) + room <= drawn) break;
            drawn = std::max(drawn, cellWidth(kept[k].row, c));
        }
        widths[c] = drawn;
    }
    return widths;
}

}  // namespace list_ui

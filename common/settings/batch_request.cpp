/*
 * Clears, encodes and decodes the batch request table. All three visit the used cells in one
 * shared order, so text positions match in both directions. ForEachCell walks groups 0..8 and
 * items 1..5 and gives cell (item, group) the 1-based position 5 * group + item; for example, (3,
 * 2) sits at 13. Item 0 is never visited.
 */
#include "common/settings/batch_request.h"

#include <functional>

#include "platform/text/utf8_text.h"

namespace common {

namespace {

constexpr std::size_t kTextLength = 50;
constexpr int kCellsPerGroup = 5;

// Calls `visit` with each used cell and its 1-based character position.
void ForEachCell(const std::function<void(int item, int group, std::size_t position)>& visit) {
    for (int group = 0; group < BatchRequestTable::kGroups; ++group) {
        for (int item = 1; item <= kCellsPerGroup; ++item) {
            visit(item, group, static_cast<std::size_t>(kCellsPerGroup * group + item));
        }
    }
}

}  // namespace

void ClearBatchRequest(BatchRequestTable& table) {
    ForEachCell([&](int item, int group, std::size_t) { table.cell(item, group) = 0; });
}

std::string EncodeBatchRequest(const BatchRequestTable& table) {
    std::string text(kTextLength, '0');
    ForEachCell([&](int item, int group, std::size_t position) {
        // Positions are 1-based, hence the -1. Only the first character of the value's decimal
        // text is stored, so 1 writes "1" and 12 would also write "1".
        text[position - 1] = std::to_string(table.cell(item, group)).front();
    });
    return text;
}

void DecodeBatchRequest(BatchRequestTable& table, std::string_view text) {
    ForEachCell([&](int item, int group, std::size_t position) {
        const std::string character = platform::MidChars(text, position, 1);
        // A position beyond a short text does not give exactly one character, so the cell reads as
        // 0.
        const bool digit = character.size() == 1 && character[0] >= '0' && character[0] <= '9';
        table.cell(item, group) = digit ? character[0] - '0' : 0;
    });
}

}  // namespace common

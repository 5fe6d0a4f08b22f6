/*
 * Tests BatchRequestTable, whose cells are addressed by item 1..5 and group 0..8 and stored as a
 * 50-character text of digits. The position in the text is group × 5 + item − 1: cell (1,0) is
 * position 0, (5,8) is 4 + 40 = 44, and (4,0) is 3. Decoding reads '1' as 1 and any other
 * character, or a missing one, as 0. ClearBatchRequest zeroes every cell in that grid.
 */
#include "common/settings/batch_request.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using common::BatchRequestTable;

TEST(BatchRequest, FirstAndLastCellRoundTrip) {
    BatchRequestTable table;
    table.cell(1, 0) = 1;
    table.cell(5, 8) = 1;
    const std::string text = common::EncodeBatchRequest(table);
    // Positions 45 to 49 have no cell, so they are always '0'.
    std::string expected(50, '0');
    expected[0] = '1';
    expected[44] = '1';
    EXPECT_EQ(text, expected);

    BatchRequestTable decoded;
    common::DecodeBatchRequest(decoded, text);
    EXPECT_EQ(decoded.cells, table.cells);
}

TEST(BatchRequest, ClearEmptiesEveryUsedCell) {
    BatchRequestTable table;
    // Every cell is set to 1 first, so the check shows that Clear resets each of the 45 used
    // cells.
    table.cells.fill(1);
    common::ClearBatchRequest(table);
    EXPECT_EQ(common::EncodeBatchRequest(table), std::string(50, '0'));
    for (int item = 1; item <= 5; ++item) {
        for (int group = 0; group <= 8; ++group) EXPECT_EQ(table.cell(item, group), 0) << item << "," << group;
    }
}

TEST(BatchRequest, DamagedTextReadsAsZeroCells) {
    const struct {
        std::string text;
        std::vector<std::pair<int, int>> setCells;  // (item, group) that read 1
    } cases[] = {
        {"", {}},
        {"1", {{1, 0}}},
        {"1x 1", {{1, 0}, {4, 0}}},
        {std::string(44, '0') + "1", {{5, 8}}},
        // Positions count characters, not bytes: the full-width digit is one
        // character and no digit.
        {"１1", {{2, 0}}},
    };
    for (const auto& c : cases) {
        BatchRequestTable table;
        // A value of 7 is neither 0 nor 1, so any cell that Decode fails to write shows up in the
        // comparison.
        table.cells.fill(7);  // nothing of an earlier value may survive
        common::DecodeBatchRequest(table, c.text);
        BatchRequestTable expected;
        expected.cells.fill(7);
        // The expected table gets the same fill and clear, so cells outside the used grid hold the
        // same values on both sides and the whole arrays can be compared.
        common::ClearBatchRequest(expected);
        for (const auto& [item, group] : c.setCells) expected.cell(item, group) = 1;
        EXPECT_EQ(table.cells, expected.cells) << '"' << c.text << '"';
    }
}

}  // namespace

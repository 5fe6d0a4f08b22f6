/*
 * Tests three in-memory steps on price rows: merging two row lists by date, filling moving-average
 * texts, and moving dividend and split rows aside. Row gives all four prices the same close, so a
 * test reads the date from column 0, the close from column 4 and the mark from column 7. Rising
 * numbers its closes upward and presets every average column to "old", which shows exactly which
 * rows ComputeMovingAverages rewrites.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collect/prices/event_rows.h"
#include "collect/prices/moving_averages.h"
#include "collect/prices/price_merge.h"

namespace {

using marketdata::PriceRec;

// volume and adjusted default to "100" and "0"; the mark stays empty unless one is given.
PriceRec Row(const std::string& date, const std::string& close, const std::string& adjusted = "0",
             const std::string& volume = "100", const std::string& mark = "") {
    PriceRec row;
    row.Text = {date, close, close, close, close, volume, adjusted, mark};
    return row;
}

// Gathers one text column across the rows, in their order.
std::vector<std::string> Column(const std::vector<PriceRec>& rows, std::size_t column) {
    std::vector<std::string> texts;
    for (const PriceRec& row : rows) texts.push_back(row.Text[column]);
    return texts;
}

// ---- merging by date

// The held series ends in a provisional row; the collected rows come newest
// first, as the pages give them.
TEST(MergePriceRows, CollectedRowsReplaceHeldRowsOfTheirDate) {
    // held is oldest first and ends in the provisional "*" row of 03/09.
    const std::vector<PriceRec> held = {Row("2005/03/07", "10"), Row("2005/03/08", "11"),
                                        Row("2005/03/09", "12", "0", "100", "*")};
    const std::vector<PriceRec> collected = {Row("2005/03/10", "23"), Row("2005/03/09", "22"), Row("2005/03/08", "21")};
    std::vector<PriceRec> merged;
    collect::MergePriceRowsByDate(held, collected, merged);
    // The merged rows come out oldest first whatever order the inputs have.
    EXPECT_EQ(Column(merged, 0), (std::vector<std::string>{"2005/03/07", "2005/03/08", "2005/03/09", "2005/03/10"}));
    // Closes 21 and 22 replace the held 11 and 12; 10 stays because no collected row has 03/07.
    EXPECT_EQ(Column(merged, 4), (std::vector<std::string>{"10", "21", "22", "23"}));
    // The provisional mark leaves with the replaced held row, so the 03/09 row now carries the
    // collected row's empty mark.
    EXPECT_EQ(merged[2].Text[7], "");
}

TEST(MergePriceRows, TheEarliestRowOfADateWithinOneInputWins) {
    // Each input repeats one date, and the surviving closes "1" and "3" come from the rows listed
    // first, not from "2" and "4".
    const std::vector<PriceRec> first = {Row("2005/03/08", "1"), Row("2005/03/08", "2")};
    const std::vector<PriceRec> second = {Row("2005/03/09", "3"), Row("2005/03/09", "4")};
    std::vector<PriceRec> merged;
    collect::MergePriceRowsByDate(first, second, merged);
    EXPECT_EQ(Column(merged, 4), (std::vector<std::string>{"1", "3"}));
}

// Merging nothing in keeps the first input, also when the result replaces it
// or held rows of an earlier merge.
TEST(MergePriceRows, NoSecondRowGivesTheFirstInput) {
    std::vector<PriceRec> held = {Row("2005/03/09", "12"), Row("2005/03/07", "10")};
    // merged starts with a 1999 row that must be gone after the call, so the output is
    // overwritten, not appended to.
    std::vector<PriceRec> merged = {Row("1999/01/04", "99")};
    collect::MergePriceRowsByDate(held, {}, merged);
    // held was newest first; with nothing to merge in, the result is still sorted oldest first.
    EXPECT_EQ(Column(merged, 0), (std::vector<std::string>{"2005/03/07", "2005/03/09"}));

    const std::vector<PriceRec> collected = {Row("2005/03/08", "11")};
    // held is both an input and the output, and the call must still read all of it to give 10, 11,
    // 12.
    collect::MergePriceRowsByDate(held, collected, held);
    EXPECT_EQ(Column(held, 4), (std::vector<std::string>{"10", "11", "12"}));
}

// ---- moving averages

constexpr std::size_t kFirstAverageColumn = 8;

// Rows dated day by day, close = the row's number (1-based), volume 100.
std::vector<PriceRec> Rising(std::size_t count) {
    std::vector<PriceRec> rows;
    for (std::size_t i = 1; i <= count; ++i) {
        PriceRec row = Row("d" + std::to_string(i), std::to_string(i));
        // Any text other than "old" found in these columns afterwards was written by
        // ComputeMovingAverages.
        for (std::size_t c = kFirstAverageColumn; c < marketdata::kPriceTextColumns; ++c) row.Text[c] = "old";
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> Averages(const PriceRec& row) {
    return {row.Text.begin() + kFirstAverageColumn, row.Text.end()};
}

// There are 12 texts per row: three windows of four texts each, matching the 4 * w offset used
// below.
const std::vector<std::string> kOld(12, "old");
const std::vector<std::string> kNone(12, "");

TEST(MovingAverages, SeventyFiveRowsOrFewerGetNone) {
    // For both 1 and 75 rows, the last row's texts are emptied while the row before it, when there
    // is one, keeps "old".
    for (const std::size_t count : {1u, 75u}) {
        std::vector<PriceRec> rows = Rising(count);
        collect::ComputeMovingAverages(rows);
        EXPECT_EQ(Averages(rows.back()), kNone) << count;
        if (count > 1) {
            EXPECT_EQ(Averages(rows[count - 2]), kOld) << count;
        }
    }
    std::vector<PriceRec> none;
    // An empty vector must be accepted.
    collect::ComputeMovingAverages(none);
}

// Rows 125 to 200 are recomputed; each window fills from there.
TEST(MovingAverages, TwoHundredRows) {
    // With closes equal to the row number, window 0 averages 5 rows (rows 125..129 give 127),
    // window 1 averages 25 (125..149 give 137) and window 2 averages 75 (125..199 give 162).
    std::vector<PriceRec> rows = Rising(200);
    collect::ComputeMovingAverages(rows);
    // Returns the four texts of window w at a 1-based row number.
    const auto window = [&](std::size_t rowNumber, std::size_t w) {
        const auto& text = rows[rowNumber - 1].Text;
        const std::size_t first = kFirstAverageColumn + 4 * w;
        return std::vector<std::string>(text.begin() + static_cast<long>(first),
                                        text.begin() + static_cast<long>(first + 4));
    };
    const std::vector<std::string> empty(4, "");
    // rows[123] is row 124, the last row left at "old".
    EXPECT_EQ(Averages(rows[123]), kOld);
    // Row 128 has only four recomputed rows, one short of window 0's five.
    EXPECT_EQ(window(128, 0), empty);
    // The second text is how far the close lies above the average, in percent: (129 - 127) / 127 =
    // 1.57%. The constant volume 100 gives an average of 100 and 0.00%.
    EXPECT_EQ(window(129, 0), (std::vector<std::string>{"127.000", "1.57", "100", "0.00"}));
    EXPECT_EQ(window(148, 1), empty);
    EXPECT_EQ(window(149, 1), (std::vector<std::string>{"137.000", "8.76", "100", "0.00"}));
    EXPECT_EQ(window(125, 2), empty);
    // At row 198, window 2's 75 rows would reach back to row 124, outside the recomputed span, so
    // it stays empty.
    EXPECT_EQ(window(198, 2), empty);
    // (199 - 162) / 162 = 22.84%.
    EXPECT_EQ(window(199, 2), (std::vector<std::string>{"162.000", "22.84", "100", "0.00"}));
    EXPECT_EQ(window(200, 0), (std::vector<std::string>{"198.000", "1.01", "100", "0.00"}));
    EXPECT_EQ(window(200, 1), (std::vector<std::string>{"188.000", "6.38", "100", "0.00"}));
    // The 75 rows 126..200 average 163, and 37 / 163 gives 22.70%.
    EXPECT_EQ(window(200, 2), (std::vector<std::string>{"163.000", "22.70", "100", "0.00"}));
}

// The adjusted close counts when above 0, else the close; a row without
// volume shows no volume texts.
TEST(MovingAverages, PriceAndVolumeOfARow) {
    std::vector<PriceRec> rows;
    // The adjusted closes alternate 0 and -1, neither above 0, so each of these rows counts its
    // close of 10.
    for (int i = 0; i < 79; ++i) rows.push_back(Row("d", "10", i % 2 == 0 ? "0" : "-1", "200"));
    // The last row's adjusted 20 takes the place of its close 10, and its volume is 0.
    rows.push_back(Row("d", "10", "20", "0"));
    collect::ComputeMovingAverages(rows);
    const auto& last = rows.back().Text;
    // Window 0 of the last row holds four 10s and one 20, giving 60 / 5 = 12.000, and 20 lies
    // 66.67% above that; the volume texts are empty.
    EXPECT_EQ(std::vector<std::string>(last.begin() + 8, last.begin() + 12),
              (std::vector<std::string>{"12.000", "66.67", "", ""}));
    const auto& before = rows[78].Text;
    // Row 79's window holds only rows with price 10 and volume 200, so both deviations are 0.00.
    EXPECT_EQ(std::vector<std::string>(before.begin() + 8, before.begin() + 12),
              (std::vector<std::string>{"10.000", "0.00", "200", "0.00"}));
}

// A page's amounts may be anything in the range: windows whose rows sum
// beyond it still average, an amount beyond it counts as 0, and a deviation
// beyond it leaves its window without texts, all without stopping the stock.
TEST(MovingAverages, AmountsAtTheEdgeOfTheRange) {
    const std::string large = "500000000000000";
    // Every row starts with close and volume 500000000000000.
    std::vector<PriceRec> rows(80, Row("d", large, "0", large));
    // Row 79 gets a separated close of 1,000,000,000,000,000 and no volume.
    rows[78] = Row("d", "1,000,000,000,000,000", "0", "0");
    collect::ComputeMovingAverages(rows);
    const auto& last = rows.back().Text;
    // The oversized close counts as 0, so four closes of 5e14 sum to 2e15 over five rows,
    // averaging 4e14, and the last close sits 25% above that. The volumes, four of 5e14 and one 0,
    // give the same pair.
    EXPECT_EQ(std::vector<std::string>(last.begin() + 8, last.begin() + 12),
              (std::vector<std::string>{"400000000000000.000", "25.00", "400000000000000", "25.00"}));

    // The five rows of the last window average 0.0001, a ten-millionth of its own price.
    std::vector<PriceRec> tiny(75, Row("d", "1"));
    for (const char* close : {"-900000000000000", "0.0005", "0", "0", "900000000000000"})
        tiny.push_back(Row("d", close));
    collect::ComputeMovingAverages(tiny);
    const auto& own = tiny.back().Text;
    // Only window 0 of the last row is checked, and it holds four empty texts.
    EXPECT_EQ(std::vector<std::string>(own.begin() + 8, own.begin() + 12), (std::vector<std::string>(4, "")));
}

// ---- dividend and split rows

TEST(EventRows, SplitAndDividendRowsAreSetApart) {
    // The rows come newest first and mix plain closes with one dividend text and two split texts.
    std::vector<PriceRec> rows = {Row("2005/03/10", "12"), Row("2005/03/09", "$0.25 Cash Dividend"),
                                  Row("2005/03/08", "11"), Row("2005/03/07", "2:1 Stock Split"),
                                  Row("2005/01/04", "1:2 Stock Split")};
    // events starts with a stale row that must be gone afterwards.
    std::vector<PriceRec> events = {Row("1999/01/04", "stale")};
    std::string splitDate;
    EXPECT_TRUE(collect::SeparateEventRows(rows, events, splitDate));
    // The plain rows keep their order.
    EXPECT_EQ(Column(rows, 0), (std::vector<std::string>{"2005/03/10", "2005/03/08"}));
    EXPECT_EQ(Column(events, 0), (std::vector<std::string>{"2005/03/09", "2005/03/07", "2005/01/04"}));
    // splitDate takes 2005/03/07, the newer of the two split rows and the first one in this
    // newest-first input.
    EXPECT_EQ(splitDate, "2005/03/07");
}

TEST(EventRows, OnlyEventRowsLeaveNoRow) {
    // A bare "$" amount is enough to make an event row, without the word Dividend.
    std::vector<PriceRec> rows = {Row("2005/03/09", "$0.25"), Row("2005/03/08", "$0.20")};
    std::vector<PriceRec> events;
    std::string splitDate;
    EXPECT_TRUE(collect::SeparateEventRows(rows, events, splitDate));
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(events.size(), 2u);
    // With no split row, splitDate falls back to 1900/01/01.
    EXPECT_EQ(splitDate, "1900/01/01");
}

TEST(EventRows, PlainRowsStay) {
    std::vector<PriceRec> rows = {Row("2005/03/09", "1,200"), Row("2005/03/08", "1,100")};
    // events and splitDate hold earlier values that are reset even though no row moves.
    std::vector<PriceRec> events = {Row("1999/01/04", "$1")};
    std::string splitDate = "2000/01/01";
    // false means no row was moved; "1,200" with its comma stays a plain row.
    EXPECT_FALSE(collect::SeparateEventRows(rows, events, splitDate));
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(splitDate, "1900/01/01");
}

}  // namespace

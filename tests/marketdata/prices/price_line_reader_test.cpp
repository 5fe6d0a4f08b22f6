#include "marketdata/prices/price_line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/guarded_bytes.h"

namespace {

// What the loaders take from the bytes, reading as they do: the plain way
// first, the other way for any line it leaves.
struct ReadLine {
    std::size_t number;
    std::size_t columns;
    bool plain;
    friend bool operator==(const ReadLine&, const ReadLine&) = default;
};

std::vector<ReadLine> ReadAll(std::string_view bytes) {
    marketdata::PriceLineReader reader(bytes);
    marketdata::PlainSeriesRow plain;
    marketdata::PriceLine line;
    std::vector<ReadLine> read;
    for (;;) {
        if (reader.NextPlainRow(plain)) {
            read.push_back({plain.number, plain.columnCount, true});
            continue;
        }
        if (!reader.Next(line)) break;
        read.push_back({line.number, line.columnCount, false});
    }
    // Once at the end, both ways stay there.
    EXPECT_FALSE(reader.NextPlainRow(plain));
    EXPECT_FALSE(reader.Next(line));
    return read;
}

// Every line ends at the end of the bytes, where the next page cannot be
// read: neither way may look past the last byte, also when it is no line end.
TEST(PriceLineReader, NoWayReadsPastTheLastByte) {
    const std::string good = "2004/01/05\t100\t110\t90\t105\t5000\t104";
    const std::string wide = "2004/01/05\t100.5\t110.25\t90\t105\t5000\t104\tm8\tm9\tm10\tm11";
    const struct Case {
        const char* label;
        std::string bytes;
        std::vector<ReadLine> read;
    } cases[] = {
        {"a date and a TAB alone", "2020/01/26\t", {{1, 2, false}}},
        {"a torn last line", good + "\r\n2004/01/06\t100\t11", {{1, 7, true}, {2, 3, false}}},
        {"a plain last line without its end", good + "\r\n" + good, {{1, 7, true}, {2, 7, true}}},
        {"a last line of CP932 without its end", good + "\r\n\x93\xfa\t1", {{1, 7, true}, {2, 2, false}}},
        {"a wide line, then a date alone",
         wide + "\n" + wide + "\n2004/01/07",
         {{1, 11, true}, {2, 11, true}, {3, 1, false}}},
        {"a lone CR at the end", good + "\r", {{1, 7, true}}},
        {"blanks at the end", good + "\r\n \t ", {{1, 7, true}}},
        {"one byte", "2", {{1, 1, false}}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const testsupport::GuardedBytes bytes(c.bytes);
        EXPECT_EQ(ReadAll(bytes.view()), c.read);
    }
}

}  // namespace

#include "marketdata/prices/plain_series_row.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using marketdata::PlainRowMonth;
using marketdata::PlainSeriesRow;

// Lines near the plain form, with every way the wide reading might differ
// from the plain one: dates of every month end and none, amounts of 0-16
// characters with points anywhere, stray bytes, further columns, odd line
// ends, and lines too long for the bytes the wide way looks at.
class NearPlainLines {
public:
    std::string Line() {
        std::string line = Date();
        const int amounts = Pick(12) == 0 ? 5 + Pick(3) : 6;
        for (int c = 0; c < amounts; ++c) line += Separator() + Amount();
        if (Pick(6) == 0) {
            for (int c = Pick(14); c >= 0; --c) line += "\t" + Extra();
        }
        const char* const ends[] = {"\r\n", "\n", "\r\r\n", "\rx\r\n", " \r\n"};
        return line + ends[Pick(8) == 0 ? Pick(5) : 0];
    }

private:
    int Pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

    // Mostly the month of the line before, as in a file.
    std::string Date() {
        static const char* const months[] = {"2004/01", "2004/02", "2003/02", "1900/02", "2000/02",
                                             "2004/04", "2004/12", "0100/01", "9999/12"};
        static const char* const odd[] = {"0099/12", "2004/00", "2004/13", "2004-01", "2O04/01", "20a4/11"};
        if (Pick(8) == 0) {
            month_ = Pick(6) == 0 ? odd[Pick(static_cast<int>(std::size(odd)))]
                                  : months[Pick(static_cast<int>(std::size(months)))];
        }
        static const char* const edges[] = {"00", "28", "29", "30", "31", "32", "3x", "1"};
        const std::string day =
            Pick(4) == 0 ? edges[Pick(static_cast<int>(std::size(edges)))] : std::to_string(10 + Pick(18));
        std::string date = month_ + (Pick(30) == 0 ? "-" : "/") + day;
        if (Pick(40) == 0) date += " ";
        return date;
    }

    std::string Separator() { return Pick(80) == 0 ? " " : "\t"; }

    std::string Amount() {
        std::string text(static_cast<std::size_t>(Pick(4) == 0 ? Pick(17) : 1 + Pick(8)), '0');
        for (char& c : text) c = static_cast<char>('0' + Pick(10));
        switch (Pick(24)) {
            case 0:
            case 1: text.insert(static_cast<std::size_t>(Pick(static_cast<int>(text.size()) + 1)), "."); break;
            case 2:
                text = text.substr(0, 1 + text.size() / 2) + "." + text.substr(0, static_cast<std::size_t>(Pick(7)));
                break;
            case 3: {
                const char strays[] = {' ', '-', '+', ',', 'x', '.', '/', ':', '\x81', '\x80', '\xff'};
                text.insert(static_cast<std::size_t>(Pick(static_cast<int>(text.size()) + 1)), 1,
                            strays[Pick(static_cast<int>(std::size(strays)))]);
                break;
            }
            default: break;
        }
        return text;
    }

    std::string Extra() {
        switch (Pick(4)) {
            case 0: return "";
            case 1: return "\x93\xfa";  // not ASCII
            default: return "m" + std::to_string(Pick(1000));
        }
    }

    std::mt19937 random_{20261212};
    std::string month_ = "2004/01";
};

// The wide way reads each line exactly as the plain way does whenever the
// line ends within the bytes it looks at, and leaves the longer ones to it.
TEST(PlainSeriesRow, WideWayReadsAsThePlainWay) {
    NearPlainLines lines;
    // Bytes after the line, as the next line of a file would give them.
    const std::string after(marketdata::kWideRowBytes, '7');
    PlainRowMonth month;
    int plain = 0;
    int wideTaken = 0;
    for (int n = 0; n < 40000; ++n) {
        const std::string line = lines.Line();
        const std::string bytes = line + after;
        PlainSeriesRow wide;
        PlainSeriesRow scalar;
        const std::size_t takenWide = marketdata::ReadWidePlainRow(bytes.data(), month, wide);
        const std::size_t takenScalar = marketdata::ReadPlainRow(bytes, scalar);
        SCOPED_TRACE(testing::PrintToString(line));
        ASSERT_EQ(takenWide, line.size() <= marketdata::kWideRowBytes ? takenScalar : 0);
        plain += takenScalar != 0;
        if (takenWide == 0) continue;
        ++wideTaken;
        EXPECT_EQ(wide.date, scalar.date);
        EXPECT_EQ(wide.values, scalar.values);
        EXPECT_EQ(wide.columnCount, scalar.columnCount);
    }
    // Enough of each kind for the comparison to mean something: plain lines
    // the wide way takes, longer ones it leaves, and lines of other forms.
    EXPECT_GT(wideTaken, 5000);
    EXPECT_GT(plain - wideTaken, 200);
    EXPECT_GT(40000 - plain, 20000);
}

// The amounts the wide way reads in its own ways: two at once, with a point,
// and longer than eight characters, each against the plain way.
TEST(PlainSeriesRow, AmountForms) {
    const struct {
        const char* amounts;
        bool plain;
    } cases[] = {
        {"1\t22\t333\t4444\t55555\t666666", true},
        {"12345678\t1\t99999999\t00000000\t0\t7", true},
        {"1.5\t2.25\t3.125\t4.0625\t5.\t6", true},
        {"12345.6789\t1.2\t3\t4\t5\t6", true},
        {"123456789\t12345678901234\t1234567890.12\t1\t2\t3", true},
        {".5\t1\t2\t3\t4\t5", false},
        {"1.23456\t1\t2\t3\t4\t5", false},
        {"1..2\t1\t2\t3\t4\t5", false},
        {"1.2.3\t1\t2\t3\t4\t5", false},
        {"123456789012345\t1\t2\t3\t4\t5", false},
        {"1\t2\t3\t4\t5\t6.", true},
        {"1\t2\t3\t4\t5\t", false},
        {"1\t\t3\t4\t5\t6", false},
    };
    const std::string after(marketdata::kWideRowBytes, '7');
    for (const auto& c : cases) {
        const std::string line = "2004/02/29\t" + std::string(c.amounts) + "\r\n";
        SCOPED_TRACE(line);
        PlainRowMonth month;
        PlainSeriesRow wide;
        PlainSeriesRow scalar;
        const std::string bytes = line + after;
        const std::size_t taken = marketdata::ReadPlainRow(bytes, scalar);
        EXPECT_EQ(taken != 0, c.plain);
        EXPECT_EQ(marketdata::ReadWidePlainRow(bytes.data(), month, wide), taken);
        if (taken != 0) {
            EXPECT_EQ(wide.values, scalar.values);
        }
    }
}

}  // namespace

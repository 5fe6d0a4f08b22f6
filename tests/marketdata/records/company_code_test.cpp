/*
 * Table-driven checks of the three market code tests and of TrimCodeText. Each case states which
 * of IsJapaneseStockCode, IsUsTicker and IsChineseStockCode must accept the text. Texts with path
 * pieces, query characters, backslashes, blanks, lower case or full-width digits are rejected by
 * all three.
 */
#include "marketdata/records/company_code.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CodeCase {
    const char* code;
    bool japan;
    bool usa;
    bool china;
};

// What each market takes for a company code: a text that could name another
// file, fill another query value or stand for nothing is none in any market.
TEST(CompanyCode, EachMarketTakesOnlyTheFormsOfItsCodes) {
    // A code can pass two markets: "7203" and "1301" pass both the Japanese and Chinese tests. US
    // tickers run to ten characters, so "ABCDEFGHIJ" passes and "ABCDEFGHIJK" does not.
    const CodeCase cases[] = {
        {"7203", true, false, true},        {"1301", true, false, true},
        {"600000", false, false, true},     {"00700", false, false, true},
        {"^00700", false, false, true},     {"BRK.B", false, true, false},
        {"BF-B", false, true, false},       {"^ZCI", false, true, false},
        {"AAPL", false, true, false},       {"^N225", false, true, false},
        {"ABCDEFGHIJ", false, true, false}, {"ABCDEFGHIJK", false, false, false},
        {"", false, false, false},          {"-1", false, false, false},
        {"1.5", false, false, false},       {"123456789012345678901234567890", false, false, false},
        {"130", false, false, false},       {"6000001", false, false, false},
        {"a/b", false, false, false},       {"..", false, false, false},
        {".", false, false, false},         {"../../x", false, false, false},
        {"AB&s=1", false, false, false},    {"A\\B", false, false, false},
        {"BRK..B", false, false, false},    {"BRK.", false, false, false},
        {".B", false, false, false},        {"^", false, false, false},
        {"^^A", false, false, false},       {"brk.b", false, false, false},
        {"A B", false, false, false},       {"７２０３", false, false, false},
        {"130A", true, false, false},       {"3A5B", true, false, false},
        {"REIT", false, true, false},       {"13A0", false, false, false},
        {"130a", false, false, false},      {"130AB", false, false, false},
    };
    for (const CodeCase& c : cases) {
        EXPECT_EQ(marketdata::IsJapaneseStockCode(c.code), c.japan) << c.code;
        EXPECT_EQ(marketdata::IsUsTicker(c.code), c.usa) << c.code;
        EXPECT_EQ(marketdata::IsChineseStockCode(c.code), c.china) << c.code;
    }
    // The length constructor keeps the embedded NUL, where a plain C string would end and leave
    // "AB".
    EXPECT_FALSE(marketdata::IsUsTicker(std::string("AB\0C", 4)));
    // The literal is split because \x01 followed directly by 3 would read as one hex escape. The
    // string is therefore 7, 2, byte 0x01, 3.
    EXPECT_FALSE(
        marketdata::IsJapaneseStockCode(std::string("72\x01"
                                                    "3",
                                                    4)));
}

TEST(CompanyCode, TrimTakesEveryBlankAroundTheCodeAndNarrowsIt) {
    // Tabs, CR, LF, ideographic spaces and no-break spaces are trimmed from both ends, and a blank
    // inside is kept. Full-width digits, letters and the point are narrowed to ASCII.
    EXPECT_EQ(marketdata::TrimCodeText(" \t1301\r\n"), "1301");
    EXPECT_EQ(marketdata::TrimCodeText("\u3000\u00A0600000\u3000"), "600000");
    EXPECT_EQ(marketdata::TrimCodeText("\u3000\u3000 "), "");
    EXPECT_EQ(marketdata::TrimCodeText("BRK B"), "BRK B");
    EXPECT_EQ(marketdata::TrimCodeText("\u3000７２０３\u3000"), "7203");
    EXPECT_EQ(marketdata::TrimCodeText("ＢＲＫ．Ｂ"), "BRK.B");
}

}  // namespace

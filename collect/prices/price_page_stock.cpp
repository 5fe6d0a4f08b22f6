#include "collect/prices/price_page_stock.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "collect/web/page_cell_scan.h"
#include "platform/text/utf8_text.h"

namespace collect {

namespace {

constexpr std::size_t kLongestCode = 20;  // the width of CorpCode

struct Brackets {
    std::string_view open;
    std::string_view close;
};

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

bool IsCodeCharacter(char c) {
    return IsAsciiDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' || c == '-' || c == '^' ||
           c == '=';
}

// The text after the last colon of a bracketed text, when it has the form of
// a code: US tickers and indices ("BRK.B", "^ZCI"); Japanese and Chinese
// codes open with a digit ("7203", "130A", "0700.HK").
std::optional<std::string> CodeIn(std::string_view inner, bool opensWithDigit) {
    for (const std::string_view colon : {":", "："}) {
        const std::size_t at = inner.rfind(colon);
        if (at != std::string_view::npos) inner.remove_prefix(at + colon.size());
    }
    const std::string code = platform::TrimBlanks(inner);
    if (code.empty() || code.size() > kLongestCode) return std::nullopt;
    if (!std::all_of(code.begin(), code.end(), IsCodeCharacter)) return std::nullopt;
    if (opensWithDigit && !IsAsciiDigit(code.front())) return std::nullopt;
    return code;
}

// The first code in `brackets` in the text.
std::optional<std::string> FirstCode(std::string_view text, const Brackets& brackets, bool opensWithDigit) {
    for (std::size_t open = text.find(brackets.open); open != std::string_view::npos;
         open = text.find(brackets.open, open + brackets.open.size())) {
        const std::size_t start = open + brackets.open.size();
        const std::size_t close = text.find(brackets.close, start);
        if (close == std::string_view::npos) return std::nullopt;
        if (std::optional<std::string> code = CodeIn(text.substr(start, close - start), opensWithDigit)) return code;
    }
    return std::nullopt;
}

// A code as it compares: in capitals, and a number without its leading
// zeros, as lists and pages may write one code with more digits or fewer.
std::string Comparable(std::string_view code) {
    if (!code.empty() && std::all_of(code.begin(), code.end(), IsAsciiDigit)) {
        code.remove_prefix(std::min(code.find_first_not_of('0'), code.size() - 1));
    }
    std::string upper(code);
    for (char& c : upper) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return upper;
}

}  // namespace

std::string PriceTableStockCode(const std::string& country, const FetchRec& fetch, const PageCellTable& pageText,
                                std::int32_t tableRow) {
    const Brackets brackets = country == "JPN" ? Brackets{"【", "】"} : Brackets{"(", ")"};
    const bool opensWithDigit = country != "USA";
    std::optional<std::string> named = FirstCode(fetch.Title, brackets, opensWithDigit);
    ScanPageCells(pageText, 1, 1, [&](std::int32_t row, std::int32_t, const std::string& text) {
        if (named || row >= tableRow) return false;
        named = FirstCode(text, brackets, opensWithDigit);
        return true;
    });
    return named.value_or("");
}

bool NamesAnotherStock(const std::string& named, const std::string& code) {
    if (named.empty() || platform::EqualsIgnoringAsciiCase(named, code)) return false;
    const std::string_view bare = std::string_view(named).substr(0, named.rfind('.'));
    return Comparable(bare) != Comparable(code);
}

}  // namespace collect

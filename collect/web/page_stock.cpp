#include "collect/web/page_stock.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "collect/web/page_cell_scan.h"
#include "common/markets/markets.h"
#include "marketdata/records/key.h"
#include "platform/text/utf8_text.h"

namespace collect {

namespace {

struct Brackets {
    std::string_view open;
    std::string_view close;
};

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

bool IsLowerCase(char c) { return c >= 'a' && c <= 'z'; }

bool IsCodeCharacter(char c) {
    return IsAsciiDigit(c) || (c >= 'A' && c <= 'Z') || IsLowerCase(c) || c == '.' || c == '-' || c == '^' || c == '=';
}

// What a market's codes look like on its pages.
struct CodeForm {
    bool opensWithDigit = false;  // Japan and China: "7203", "130A", "0700.HK"
    bool capitals = false;        // the US: "AAPL", "BRK.B", "^ZCI"
};

// The text after the last colon of a bracketed text, when it has the form of
// a code of the market.
std::optional<std::string> CodeIn(std::string_view inner, const CodeForm& form) {
    for (const std::string_view colon : {":", "："}) {
        const std::size_t at = inner.rfind(colon);
        if (at != std::string_view::npos) inner.remove_prefix(at + colon.size());
    }
    const std::string code = platform::TrimBlanks(inner);
    if (code.empty() || code.size() > marketdata::kCorpCodeWidth) return std::nullopt;
    if (!std::all_of(code.begin(), code.end(), IsCodeCharacter)) return std::nullopt;
    if (form.opensWithDigit && !IsAsciiDigit(code.front())) return std::nullopt;
    if (form.capitals && std::any_of(code.begin(), code.end(), IsLowerCase)) return std::nullopt;
    return code;
}

// Adds the codes in `brackets` in the text to `codes`.
void AddCodes(std::string_view text, const Brackets& brackets, const CodeForm& form, std::vector<std::string>& codes) {
    for (std::size_t open = text.find(brackets.open); open != std::string_view::npos;
         open = text.find(brackets.open, open + brackets.open.size())) {
        const std::size_t start = open + brackets.open.size();
        const std::size_t close = text.find(brackets.close, start);
        if (close == std::string_view::npos) return;
        if (std::optional<std::string> code = CodeIn(text.substr(start, close - start), form)) {
            codes.push_back(std::move(*code));
        }
    }
}

// A code as it compares: in capitals, without the "^" by which the code
// master marks some listings ("^00700") and pages may leave out, and a
// number without its leading zeros, as lists and pages may write one code
// with more digits or fewer.
std::string Comparable(std::string_view code) {
    if (code.starts_with('^')) code.remove_prefix(1);
    if (!code.empty() && std::all_of(code.begin(), code.end(), IsAsciiDigit)) {
        code.remove_prefix(std::min(code.find_first_not_of('0'), code.size() - 1));
    }
    std::string upper(code);
    for (char& c : upper) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return upper;
}

}  // namespace

std::vector<std::string> PageStockCodes(const std::string& country, const FetchRec& fetch,
                                        const PageCellTable& pageText, std::int32_t lastRow) {
    // A country without pages of its own writes codes as the portals do.
    const common::Market* market = common::FindMarket(country);
    const Brackets brackets =
        market != nullptr ? Brackets{market->codeBrackets[0], market->codeBrackets[1]} : Brackets{"(", ")"};
    const bool capitals = market != nullptr && market->codeForm == common::StockCodeForm::kCapitals;
    const CodeForm form{.opensWithDigit = !capitals, .capitals = capitals};
    std::vector<std::string> named;
    AddCodes(fetch.Title, brackets, form, named);
    ScanPageCells(pageText, 1, 1, [&](std::int32_t row, std::int32_t, const std::string& text) {
        if (row > lastRow) return false;
        AddCodes(text, brackets, form, named);
        return true;
    });
    return named;
}

bool NamesAnotherStock(const std::vector<std::string>& named, const std::string& code) {
    const auto isThisStock = [&](const std::string& one) {
        if (platform::EqualsIgnoringAsciiCase(one, code)) return true;
        const std::string_view bare = std::string_view(one).substr(0, one.rfind('.'));
        return Comparable(bare) == Comparable(code);
    };
    return !named.empty() && std::none_of(named.begin(), named.end(), isThisStock);
}

}  // namespace collect

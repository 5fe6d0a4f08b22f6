#include "collect/web/page_stock.h"

#include <algorithm>
#include <array>

#include "collect/web/page_cell_scan.h"
#include "common/markets/currencies.h"
#include "common/text/narrow_text.h"
#include "marketdata/records/company_code.h"
#include "platform/text/utf8_text.h"

namespace collect {

namespace {

struct Brackets {
    std::string_view open;
    std::string_view close;
};

// The brackets between which words are cut, whatever the market writes its
// codes in.
constexpr std::array<std::string_view, 10> kWordBrackets{"(", ")", "[", "]", "【", "】", "「", "」", "<", ">"};

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return upper;
}

// The text after the last colon, trimmed.
std::string AfterLastColon(std::string_view text) {
    const std::size_t colon = text.rfind(':');
    return platform::TrimBlanks(colon == std::string_view::npos ? text : text.substr(colon + 1));
}

// The words of a text between blanks.
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// A word without brackets: the pieces between them.
std::vector<std::string> Pieces(const std::string& word) {
    std::vector<std::string> pieces{word};
    for (const std::string_view bracket : kWordBrackets) {
        std::vector<std::string> cut;
        for (const std::string& piece : pieces) {
            std::size_t start = 0;
            for (std::size_t at = piece.find(bracket); at != std::string::npos; at = piece.find(bracket, start)) {
                cut.push_back(piece.substr(start, at - start));
                start = at + bracket.size();
            }
            cut.push_back(piece.substr(start));
        }
        pieces.swap(cut);
    }
    std::erase_if(pieces, [](const std::string& piece) { return piece.empty(); });
    return pieces;
}

// What a narrowed text may state as a code, in order: the plain statements
// in brackets and after colons, then, with `words`, every word.
std::vector<std::string> Candidates(std::string_view text, const Brackets& brackets, bool words) {
    std::vector<std::string> found;
    for (std::size_t open = text.find(brackets.open); open != std::string_view::npos;
         open = text.find(brackets.open, open + brackets.open.size())) {
        const std::size_t start = open + brackets.open.size();
        const std::size_t close = text.find(brackets.close, start);
        if (close == std::string_view::npos) break;
        found.push_back(AfterLastColon(text.substr(start, close - start)));
    }
    const std::vector<std::string> blankWords = Words(text);
    for (const std::string& word : blankWords) {
        if (word.find(':') == std::string::npos) continue;
        const std::vector<std::string> pieces = Pieces(AfterLastColon(word));
        if (!pieces.empty()) found.push_back(pieces.front());
    }
    if (words) {
        for (const std::string& word : blankWords) {
            for (std::string& piece : Pieces(word)) found.push_back(std::move(piece));
        }
    }
    return found;
}

// The code without one of the market's exchange suffixes (any letter case).
std::string_view WithoutExchange(std::string_view code, const common::Market& market) {
    for (const std::string_view suffix : market.exchangeSuffixes) {
        if (code.size() > suffix.size() &&
            platform::EqualsIgnoringAsciiCase(code.substr(code.size() - suffix.size()), suffix)) {
            return code.substr(0, code.size() - suffix.size());
        }
    }
    return code;
}

std::string_view WithoutIndexMark(std::string_view code) { return code.starts_with('^') ? code.substr(1) : code; }

bool HasCodeForm(std::string_view text, const common::Market& market) {
    const std::string_view code = WithoutExchange(WithoutIndexMark(text), market);
    if (common::FindCurrency(code) != nullptr) return false;
    if (market.codeForm == common::StockCodeForm::kCapitals) {
        std::string ticker(text);
        std::replace(ticker.begin(), ticker.end(), '/', '.');
        return marketdata::IsUsTicker(ticker);
    }
    return code.size() >= 4 && code.size() <= 6 && IsAsciiDigit(code.front()) &&
           std::all_of(code.begin(), code.end(), [](char c) { return IsAsciiDigit(c) || IsCapital(c); });
}

Brackets BracketsOf(const common::Market& market) { return {market.codeBrackets[0], market.codeBrackets[1]}; }

// The first code of the first place whose codes, those `stated` finds there,
// are all others than `code` by `same`.
template <class Stated, class Same>
std::optional<std::string> FirstOtherStated(std::span<const CodePlace> places, Stated stated, Same same) {
    for (const CodePlace& place : places) {
        const std::vector<std::string> codes = stated(place);
        if (!codes.empty() && std::none_of(codes.begin(), codes.end(), same)) return codes.front();
    }
    return std::nullopt;
}

}  // namespace

CodePlace TitlePlace(const FetchRec& fetch) { return {platform::TrimBlanks(fetch.Title), false}; }

CodePlace CellPlace(const PageCellTable& table, std::int32_t row, std::int32_t col) {
    return {platform::TrimBlanks(table.At(row, col)), true};
}

CodePlace HeadingPlace(const PageCellTable& table, std::int32_t tableRow) {
    CodePlace heading;
    std::int32_t headingRow = 0;
    ScanPageCells(table, 1, 1, [&](std::int32_t row, std::int32_t, const std::string& text) {
        if (row >= tableRow) return false;
        if (row != headingRow) heading.text = text;
        headingRow = row;
        return true;
    });
    return heading;
}

CodePlace LabelledPlace(const PageCellTable& table, std::string_view label, LabelDirection direction, bool exact) {
    std::string value;
    std::int32_t hits = 0;
    ScanPageCells(table, 1, 1, [&](std::int32_t row, std::int32_t col, const std::string& text) {
        if (exact) {
            LookupLabelValueExact(text, direction, "", hits, label, value, table, row, col);
        } else {
            LookupLabelValueContains(text, direction, "", hits, label, value, table, row, col);
        }
        return hits == 0;
    });
    return {value, true};
}

const common::Market& CodeMarketOf(std::string_view country) {
    const common::Market* market = common::FindMarket(country);
    return market != nullptr ? *market : common::kAllMarkets;
}

std::vector<std::string> StatedStockCodes(const CodePlace& place, const common::Market& market) {
    // Tickers are capitals, as are many words of the names around them.
    const bool words = place.words && market.codeForm == common::StockCodeForm::kDigits;
    std::vector<std::string> codes = Candidates(common::ToNarrow(place.text), BracketsOf(market), words);
    std::vector<std::string> stated;
    for (std::string& code : codes) {
        if (HasCodeForm(code, market) && std::find(stated.begin(), stated.end(), code) == stated.end()) {
            stated.push_back(std::move(code));
        }
    }
    return stated;
}

std::string ComparableStockCode(std::string_view code, const common::Market& market) {
    std::string upper = Upper(platform::TrimBlanks(common::ToNarrow(code)));
    std::string bare(WithoutExchange(WithoutIndexMark(upper), market));
    std::replace(bare.begin(), bare.end(), '-', '.');
    std::replace(bare.begin(), bare.end(), '/', '.');
    if (!bare.empty() && std::all_of(bare.begin(), bare.end(), IsAsciiDigit)) {
        bare.erase(0, std::min(bare.find_first_not_of('0'), bare.size() - 1));
    }
    return bare;
}

bool IsSameStockCode(std::string_view a, std::string_view b, const common::Market& market) {
    return ComparableStockCode(a, market) == ComparableStockCode(b, market);
}

std::optional<std::string> AnotherStockStated(std::span<const CodePlace> places, const std::string& code,
                                              const common::Market& market) {
    return FirstOtherStated(
        places, [&](const CodePlace& place) { return StatedStockCodes(place, market); },
        [&](const std::string& stated) { return IsSameStockCode(stated, code, market); });
}

}  // namespace collect

#include "collect/web/page_stock.h"

#include <algorithm>
#include <array>

#include "collect/web/page_cell_scan.h"
#include "common/markets/currencies.h"
#include "common/text/narrow_text.h"
#include "marketdata/records/company_code.h"
#include "platform/text/ascii.h"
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

// The ends of labels that name a quantity, not a listing: the number such a
// label gives ("出来高 12000", "(単位:1000)", "終値:2500") is no code. Alone,
// the units of such numbers ("2024 年", "2500 円").
constexpr std::array<std::string_view, 23> kQuantityMarks{"単位", "円", "株", "値",   "価", "高", "安",  "比",
                                                          "数",   "額", "率", "量",   "年", "月", "日",  "時",
                                                          "倍",   "%",  "元", "ドル", "件", "人", "千株"};
// The same in English labels, as whole words in any letter case.
constexpr std::array<std::string_view, 13> kQuantityWords{"VOLUME", "VOL",  "PRICE", "CLOSE",  "OPEN", "HIGH",  "LOW",
                                                          "LAST",   "YEAR", "UNIT",  "SHARES", "CAP",  "CHANGE"};

// A text found where a code may stand, and where it starts in the text.
struct Candidate {
    std::size_t at;
    std::string text;
};

// The text after the last colon, trimmed.
std::string AfterLastColon(std::string_view text) {
    const std::size_t colon = text.rfind(':');
    return platform::TrimBlanks(colon == std::string_view::npos ? text : text.substr(colon + 1));
}

// A word of a text between blanks, and where it starts.
struct Word {
    std::size_t at;
    std::string text;
};

std::vector<Word> Words(std::string_view text) {
    std::vector<Word> words;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool blank = i == text.size() || text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n';
        if (!blank) continue;
        if (i > start) words.push_back({start, std::string(text.substr(start, i - start))});
        start = i + 1;
    }
    return words;
}

// A word without brackets: the pieces between them, with where each starts
// in the word.
std::vector<Candidate> Pieces(const std::string& word) {
    std::vector<Candidate> pieces{{0, word}};
    for (const std::string_view bracket : kWordBrackets) {
        std::vector<Candidate> cut;
        for (const Candidate& piece : pieces) {
            std::size_t start = 0;
            for (std::size_t at = piece.text.find(bracket); at != std::string::npos;
                 at = piece.text.find(bracket, start)) {
                cut.push_back({piece.at + start, piece.text.substr(start, at - start)});
                start = at + bracket.size();
            }
            cut.push_back({piece.at + start, piece.text.substr(start)});
        }
        pieces.swap(cut);
    }
    std::erase_if(pieces, [](const Candidate& piece) { return piece.text.empty(); });
    return pieces;
}

// Whether a label names a quantity: the label of a price, a volume, a unit,
// in any of its pieces between brackets ("出来高(株)", "(単位"). The "(株)" of
// a company's name ("第一工業(株)") is none.
bool NamesQuantity(std::string_view label) {
    return std::ranges::any_of(Pieces(std::string(label)), [](const Candidate& piece) {
        if (piece.text == "株") return false;
        return std::any_of(kQuantityMarks.begin(), kQuantityMarks.end(),
                           [&](std::string_view mark) { return piece.text.ends_with(mark); }) ||
               std::find(kQuantityWords.begin(), kQuantityWords.end(), platform::AsciiUpperText(piece.text)) !=
                   kQuantityWords.end();
    });
}

// Whether a word after a number gives its unit ("2500 円", "2024 年", "12000 株").
bool IsUnit(std::string_view word) {
    const std::vector<Candidate> pieces = Pieces(std::string(word));
    if (pieces.empty()) return false;
    const std::string& first = pieces.front().text;
    return common::FindCurrency(first) != nullptr ||
           std::find(kQuantityMarks.begin(), kQuantityMarks.end(), first) != kQuantityMarks.end() ||
           std::find(kQuantityWords.begin(), kQuantityWords.end(), platform::AsciiUpperText(first)) !=
               kQuantityWords.end();
}

bool StartsWithDigit(std::string_view text) { return !text.empty() && platform::IsAsciiDigit(text.front()); }

// The statement "label:code" in `text` (from `at`): the code, unless it is
// a number whose label names a quantity, or the minutes of a time, whose
// colon stands between digits ("4:00PM").
void AddColonStatement(std::string_view text, std::size_t at, std::vector<Candidate>& found) {
    const std::size_t colon = text.rfind(':');
    const std::vector<Candidate> pieces = Pieces(AfterLastColon(text));
    if (pieces.empty()) return;
    if (colon != std::string_view::npos && StartsWithDigit(pieces.front().text) &&
        ((colon > 0 && platform::IsAsciiDigit(text[colon - 1])) || NamesQuantity(text.substr(0, colon)))) {
        return;
    }
    found.push_back({at + (colon == std::string_view::npos ? 0 : colon + 1), pieces.front().text});
}

// What a narrowed text may state as a code, in the order of the text: the
// plain statements in brackets and after colons, and, with `words`, every
// word that is no quantity's number.
std::vector<Candidate> Candidates(std::string_view text, const Brackets& brackets, bool words) {
    std::vector<Candidate> found;
    for (std::size_t open = text.find(brackets.open); open != std::string_view::npos;
         open = text.find(brackets.open, open + brackets.open.size())) {
        const std::size_t start = open + brackets.open.size();
        const std::size_t close = text.find(brackets.close, start);
        if (close == std::string_view::npos) break;
        AddColonStatement(text.substr(start, close - start), start, found);
    }
    const std::vector<Word> blankWords = Words(text);
    for (std::size_t w = 0; w < blankWords.size(); ++w) {
        const Word& word = blankWords[w];
        if (word.text.find(':') != std::string::npos) {
            AddColonStatement(word.text, word.at, found);
            continue;
        }
        if (!words) continue;
        // A number after a quantity's label or before its unit is that quantity.
        if (StartsWithDigit(word.text) && ((w > 0 && NamesQuantity(blankWords[w - 1].text)) ||
                                           (w + 1 < blankWords.size() && IsUnit(blankWords[w + 1].text)))) {
            continue;
        }
        for (Candidate& piece : Pieces(word.text)) found.push_back({word.at + piece.at, std::move(piece.text)});
    }
    std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) { return a.at < b.at; });
    return found;
}

std::string_view WithoutIndexMark(std::string_view code) { return code.starts_with('^') ? code.substr(1) : code; }

// The exchange whose suffix ends the code (any letter case), if one does.
const common::Exchange* SuffixExchange(std::string_view code, const common::Market& market) {
    for (const common::Exchange& exchange : market.exchanges) {
        const std::string_view suffix = exchange.suffix;
        if (code.size() > suffix.size() &&
            platform::EqualsIgnoringAsciiCase(code.substr(code.size() - suffix.size()), suffix)) {
            return &exchange;
        }
    }
    return nullptr;
}

bool IsDigitsAndCapitals(std::string_view code) {
    return !code.empty() && platform::IsAsciiDigit(code.front()) && std::all_of(code.begin(), code.end(), [](char c) {
        return platform::IsAsciiDigit(c) || platform::IsAsciiUpper(c);
    });
}

// Whether the code, as written, is one of the exchange's.
bool FitsExchange(std::string_view code, const common::Exchange& exchange) {
    return code.size() >= exchange.shortestCode && code.size() <= exchange.longestCode && IsDigitsAndCapitals(code);
}

// A spelling of a code taken apart: the code as it compares, whether it
// names an exchange by its suffix, and the exchanges whose listing it can
// name (none for a market without exchanges, or a code of none's width).
struct Spelling {
    std::string code;
    bool suffixed = false;
    std::vector<const common::Exchange*> exchanges;
};

Spelling SpellingOf(std::string_view text, const common::Market& market) {
    const std::string upper = platform::AsciiUpperText(platform::TrimBlanks(common::ToNarrow(text)));
    std::string_view code = WithoutIndexMark(upper);
    Spelling spelling;
    if (const common::Exchange* exchange = SuffixExchange(code, market)) {
        code.remove_suffix(std::string_view(exchange->suffix).size());
        spelling.suffixed = true;
        if (FitsExchange(code, *exchange)) spelling.exchanges.push_back(exchange);
    } else {
        for (const common::Exchange& exchange : market.exchanges) {
            if (FitsExchange(code, exchange)) spelling.exchanges.push_back(&exchange);
        }
    }
    spelling.code = code;
    std::replace(spelling.code.begin(), spelling.code.end(), '-', '.');
    std::replace(spelling.code.begin(), spelling.code.end(), '/', '.');
    if (platform::IsAsciiDigits(spelling.code)) {
        spelling.code.erase(0, std::min(spelling.code.find_first_not_of('0'), spelling.code.size() - 1));
    }
    return spelling;
}

bool HasCodeForm(std::string_view text, const common::Market& market) {
    const std::string_view code = WithoutIndexMark(text);
    if (common::FindCurrency(code) != nullptr) return false;
    if (market.codeForm == common::StockCodeForm::kCapitals) {
        std::string ticker(text);
        std::replace(ticker.begin(), ticker.end(), '/', '.');
        return marketdata::IsUsTicker(ticker);
    }
    if (!market.exchanges.empty()) {
        // Capitals as written: "3SBio" is a name.
        const common::Exchange* exchange = SuffixExchange(code, market);
        const std::size_t suffix = exchange != nullptr ? std::string_view(exchange->suffix).size() : 0;
        return IsDigitsAndCapitals(code.substr(0, code.size() - suffix)) && !SpellingOf(code, market).exchanges.empty();
    }
    return code.size() >= 4 && code.size() <= 6 && IsDigitsAndCapitals(code);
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

std::vector<std::string> Texts(std::vector<Candidate> candidates) {
    std::vector<std::string> texts;
    for (Candidate& candidate : candidates) texts.push_back(std::move(candidate.text));
    return texts;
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
        heading.text = row != headingRow ? text : heading.text + " " + text;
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
    std::vector<std::string> stated;
    for (std::string& code : Texts(Candidates(common::ToNarrow(place.text), BracketsOf(market), words))) {
        if (HasCodeForm(code, market) && std::find(stated.begin(), stated.end(), code) == stated.end()) {
            stated.push_back(std::move(code));
        }
    }
    return stated;
}

std::string ComparableStockCode(std::string_view code, const common::Market& market) {
    Spelling spelling = SpellingOf(code, market);
    for (const common::Exchange* exchange : spelling.exchanges) spelling.code += exchange->suffix;
    return spelling.code;
}

bool IsSameStockCode(std::string_view a, std::string_view b, const common::Market& market) {
    const Spelling first = SpellingOf(a, market);
    const Spelling second = SpellingOf(b, market);
    if (first.code != second.code) return false;
    // Codes of no exchange's form (an index's) compare as codes alone.
    const auto unknown = [](const Spelling& spelling) { return !spelling.suffixed && spelling.exchanges.empty(); };
    if (market.exchanges.empty() || (unknown(first) && unknown(second))) return true;
    return std::any_of(first.exchanges.begin(), first.exchanges.end(), [&](const common::Exchange* exchange) {
        return std::find(second.exchanges.begin(), second.exchanges.end(), exchange) != second.exchanges.end();
    });
}

std::optional<std::string> AnotherStockStated(std::span<const CodePlace> places, const std::string& code,
                                              const common::Market& market) {
    // A place is read for the stock it is about: the first code it states,
    // the one its name carries; a related stock may follow it.
    const auto own = [&](const CodePlace& place) {
        std::vector<std::string> codes = StatedStockCodes(place, market);
        if (codes.size() > 1) codes.resize(1);
        return codes;
    };
    return FirstOtherStated(places, own,
                            [&](const std::string& stated) { return IsSameStockCode(stated, code, market); });
}

std::string AskedStockCode(const std::string& code, std::string_view exchangeText, const common::Market& market) {
    const common::Exchange* exchange = common::NamedExchange(market, platform::TrimmedBlanks(exchangeText));
    if (exchange == nullptr) return code;
    // A suffix kept for a code of another exchange's width says nothing of it.
    const std::string asked = code + exchange->suffix;
    return SpellingOf(asked, market).exchanges.empty() ? code : asked;
}

}  // namespace collect

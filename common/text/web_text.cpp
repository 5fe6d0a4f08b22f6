/*
 * Cleans and splits texts taken from web pages: trimming, replacing, handling the commas of
 * numbers, removing brackets, and splitting into pieces, a pair or a range. The private helpers
 * Trim, Replaced, SplitOn and WithoutCommas feed the public functions, which build on one another:
 * CleanField strips a field, SplitNonEmpty splits it, SplitPair does both, and SplitTimesPair and
 * SplitRangePair use SplitPair for the "a x b" and "low - high" forms. The splitting functions
 * build their results in locals and store them last.
 */
#include "common/text/web_text.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "common/text/text_compare.h"
#include "platform/numbers/numeric_text.h"
#include "platform/text/ascii.h"
#include "platform/text/utf8_text.h"

namespace common {
namespace {

// All trimming here goes through this one call, so every function shares the same idea of what is
// blank.
std::string Trim(std::string_view text) { return platform::TrimBlanks(text); }

bool IsBlank(std::string_view text) { return Trim(text).empty(); }

// Works on a copy, leaving the caller's text as it is; the replacing rules are those of
// ReplaceInPlace.
std::string Replaced(std::string_view text, std::string_view oldText, std::string_view newText) {
    std::string out(text);
    ReplaceInPlace(out, oldText, newText);
    return out;
}

std::string Removed(std::string_view text, std::string_view removed) { return Replaced(text, removed, ""); }

// Splits at every occurrence and keeps empty pieces: "a,,b," on "," gives "a", "", "b" and "". An
// empty separator would match everywhere, so the whole text comes back as the only piece.
std::vector<std::string> SplitOn(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    if (separator.empty()) {
        pieces.emplace_back(text);
        return pieces;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t found = text.find(separator, start);
        if (found == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, found - start));
        // The next search starts after the whole separator, so occurrences never overlap.
        start = found + separator.size();
    }
}

// The text without its commas, but for those of a number that are not
// thousands commas ("880,0", "17,81", "0,5", a comma among decimals): digits
// on both sides of a comma make it part of a number, which keeps them and so
// reads as no number, as the page gives it, rather than as another one.
std::string WithoutCommas(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Scans in two modes. A character that is not a digit is copied unless it is a comma, so a
    // comma outside a number is always dropped. A digit starts a run that is handled as one
    // number.
    for (std::size_t i = 0; i < text.size();) {
        if (!platform::IsAsciiDigit(text[i])) {
            if (text[i] != ',') out += text[i];
            ++i;
            continue;
        }
        // A run that directly follows a '.' is a fractional part, and its commas can never be
        // thousands commas.
        const bool inDecimals = i > 0 && text[i - 1] == '.';
        std::size_t end = i;
        while (end < text.size() && (platform::IsAsciiDigit(text[end]) || text[end] == ',')) ++end;
        std::string_view run = text.substr(i, end - i);
        // Commas at the end of a run belong to no number. They are cut from the run, and because i
        // then jumps to end they are dropped from the output: "12,a" gives "12a". The run starts
        // with a digit, so find_last_not_of always finds one.
        run = run.substr(0, run.find_last_not_of(',') + 1);
        // The commas are removed only when the run has none, or when it is outside decimals and
        // IsNumericText accepts it as it stands; otherwise they are copied. So "0.1,234" keeps its
        // comma because the run follows a '.'.
        const bool grouped = run.find(',') == std::string_view::npos || (!inDecimals && platform::IsNumericText(run));
        for (const char c : run) {
            if (c != ',' || !grouped) out += c;
        }
        i = end;
    }
    return out;
}

// The numeric test runs on the trimmed text with its commas still in place, and only after it
// passes are all commas erased. A text that fails comes back trimmed with its commas, unless
// zeroWhenNot asks for "0".
std::string NumberText(std::string_view text, bool zeroWhenNot) {
    std::string trimmed = Trim(text);
    if (platform::IsNumericText(trimmed)) {
        std::erase(trimmed, ',');
        return trimmed;
    }
    return zeroWhenNot ? std::string("0") : trimmed;
}

}  // namespace

// FindText's result is read as a 1-based position with 0 for absent, hence the test position > 0;
// position is written in every case.
bool ContainsText(std::string_view text, std::string_view searched, long& position) {
    position = static_cast<long>(FindText(text, searched));
    return position > 0;
}

bool ContainsText(std::string_view text, std::string_view searched) { return FindText(text, searched) > 0; }

void ReplaceInPlace(std::string& text, std::string_view oldText, std::string_view newText) {
    // An empty oldText would match at the same place again and again without the search moving on,
    // so the function returns here.
    if (oldText.empty()) return;
    std::size_t found = text.find(oldText);
    // With no occurrence the text is left untouched and no copy is made.
    if (found == std::string::npos) return;
    // Built aside: oldText and newText may point into text.
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    while (found != std::string::npos) {
        out.append(text, start, found - start);
        out.append(newText);
        // The next search starts after the whole match, so matches never overlap: replacing "aa"
        // by "b" in "aaa" gives "ba".
        start = found + oldText.size();
        found = text.find(oldText, start);
    }
    out.append(text, start, std::string::npos);
    text = std::move(out);
}

std::string CleanField(bool strip, std::string_view text, std::string_view noValueMarker, std::string_view replacement,
                       std::string_view extra) {
    // The marker test is exact and comes before any cleaning, so the replacement is returned
    // untrimmed. With an empty marker, an empty text returns the replacement.
    if (text == noValueMarker) return std::string(replacement);
    std::string out(text);
    if (strip) {
        // Commas are handled before brackets, so WithoutCommas still sees "(1,234)" as a bracket,
        // a run and a bracket. If IsNumericText accepts "1,234" this gives "(1234)", and the loop
        // then leaves "1234".
        out = WithoutCommas(out);
        for (std::string_view removed : {"(", ")", "（", "）"}) {
            ReplaceInPlace(out, removed, "");
        }
    }
    if (!extra.empty()) ReplaceInPlace(out, extra, "");
    // Trimmed last, so blanks left where removed parts stood are cut only at the two ends.
    return Trim(out);
}

// A text that is blank after trimming yields no pieces at all, not one empty piece. Each piece is
// tested on a trimmed copy but kept untrimmed: "  a , b " on "," keeps "a " and " b".
void SplitNonEmpty(std::string_view text, std::string_view separator, long& count, std::vector<std::string>& items) {
    std::vector<std::string> kept;
    const std::string trimmed = Trim(text);
    if (!trimmed.empty()) {
        for (std::string& piece : SplitOn(trimmed, separator)) {
            if (!IsBlank(piece)) kept.push_back(std::move(piece));
        }
    }
    count = static_cast<long>(kept.size());
    items = std::move(kept);
}

void CleanAndSplit(bool strip, long mode, long limit, std::string_view text, std::string_view separator,
                   std::string_view extra, long& count, std::vector<std::string>& items) {
    // With an empty marker and replacement, only an empty text takes the marker path, and that
    // gives "" just as cleaning would.
    const std::string cleaned = CleanField(strip, text, "", "", extra);
    long pieceCount = 0;
    std::vector<std::string> pieces;
    SplitNonEmpty(cleaned, separator, pieceCount, pieces);
    // keep is the number of pieces taken and never exceeds what exists: with 5 pieces, a limit of
    // 2 gives 2, a limit of 9 gives 5, and a limit of 0 gives 0.
    const std::size_t keep = limit < 1 ? 0 : std::min(pieces.size(), static_cast<std::size_t>(limit));
    // Mode 1 takes the last keep pieces when there are more than that: 5 pieces with limit 2 start
    // at index 3, giving pieces 4 and 5. Any other mode, or too few pieces, starts at 0.
    const std::size_t first = (mode == 1 && pieces.size() > keep) ? pieces.size() - keep : 0;
    // The range from first to first + keep lies inside pieces in both cases, and the strings are
    // moved rather than copied.
    std::vector<std::string> kept(std::make_move_iterator(pieces.begin() + static_cast<std::ptrdiff_t>(first)),
                                  std::make_move_iterator(pieces.begin() + static_cast<std::ptrdiff_t>(first + keep)));
    count = static_cast<long>(kept.size());
    items = std::move(kept);
}

void SplitPair(bool strip, std::string_view text, std::string_view noValueMarker, std::string_view default1,
               std::string_view default2, std::string_view separator, std::string_view removed, std::string& value1,
               std::string& value2) {
    // The defaults stay whenever the cleaned text is blank or equals noValueMarker, and a missing
    // second piece keeps default2.
    std::string first(default1);
    std::string second(default2);
    const std::string cleaned = CleanField(strip, text, "", "", "");
    // noValueMarker is compared with the cleaned text, after commas, brackets and outer blanks are
    // gone, not with the text as given.
    if (!IsBlank(cleaned) && cleaned != noValueMarker) {
        long count = 0;
        std::vector<std::string> pieces;
        SplitNonEmpty(cleaned, separator, count, pieces);
        if (count >= 1) first = pieces[0];
        // Only the second value has removed taken out of it; the first stays as split.
        if (count >= 2) second = Removed(pieces[1], removed);
    }
    value1 = std::move(first);
    value2 = std::move(second);
}

// FindTextSpan gives the marker's position (0 when absent) and its length, so position + length is
// the first place after the marker. For example, "Price: 120 yen" with markers "Price:" and "yen"
// gives "120".
std::string TextBetween(std::string_view text, std::string_view startMarker, std::string_view endMarker) {
    const TextSpan start = FindTextSpan(text, startMarker);
    // An absent start marker returns the text untrimmed.
    if (start.position == 0) return std::string(text);
    std::string rest = Trim(platform::MidChars(text, start.position + start.length));
    const std::size_t end = FindText(rest, endMarker);
    // The end - 1 characters are those before the end marker; an absent end marker keeps the whole
    // rest.
    if (end > 0) rest = Trim(platform::LeftChars(rest, end - 1));
    return rest;
}

// A numeric text is left exactly as given, blanks and commas included; only the test trims.
void NumericOrZero(std::string& text) {
    // assign(1, '0'), not = "0": GCC 12 warns falsely (-Wrestrict) on the latter.
    if (!platform::IsNumericText(Trim(text))) text.assign(1, '0');
}

std::string NumberTextOrZero(std::string_view text) { return NumberText(text, true); }

std::string NumberTextOrSame(std::string_view text) { return NumberText(text, false); }

bool IsDashesOnly(std::string_view text) {
    // The entries are matched as byte prefixes, each multi-byte dash as a whole UTF-8 sequence, so
    // mixed dashes such as "-ー" also count.
    static constexpr std::string_view kDashes[] = {"-", "‐", "―", "－", "ー", "ｰ"};
    // An empty text holds no dash, so it is false rather than true by default.
    if (text.empty()) return false;
    while (!text.empty()) {
        const auto dash = std::find_if(std::begin(kDashes), std::end(kDashes),
                                       [&](std::string_view d) { return text.starts_with(d); });
        if (dash == std::end(kDashes)) return false;
        text.remove_prefix(dash->size());
    }
    return true;
}

void SplitTimesPair(std::string_view sideCode, std::string_view text, ThreeTexts& out) {
    std::string a = "0";
    std::string b = "0";
    // An "N/A" anywhere in the trimmed text, not only as the whole text, makes both values "0".
    if (!ContainsText(Trim(text), "N/A")) {
        // With strip on, thousands commas and brackets go before the split on "x": "(1,200) x 300"
        // gives "1200" and "300" once trimmed.
        SplitPair(true, text, "N/A", "0", "0", "x", "", a, b);
        a = Trim(a);
        b = Trim(b);
    }
    // Only the exact code "B" puts b in third. Because result starts fresh, whichever of first and
    // third is unused stays empty.
    const bool buySide = sideCode == "B";
    ThreeTexts result;
    result.middle = std::move(a);
    (buySide ? result.third : result.first) = std::move(b);
    // out is assigned once, at the end, so sideCode and text may view strings held inside out.
    out = std::move(result);
}

void SplitRangePair(std::string_view text, std::string& low, std::string& high) {
    std::string a = "0";
    std::string b = "0";
    // Unlike SplitTimesPair, only a whole text equal to "N/A" gives zeros; an "N/A" inside the
    // text becomes "0" below, so "N/A - 300" gives "0" and "300".
    if (!TextEquals(Trim(text), "N/A")) {
        std::string work(text);
        for (const std::string_view bracket : {"(", ")", "（", "）"}) ReplaceInPlace(work, bracket, "");
        ReplaceInPlace(work, "N/A", "0");
        // strip is off so that the commas survive the split and NumberTextOrSame can judge each
        // end: "(1,000 - 2,500)" gives "1000" and "2500" when both ends pass the numeric test.
        SplitPair(false, work, "", "0", "0", "-", "", a, b);
        // Each end's thousands commas as the numeric test reads them: one
        // that is none leaves the end no number.
        a = NumberTextOrSame(a);
        b = NumberTextOrSame(b);
    }
    low = std::move(a);
    high = std::move(b);
}

}  // namespace common

/*
 * Checks company codes against the form each market uses, respells US tickers the way they are
 * kept, and strips a page cell's text down to its bare code. It also checks whether a key's
 * trimmed code may name files, either logging a warning and returning false or leaving the
 * decision to common::RequireSafeNamePart. All checks look at ASCII bytes only, so a full-width
 * code passes only after TrimCodeText.
 */
#include "marketdata/records/company_code.h"

#include <algorithm>
#include <array>

#include "common/files/name_part.h"
#include "common/logs/logs.h"
#include "common/text/narrow_text.h"
#include "platform/text/ascii.h"
#include "platform/text/utf8_text.h"

namespace marketdata {

namespace {

bool IsCapitalOrDigit(char c) { return platform::IsAsciiDigit(c) || platform::IsAsciiUpper(c); }

bool AllDigits(std::string_view text) { return std::all_of(text.begin(), text.end(), platform::IsAsciiDigit); }

std::string_view WithoutIndexMark(std::string_view code) { return code.starts_with('^') ? code.substr(1) : code; }

// The blanks a page may put around a code.
constexpr std::array<std::string_view, 6> kBlanks{" ", "\t", "\r", "\n", "\u3000", "\u00A0"};

}  // namespace

// Positions 0 and 2 must be digits, and positions 1 and 3 may be digits or capitals, so "7203" and
// "130A" pass but "A130" does not.
bool IsJapaneseStockCode(std::string_view code) {
    return code.size() == 4 && platform::IsAsciiDigit(code[0]) && IsCapitalOrDigit(code[1]) &&
           platform::IsAsciiDigit(code[2]) && IsCapitalOrDigit(code[3]);
}

bool IsUsTicker(std::string_view code) {
    // The ten-character limit counts the "^", which is removed only after this check.
    if (code.empty() || code.size() > 10) return false;
    const std::string_view ticker = WithoutIndexMark(code);
    if (ticker.empty() || ticker.front() < 'A' || ticker.front() > 'Z') return false;
    // Letters and digits in parts joined by one "." or "-", none of them empty.
    bool partOpen = false;
    // A "." or "-" closes a part only when that part has a character. So "BRK.B" ends with
    // partOpen true, while "BRK." and "BRK..B" fail.
    for (const char c : ticker) {
        if (IsCapitalOrDigit(c)) {
            partOpen = true;
        } else if ((c == '.' || c == '-') && partOpen) {
            partOpen = false;
        } else {
            return false;
        }
    }
    return partOpen;
}

// Every "/" and "." becomes "-", so "BF/B" and "BF.B" both give "BF-B". The text is not checked
// against IsUsTicker here.
std::string ListedUsTicker(std::string_view code) {
    std::string ticker(code);
    std::replace(ticker.begin(), ticker.end(), '/', '-');
    std::replace(ticker.begin(), ticker.end(), '.', '-');
    return ticker;
}

bool IsChineseStockCode(std::string_view code) {
    const std::string_view digits = WithoutIndexMark(code);
    // After any leading "^" is removed, 4 to 6 digits must remain: "^00700" leaves 5 digits and
    // passes.
    return digits.size() >= 4 && digits.size() <= 6 && AllDigits(digits);
}

std::string TrimCodeText(std::string_view cell) {
    // A page may write the code in full-width digits or capitals.
    const std::string narrow = common::ToNarrow(cell);
    std::string_view text = narrow;
    // Takes one blank off the front or the end of the text; false when there is none.
    const auto cut = [&text](bool front) {
        for (const std::string_view blank : kBlanks) {
            if (front ? text.starts_with(blank) : text.ends_with(blank)) {
                text = front ? text.substr(blank.size()) : text.substr(0, text.size() - blank.size());
                return true;
            }
        }
        return false;
    };
    // The blanks are cut from the front and then from the end until none matches. Multibyte blanks
    // are removed as whole UTF-8 sequences, and blanks inside the code are kept.
    while (cut(true)) {
    }
    while (cut(false)) {
    }
    return std::string(text);
}

bool HasSafeCode(const Key& key) { return common::IsSafeNamePart(platform::TrimBlanks(key.CorpCode)); }

bool AcceptStockCode(const std::string& procedureId, const Key& key) {
    if (HasSafeCode(key)) return true;
    common::WriteRunLog(
        common::LogSwitch(1), procedureId, common::log_tag::kWarning, "00",
        "コードがファイル名やアドレスに使えない為、企業を飛ばしました：" +
            common::ShownInLog(platform::TrimBlanks(key.Market) + "-" + platform::TrimBlanks(key.CorpCode)));
    return false;
}

void RequireSafeCode(const Key& key, const std::string& source) {
    common::RequireSafeNamePart(platform::TrimBlanks(key.CorpCode), source);
}

}  // namespace marketdata

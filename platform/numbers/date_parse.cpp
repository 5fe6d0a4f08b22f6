#include "platform/numbers/date_parse.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/text/ascii.h"
#include "platform/text/utf8_text.h"

namespace platform {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// `word` holds ASCII letters only, whose lower case is the same code with bit 5 set.
bool SameWord(std::string_view word, std::string_view lowerName) {
    if (word.size() != lowerName.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if ((word[i] | 0x20) != lowerName[i]) return false;
    }
    return true;
}

constexpr std::array<std::string_view, 12> kMonthNames = {"january",   "february", "march",    "april",
                                                          "may",       "june",     "july",     "august",
                                                          "september", "october",  "november", "december"};

// The latest year ending in `twoDigits` that is not after `latestYear`.
int YearOfTwoDigits(int twoDigits, int latestYear) {
    const int year = latestYear - latestYear % 100 + twoDigits;
    return year <= latestYear ? year : year - 100;
}

// Reads the pieces of one form from left to right; every read fails (returns
// nullopt or false) unless the next characters are what it asks for.
class Scanner {
public:
    Scanner(std::string_view text, int latestYear) : text_(text), latestYear_(latestYear) {}

    bool AtEnd() const { return pos_ == text_.size(); }

    // A run of digits of `minDigits`..`maxDigits`; a longer run fails.
    std::optional<int> Number(std::size_t minDigits, std::size_t maxDigits) {
        const std::string_view digits = Run(platform::IsAsciiDigit);
        if (digits.size() < minDigits || digits.size() > maxDigits) return std::nullopt;
        int value = 0;
        for (char c : digits) value = value * 10 + (c - '0');
        return value;
    }

    std::optional<int> FullYear() { return Number(4, 4); }

    // Two digits or four.
    std::optional<int> ShortOrFullYear() {
        const std::size_t start = pos_;
        const std::optional<int> year = Number(2, 4);
        if (!year || pos_ - start == 3) return std::nullopt;
        if (pos_ - start == 4) return year;
        return YearOfTwoDigits(*year, latestYear_);
    }

    std::optional<int> MonthOrDay() { return Number(1, 2); }

    std::optional<int> MonthName() {
        const std::string_view word = Run(platform::IsAsciiLetter);
        for (std::size_t i = 0; i < kMonthNames.size(); ++i) {
            if (SameWord(word, kMonthNames[i]) || SameWord(word, kMonthNames[i].substr(0, 3))) {
                return static_cast<int>(i) + 1;
            }
        }
        return std::nullopt;
    }

    // "Jan" to "Dec": a capital and two small letters.
    std::optional<int> MonthAbbreviation() {
        const std::string_view word = Run(platform::IsAsciiLetter);
        if (word.size() != 3 || (word[0] & 0x20) != 0) return std::nullopt;
        for (std::size_t i = 0; i < kMonthNames.size(); ++i) {
            if ((word[0] | 0x20) == kMonthNames[i][0] && word.substr(1) == kMonthNames[i].substr(1, 2)) {
                return static_cast<int>(i) + 1;
            }
        }
        return std::nullopt;
    }

    bool Text(std::string_view expected) {
        if (text_.substr(pos_, expected.size()) != expected) return false;
        pos_ += expected.size();
        return true;
    }

    bool Blanks() { return !Run(IsBlank).empty(); }

    // Whatever follows fits.
    bool SkipRest() {
        pos_ = text_.size();
        return true;
    }

    std::optional<std::tuple<int, int, int>> Time() {
        const std::optional<int> hour = Number(1, 2);
        if (!hour || !Text(":")) return std::nullopt;
        const std::optional<int> minute = Number(2, 2);
        if (!minute) return std::nullopt;
        std::optional<int> second = 0;
        if (Text(":")) second = Number(2, 2);
        if (!second || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
        return std::tuple{*hour, *minute, *second};
    }

private:
    std::string_view Run(bool (*accepts)(char)) {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && accepts(text_[pos_])) ++pos_;
        return text_.substr(start, pos_ - start);
    }

    std::string_view text_;
    int latestYear_;
    std::size_t pos_ = 0;
};

// ParseDate's forms, in the tokens of ParseDateForms.
constexpr std::string_view kForms[] = {
    "Y/m/d", "Y/m/d t", "Y-m-d", "Y-m-d t", "Y年m月d日", "Y年m月", "d-M-y", "M-d-y", "M d, y", "d M y",
};

bool Store(std::optional<int> value, int& into) {
    if (value) into = *value;
    return value.has_value();
}

// The date written in `form`, day 1 when the form has none; not yet checked
// to exist.
std::optional<Date> ReadForm(std::string_view form, std::string_view text, int latestYear) {
    Scanner in(text, latestYear);
    Date date{0, 0, 1};
    for (const char token : form) {
        bool read = false;
        switch (token) {
            case 'Y': read = Store(in.FullYear(), date.year); break;
            case 'y': read = Store(in.ShortOrFullYear(), date.year); break;
            case 'm': read = Store(in.MonthOrDay(), date.month); break;
            case 'M': read = Store(in.MonthName(), date.month); break;
            case 'b': read = Store(in.MonthAbbreviation(), date.month); break;
            case 'd': read = Store(in.MonthOrDay(), date.day); break;
            case 't': read = in.Time().has_value(); break;
            case ' ': read = in.Blanks(); break;
            case '*': read = in.SkipRest(); break;
            default: read = in.Text(std::string_view(&token, 1)); break;
        }
        if (!read) return std::nullopt;
    }
    if (!in.AtEnd()) return std::nullopt;
    return date;
}

// What may stand between the year and month, or the month and day, of a
// date read by its digit runs. Anything else there (the escape sequences of a
// page read in the wrong charset, say) means the text is no date, though it
// holds three digit runs.
bool IsDateSeparator(std::string_view text) {
    static constexpr std::array<std::string_view, 6> kPieces = {" ", "/", "-", ".", "年", "月"};
    if (text.empty()) return false;
    while (!text.empty()) {
        const auto piece = std::ranges::find_if(kPieces, [text](std::string_view p) { return text.starts_with(p); });
        if (piece == kPieces.end()) return false;
        text.remove_prefix(piece->size());
    }
    return true;
}

// A run of at most four digits.
int RunValue(std::string_view digits) {
    int value = 0;
    for (const char c : digits) value = value * 10 + (c - '0');
    return value;
}

}  // namespace

bool ParseDateInto(std::string_view text, Date& date) {
    // Series files hold millions of dates, nearly all "yyyy/mm/dd": read in
    // place; any other text takes the forms one by one.
    const auto digit = [&](std::size_t i) { return platform::IsAsciiDigit(text[i]) ? text[i] - '0' : -1; };
    if (text.size() == 10 && text[4] == '/' && text[7] == '/') {
        const int digits[] = {digit(0), digit(1), digit(2), digit(3), digit(5), digit(6), digit(8), digit(9)};
        if (std::ranges::none_of(digits, [](int d) { return d < 0; })) {
            const int year = ((digits[0] * 10 + digits[1]) * 10 + digits[2]) * 10 + digits[3];
            const int month = digits[4] * 10 + digits[5];
            const int day = digits[6] * 10 + digits[7];
            if (!IsValidDate(year, month, day)) return false;
            date = {year, month, day};
            return true;
        }
    }
    const std::optional<Date> read = ParseDateForms(text, kForms, kLatestTwoDigitYear);
    if (read) date = *read;
    return read.has_value();
}

std::optional<Date> ParseDateForms(std::string_view text, std::span<const std::string_view> forms, int latestYear) {
    const std::string trimmed = TrimBlanks(text);
    for (const std::string_view form : forms) {
        const std::optional<Date> read = ReadForm(form, trimmed, latestYear);
        if (read && IsValidDate(read->year, read->month, read->day)) return read;
    }
    return std::nullopt;
}

std::optional<Date> ParseDigitRunsDate(std::string_view text, int latestYear) {
    std::array<std::string_view, 3> runs;
    std::size_t found = 0;
    std::size_t pos = 0;
    std::size_t afterRun = 0;
    while (found < runs.size() && pos < text.size()) {
        if (!platform::IsAsciiDigit(text[pos])) {
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        if (found > 0 && !IsDateSeparator(text.substr(afterRun, start - afterRun))) return std::nullopt;
        while (pos < text.size() && platform::IsAsciiDigit(text[pos])) ++pos;
        runs[found++] = text.substr(start, pos - start);
        afterRun = pos;
    }
    if (found < runs.size() || runs[0].size() == 1 || runs[0].size() == 3 || runs[0].size() > 4) return std::nullopt;
    if (runs[1].size() > 2 || runs[2].size() > 2) return std::nullopt;
    const int year = RunValue(runs[0]);
    Date date{runs[0].size() == 2 ? YearOfTwoDigits(year, latestYear)
              : year > latestYear ? 1900 + year % 100
                                  : year,
              RunValue(runs[1]), RunValue(runs[2])};
    if (!IsValidDate(date.year, date.month, date.day)) return std::nullopt;
    return date;
}

std::optional<Date> ParseDate(std::string_view text) {
    Date date;
    if (!ParseDateInto(text, date)) return std::nullopt;
    return date;
}

std::optional<std::tuple<int, int, int>> ParseTimeText(std::string_view text) {
    const std::string trimmed = TrimBlanks(text);
    Scanner in(trimmed, kLatestTwoDigitYear);
    std::optional<std::tuple<int, int, int>> time = in.Time();
    if (!in.AtEnd()) return std::nullopt;
    return time;
}

}  // namespace platform

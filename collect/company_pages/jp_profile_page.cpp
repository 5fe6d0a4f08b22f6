/*
 * Reads a Japanese company-profile page, held as a table of cells, into a profile record.
 * CheckJapanProfilePage runs first: it scans from cell 1,1 for the company name and for the cell
 * where the profile starts. ParseJapanProfile then scans from that start, trying every label on
 * every cell and writing the value to the right of a label into that label's text field. It then
 * blanks founding and listing dates later than today and brings texts into stored form. Last, it
 * turns the count, age and income fields into plain numbers.
 */
#include "collect/company_pages/jp_profile_page.h"

#include <array>
#include <optional>
#include <string>

#include "collect/company_pages/profile_numbers.h"
#include "collect/web/label_lookup.h"
#include "collect/web/page_cell_scan.h"
#include "common/text/narrow_text.h"
#include "common/text/web_text.h"
#include "platform/numbers/date.h"
#include "platform/numbers/date_parse.h"
#include "platform/text/utf8_text.h"

namespace collect {

namespace {

// Text field of the company name, written by the page check and then stripped of its code by
// Normalise.
constexpr std::size_t kName = 1;
// Length of the "yyyy/mm" prefix of DateText output, so "2001/03/01" is cut to "2001/03".
constexpr std::size_t kDateMonthLength = 7;  // "yyyy/mm"
constexpr const char* kNoDate = "1900/01/01";

// One label: the cell text to match, whether the match is by equality (exact) or by containment,
// and the index of the profile text field that takes the value.
struct Lookup {
    const char* label;
    bool exact;
    std::size_t field;
};

// The labels in the order they are tried on every cell.
constexpr std::array<Lookup, 17> kLookups{{
    {"特色", false, 11},
    {"連結事業", false, 14},
    {"本社所在地", true, 15},
    {"最寄り駅", false, 16},
    {"電話番号", false, 17},
    {"英文社名", false, 2},
    {"決算", true, 18},
    {"設立年月日", false, 19},
    {"代表者名", false, 20},
    {"従業員数（単独", false, 22},
    {"従業員数（連結", false, 23},
    {"業種分類", false, 24},
    {"市場名", false, 25},
    {"単元株数", false, 28},
    {"上場年月日", false, 35},
    {"平均年齢", false, 36},
    {"平均年収", false, 37},
}};

// A cell containing any of these ends the check scan with 0 returned, unless the same cell also
// contains "会社概要", which is tested first.
constexpr const char* kNoProfileMarkers[] = {"指定された URL は存在しません", "一致する銘柄はありません",
                                             "一致する企業はありません", "見つかりませんでした"};

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Removes every occurrence of `part`, then trims, so an address followed by "[周辺地図]" keeps only
// the address.
std::string WithoutAll(std::string text, const char* part) {
    common::ReplaceInPlace(text, part, "");
    return platform::TrimBlanks(text);
}

// The company name without the code the page puts after it in 【 】.
std::string WithoutCode(const std::string& name) {
    // Uses the last 【 so that a bracket inside the name itself survives; a name without 【 is
    // returned unchanged and untrimmed.
    const std::size_t bracket = name.rfind("【");
    return bracket == std::string::npos ? name : platform::TrimBlanks(name.substr(0, bracket));
}

// A founding date that ParseDate reads from the narrowed text becomes DateText; otherwise the
// original, un-narrowed text stays.
std::string DateOrSame(const std::string& text) {
    const std::optional<platform::Date> date = platform::ParseDate(common::ToNarrow(text));
    return date ? platform::DateText(*date) : text;
}

// "2001年3月1日" as "2001/03/01" and "2001年3月" as "2001/03" (in wide digits
// too, and in each form StatedProfileDay reads); a listing date the page
// does not give, or does not give as a date, as 1900/01/01.
std::string ListingDate(const std::string& text) {
    const std::string trimmed = platform::TrimBlanks(common::ToNarrow(text));
    // A month of 0 ("2001年0月") is treated as no date rather than as a year alone.
    if (trimmed.empty() || trimmed == "-" || Contains(trimmed, "年0月")) return kNoDate;
    const std::optional<platform::Date> date = StatedProfileDay(trimmed);
    if (!date) return kNoDate;
    const std::string full = platform::DateText(*date);
    // "2001年3月": StatedProfileDay gives the 1st of March, DateText gives "2001/03/01", and without
    // "日" only "2001/03" is kept.
    return Contains(trimmed, "日") ? full : full.substr(0, kDateMonthLength);
}

// Field 17 and the English name are narrowed only; the address loses its map link and the
// nearest-station text loses "～".
void Normalise(marketdata::CpiRec& profile) {
    std::array<std::string, marketdata::kCpiTextCount + 1>& text = profile.Text;
    text[kName] = WithoutCode(text[kName]);
    text[15] = WithoutAll(text[15], "[周辺地図]");
    text[16] = WithoutAll(text[16], "～");
    text[17] = common::ToNarrow(text[17]);
    text[2] = common::ToNarrow(text[2]);
    text[19] = DateOrSame(text[19]);
    text[35] = ListingDate(text[35]);
}

constexpr NumberUnit kPersons[] = {{"人"}};
constexpr NumberUnit kYears[] = {{"歳"}};
// Thousands of yen; a page may give millions.
constexpr NumberUnit kThousandYen[] = {{"千円"}, {"百万円", 1000}};

constexpr ProfileDate kDates[] = {{19, "設立年月日"}, {35, "上場年月日"}};

// A page that says "単元株制度なし" gets unit shares "1" instead of a warning.
constexpr ProfileNumber kNumbers[] = {
    {22, "従業員数（単独）", "", "", kPersons},
    {23, "従業員数（連結）", "", "", kPersons},
    {28, "単元株数", "単元株制度なし", "1", kShareCountUnits},
    {36, "平均年齢", "", "", kYears},
    {37, "平均年収", "", "", kThousandYen},
};

}  // namespace

std::int32_t CheckJapanProfilePage(const PageCellTable& pageText, marketdata::CpiRec& profile, std::int32_t& startRow,
                                   std::int32_t& startCol) {
    // Clears the name and field 9 so a reused record does not keep values from an earlier page.
    profile.Text[kName].clear();
    profile.Text[9].clear();
    std::int32_t found = 0;
    ScanPageCells(pageText, 1, 1, [&](std::int32_t row, std::int32_t col, const std::string& text) {
        if (profile.Text[kName].empty() && Contains(text, "企業情報検索")) {
            // Only the first search-box cell is used; the name is the trimmed cell directly below
            // it.
            profile.Text[kName] = platform::TrimBlanks(pageText.At(row + 1, col));
        }
        if (Contains(text, "会社概要")) {
            startRow = row;
            startCol = col;
            found = row;
            // Returning false stops the scan at the first profile start.
            return false;
        }
        for (const char* marker : kNoProfileMarkers) {
            if (Contains(text, marker)) return false;
        }
        return true;
    });
    return found;
}

void ParseJapanProfile(const marketdata::CdmRec& company, marketdata::CpiRec& profile, const PageCellTable& pageText,
                       std::int32_t startRow, std::int32_t startCol) {
    // The key comes from the company whatever the page yields.
    profile.Key = company.Key;
    // Shared count of values found across all cells; it is handed to each lookup call.
    std::int32_t filled = 0;
    const auto read = [&](std::int32_t row, std::int32_t col, const std::string& text) {
        for (const Lookup& lookup : kLookups) {
            std::string& target = profile.Text[lookup.field];
            if (lookup.exact) {
                LookupLabelValueExact(text, kRight, "", filled, lookup.label, target, pageText, row, col);
            } else {
                LookupLabelValueContains(text, kRight, "", filled, lookup.label, target, pageText, row, col);
            }
        }
        // Scanning continues only while fewer values have been found than there are labels.
        return filled < static_cast<std::int32_t>(kLookups.size());
    };
    ScanPageCells(pageText, startRow, startCol, read);
    // Dates are checked on the raw texts, before Normalise. A listing date blanked here then
    // becomes 1900/01/01 in ListingDate.
    BlankProfileDatesAhead(kDates, company, "ACPJP30M", platform::Now().date, profile.Text);
    Normalise(profile);
    ReadProfileNumbers(kNumbers, company, "ACPJP30M", profile.Text);
}

}  // namespace collect

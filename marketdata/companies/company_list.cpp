/*
 * Converts company-list records to and from their tab lines, and maps them to and from industry
 * entries. Texts 11 to 21 of an entry and ListText 8 to 18 of a company are the same eleven
 * values, moved by the same index shift in both directions.
 */
#include "marketdata/companies/company_list.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "marketdata/records/text_record_line.h"

namespace marketdata {

namespace {

// Texts 11-21 of an industry entry: its three code-master texts and the names
// of its levels "0020" to "0090".
constexpr std::size_t kFirstIndustryText = 11;
constexpr std::size_t kLastIndustryText = 21;
constexpr std::size_t kFirstListText = 8;

}  // namespace

void ListRecToLine(const ListRec& rec, std::string& line) {
    const std::string flag = FitField(rec.ListFlag, 1, "ListFlag");
    const std::string code = FitField(rec.ListCode, kCodeWidth, "ListCode");
    // The line is the key fields, then flag, code and ListText 1 to 29: 2 + 29 = 31 fields after
    // the key. Element 0 of ListText is skipped.
    std::vector<const std::string*> fields{&flag, &code};
    fields.reserve(kListFieldCount - kKeyFieldCount);
    for (std::size_t n = 1; n < rec.ListText.size(); ++n) fields.push_back(&rec.ListText[n]);
    TextRecordToLine(rec.Key, fields, line);
}

bool LineToListRec(std::string_view line, ListRec& rec) {
    const std::vector<std::string_view> fields = SplitTabs(line);
    if (static_cast<long>(fields.size()) != kListFieldCount) return false;
    // The record is parsed into a local first and moved into rec only after every field has been
    // read.
    ListRec read;
    long position = 0;
    KeyFromFields(fields, position, read.Key);
    read.ListFlag = FitField(NextField(fields, position), 1, "ListFlag");
    read.ListCode = FitField(NextField(fields, position), 4, "ListCode");
    for (long n = 1; n <= kListTextCount; ++n) {
        read.ListText[static_cast<std::size_t>(n)] = std::string(NextField(fields, position));
    }
    rec = std::move(read);
    return true;
}

void CopyListRec(const IndustryRec& industry, ListRec& rec) {
    rec.Key = industry.Key;
    rec.ListCode = industry.Fixed4;
    for (std::size_t n = kFirstIndustryText; n <= kLastIndustryText; ++n) {
        // The index shifts by 3: text 11 goes to ListText 8 and text 21 to ListText 18. ListFlag
        // and the other texts keep what rec already held.
        rec.ListText[kFirstListText + n - kFirstIndustryText] = industry.Text[n];
    }
}

void ListRecToIndustryRec(const ListRec& company, IndustryRec& entry) {
    // The entry is reset first, so every text not set below is empty. The fixed fields are one and
    // six blanks.
    entry = IndustryRec{};
    entry.Key = company.Key;
    entry.Fixed1 = " ";
    entry.Fixed4 = company.ListCode;
    entry.Fixed6 = "      ";
    for (std::size_t n = kFirstIndustryText; n <= kLastIndustryText; ++n) {
        entry.Text[n] = company.ListText[kFirstListText + n - kFirstIndustryText];
    }
    entry.Text[kIndustryOwnNameText] = company.ListText[1];
}

}  // namespace marketdata

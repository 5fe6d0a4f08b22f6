/*
 * Converts the sixteen-field Key to and from its tab-separated line and its fixed-width binary
 * record, and fits each value to its field width. One table of fields in line order, holding
 * member pointers, widths and names, drives every conversion, so a field is added or moved in one
 * place. FitField pads or cuts by characters and logs a cut; the Assign and Append variants skip
 * building a new string when a value already fits. Readers walk a field list with NextField, which
 * raises error 9 past its end.
 */
#include "marketdata/records/key.h"

#include <array>

#include "common/logs/logs.h"
#include "common/state/run_state.h"
#include "platform/files/record_io.h"
#include "platform/text/field_text.h"
#include "platform/text/utf8_text.h"
#include "platform/trapped_error.h"

namespace marketdata {

namespace {

// One row of the field table: its place, the Key member it reads and writes, its width taken from
// kKeyFieldWidths by place, and the name used in truncation warnings.
struct KeyField {
    constexpr KeyField(KeyPlace place, std::string Key::*member, const char* name)
        : place(place), member(member), width(kKeyFieldWidths[place - 1]), name(name) {}

    KeyPlace place;
    std::string Key::*member;
    std::size_t width;
    const char* name;
};

// The sixteen fields in line order.
constexpr std::array<KeyField, kKeyFieldCount> kKeyFields{{
    {kPlaceMarket, &Key::Market, "Market"},
    {kPlaceCode1, &Key::Code1, "Code1"},
    {kPlaceCategory, &Key::Category, "Category"},
    {kPlaceIndCode0020, &Key::IndCode0020, "IndCode0020"},
    {kPlaceIndCode0030, &Key::IndCode0030, "IndCode0030"},
    {kPlaceIndCode0040, &Key::IndCode0040, "IndCode0040"},
    {kPlaceIndCode0050, &Key::IndCode0050, "IndCode0050"},
    {kPlaceIndCode0060, &Key::IndCode0060, "IndCode0060"},
    {kPlaceIndCode0070, &Key::IndCode0070, "IndCode0070"},
    {kPlaceIndCode0080, &Key::IndCode0080, "IndCode0080"},
    {kPlaceIndCode0090, &Key::IndCode0090, "IndCode0090"},
    {kPlaceCorpCode, &Key::CorpCode, "CorpCode"},
    {kPlaceFlag1, &Key::Flag1, "Flag1"},
    {kPlaceFlag2, &Key::Flag2, "Flag2"},
    {kPlaceUpdateDate, &Key::UpdateDate, "UpdateDate"},
    {kPlaceUpdateTime, &Key::UpdateTime, "UpdateTime"},
}};
// Checked at compile time: row i holds place i + 1, so walking the table gives line order and each
// row's width matches its position in kKeyFieldWidths.
static_assert(
    [] {
        for (std::size_t i = 0; i < kKeyFields.size(); ++i) {
            if (kKeyFields[i].place != i + 1) return false;
        }
        return true;
    }(),
    "the table is in line order");

// A text of ASCII alone, as nearly every field is, has as many characters as bytes.
bool FitsAsItIs(std::string_view value, std::size_t width) {
    // Bytes are compared first; characters are counted only when a non-ASCII byte is present. E.g.
    // at width 4, "ab" plus one two-byte character is 4 bytes but 3 characters, so it does not fit
    // as it is and goes through padding.
    return value.size() == width && (platform::IsAscii(value) || platform::CharCount(value) == width);
}

}  // namespace

void RaiseSubscriptOutOfRange(const std::string& source) {
    // Throws a TrappedError carrying error number 9, the message and the source name; the caller
    // never gets control back.
    throw platform::TrappedError(9, "インデックスが有効範囲にありません。", source);
}

std::string FitField(std::string_view value, std::size_t width, std::string_view fieldName) {
    // Exact fit: returned as a copy with no padding, counting or log line.
    if (FitsAsItIs(value, width)) return std::string(value);
    // Padding and cutting count characters, not bytes: e.g. "AB" at width 4 becomes "AB" and two
    // blanks.
    std::string fitted = platform::PadRightChars(value, width);
    // Only a cut is logged: e.g. a 25-character CorpCode at width 20 loses 5 characters, and the
    // warning names the field, the width and the full original value.
    if (platform::CharCount(value) > width) {
        const common::RunState& state = common::State();
        common::WriteErrorLog(state.errorLogOn, state.procedureId, common::log_tag::kWarning, "00",
                              "項目が桁数を超えたため切り詰めました。　" + std::string(fieldName) + "(" +
                                  std::to_string(width) + ")=" + std::string(value));
    }
    return fitted;
}

void AssignFittedField(std::string& member, std::string_view value, std::size_t width, std::string_view fieldName) {
    if (FitsAsItIs(value, width)) {
        // Cleared and appended: cheaper than a general replacement.
        member.clear();
        member.append(value);
    } else {
        member = FitField(value, width, fieldName);
    }
}

void AppendFittedField(std::string& line, std::string_view value, std::size_t width, std::string_view fieldName) {
    if (FitsAsItIs(value, width)) {
        platform::AppendFieldText(line, value);
    } else {
        platform::AppendFieldText(line, FitField(value, width, fieldName));
    }
}

void InitKey(std::string_view market, std::string_view code1, std::string_view category, std::string_view indCode0020,
             Key& key) {
    // The four values in table order, so index i lines up with row i for Market, Code1, Category
    // and IndCode0020.
    const std::array<std::string_view, 4> given{market, code1, category, indCode0020};
    for (std::size_t i = 0; i < kKeyFields.size(); ++i) {
        const KeyField& field = kKeyFields[i];
        // Rows past the fourth are fitted from an empty view, so they come out as blanks of their
        // width.
        key.*field.member = FitField(i < given.size() ? given[i] : std::string_view{}, field.width, field.name);
    }
}

void KeyToLine(const Key& key, std::string& line) {
    line.clear();
    line.reserve(kKeyLineLength);
    for (const KeyField& field : kKeyFields) {
        // A TAB goes before every field but the first: fifteen separators for sixteen fields.
        if (&field != &kKeyFields.front()) line += '\t';
        // Fitted again on the way out, so a Key whose members were set without fitting still
        // yields full-width fields.
        AppendFittedField(line, key.*field.member, field.width, field.name);
    }
}

std::vector<std::string_view> SplitTabs(std::string_view line) { return platform::SplitAt(line, '\t'); }

std::vector<std::string_view> FieldsToArray(std::span<const std::string_view> pieces) {
    std::vector<std::string_view> array;
    array.reserve(pieces.size() + 1);
    array.emplace_back();
    array.insert(array.end(), pieces.begin(), pieces.end());
    return array;
}

std::string_view NextField(std::span<const std::string_view> fields, long& position) {
    if (position < 0 || static_cast<std::size_t>(position) >= fields.size()) {
        RaiseSubscriptOutOfRange("NextField");
    }
    // Post-increment: the field at the old position is returned, and the caller's position then
    // names the next one.
    return fields[static_cast<std::size_t>(position++)];
}

void KeyFromFields(std::span<const std::string_view> fields, long& position, Key& key) {
    for (const KeyField& field : kKeyFields) {
        // A list with fewer than sixteen fields left raises error 9 part way through, after the
        // earlier members have been assigned.
        AssignFittedField(key.*field.member, NextField(fields, position), field.width, field.name);
    }
}

void WriteKeyRecord(platform::RecordWriter& out, const Key& key) {
    for (const KeyField& field : kKeyFields) out.FixedText(key.*field.member, field.width);
}

void ReadKeyRecord(platform::RecordReader& in, Key& key) {
    // Values read here are taken at the widths WriteKeyRecord wrote, in the same table order,
    // without being fitted or logged.
    for (const KeyField& field : kKeyFields) key.*field.member = in.FixedText(field.width);
}

void CdmKeyString(const Key& key, std::string& identity) {
    identity = KeyIdentity(key.Market, key.Category, key.CorpCode);
}

std::string KeyIdentity(std::string_view market, std::string_view category, std::string_view corpCode) {
    // Each part is fitted to its own width, so the boundaries are fixed: 3 + 4 + 20 = 27
    // characters in all.
    return FitField(market, kMarketWidth, "Market") + FitField(category, kCodeWidth, "Category") +
           FitField(corpCode, kCorpCodeWidth, "CorpCode");
}

}  // namespace marketdata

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

struct KeyField {
    std::string Key::*member;
    std::size_t width;
    const char* name;
};

// The sixteen fields in line order.
constexpr std::array<KeyField, kKeyFieldCount> kKeyFields{{
    {&Key::Market, kMarketWidth, "Market"},
    {&Key::Code1, kCodeWidth, "Code1"},
    {&Key::Category, kCodeWidth, "Category"},
    {&Key::IndCode0020, kCodeWidth, "IndCode0020"},
    {&Key::IndCode0030, kCodeWidth, "IndCode0030"},
    {&Key::IndCode0040, kCodeWidth, "IndCode0040"},
    {&Key::IndCode0050, kCodeWidth, "IndCode0050"},
    {&Key::IndCode0060, kCodeWidth, "IndCode0060"},
    {&Key::IndCode0070, kCodeWidth, "IndCode0070"},
    {&Key::IndCode0080, kCodeWidth, "IndCode0080"},
    {&Key::IndCode0090, kCodeWidth, "IndCode0090"},
    {&Key::CorpCode, kCorpCodeWidth, "CorpCode"},
    {&Key::Flag1, kFlagWidth, "Flag1"},
    {&Key::Flag2, kFlagWidth, "Flag2"},
    {&Key::UpdateDate, kUpdateDateWidth, "UpdateDate"},
    {&Key::UpdateTime, kUpdateTimeWidth, "UpdateTime"},
}};
static_assert(
    [] {
        std::size_t sum = 0;
        for (const KeyField& field : kKeyFields) sum += field.width;
        return sum;
    }() == kKeyRecordLength,
    "the record length is the sum of the field widths");

// A text of ASCII alone, as nearly every field is, has as many characters as bytes.
bool FitsAsItIs(std::string_view value, std::size_t width) {
    return value.size() == width && (platform::IsAscii(value) || platform::CharCount(value) == width);
}

}  // namespace

void RaiseSubscriptOutOfRange(const std::string& source) {
    throw platform::TrappedError(9, "インデックスが有効範囲にありません。", source);
}

std::string FitField(std::string_view value, std::size_t width, std::string_view fieldName) {
    if (FitsAsItIs(value, width)) return std::string(value);
    std::string fitted = platform::PadRightChars(value, width);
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

void InitKey(std::string_view market, std::string_view code1, std::string_view category,
             std::string_view indCode0020, Key& key) {
    const std::array<std::string_view, 4> given{market, code1, category, indCode0020};
    for (std::size_t i = 0; i < kKeyFields.size(); ++i) {
        const KeyField& field = kKeyFields[i];
        key.*field.member = FitField(i < given.size() ? given[i] : std::string_view{}, field.width, field.name);
    }
}

void KeyToLine(const Key& key, std::string& line) {
    line.clear();
    line.reserve(kKeyLineLength);
    for (const KeyField& field : kKeyFields) {
        if (&field != &kKeyFields.front()) line += '\t';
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
    return fields[static_cast<std::size_t>(position++)];
}

void KeyFromFields(std::span<const std::string_view> fields, long& position, Key& key) {
    for (const KeyField& field : kKeyFields) {
        AssignFittedField(key.*field.member, NextField(fields, position), field.width, field.name);
    }
}

void WriteKeyRecord(platform::RecordWriter& out, const Key& key) {
    for (const KeyField& field : kKeyFields) out.FixedText(key.*field.member, field.width);
}

void ReadKeyRecord(platform::RecordReader& in, Key& key) {
    for (const KeyField& field : kKeyFields) key.*field.member = in.FixedText(field.width);
}

void CdmKeyString(const Key& key, std::string& identity) {
    identity = FitField(key.Market, kMarketWidth, "Market") + FitField(key.Category, kCodeWidth, "Category") +
               FitField(key.CorpCode, kCorpCodeWidth, "CorpCode");
}

}  // namespace marketdata

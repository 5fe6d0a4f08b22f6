/*
 * Converts records that are a Key plus texts to and from tab-separated lines: the key fields go
 * through KeyToLine, then the texts follow in pointer-list order.
 */
#include "marketdata/records/text_record_line.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/text/field_text.h"

namespace marketdata {

void TextRecordToLine(const Key& key, std::span<const std::string* const> texts, std::string& line) {
    KeyToLine(key, line);
    for (const std::string* text : texts) {
        line += '\t';
        platform::AppendFieldText(line, *text);
    }
}

bool LineToTextRecord(std::string_view line, Key& key, std::span<std::string* const> texts) {
    const std::vector<std::string_view> fields = SplitTabs(line);
    // The count is checked before anything is assigned: a record of three texts needs exactly 19
    // fields.
    if (fields.size() != static_cast<std::size_t>(kKeyFieldCount) + texts.size()) return false;
    long position = 0;
    KeyFromFields(fields, position, key);
    for (std::string* text : texts) *text = NextField(fields, position);
    return true;
}

void CopyTexts(std::span<std::string* const> target, std::span<const std::string* const> source) {
    // Only the shorter list is copied; extra targets keep their values.
    const std::size_t count = std::min(target.size(), source.size());
    for (std::size_t i = 0; i < count; ++i) *target[i] = *source[i];
}

}  // namespace marketdata

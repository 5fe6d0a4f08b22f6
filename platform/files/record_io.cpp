#include "platform/files/record_io.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <stdexcept>
#include <utility>

#include "platform/text/cp932.h"
#include "platform/text/utf8_text.h"

namespace platform {

void RecordWriter::Int16(std::int16_t value) { Unsigned(static_cast<std::uint16_t>(value), 2); }

void RecordWriter::Int32(std::int32_t value) { Unsigned(static_cast<std::uint32_t>(value), 4); }

void RecordWriter::CurrencyRaw(std::int64_t value) { Unsigned(static_cast<std::uint64_t>(value), 8); }

void RecordWriter::Double(double value) { Unsigned(std::bit_cast<std::uint64_t>(value), 8); }

void RecordWriter::FixedText(std::string_view utf8, std::size_t bytes) {
    // A text of ASCII alone that fits, as most do, is its own CP932 form.
    if (utf8.size() <= bytes && IsAscii(utf8)) {
        data_ += utf8;
        data_.append(bytes - utf8.size(), ' ');
        return;
    }
    // Encoded straight into the record and padded there; a text too long for
    // its field is taken back and cut at a whole character.
    const std::size_t start = data_.size();
    std::size_t unmappable = AppendCp932(utf8, data_);
    if (data_.size() - start > bytes) {
        data_.resize(start);
        unmappable = AppendCp932(PadToCp932Bytes(utf8, bytes), data_);
    }
    data_.append(bytes - (data_.size() - start), ' ');
    unmappable_ += unmappable;
}

void RecordWriter::VarText(std::string_view utf8) {
    // A text of ASCII alone, as most are, is its own CP932 form.
    if (utf8.size() <= std::numeric_limits<std::uint16_t>::max() && IsAscii(utf8)) {
        Unsigned(utf8.size(), 2);
        data_ += utf8;
        return;
    }
    // Encoded straight into the record behind room for its length, which is
    // filled in once known; a text too long for it is taken back.
    const std::size_t start = data_.size();
    data_.append(2, '\0');
    const std::size_t unmappable = AppendCp932(utf8, data_);
    const std::size_t length = data_.size() - start - 2;
    if (length > std::numeric_limits<std::uint16_t>::max()) {
        data_.resize(start);
        throw std::length_error("record text of " + std::to_string(length) + " bytes does not fit a 16-bit length");
    }
    unmappable_ += unmappable;
    PutUnsigned(length, 2, start);
}

void RecordWriter::Bytes(std::string_view raw) { data_ += raw; }

void RecordWriter::Unsigned(std::uint64_t value, std::size_t bytes) {
    // Laid out beside the record and appended at once: a record holds dozens of numbers.
    char little[sizeof value];
    for (std::size_t i = 0; i < bytes; ++i, value >>= 8) little[i] = static_cast<char>(value & 0xFF);
    data_.append(little, bytes);
}

void RecordWriter::PutUnsigned(std::uint64_t value, std::size_t bytes, std::size_t at) {
    for (std::size_t i = 0; i < bytes; ++i, value >>= 8) data_[at + i] = static_cast<char>(value & 0xFF);
}

std::string RecordReader::FixedText(std::size_t bytes) {
    const std::string_view raw = Take(bytes, "FixedText");
    if (raw.find('\0') == std::string_view::npos) {
        // A text of ASCII alone, as most are, reads as it is stored.
        if (IsAscii(raw)) return std::string(raw);
        return Decode(raw);
    }
    std::string blanked(raw);
    std::replace(blanked.begin(), blanked.end(), '\0', ' ');
    return Decode(blanked);
}

std::string RecordReader::VarText() {
    std::string text;
    VarText(text);
    return text;
}

void RecordReader::VarText(std::string& out) {
    const std::size_t length = Unsigned(2, "VarText length");
    const std::string_view raw = Take(length, "VarText");
    out.clear();
    invalid_ += AppendFromCp932(raw, out);
}

std::string_view RecordReader::Bytes(std::size_t bytes) { return Take(bytes, "Bytes"); }

void RecordReader::Skip(std::size_t bytes) { Take(bytes, "Skip"); }

void RecordReader::RaiseTooShort(std::size_t bytes, const char* field) const {
    throw std::out_of_range(std::string("record too short: ") + field + " of " + std::to_string(bytes) +
                            " bytes at position " + std::to_string(pos_) + ", " + std::to_string(remaining()) +
                            " left");
}

std::string RecordReader::Decode(std::string_view raw) {
    DecodeResult decoded = FromCp932(raw);
    invalid_ += decoded.invalid;
    return std::move(decoded.text);
}

}  // namespace platform

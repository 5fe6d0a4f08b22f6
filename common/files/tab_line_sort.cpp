#include "common/files/tab_line_sort.h"

#include <algorithm>
#include <utility>

#include "common/files/text_file_io.h"
#include "platform/text/utf8_text.h"
#include "platform/trapped_error.h"

namespace common {

namespace {

constexpr long kSubscriptOutOfRange = 9;
constexpr long kInvalidCall = 5;

// Staged progress of the analysis program's sort; does nothing without a record.
class SortProgress {
public:
    explicit SortProgress(MSGRec* msg) : msg_(msg) {
        if (!msg_) return;
        if (msg_->StageCount <= 0) {
            msg_->StageCount = 3;
            msg_->StagesDone = 0;
        }
        Show(0);
    }

    void Begin(long denominator) {
        if (!msg_) return;
        msg_->lngDenominator = denominator;
        msg_->lngNumerator = 0;
    }
    void Show(long numerator) {
        if (!msg_) return;
        msg_->lngNumerator = numerator;
        ShowStagedProgress(*msg_);
    }
    void Finish() {
        if (!msg_) return;
        Show(msg_->lngDenominator);
    }
    void NextStage() {
        if (!msg_) return;
        msg_->lngNumerator = 0;
        ++msg_->StagesDone;
        ShowStagedProgress(*msg_);
    }
    bool On() const { return msg_ != nullptr; }

private:
    MSGRec* msg_;
};

// The order of the lines by their keys, equal keys in input order, with the
// key building and the sort as two stages of progress.
std::vector<std::size_t> SortedOrder(const std::vector<std::string>& lines, const LineKeyMaker& maker,
                                     SortProgress& progress) {
    const long n = static_cast<long>(lines.size());
    progress.Begin(n);
    const long step = LineProgressStep(n);
    // The keys of all lines in one text, line i's ending at ends[i]: no key
    // takes a string of its own.
    std::string keyText;
    std::vector<std::size_t> ends;
    ends.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        maker.AppendKeyOf(lines[i], keyText);
        ends.push_back(keyText.size());
        const long b = static_cast<long>(i) + 1;
        if (progress.On() && b >= 2 && b % step == 0) progress.Show(b);
    }
    progress.Finish();
    progress.NextStage();

    progress.Begin(1);
    // Each key beside its line's index, so that a comparison looks nowhere else.
    struct KeyedLine {
        std::string_view key;
        std::size_t index;
    };
    std::vector<KeyedLine> keyed(lines.size());
    for (std::size_t i = 0, from = 0; i < keyed.size(); from = ends[i++]) {
        keyed[i] = {std::string_view(keyText).substr(from, ends[i] - from), i};
    }
    // The input index breaks ties, so equal keys keep their input order.
    std::sort(keyed.begin(), keyed.end(), [](const KeyedLine& a, const KeyedLine& b) {
        const int compared = a.key.compare(b.key);
        return compared < 0 || (compared == 0 && a.index < b.index);
    });
    std::vector<std::size_t> order(keyed.size());
    for (std::size_t p = 0; p < keyed.size(); ++p) order[p] = keyed[p].index;
    progress.Finish();
    progress.NextStage();
    return order;
}

void SortLines(std::vector<std::string>& lines, const SortKeyRec& keys, MSGRec* msg, const char* source) {
    const LineKeyMaker maker(keys, source);
    SortProgress progress(msg);
    const std::vector<std::size_t> order = SortedOrder(lines, maker, progress);
    // Each data line is moved once, straight to its place.
    std::vector<std::string> sorted;
    sorted.reserve(lines.size());
    for (const std::size_t i : order) sorted.push_back(std::move(lines[i]));
    lines.swap(sorted);
    progress.NextStage();
}

}  // namespace

void CheckKeyCount(long keyCount, const char* source) {
    if (keyCount > kMaxKeyFields) {
        throw platform::TrappedError(kSubscriptOutOfRange, "インデックスが有効範囲にありません。", source);
    }
}

LineKeyMaker::LineKeyMaker(const SortKeyRec& keys, const char* source) {
    CheckKeyCount(keys.KeyCount, source);
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (long j = 1; j <= keys.KeyCount; ++j) {
        const long start = keys.KeyStart[static_cast<std::size_t>(j)];
        const long length = keys.KeyLength[static_cast<std::size_t>(j)];
        if (start < 1 || length < 0) {
            throw platform::TrappedError(kInvalidCall, "プロシージャの呼び出し、または引数が不正です。", source);
        }
        const auto first = static_cast<std::size_t>(start - 1);
        spans.emplace_back(first, first + static_cast<std::size_t>(length));
        bounds_.push_back(spans.back().first);
        bounds_.push_back(spans.back().second);
    }
    std::sort(bounds_.begin(), bounds_.end());
    bounds_.erase(std::unique(bounds_.begin(), bounds_.end()), bounds_.end());
    const auto indexOf = [&](std::size_t position) {
        return static_cast<std::size_t>(std::lower_bound(bounds_.begin(), bounds_.end(), position) - bounds_.begin());
    };
    for (const auto& [first, end] : spans) fields_.push_back({indexOf(first), indexOf(end)});
}

std::string LineKeyMaker::KeyOf(std::string_view line) const {
    std::string key;
    AppendKeyOf(line, key);
    return key;
}

void LineKeyMaker::AppendKeyOf(std::string_view line, std::string& out) const {
    std::array<std::size_t, 2 * kMaxKeyFields> offsets{};
    if (platform::IsAscii(line.substr(0, bounds_.empty() ? 0 : bounds_.back()))) {
        // Where the key lies the characters are the bytes.
        for (std::size_t k = 0; k < bounds_.size(); ++k) offsets[k] = std::min(bounds_[k], line.size());
    } else {
        // One walk over the line finds the byte offset of every field bound.
        std::size_t pos = 0;
        std::size_t chars = 0;
        for (std::size_t k = 0; k < bounds_.size(); ++k) {
            char32_t ignored = 0;
            while (chars < bounds_[k] && pos < line.size()) {
                platform::NextCodePoint(line, pos, ignored);
                ++chars;
            }
            offsets[k] = pos;
        }
    }
    for (const Field& field : fields_) {
        out.append(line.substr(offsets[field.from], offsets[field.to] - offsets[field.from]));
    }
}

void SortLinesByKeys(std::vector<std::string>& lines, const SortKeyRec& keys) {
    SortLines(lines, keys, nullptr, "SortLinesByKeys");
}

void SortLinesByKeysWithProgress(MSGRec& msg, std::vector<std::string>& lines, const SortKeyRec& keys) {
    SortLines(lines, keys, &msg, "SortLinesByKeysWithProgress");
}

std::vector<std::size_t> SortedLineIndices(const std::vector<std::string>& lines, const SortKeyRec& keys,
                                           const char* source) {
    SortProgress none(nullptr);
    return SortedOrder(lines, LineKeyMaker(keys, source), none);
}

}  // namespace common

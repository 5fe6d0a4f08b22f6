/*
 * Maps "Application\Section\Key" paths onto the platform's per-user settings store and derives
 * integer and currency values from the text it holds. Every read and write goes through
 * SplitSettingPath, which hands a malformed path to the application-error end. The file also
 * builds the programs' own and indexed key paths and reports a store that the platform replaced.
 */
#include "common/settings/settings.h"

#include <optional>
#include <vector>

#include "common/logs/logs.h"
#include "common/logs/message_box.h"
#include "common/screens/message_style.h"
#include "common/state/run_state.h"
#include "platform/files/settings_backend.h"
#include "platform/numbers/integer_round.h"
#include "platform/numbers/number_format.h"
#include "platform/numbers/numeric_text.h"
#include "platform/text/utf8_text.h"

namespace common {
namespace {

constexpr const char* kAppError = "アプリケーションエラーを検出しました。　";

// Trims, parses as a double, then converts with ToLong. For example, " 12 " gives 12, while "abc"
// or "" gives the fallback.
std::int32_t ReadSettingLongOr(std::string_view path, std::int32_t fallback) {
    const std::optional<double> value = platform::ParseDouble(platform::TrimBlanks(ReadSetting(path)));
    return value ? platform::ToLong(*value) : fallback;
}

}  // namespace

SettingPath SplitSettingPath(std::string_view path) {
    const std::vector<std::string_view> parts = platform::SplitAt(path, '\\');
    // Checked before parts[2] is read. "MirControl\Key" splits into two parts, so the message and
    // then the path are logged before EndWithAppError.
    if (parts.size() < 3) {
        const RunState& state = State();
        WriteErrorLog(state.errorLogOn, state.procedureId, log_tag::kErrApl, "00", kAppError);
        WriteErrorLog(state.errorLogOn, state.procedureId, log_tag::kErrApl, "00", std::string(path));
        EndWithAppError(kAppError);
    }
    return {std::string(parts[0]), std::string(parts[1]), std::string(parts[2])};
}

std::string ReadSetting(std::string_view path) {
    const SettingPath at = SplitSettingPath(path);
    // An absent key comes back as whatever the platform reader returns for it.
    return platform::ReadUserSetting(at.application, at.section, at.key);
}

void WriteSetting(std::string_view path, std::string_view value) {
    const SettingPath at = SplitSettingPath(path);
    platform::WriteUserSetting(at.application, at.section, at.key, value);
}

void TellHealedStore(const platform::HealedStore& healed) {
    const std::string made = "設定ストアを読み込めない為、新しい設定ストアを作成しました。　";
    const RunState& state = State();
    // The log line joins the store, the reason and the kept copy's path; the box shows the same
    // three, plus what happens next.
    WriteErrorLog(state.errorLogOn, state.procedureId, log_tag::kWarning, "00",
                  made + healed.store.string() + "　" + healed.reason + "　" + healed.kept.string());
    ShowWarning(made + "\r\n\r\n" + healed.store.string() + "\r\n" + healed.reason +
                    "\r\n\r\n読み込めなかった設定ストアは、次の名前で残してあります。　\r\n" + healed.kept.string() +
                    "\r\n\r\n設定は初期値に戻り、保存してある設定ファイル（DispData）があればその値を読み込みます。　",
                msg_style::kExclamation);
}

// The fallback 0 covers absent and non-numeric values.
std::int32_t ReadSettingLong(std::string_view path) { return ReadSettingLongOr(path, 0); }

// As ReadSettingLong, but a missing or non-numeric value counts as 1.
std::int32_t ReadSettingLongDefaultOne(std::string_view path) { return ReadSettingLongOr(path, 1); }

std::string SettingKeyPath(std::string_view section, std::string_view key) {
    // The section and key are joined under the fixed application name "MirControl".
    return "MirControl\\" + std::string(section) + "\\" + std::string(key);
}

std::string IndexedKeyPath(std::string_view keyPath, std::int16_t index) {
    // The "00" format pads to two digits, so index 12 gives "Key12" and index 3 gives "Key03".
    return std::string(keyPath) + platform::FormatNumber(static_cast<double>(index), "00");
}

void WriteIndexedSetting(std::string_view keyPath, std::int16_t index, std::string_view value) {
    WriteSetting(IndexedKeyPath(keyPath, index), value);
}

void WriteIndexedFlagSetting(std::string_view keyPath, std::int16_t index, std::int32_t flag) {
    WriteIndexedSetting(keyPath, index, flag == 1 ? "1" : "0");
}

platform::Currency ParseCurrencyOrZero(std::string_view text) {
    return platform::ParseCurrency(platform::TrimBlanks(text)).value_or(platform::Currency());
}

}  // namespace common

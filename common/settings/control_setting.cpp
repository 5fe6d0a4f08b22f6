/*
 * Reads one screen control's stored value from the settings, checks it against its range, and uses
 * the control's default text instead when the value is out of range. A control's key path is plain
 * when its index is 0 and indexed otherwise. Each out-of-range path gets one warning in the error
 * log for the whole run, however often it is read.
 */
#include "common/settings/control_setting.h"

#include <set>

#include "common/logs/logs.h"
#include "common/settings/settings.h"
#include "common/state/run_state.h"
#include "platform/text/utf8_text.h"

namespace common {

namespace {

// std::stoi throws if the default text does not start with a number.
int DefaultNumber(const ControlSetting& control) { return std::stoi(control.defaultValue); }

void LogOutOfRange(const ControlSetting& control, const std::string& value) {
    // The paths already warned about are kept for the life of the process.
    static std::set<std::string> logged;
    const std::string path = SettingPathOf(control);
    if (!logged.insert(path).second) return;
    WriteErrorLog(State().errorLogOn, control.objectName, log_tag::kWarning, "00",
                  "設定値が範囲外のため初期値を使います：" + path + "=" + ShownInLog(value));
}

}  // namespace

std::string SettingPathOf(const ControlSetting& control) {
    return control.index == 0 ? std::string(control.path)
                              : IndexedKeyPath(control.path, static_cast<std::int16_t>(control.index));
}

bool CheckedFromSetting(const ControlSetting& control) {
    const std::string text = platform::TrimBlanks(ReadSetting(SettingPathOf(control)));
    const std::int32_t value = ReadSettingLong(SettingPathOf(control));
    // Only 0 and 1 are accepted. The trimmed text is read only so the warning can show what was
    // stored.
    if (value == 0 || value == 1) return value == 1;
    LogOutOfRange(control, text);
    return DefaultNumber(control) == 1;
}

int OptionFromSetting(const ControlSetting& control, int count) {
    const std::int32_t value = ReadSettingLong(SettingPathOf(control));
    // Zero or below picks the first option with no warning. Above count, for example 5 with count
    // 4, logs a warning and takes the default.
    if (value <= 0) return 1;
    if (value <= count) return value;
    LogOutOfRange(control, std::to_string(value));
    return DefaultNumber(control);
}

std::string TextFromSetting(const ControlSetting& control) {
    return platform::TrimBlanks(ReadSetting(SettingPathOf(control)));
}

std::string CountFromSetting(const ControlSetting& control, int floor) {
    const std::int32_t value = ReadSettingLong(SettingPathOf(control));
    // Zero or below gives the floor as text: with floor 1, a stored 0 gives "1".
    return std::to_string(value > 0 ? value : floor);
}

}  // namespace common

#include "common/settings/settings_group.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/files/file_numbers.h"
#include "common/files/file_registry.h"
#include "common/logs/logs.h"
#include "common/logs/message_box.h"
#include "common/markets/markets.h"
#include "common/screens/message_style.h"
#include "common/settings/own_edited_file.h"
#include "common/settings/settings.h"
#include "common/state/procedure_guard.h"
#include "common/state/run_state.h"
#include "platform/numbers/number_format.h"
#include "platform/text/field_text.h"
#include "platform/text/utf8_text.h"
#include "platform/trapped_error.h"

namespace common {
namespace {

// A key of a group: plain when count is 0, else indexed 01 to count.
struct GroupKey {
    std::string_view key;
    std::int16_t count;
};

struct Group {
    std::string_view section;
    std::span<const GroupKey> keys;
};

// The keys with one index per market check box, and per market switch.
constexpr auto kMarkets = static_cast<std::int16_t>(kScreenMarketCount);
constexpr auto kSwitches = static_cast<std::int16_t>(kAllMarketsSwitch);

constexpr GroupKey kKesenKeys[] = {
    {"EnvBscLR", 0},        {"EnvLR", 0},     {"EnvLRS", 0},    {"EnvKhn", 0},    {"EnvHsk", 0},    {"EnvTdai", 0},
    {"EnvRoeN", 0},         {"EnvRoeD", 0},   {"EnvIkoN", 0},   {"EnvIkoD", 0},   {"EnvIkoRng", 0}, {"EnvHnnN", 0},
    {"EnvHnnD", 0},         {"EnvAnaMin", 0}, {"EnvAnaMax", 0}, {"EnvAnadpt", 0}, {"EnvRoaIgA", 0}, {"EnvRoaIgB", 0},
    {"EnvRoaIgC", 0},       {"EnvChange", 0}, {"EnvRoaIg1", 0}, {"EnvRoaIg2", 0}, {"EnvRoaIg3", 0}, {"EnvRange", 0},
    {"EnvKagi", kSwitches}, {"EnvSumRng", 0},
};

constexpr GroupKey kKsnSumKeys[] = {
    {"RsltSlctCntry", 0}, {"RsltSlctSumry", 0}, {"RsltSlctRule", 0}, {"RsltSaveCntry", 0},
    {"RsltSaveSumry", 0}, {"RsltSaveRule", 0},  {"RsltSrtAD1", 0},   {"RsltSrtAD2", 0},
};

// Grouped by key, not by row.
constexpr GroupKey kKsnMngKeys[] = {
    {"MngSel1", 5}, {"MngSel1Lst", 5}, {"MngSel2", 5}, {"MngSel2Fm", 5}, {"MngSel2To", 5}, {"MngSrtAD", 0},
};

// The country choices travel as the indexed keys, one per market, that the
// collection settings read, so that the file restores them.
constexpr GroupKey kHpGetKeys[] = {
    {"HpDupSts", 0},
    {"HpSplit", 0},
    {"BscExcg", 0},
    {"BscList", kMarkets},
    {"BscCorp", kMarkets},
    {"BscMark", kMarkets},
    {"BscOthe", 0},
    {"BscHpri", kMarkets},
    {"HpRepToHp", 0},
    {"HpSelect", 0},
    {"HpCntry", kMarkets},
    {"HpCandle", 0},
    {"HpPr", 0},
    {"HpPrFrom", 0},
    {"HpPrTo", 0},
    {"HpBackUp", 0},
    // The hosts of the collectors' sites: not defaulted, set by importing this group.
    {"SitePortal", 0},
    {"SiteChinaStock", 0},
    {"SiteUsQuote", 0},
    {"SiteUsPortal", 0},
    {"SiteJpPrices", 0},
    {"SiteRates", 0},
    {"SiteReport", 0},
    // The brand text in the footer of the portal's company-list pages, which
    // ends a page's list: not defaulted either; empty, it ends none.
    {"ListBrand", 0},
};

constexpr GroupKey kKsnGrhKeys[] = {
    {"GrahWide", 0}, {"GrahLog", 0},  {"GrahConv", 0},  {"Grahmidl", 0},   {"GrahLwhi", 0},
    {"GrahSplt", 0}, {"GrahSize", 0}, {"GrahRange", 0}, {"GrahPeriod", 0},
};

constexpr GroupKey kMireldaCommonKeys[] = {{"MultiTask", 0}, {"ListMax", 0}};
constexpr GroupKey kKorvaneCommonKeys[] = {{"MultiTaskKsn", 0}, {"ListMax", 0}};

constexpr GroupKey kHelpKeys[] = {{"MngCntry", kSwitches}};

std::optional<Group> FindGroup(int group) {
    switch (group) {
        case 1: return Group{"Kesen", kKesenKeys};
        case 2: return Group{"KsnSum", kKsnSumKeys};
        case 3: return Group{"KsnMng", kKsnMngKeys};
        case 4: return Group{"HpGet", kHpGetKeys};
        case 5: return Group{"KsnGrh", kKsnGrhKeys};
        case 6:
            return Group{"Common", State().isKorvane ? std::span(kKorvaneCommonKeys) : std::span(kMireldaCommonKeys)};
        case 7: return Group{"Help", kHelpKeys};
        default: return std::nullopt;
    }
}

std::vector<std::string> KeyPaths(const Group& group) {
    std::vector<std::string> paths;
    for (const GroupKey& entry : group.keys) {
        const std::string path = SettingKeyPath(group.section, entry.key);
        if (entry.count == 0) {
            paths.push_back(path);
        }
        for (std::int16_t index = 1; index <= entry.count; ++index) {
            paths.push_back(IndexedKeyPath(path, index));
        }
    }
    return paths;
}

std::string GroupFilePath(int group, EnvRec& env) {
    FilePathReq request;
    request.FNameIdx = file_number::kSettingsGroup;
    request.Concati = "No" + platform::FormatNumber(static_cast<double>(group), "00");
    request.FileExt = CFFIL03M(file_number::kSettingsGroup);
    return CFFIL02M(request, env);
}

std::string WithEvery(std::string text, char from, char to) {
    std::ranges::replace(text, from, to);
    return text;
}

// A group file holds a line per key of its group, and the user may add a
// line of their own: at most the thousand keys the key list has room for,
// each path and value well within a kilobyte. A file of far more is no
// settings-group file, and is refused before it is read.
constexpr std::uint64_t kGroupFileMaxBytes = 1000 * 1024;

// What a box naming refused lines of a group file adds: the file stays as it
// is until it is mended, and so keeps none of the changes made meanwhile.
constexpr const char* kRefusedLinesKeepTheFile =
    "\r\n\r\n保存し直されるまで、このファイルは終了時に書き換えません。　\r\n"
    "そのため、今回変更した設定はこのファイルに残りません。　";

void Warn(const std::string& text) {
    WriteErrorLog(State().errorLogOn, State().functionId, log_tag::kWarning, "00", text);
}

[[noreturn]] void UnknownGroup(int group) {
    const std::string message = "アプリケーションエラー（設定グループ№が不正）";
    const RunState& state = State();
    WriteErrorLog(state.errorLogOn, state.functionId, log_tag::kErrApl, "00", message);
    WriteErrorLog(state.errorLogOn, state.functionId, log_tag::kErrApl, "00", "Group    =" + std::to_string(group));
    EndWithAppError(message);
}

}  // namespace

void ExportSettingsGroup(int group, EnvRec& env) {
    FunctionIdGuard guard("ExportSettingsGroup");
    const std::optional<Group> found = FindGroup(group);
    if (!found) UnknownGroup(group);
    const std::string file = GroupFilePath(group, env);
    if (State().keptGroupFiles.contains(file)) {
        Warn("読み込めなかった設定ファイルを書き換えずに残しました：" + file);
        return;
    }
    std::vector<std::string> lines;
    for (const std::string& path : KeyPaths(*found)) {
        lines.push_back(WithEvery(path, '\\', '_') + "=" + platform::TrimBlanks(ReadSetting(path)));
    }
    try {
        WriteOwnEditedFile(lines, file);
    } catch (const platform::TrappedError& error) {
        // One file that cannot be written keeps none of the other groups
        // from being written, nor the program from ending.
        Warn("設定ファイルを書き込めませんでした：" + error.description());
        ShowWarning("次の設定ファイルを書き込めませんでした。　\r\n\r\n" + error.description() +
                        "\r\n\r\nファイルを確認して下さい。　",
                    msg_style::kExclamation);
    }
}

bool ImportSettingsGroup(int group, EnvRec& env) {
    FunctionIdGuard guard("ImportSettingsGroup");
    const std::string path = GroupFilePath(group, env);
    const EditedFile file = ReadOwnEditedFile(path, kGroupFileMaxBytes);
    if (file.state == EditedFile::State::kMissing) return false;
    if (!file.warning.empty()) {
        State().keptGroupFiles.insert(path);
        // The other lines are taken, and taken again at the next start over
        // whatever the user sets meanwhile: the user is told so.
        const char* const notKept = file.linesRefused ? kRefusedLinesKeepTheFile : "";
        ShowWarning(file.warning + notKept, msg_style::kExclamation);
    }
    if (file.state == EditedFile::State::kRefused) return false;
    for (std::size_t number = 1; number <= file.lines.size(); ++number) {
        const std::string& read = file.lines[number - 1];
        if (platform::TrimBlanks(read).empty()) {
            continue;
        }
        const std::string where = path + "：" + std::to_string(number) + "行目：";
        // A TAB, a stray CR or a NUL would be stored, and written later into
        // the fields of data files: blanked as the text of a page is.
        std::string line;
        platform::AppendFieldText(line, read);
        if (line != read) Warn("設定ファイルの制御文字を空白にしました：" + where + ShownInLog(line));
        // Every key the file names is written, also one the group does not
        // export (the store ignores letter case in its keys); only a line that
        // names no settings path at all is skipped, as writing it would end
        // the program.
        const std::size_t equals = line.find('=');
        // Blanks around the "=", which an editor lets a user type, are no
        // part of the key or the value: the export writes neither with them.
        const std::string keyPath = WithEvery(platform::TrimBlanks(line.substr(0, equals)), '_', '\\');
        if (equals == std::string::npos || std::ranges::count(keyPath, '\\') < 2) {
            Warn("設定ファイルの行を読み飛ばしました：" + where + ShownInLog(line));
            continue;
        }
        WriteSetting(keyPath, platform::TrimBlanks(line.substr(equals + 1)));
    }
    return true;
}

void ExportCollectorSettings(EnvRec& env) {
    ExportSettingsGroup(4, env);
    ExportSettingsGroup(6, env);
}

}  // namespace common

#include "common/tasks/environment_reset.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "common/files/data_file.h"
#include "common/files/file_numbers.h"
#include "common/files/file_ops.h"
#include "common/files/folder_ops.h"
#include "common/logs/logs.h"
#include "common/logs/message_box.h"
#include "common/markets/markets.h"
#include "common/screens/ui_seam.h"
#include "common/settings/settings.h"
#include "common/state/procedure_guard.h"
#include "common/state/run_state.h"
#include "common/tasks/run_env.h"
#include "common/text/text_compare.h"
#include "platform/files/file_system.h"
#include "platform/text/utf8_text.h"
#include "platform/trapped_error.h"

namespace common {

namespace {

namespace fs = std::filesystem;

constexpr const char* kOwnId = "CRSET00M";
constexpr const char* kResetTitle = "実行環境のリセット";
constexpr const char* kVbError = "ＶＢエラーを検出しました。　";

// The run mark and the record of an interrupted run, emptied in this order.
constexpr const char* kRunStateKeys[] = {
    "MirControl\\Common\\Exec",     "MirControl\\Common\\Batch", "MirControl\\Common\\ProcName",
    "MirControl\\Common\\ProcFile", "MirControl\\Common\\Step",  "MirControl\\Common\\ProcId",
    "MirControl\\Common\\Cancel",
};

// Process numbers are process index * 10 + country index: these bases with
// country index 0 and those of the stock markets cover process indexes 1..11.
constexpr long kProcessBases[] = {80, 100, 40, 50, 60, 70, 10, 90, 20, 30, 110};

// Task files, task logs, part lists and the per-process data files, the
// markets' own among them.
const std::vector<long>& ProcessFileNumbers() {
    static const std::vector<long> numbers = [] {
        using namespace file_number;
        std::vector<long> all{kRunReport,  kTransfer, kStopRequest, kEndReport,  kTaskControl,
                              kTaskDetail, kRunLog,   kErrorLog,    kCodeMaster, kIndustryList};
        for (const long Market::*file :
             {&Market::industryFile, &Market::companyListFile, &Market::profileFile, &Market::reportFile}) {
            for (const Market& market : kMarkets) {
                if (market.*file != 0) all.push_back(market.*file);
            }
        }
        all.insert(all.end(), {kMultex, kJudgeResult});
        return all;
    }();
    return numbers;
}

bool IsTaskWorkFolderName(const std::string& name) { return TextEquals(platform::LeftChars(name, 3), "Htm"); }

// The plain folders Temp/Htm* in name order; a link is no work folder of ours.
std::vector<fs::path> TaskWorkFolders(const std::string& temp) {
    std::vector<fs::path> folders;
    std::error_code error;
    for (fs::directory_iterator it(temp, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (it->symlink_status(ignored).type() == fs::file_type::directory &&
            IsTaskWorkFolderName(it->path().filename().string())) {
            folders.push_back(it->path());
        }
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

// A work folder that cannot be emptied or removed is logged and left behind,
// so that it does not keep the reset from clearing the others.
void OnTaskWorkFolder(const fs::path& folder, const std::function<void()>& step) {
    try {
        step();
    } catch (const platform::TrappedError& error) {
        WriteErrorLog(State().errorLogOn, kOwnId, log_tag::kWarning, "00",
                      "作業フォルダを削除できませんでした。　" + folder.string() + "　" + error.description());
    }
}

void RemoveTaskWorkFolders(const std::string& temp) {
    for (const fs::path& folder : TaskWorkFolders(temp)) {
        OnTaskWorkFolder(folder, [&] { RemoveWorkFolder(folder.string()); });
    }
}

}  // namespace

void CRSET00M() {
    ProcedureIdGuard procedure(kOwnId);
    FunctionIdGuard function("");
    State().CancelRequested = false;
    try {
        EnvRec env;
        CCENV00M(env);
        WriteRunLog(LogSwitch(1), kOwnId, log_tag::kStart, "00", kResetTitle);
        for (const char* key : kRunStateKeys) WriteSetting(key, "");

        CFFIL75M(file_number::kProcessingControl, 0, env);
        CFFIL70M(BuildDataFilePath(file_number::kProcessingControl, 0, 0, "", "", env));
        CFFIL70M(BuildDataFilePath(file_number::kSystemState, 0, 0, "", "", env));
        // The processes of every market at once and of each stock market.
        for (const long base : kProcessBases) CRSET001(env, base);
        for (const Market& market : kMarkets) {
            if (!IsStockMarket(market)) continue;
            for (const long base : kProcessBases) CRSET001(env, base + CountryIndexOf(market));
        }
        RemoveTaskWorkFolders(env.folder(Folder::Temp));
        WriteRunLog(LogSwitch(1), kOwnId, log_tag::kEnd, "00", kResetTitle);
    } catch (const platform::TrappedError& error) {
        LogVbError(kVbError, 16, kOwnId, error);
        ShowVbErrorMessage(kVbError, 16, error);
        WriteRunLog(LogSwitch(1), kOwnId, log_tag::kAbend, "00", std::string(kOwnId) + " End(Abnormal)  : ");
        EndProgram();
    }
}

void CRSET001(EnvRec& env, long processNumber) {
    ProcedureIdGuard procedure("CRSET001");
    for (const long fileNumber : ProcessFileNumbers()) CFFIL75M(fileNumber, processNumber, env);
}

}  // namespace common

/*
 * Decides what the interactive start must do about the analysis information, then prepares it.
 * PrepareAnalysisInfo asks CheckAnalysisInfo, which reads whether the code-master and
 * analysis-information data files exist and the two counter stamps, and passes them to
 * AnalysisInfoNeedOf. With nothing to analyse it warns and returns false. A build runs AMNCM00M.
 * Then the cancel flag is cleared, a ten-stage progress starts, and the Index file is read into
 * the shared analysisIndexTable only when no build ran and the table is still empty.
 */
#include "analysis/run/analysis_info_start.h"

#include <string>

#include "analysis/run/analysis_info.h"
#include "analysis/run/analysis_info_file.h"
#include "analysis/run/progress_step.h"
#include "common/files/data_file.h"
#include "common/logs/logs.h"
#include "common/logs/message_box.h"
#include "common/screens/message_style.h"
#include "common/settings/settings.h"
#include "common/state/run_state.h"
#include "marketdata/companies/analysis_info_reader.h"
#include "marketdata/companies/code_master.h"
#include "platform/text/utf8_text.h"

namespace analysis {

namespace {

constexpr const char* kNoCompany = "処理対象の企業が存在しません。　";

// Only the found flag is used; the resolved path is dropped.
bool DataFileExists(long fileNumber, common::EnvRec& env) {
    std::string path;
    return common::FindDataFile(fileNumber, 0, 0, "", "", env, path);
}

// Blanks are trimmed so that padded stamps compare digit by digit.
std::string CounterStamp(const char* key) {
    return platform::TrimBlanks(common::ReadSetting(common::SettingKeyPath("Counter", key)));
}

}  // namespace

AnalysisInfoNeed AnalysisInfoNeedOf(bool masterExists, bool infoExists, std::string_view masterStamp,
                                    std::string_view infoStamp) {
    // Example: no information but a code master gives Build; neither file gives NoCompanies.
    if (!infoExists) return masterExists ? AnalysisInfoNeed::Build : AnalysisInfoNeed::NoCompanies;
    // Both stamps are fixed-width digits, so text order is time order.
    if (masterExists && masterStamp > infoStamp) return AnalysisInfoNeed::Build;
    // Reached when the information exists and there is no code master, or its stamp is not later;
    // equal stamps stay Current because the test is strict.
    return AnalysisInfoNeed::Current;
}

AnalysisInfoNeed CheckAnalysisInfo(common::EnvRec& env) {
    // The code-master stamp comes from DateTrlCdm, the information stamp from DateTrlMng.
    return AnalysisInfoNeedOf(DataFileExists(marketdata::kCodeMasterFileNumber, env),
                              DataFileExists(marketdata::kAnalysisInfoFileNumber, env), CounterStamp("DateTrlCdm"),
                              CounterStamp("DateTrlMng"));
}

void WarnNoCompaniesAtStart() {
    // The warning is logged under the current procedure id before the box is shown.
    common::WriteRunLog(common::LogSwitch(1), common::State().procedureId, common::log_tag::kWarning, "01", kNoCompany);
    common::ShowWarning(std::string(kNoCompany) +
                            "\r\n\r\n「Mireldaツール」で企業一覧の収集、または「その他の機能」の\r\n"
                            "コードマスターの初期化を行ってから再実行して下さい。　\r\n\r\n"
                            "それでも同様のエラーが発生する場合は、お手数をお掛けしますが、　\r\n"
                            "開発者へ連絡をお願い致します。　\r\n",
                        common::msg_style::kExclamation);
}

bool PrepareAnalysisInfo(common::EnvRec& env, common::MSGRec& msg) {
    const AnalysisInfoNeed need = CheckAnalysisInfo(env);
    if (need == AnalysisInfoNeed::NoCompanies) {
        WarnNoCompaniesAtStart();
        return false;
    }
    // A build loads the Index itself, and has told the user when it could not.
    const bool built = need == AnalysisInfoNeed::Build;
    if (built) AMNCM00M(env, msg);
    // Any earlier cancel request is cleared before the staged progress starts.
    common::State().CancelRequested = false;
    // With a maximum of 0 below, SetProgressStep leaves stride at 1 and adds no stage.
    msg.StageCount = 10;
    msg.StagesDone = 0;
    long stride = 1;
    SetProgressStep("分析情報Indexの読込中", 0, 0, stride, msg);
    std::vector<common::AnalysisRec>& index = common::State().analysisIndexTable;
    // A failed read warns with "00" but the start still goes on.
    if (!built && index.empty() && !ReadAnalysisInfoFile(marketdata::kAnalysisIndexFileNumber, 0, env, msg, index)) {
        WarnNoAnalysisInfo("00");
    }
    // True whenever there is something to analyse, even if the Index could not be read.
    return true;
}

}  // namespace analysis

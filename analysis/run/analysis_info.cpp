/*
 * Rebuilds the analysis information from the code master and loads it into the run state. AMNCM46M
 * passes each company of the selected markets through BuildAnalysisInfoRecord into two
 * AnalysisFileWriter objects: one takes every record, the other only those of an index category.
 * Both are written under a temporary extension and then swapped over the live files. AMNCM00M
 * calls it and fills the run state's tables, either from the records the writers kept or, when
 * nothing was written, from the files already on disk. Both record counts and a build stamp are
 * saved in the settings, and ReadAnalysisInfoFile later paces its progress by those counts.
 */
#include "analysis/run/analysis_info.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "analysis/run/analysis_info_file.h"
#include "analysis/run/analysis_info_record.h"
#include "analysis/run/progress_step.h"
#include "common/files/data_file.h"
#include "common/files/file_ops.h"
#include "common/logs/logs.h"
#include "common/logs/message_box.h"
#include "common/markets/markets.h"
#include "common/screens/message_style.h"
#include "common/settings/settings.h"
#include "common/state/procedure_guard.h"
#include "common/state/run_state.h"
#include "common/text/text_compare.h"
#include "marketdata/companies/analysis_info_reader.h"
#include "marketdata/companies/code_master.h"
#include "marketdata/records/key_layout.h"
#include "platform/files/replace_group.h"
#include "platform/numbers/date.h"

namespace analysis {

namespace {

using marketdata::kAnalysisIndexFileNumber;
using marketdata::kAnalysisInfoFileNumber;

// Stages this build adds to msg.StageCount; AMNCM46M sets StagesDone to its starting value plus
// this at the end, however many progress steps actually ran.
constexpr long kBuildStages = 10;
// The new files wait under this extension until both are whole.
constexpr const char* kBuildExtension = ".tmp";
// A record whose Category equals one of these texts also goes into the Index file.
constexpr const char* kIndexCategories[] = {"0020", "0030", "0040", "0050", "0060", "0070", "0080", "0090"};

constexpr const char* kNoCompany = "処理対象の企業が存在しません。　";
constexpr const char* kNoAnalysisInfo = "分析情報が存在しません。　";

// Logs and shows the warning for a build that found no company to write, asking the user to
// collect the company list or initialize the code master first.
void WarnNoCompany() {
    common::WriteRunLog(common::LogSwitch(1), common::State().procedureId, common::log_tag::kWarning, "01", kNoCompany);
    common::ShowWarning(std::string(kNoCompany) + "\r\n\r\n" + "ご不便をお掛けして、大変申し訳ございません。　" +
                            "\r\n" +
                            "企業一覧の収集、または「その他の機能」のコードマスターの初期化を行ってから再実行して下さ"
                            "い。　" +
                            "\r\n\r\n" + "それでも同様のエラーが発生する場合は、お手数をお掛けしますが、　" + "\r\n" +
                            "開発者へ連絡をお願い致します。　" + "\r\n",
                        common::msg_style::kExclamation);
}

// A market switch counts as on when its indexed Help\MngCntry setting reads 1 or more.
bool MarketSwitchOn(std::int16_t n) {
    return common::ReadSettingLong(common::IndexedKeyPath(common::SettingKeyPath("Help", "MngCntry"), n)) >= 1;
}

// The markets the user selected, a switch for each market in screen order;
// with every switch on, the one of no market of its own included, every
// market, the unnamed ones too.
class MarketSelection {
public:
    // Switches 1 to kAllMarketsSwitch - 1 name the screen markets in order, switch n taking
    // kScreenMarkets[n - 1]; the last switch names no market and only counts toward all_. For
    // example, with kAllMarketsSwitch 5 and switches 1 and 3 on, markets_ holds the first and
    // third screen markets' codes and all_ is false.
    MarketSelection() {
        int switchesOn = 0;
        for (int n = 1; n <= common::kAllMarketsSwitch; ++n) {
            if (!MarketSwitchOn(static_cast<std::int16_t>(n))) continue;
            ++switchesOn;
            if (n < common::kAllMarketsSwitch) markets_.emplace_back(common::kScreenMarkets[n - 1]->code);
        }
        // Every named switch on but the last one off still filters by name, so unnamed markets are
        // left out.
        all_ = switchesOn == common::kAllMarketsSwitch;
    }

    // A company passes when all switches are on, or when its key's market equals a selected code
    // by TextEquals.
    bool Selected(const marketdata::CdmRec& rec) const {
        return all_ || std::any_of(markets_.begin(), markets_.end(), [&](const std::string& market) {
                   return common::TextEquals(rec.Key.Market, market);
               });
    }

private:
    std::vector<std::string> markets_;
    bool all_ = false;
};

bool IsIndexRecord(const AnalysisInfoRec& rec) {
    return std::find(std::begin(kIndexCategories), std::end(kIndexCategories), rec.Category) !=
           std::end(kIndexCategories);
}

// Hands CFFIL60M the built file's path and then the live file's path for the same number, both
// with process index and sequence 0 and no name part.
void SwapInBuiltFile(long fileNumber, common::EnvRec& env) {
    common::CFFIL60M(common::BuildDataFilePath(fileNumber, 0, 0, "", kBuildExtension, env),
                     common::BuildDataFilePath(fileNumber, 0, 0, "", "", env));
}

// Called only when info holds at least one record. The four progress steps walk the display
// through editing, output and the two Index stages. The counts, their settings and the stamp are
// written only after both swaps.
void WriteAnalysisFiles(AnalysisFileWriter& info, AnalysisFileWriter& index, common::EnvRec& env, common::MSGRec& msg,
                        long& infoCount, long& indexCount, AnalysisTables* tables) {
    const long count = info.count();
    long stride = 1;
    SetProgressStep("分析情報のレコード編集中", 1, count, stride, msg);
    SetProgressStep("分析情報の出力", 1, count, stride, msg);
    // Both files are flushed together, and swapped in once both are whole.
    platform::ReplaceGroup builtFiles;
    info.Write(kAnalysisInfoFileNumber, 0, kBuildExtension, env);
    SetProgressStep("分析情報Indexの編集", 1, 0, stride, msg);
    SetProgressStep("分析情報Indexの出力", 1, index.count(), stride, msg);
    index.Write(kAnalysisIndexFileNumber, 0, kBuildExtension, env);
    // The swaps below run only once Finish has closed the group over both writes.
    builtFiles.Finish();

    SwapInBuiltFile(kAnalysisInfoFileNumber, env);
    SwapInBuiltFile(kAnalysisIndexFileNumber, env);
    infoCount = count;
    indexCount = index.count();
    common::WriteSetting(AnalysisCountSettingPath(kAnalysisInfoFileNumber), std::to_string(infoCount));
    common::WriteSetting(AnalysisCountSettingPath(kAnalysisIndexFileNumber), std::to_string(indexCount));
    // Stamps the build time under Counter\DateTrlMng.
    common::WriteSetting(common::SettingKeyPath("Counter", "DateTrlMng"), platform::CompactStamp(platform::Now()));
    // The writers were built with keep set exactly when tables is given, so only then is there
    // anything to hand out.
    if (tables != nullptr) *tables = {info.TakeKept(), index.TakeKept()};
}

// The table of a file: what the build has just written when it wrote the
// files (not read back again), the file otherwise.
bool LoadAnalysisTable(long fileNumber, bool written, std::vector<AnalysisFileRec>& built, common::EnvRec& env,
                       common::MSGRec& msg, std::vector<AnalysisFileRec>& table) {
    // Without a fresh build the table comes from the file on disk, whose reader paces and shows
    // its own progress.
    if (!written) return ReadAnalysisInfoFile(fileNumber, 0, env, msg, table);
    // The kept records are moved out, and the progress is then shown as complete at once since
    // nothing is read.
    table = std::move(built);
    // An Index with no record (no company in an index category) ends here with false, so AMNCM00M
    // warns with code 02.
    if (table.empty()) return false;
    msg.lngNumerator = msg.lngDenominator;
    common::ShowStagedProgress(msg);
    return true;
}

}  // namespace

// Both counts start at 0 so a failed build reports 0 for each.
bool AMNCM46M(common::EnvRec& env, common::MSGRec& msg, long& infoCount, long& indexCount, AnalysisTables* tables) {
    common::ProcedureIdGuard guard("AMNCM46M");
    infoCount = 0;
    indexCount = 0;
    // Stages are counted on from where the caller's display stood, so the build can sit inside a
    // longer staged run.
    const long firstStage = msg.StagesDone;
    msg.StageCount += kBuildStages;
    long stride = 1;
    SetProgressStep("分析情報の作成準備", 0, 0, stride, msg);
    // What a build that stopped before its swap left behind.
    common::DeleteDataFile(kAnalysisInfoFileNumber, 0, 0, "", kBuildExtension, env);
    common::DeleteDataFile(kAnalysisIndexFileNumber, 0, 0, "", kBuildExtension, env);
    common::SortKeyRec layout;
    marketdata::SetKeyLayout3(layout);

    SetProgressStep("コードマスターの取込み", 1, 0, stride, msg);
    // Each company's record goes into the files as its line is read: the
    // records of a market together would take tens of megabytes.
    const MarketSelection selection;
    AnalysisFileWriter info(tables != nullptr);
    AnalysisFileWriter index(tables != nullptr);
    // One record is reused for every company, BuildAnalysisInfoRecord refilling it each time
    // before it is added.
    AnalysisInfoRec rec;
    long read = 0;
    // read counts every company passed to the callback, selected or not, for the progress; built
    // first holds CFCDM11M's own result.
    bool built = marketdata::CFCDM11M(msg, marketdata::kCodeMasterFileNumber, 0, 0, "", "", "", "", env, layout,
                                      AnalysisSourceTexts(), [&](const marketdata::CdmRec& company) {
                                          ++read;
                                          if (!selection.Selected(company)) return;
                                          BuildAnalysisInfoRecord(company, rec);
                                          info.Add(rec);
                                          if (IsIndexRecord(rec)) index.Add(rec);
                                      });
    if (built) {
        SetProgressStep("コードマスターの取込み", 0, read, stride, msg);
        // A code master read with no selected company also counts as no build, so the old files
        // stay and the user is warned.
        built = info.count() > 0;
    }
    if (built) {
        WriteAnalysisFiles(info, index, env, msg, infoCount, indexCount, tables);
    } else {
        WarnNoCompany();
    }
    SetProgressStep("分析情報の後処理中", 1, 0, stride, msg);
    // The stage count is set outright so the display ends ten stages on, whichever branch ran.
    msg.StagesDone = firstStage + kBuildStages;
    common::ShowStagedProgress(msg);
    return built;
}

void WarnNoAnalysisInfo(const char* code) {
    common::WriteRunLog(common::LogSwitch(1), common::State().procedureId, common::log_tag::kWarning, code,
                        kNoAnalysisInfo);
    common::ShowWarning(std::string(kNoAnalysisInfo) + "\r\n\r\n" +
                            "「その他の機能」の「分析情報の作成」で、分析情報を作成して下さい。" + "\r\n\r\n" +
                            "それでも同様のエラーが発生する場合は、お手数をお掛けしますが、　" + "\r\n" +
                            "開発者へ連絡をお願い致します。　" + "\r\n",
                        common::msg_style::kExclamation);
}

bool AMNCM00M(common::EnvRec& env, common::MSGRec& msg) {
    common::ProcedureIdGuard guard("AMNCM00M");
    // Starts a fresh two-stage display, to which AMNCM46M adds its ten.
    msg.StageCount = 2;
    msg.StagesDone = 0;
    long infoCount = 0;
    long indexCount = 0;
    AnalysisTables built;
    // written also decides whether the tables below come from the kept records or from the files.
    const bool written = AMNCM46M(env, msg, infoCount, indexCount, &built);

    common::RunState& state = common::State();
    long stride = 1;
    // The info progress is measured against infoCount, which stays 0 when nothing was written.
    SetProgressStep("分析情報の読込中", 0, infoCount, stride, msg);
    // On failure analysisTable comes back empty on either path.
    if (!LoadAnalysisTable(kAnalysisInfoFileNumber, written, built.info, env, msg, state.analysisTable)) {
        // No analysis information at all: no Index of it either.
        state.analysisIndexTable.clear();
        WarnNoAnalysisInfo("01");
    } else {
        SetProgressStep("分析情報Indexの読込中", 1, indexCount, stride, msg);
        // An Index that fails to load leaves the loaded info table in place; only the warning code
        // differs.
        if (!LoadAnalysisTable(kAnalysisIndexFileNumber, written, built.index, env, msg, state.analysisIndexTable)) {
            WarnNoAnalysisInfo("02");
        }
    }
    msg.LabelText2.clear();
    // The result reports whether new files were written, not whether the tables loaded.
    return written;
}

}  // namespace analysis

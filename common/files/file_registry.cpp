/*
 * Maps a data file number to its folder and name, and builds full paths from it. A fixed table
 * covers the control, user, run and analysis files, and a list built on first use adds the files
 * named after each market; Lookup adjusts both for the analysis program. CFFIL02M joins the
 * folder, the stem, the process and sequence parts, the caller's name part and an extension, and
 * records the folder and name in the environment. CFFIL03M gives a number's default extension. A
 * bad number or an unset environment path is written to the error log and ends the run.
 */
#include "common/files/file_registry.h"

#include <cctype>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/files/file_numbers.h"
#include "common/logs/logs.h"
#include "common/logs/message_box.h"
#include "common/markets/markets.h"
#include "common/state/procedure_guard.h"
#include "common/state/run_state.h"
#include "platform/numbers/number_format.h"

namespace common {

namespace {

// One row of the catalogue. The stem and extension are views, so their text must outlive the row.
struct Entry {
    long number;
    Folder folder;
    std::string_view stem;
    std::string_view extension;  // "" for the page-fetch work files: CFFIL02M forces theirs
};

// The catalogue of data files. Stems begin with the separator.
constexpr Entry kRegistry[] = {
    {file_number::kCodeMaster, Folder::Ctrl, "/CdmTrial", ".txt"},
    {file_number::kIndustryList, Folder::Ctrl, "/Ind", ".txt"},
    {file_number::kRunLog, Folder::Log, "/AplLog", ".txt"},
    {file_number::kErrorLog, Folder::Log, "/ErrLog", ".txt"},
    {file_number::kProcessingControl, Folder::Ctrl, "/HpCtrl", ".dat"},
    {file_number::kPortfolioNames, Folder::User, "/PfName", ".txt"},
    {file_number::kPortfolioData, Folder::User, "/PfData", ".txt"},
    {file_number::kPriceBand, Folder::User, "/値幅表", ".txt"},
    {file_number::kChartLines, Folder::Keisen, "/Keisen", ".dat"},
    {file_number::kChartLineRules, Folder::Keisen, "/鉤足法則判定結果", ".dat"},
    {file_number::kNameKey, Folder::Ctrl, "/NmKey", ".dat"},
    {file_number::kNameData, Folder::Ctrl, "/NmDat", ".dat"},
    {file_number::kTaskControl, Folder::Temp, "/TSC", ".dat"},
    {file_number::kTaskDetail, Folder::Temp, "/TSD", ".dat"},
    {file_number::kRunReport, Folder::Temp, "/TSDRUN", ".dat"},
    {file_number::kTransfer, Folder::Temp, "/TSDTRN", ".dat"},
    {file_number::kStopRequest, Folder::Temp, "/TSDSTS", ".dat"},
    {file_number::kEndReport, Folder::Temp, "/TSDDON", ".dat"},
    {file_number::kTaskLock, Folder::Temp, "/TSDLCK", ".lck"},
    {file_number::kDisplayNames, Folder::User, "/DspName", ".txt"},
    {file_number::kStockRegistration, Folder::User, "/銘柄登録", ".txt"},
    {file_number::kMultex, Folder::WebData, "/ロイター業種", ".txt"},
    {file_number::kPriceSeries, Folder::Chart, "/Chart", ".txt"},
    {file_number::kSplit, Folder::Split, "/Split", ".txt"},
    {file_number::kExchangeRates, Folder::WebData, "/為替情報", ".txt"},
    {file_number::kUserToCodeMaster, Folder::Temp, "/UsrToCdm", ".txt"},
    {file_number::kHtmlText, Folder::Work, "/HtmlText", ""},
    {file_number::kHtmlHref, Folder::Work, "/HtmlHref", ""},
    {file_number::kHtmlStructure, Folder::Work, "/HtmlStrc", ""},
    {file_number::kHtmlHtml, Folder::Work, "/HtmlHtml", ""},
    {file_number::kFetchedPage, Folder::Work, "/HtmlOrgn", ""},
    {file_number::kFetchLog, Folder::Work, "/HtmlLog", ""},
    {file_number::kSystemState, Folder::Ctrl, "/HpSys01", ".dat"},
    {file_number::kLogSwitches, Folder::Program, "/HpSys901", ".dat"},
    {file_number::kCalendar, Folder::Ctrl, "/Clnd", ".dat"},
    {file_number::kSettingsGroup, Folder::DispData, "/DspSave", ".dat"},
    {file_number::kDisplayList, Folder::DispData, "/DspList", ".dat"},
    {file_number::kAnalysisInfo, Folder::Ctrl, "/MiningTrial", ".dat"},
    {file_number::kAnalysisIndex, Folder::Ctrl, "/MiningIdxTrial", ".dat"},
    {file_number::kColumnCatalogue, Folder::DispData, "/MngCtrlTrial", ".dat"},
    {file_number::kJudgeResult, Folder::Keisen, "/鉤足判定結果", ".dat"},
    {file_number::kJudgeSummary, Folder::Keisen, "/鉤足判定集計結果", ".dat"},
    {file_number::kSortLines, Folder::Temp, "/TempFile", ".tmp"},
    {file_number::kManagementControl, Folder::Ctrl, "/HpMngCtrl", ".dat"},
};

// The files of each market, named after it: "/企業一覧(国内)", "/IndustryJpn".
const std::vector<Entry>& MarketEntries() {
    // A deque keeps its elements in place as it grows, so the views taken of earlier stems stay
    // valid; a vector could move them.
    static std::deque<std::string> stems;  // stable: the entries view them
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> rows;
        const auto add = [&rows](long number, std::string stem) {
            // A market file number of 0 means the market has no such file, and no row is made.
            if (number != 0) rows.push_back({number, Folder::WebData, stems.emplace_back(std::move(stem)), ".txt"});
        };
        for (const Market& market : kMarkets) {
            const std::string name = std::string("(") + market.name + ")";
            add(market.companyListFile, "/企業一覧" + name);
            add(market.profileFile, "/企業情報" + name);
            add(market.reportFile, "/マーケット速報" + name);
            std::string code = market.code;
            // All but the first letter of the code are lowered: "JPN" gives "/IndustryJpn".
            for (std::size_t i = 1; i < code.size(); ++i) {
                code[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(code[i])));
            }
            add(market.industryFile, "/Industry" + code);
        }
        return rows;
    }();
    return entries;
}

// The analysis program names its portfolio files apart and has no display names.
std::optional<Entry> Lookup(long number) {
    const bool korvane = State().isKorvane;
    if (korvane && number == file_number::kDisplayNames) {
        return std::nullopt;
    }
    // The fixed table is searched before the market rows, so a market number equal to a fixed one
    // never reaches its market row.
    for (const Entry& entry : kRegistry) {
        if (entry.number != number) {
            continue;
        }
        // For the analysis program only the stem changes; the folder and extension stay as in the
        // table.
        if (korvane && number == file_number::kPortfolioNames) return Entry{number, Folder::User, "/PFolioM", ".txt"};
        if (korvane && number == file_number::kPortfolioData) return Entry{number, Folder::User, "/PFolioD", ".txt"};
        return entry;
    }
    for (const Entry& entry : MarketEntries()) {
        if (entry.number == number) return entry;
    }
    return std::nullopt;
}

std::string NumberPart(long value) {
    // Zero and negative numbers add nothing to the name. Positive ones are formatted with "000".
    return value >= 1 ? platform::FormatNumber(static_cast<double>(value), "000") : "";
}

std::string_view ForcedExtension(long number) {
    // These page-fetch work files have no extension in the table. CFFIL02M puts these in place of
    // whatever extension the caller passed.
    switch (number) {
        case file_number::kHtmlText:
        case file_number::kHtmlHref:
        case file_number::kHtmlStructure:
        case file_number::kFetchLog: return ".txt";
        case file_number::kHtmlHtml:
        case file_number::kFetchedPage: return ".htm";
        default: return "";
    }
}

[[noreturn]] void RegistryError(const std::string& ownId, const std::string& reason,
                                const std::vector<std::string>& details) {
    const std::string message = "アプリケーションエラー（" + reason + "）";
    const RunState& state = State();
    WriteErrorLog(state.errorLogOn, ownId, log_tag::kErrApl, "00", message);
    // Every detail line goes to the error log before the run is ended with the message.
    for (const std::string& line : details) {
        WriteErrorLog(state.errorLogOn, ownId, log_tag::kErrApl, "00", line);
    }
    EndWithAppError(message);
}

}  // namespace

std::string CFFIL02M(const FilePathReq& req, EnvRec& env) {
    FunctionIdGuard guard("CFFIL02M");
    const auto fail = [&](const std::string& reason) {
        const RunState& state = State();
        RegistryError(
            "CFFIL02M", reason,
            {"ProcID   =" + state.procedureId, "FuncID   =" + state.functionId, "Path     =" + env.Path,
             "MainPath =" + env.MainPath, "TaskPath =" + env.TaskPath, "FNameIdx =" + std::to_string(req.FNameIdx),
             "ProcIdx  =" + std::to_string(req.ProcIdx), "FNameSeq =" + std::to_string(req.FNameSeq),
             "Concati  =" + req.Concati, "FileExt  =" + req.FileExt});
    };
    // Each check ends the run through RegistryError, so no failed check reaches the lines below.
    // The entry is dereferenced only when it was found.
    if (env.Path.empty()) fail("Path未設定");
    if (env.DataPath.empty()) fail("DataPath未設定");
    if (env.MainPath.empty()) fail("MainPath未設定");
    if (env.TaskPath.empty()) fail("TaskPath未設定");
    // Numbers below 1 are rejected without a lookup. In the analysis program, Lookup also returns
    // nothing for display names.
    const std::optional<Entry> entry = req.FNameIdx >= 1 ? Lookup(req.FNameIdx) : std::nullopt;
    if (!entry) fail("ファイル№が不正");

    const std::string folder = env.folder(entry->folder);
    const std::string_view forced = ForcedExtension(req.FNameIdx);
    std::string name = std::string(entry->stem) + NumberPart(req.ProcIdx);
    // The task control file carries only the process part, and its sequence is ignored. For
    // kRunReport with process 2 and sequence 5, the name is "/TSDRUN", the parts for 2 and 5, the
    // name part and the extension.
    if (req.FNameIdx != file_number::kTaskControl) {
        name += NumberPart(req.FNameSeq);
    }
    name += req.Concati;
    // The registry's extension is not used here: the caller's FileExt is taken as given,
    // untrimmed, unless the number forces one.
    name += forced.empty() ? req.FileExt : std::string(forced);

    // Callers read these after the call: DeleteMatching takes env.currentFolder to rebuild the
    // full paths of the names it lists.
    env.currentFolder = folder;
    env.currentFileName = name;
    return folder + name;
}

std::string CFFIL03M(long fileNumber) {
    FunctionIdGuard guard("CFFIL03M");
    const std::optional<Entry> entry = Lookup(fileNumber);
    // Page-fetch work files have an empty registry extension, so they end the run here, as unknown
    // numbers do.
    if (!entry || entry->extension.empty()) {
        const RunState& state = State();
        RegistryError("CFFIL03M", "ファイル№が不正・拡張子",
                      {"ProcID   =" + state.procedureId, "FuncID   =" + state.functionId,
                       "FNameIdx =" + std::to_string(fileNumber)});
    }
    return std::string(entry->extension);
}

}  // namespace common

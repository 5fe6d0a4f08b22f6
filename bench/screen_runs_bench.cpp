// A run started through the screens against the same run without them: a
// judgement run of the real Korvane, started offscreen by a screen script
// ("鉤足判定", "判定開始") twice in one session, its first run beside the
// judgement run without a user interface in a fresh process (a copy of this
// program with the programs' memory policy), its second
// beside the run in this process (warm, as the rounds of bench_judgement_run
// are); and a price collection
// of the real Mirelda started by its "株価時系列データの収集", beside the
// collection chain in this process, both from a loopback site. Each run is
// timed from its start line to its end line in the run log, and so is the
// part of it after the children's step; the rounds interleave the ways.
// Run by hand:
//   bench_screen_runs [--rounds=N] [--companies=N] [--rows=N] [--parallel=N]
//                     [--stocks=N] [--price-rows=N] [--price-parallel=N]
//                     [--only=judgement|prices] [--programs=FOLDER[,FOLDER]]
// --programs takes the programs (with their screens modules) from folders of
// installed programs, an earlier build say, in place of the build's own; with
// two, each round runs both in turn over the same market, to compare them.
// The full size is 4,000 companies of 5,000 daily rows judged at parallelism
// 8, and 40 stocks of 5,000 daily rows collected at parallelism 4.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/run/analysis_parts.h"
#include "analysis/run/batch_runner.h"
#include "bench/bench_support.h"
#include "common/files/log_switch_file.h"
#include "common/settings/batch_request.h"
#include "common/settings/settings.h"
#include "common/startup/program_parts.h"
#include "common/state/run_state.h"
#include "common/tasks/run_env.h"
#include "marketdata/companies/name_index.h"
#include "platform/numbers/date.h"
#include "platform/process/memory_policy.h"
#include "platform/text/cp932.h"
#include "tests/apps/price_installation.h"
#include "tests/judgement_parent/unattended_judgement.h"
#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"
#include "tests/support/judgement_market.h"
#include "tests/support/program_folder.h"
#include "tests/support/scoped_env.h"

namespace {

namespace fs = std::filesystem;

// Seconds since midnight of a log line's time field "HH:MM:SS.fff".
double TimeOfLine(const std::string& line) {
    const std::size_t at = line.find(',');
    if (at == std::string::npos || line.size() < at + 13) return -1;
    const std::string time = line.substr(at + 1, 12);
    return std::stod(time.substr(0, 2)) * 3600 + std::stod(time.substr(3, 2)) * 60 + std::stod(time.substr(6));
}

// A run of the run log: the seconds from its start line to its end line,
// and those of each of its steps ("_StepNN Start" to the next step line or
// the end).
struct LoggedRun {
    double seconds = 0;
    std::vector<std::pair<std::string, double>> steps;

    // The seconds of the steps after the last line of step `children`.
    double After(const std::string& children) const {
        double after = 0;
        for (const auto& [step, took] : steps) after = step == children ? 0 : after + took;
        return after;
    }
};

// The step whose children work on the parts, in both kinds of run.
constexpr const char* kChildrenStep = "02";

// The last `count` runs of `ownId` in the run log, oldest first; nullopt
// when the log holds fewer.
std::optional<std::vector<LoggedRun>> LastLoggedRuns(const std::string& ownId, std::size_t count) {
    const std::string log = platform::FromCp932(testsupport::ReadBytes(common::State().runLogPath)).text;
    const std::string startText = ownId + " Start : ";
    const std::string stepText = ownId + "_Step";
    const std::string endText = ownId + " End   : ";
    std::vector<LoggedRun> runs;
    double start = -1;
    std::vector<std::pair<std::string, double>> stepStarts;
    std::size_t from = 0;
    while (from < log.size()) {
        std::size_t to = log.find('\n', from);
        if (to == std::string::npos) to = log.size();
        const std::string line = log.substr(from, to - from);
        const std::size_t step = line.find(stepText);
        if (line.find(startText) != std::string::npos) {
            start = TimeOfLine(line);
            stepStarts.clear();
        } else if (step != std::string::npos && start >= 0) {
            stepStarts.emplace_back(line.substr(step + stepText.size(), 2), TimeOfLine(line));
        } else if (line.find(endText) != std::string::npos && start >= 0) {
            const double end = TimeOfLine(line);
            LoggedRun run{end - start, {}};
            for (std::size_t k = 0; k < stepStarts.size(); ++k) {
                const double next = k + 1 < stepStarts.size() ? stepStarts[k + 1].second : end;
                run.steps.emplace_back(stepStarts[k].first, next - stepStarts[k].second);
            }
            runs.push_back(std::move(run));
            start = -1;
        }
        from = to + 1;
    }
    if (runs.size() < count) return std::nullopt;
    return std::vector<LoggedRun>(runs.end() - static_cast<std::ptrdiff_t>(count), runs.end());
}

std::optional<LoggedRun> LastLoggedRun(const std::string& ownId) {
    const std::optional<std::vector<LoggedRun>> runs = LastLoggedRuns(ownId, 1);
    if (!runs) return std::nullopt;
    return runs->back();
}

std::string StepTimes(const LoggedRun& run) {
    std::string text;
    for (const auto& [step, seconds] : run.steps)
        text += " " + step + ":" + std::to_string(std::lround(seconds * 1000));
    return text;
}

// Where the programs come from: the folder of the build's own, or folders of
// installed programs given by --programs (an earlier build, to compare with).
struct Programs {
    std::string name;    // as printed
    std::string folder;  // empty: the build's own
};

// Puts `program` and its screens module into the program folder, over what is there.
void InstallProgram(const testsupport::ProgramFolder& folder, const Programs& programs, const std::string& built,
                    const std::string& program) {
    const fs::path from = programs.folder.empty() ? fs::path(built).parent_path() : fs::path(programs.folder);
    for (const std::string& file : {program, program + "-screens.so"})
        fs::copy_file(from / file, folder.program() / file, fs::copy_options::overwrite_existing);
}

// The program of `folder` started as its user starts it, running `script`
// once its screens are up; true when it ended by itself, showing no box.
bool RunThroughScreens(const testsupport::ProgramFolder& folder, const std::string& program,
                       const std::string& script) {
    const fs::path scriptFile = folder.root() / "screen_script.txt";
    const fs::path answers = folder.root() / "answers.txt";
    const fs::path boxes = folder.root() / "boxes.txt";
    testsupport::WriteBytes(scriptFile, script);
    testsupport::WriteBytes(answers, "");
    fs::remove(boxes);
    testsupport::ChildProcess user((folder.program() / program).string(), {},
                                   {{"QT_QPA_PLATFORM", "offscreen"},
                                    {"MIR_UI_SCRIPT", scriptFile.string()},
                                    {"MIR_MSGBOX_SCRIPT", answers.string()},
                                    {"MIR_MSGBOX_LOG", boxes.string()}});
    const std::optional<int> status = user.WaitForExit(std::chrono::minutes(10));
    const std::string shown = fs::exists(boxes) ? testsupport::ReadBytes(boxes) : "";
    if (!shown.empty()) std::printf("  %s showed: %s", program.c_str(), shown.c_str());
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0 && shown.empty();
}

// The figures of one way of comparing, for one set of programs, over the rounds.
struct Figures {
    std::vector<double> screens;
    std::vector<double> without;
    std::vector<double> ratios;
    std::vector<double> screensAfter;  // the steps after the children's
    std::vector<double> withoutAfter;
};

void Note(Figures& figures, const char* what, const LoggedRun& screens, const LoggedRun& without) {
    figures.screens.push_back(screens.seconds);
    figures.without.push_back(without.seconds);
    figures.ratios.push_back(screens.seconds / without.seconds);
    figures.screensAfter.push_back(screens.After(kChildrenStep));
    figures.withoutAfter.push_back(without.After(kChildrenStep));
    std::printf("    %s: through the screens %.3f s, without them %.3f s; after the children %.3f s and %.3f s\n", what,
                screens.seconds, without.seconds, figures.screensAfter.back(), figures.withoutAfter.back());
    std::printf("      steps in ms through the screens%s\n      steps in ms without them    %s\n",
                StepTimes(screens).c_str(), StepTimes(without).c_str());
}

void PrintFigures(const std::string& what, const Figures& figures) {
    std::printf(
        "%s: through the screens %.3f s, without them %.3f s, %.2fx; the steps after the children %.3f s "
        "and %.3f s; medians of %zu rounds, the ratio the median of the rounds' ratios\n",
        what.c_str(), bench::Median(figures.screens), bench::Median(figures.without), bench::Median(figures.ratios),
        bench::Median(figures.screensAfter), bench::Median(figures.withoutAfter), figures.screens.size());
}

// ---- the judgement run

void RequestJudgementOfJapan() {
    common::BatchRequestTable table;
    table.cell(1, 6) = 1;
    common::WriteSetting("MirControl\\Common\\Batch", common::EncodeBatchRequest(table));
}

constexpr std::string_view kJudgeInFlag = "--judge-in=";

// The requested judgement in a fresh copy of this program, run unattended as
// Korvane runs it and with its memory policy; true when it ended well.
bool JudgeInFreshProcess(const testsupport::ProgramFolder& folder) {
    RequestJudgementOfJapan();
    testsupport::ChildProcess fresh("/proc/self/exe", {std::string(kJudgeInFlag) + folder.program().string()});
    const std::optional<int> status = fresh.WaitForExit(std::chrono::minutes(10));
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

// The judgement figures of one set of programs: a program's first run
// against a fresh process's, and its second against this warm process's.
struct JudgementFigures {
    Figures first;
    Figures again;
};

bool JudgementRounds(long companies, long rows, long parallel, long rounds, const std::vector<Programs>& sets,
                     std::vector<JudgementFigures>& figures) {
    testsupport::ProgramFolder folder(true);
    common::State().ExeName = "Korvane";
    common::InstallProgramParts(analysis::AnalysisProgramParts());
    common::EnvRec env;
    common::CCENV00M(env);
    common::SetTaskWorkPaths(0, 0, env);
    common::LoadLogSwitches(env);
    testsupport::WriteJudgementMarket(env, companies, rows);
    // Started before: Japan alone is ticked on "鉤足判定".
    common::WriteSetting("MirControl\\Common\\Init", "1");
    for (const char* key : {"EnvKagi02", "EnvKagi03", "EnvKagi04"}) {
        common::WriteSetting(std::string("MirControl\\Kesen\\") + key, "0");
    }
    common::WriteSetting("MirControl\\Common\\MultiTaskKsn", std::to_string(parallel));
    // The name index of the code master, from which Korvane's start builds its analysis information.
    common::MSGRec msg;
    marketdata::BuildNameIndex(marketdata::kCodeMasterFileNumber, 0, 0, "JPN", "", "", "", env, msg);
    ::sync();
    std::printf("judgement: %ld companies x %ld rows at parallelism %ld\n", companies, rows, parallel);
    for (long round = 1; round <= rounds; ++round) {
        for (std::size_t k = 0; k < sets.size(); ++k) {
            InstallProgram(folder, sets[k], KORVANE_EXE, "Korvane");
            ::sync();  // the new copy on disk before its children start
            // The user judges twice in one session.
            if (!RunThroughScreens(folder, "Korvane",
                                   "click frmGetKMenu/Command1\nclick frmKsnParm/BasicCommand7\n"
                                   "click frmKsnParm/BasicCommand7\nclick frmGetKMenu/Command6\n"))
                return false;
            const std::optional<std::vector<LoggedRun>> screens = LastLoggedRuns("AKAGI00M", 2);
            if (!JudgeInFreshProcess(folder)) return false;
            const std::optional<LoggedRun> fresh = LastLoggedRun("AKAGI00M");
            RequestJudgementOfJapan();
            analysis::RunBatch();
            const std::optional<LoggedRun> warm = LastLoggedRun("AKAGI00M");
            if (!screens || !fresh || !warm) return false;
            std::printf("  round %ld, %s\n", round, sets[k].name.c_str());
            Note(figures[k].first, "the first run, against a fresh process", screens->front(), *fresh);
            Note(figures[k].again, "the second run, against this process", screens->back(), *warm);
        }
    }
    common::InstallProgramParts({});
    return true;
}

// ---- the price collection

// One collection of the stocks from nothing; its logged seconds, or nullopt
// when it did not complete cleanly. `pages` receives the pages served.
std::optional<LoggedRun> CollectPrices(const Programs& programs, bool screens, long stocks, platform::Date first,
                                       long parallel, int& pages) {
    price_e2e::PriceInstallation run(price_e2e::JapaneseStocks(stocks), first, parallel);
    InstallProgram(run.folder, programs, MIRELDA_EXE, "Mirelda");
    if (screens) {
        // Started before, so that its start keeps the settings of the run.
        common::WriteSetting("MirControl\\Common\\Init", "1");
        // The price histories of Japan alone, daily, from the last collected
        // day to today: the screen's defaults but for the two other countries.
        if (!RunThroughScreens(run.folder, "Mirelda",
                               "click frmGetBsc/CKBox0201_2\nclick frmGetBsc/CKBox0201_3\nclick frmGetBsc/Btn0201\n"
                               "click frmGetMenu/Command6\n"))
            return std::nullopt;
    } else {
        // What the screen's defaults write for the run: from the last
        // collected day to today, with backup copies.
        common::SystemStateRec settings;
        common::ReadSystemStateFile(run.env, settings);
        settings.PeriodMode = "1";
        settings.FromDate = settings.ToDate = platform::DateText(platform::Now().date);
        settings.BackupFlag = "1";
        common::WriteSystemStateFile(run.env, settings);
        run.Run();
    }
    pages = run.site.Requests("/t");
    if (run.CtrStatus() != "Z/00" || !run.site.Violations().empty()) {
        std::printf("  run status %s\n%s", run.CtrStatus().c_str(), run.ErrorLog().c_str());
        return std::nullopt;
    }
    return LastLoggedRun("AHPJP00M");
}

bool PriceRounds(long stocks, long rows, long parallel, long rounds, const std::vector<Programs>& sets,
                 std::vector<Figures>& figures) {
    const platform::Date first = price_e2e::FirstDateFor(rows);
    std::printf("price collection: %ld Japanese stocks of %ld daily rows at parallelism %ld\n", stocks, rows, parallel);
    for (long round = 1; round <= rounds; ++round) {
        for (std::size_t k = 0; k < sets.size(); ++k) {
            int screenPages = 0;
            int pages = 0;
            const std::optional<LoggedRun> screens = CollectPrices(sets[k], true, stocks, first, parallel, screenPages);
            const std::optional<LoggedRun> without = CollectPrices(sets[k], false, stocks, first, parallel, pages);
            if (!screens || !without || screenPages != pages) {
                std::printf("  pages through the screens %d, without them %d\n", screenPages, pages);
                return false;
            }
            std::printf("  round %ld, %s, %d pages each way\n", round, sets[k].name.c_str(), pages);
            Note(figures[k], "the run, against this process", *screens, *without);
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    platform::KeepFreedMemory();  // as the programs do
    if (argc == 2 && std::string_view(argv[1]).starts_with(kJudgeInFlag)) {
        testsupport::RunUnattendedJudgement(std::string(argv[1] + kJudgeInFlag.size()));
        return 0;
    }
    const long rounds = bench::CountFlag(argc, argv, "rounds", 5);
    const long companies = bench::CountFlag(argc, argv, "companies", 4000);
    const long rows = bench::CountFlag(argc, argv, "rows", 5000);
    const long parallel = bench::CountFlag(argc, argv, "parallel", 8);
    const long stocks = bench::CountFlag(argc, argv, "stocks", 40);
    const long priceRows = bench::CountFlag(argc, argv, "price-rows", 5000);
    const long priceParallel = bench::CountFlag(argc, argv, "price-parallel", 4);
    const std::string only = bench::FlagText(argc, argv, "only");
    std::vector<Programs> sets;
    const std::string folders = bench::FlagText(argc, argv, "programs");
    for (std::size_t from = 0; from < folders.size();) {
        std::size_t comma = folders.find(',', from);
        if (comma == std::string::npos) comma = folders.size();
        sets.push_back({folders.substr(from, comma - from), folders.substr(from, comma - from)});
        from = comma + 1;
    }
    if (sets.empty()) sets.push_back({"the build's programs", ""});
    if (rounds < 1 || companies < 1 || rows < 1 || parallel < 1 || parallel > 10 || stocks < 1 || priceRows < 1 ||
        priceParallel < 1 || priceParallel > 10) {
        std::fprintf(stderr, "counts must be at least 1, the parallelisms 1 to 10\n");
        return 1;
    }
    const testsupport::ScopedEnv offscreen("QT_QPA_PLATFORM", "offscreen");
    std::vector<JudgementFigures> judgement(sets.size());
    std::vector<Figures> prices(sets.size());
    if (only != "prices" && !JudgementRounds(companies, rows, parallel, rounds, sets, judgement)) {
        std::fprintf(stderr, "a judgement run did not complete\n");
        return 1;
    }
    if (only != "judgement" && !PriceRounds(stocks, priceRows, priceParallel, rounds, sets, prices)) {
        std::fprintf(stderr, "a price collection did not complete\n");
        return 1;
    }
    std::printf("load %s\n", bench::LoadAverage().c_str());
    for (std::size_t k = 0; k < sets.size(); ++k) {
        if (only != "prices") {
            PrintFigures("judgement, the program's first run against a fresh process (" + sets[k].name + ")",
                         judgement[k].first);
            PrintFigures("judgement, its second run against this process's (" + sets[k].name + ")", judgement[k].again);
        }
        if (only != "judgement") PrintFigures("price collection (" + sets[k].name + ")", prices[k]);
    }
    return 0;
}

// Crash trials of the market-report runs: a parent copy of Mirelda (a
// stand-in for its interactive copy, running the chain unattended) is killed
// in the last step of the US market reports, and the chain is taken up by a
// new parent. Every resumed chain must end with the files of an unbroken one,
// no page asked for twice. MIR_CRASH_TRIALS sets the trials of each kind
// (default 3).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <thread>

#include "common/settings/batch_request.h"
#include "platform/files/settings_backend.h"
#include "platform/numbers/clock.h"
#include "tests/apps/judgement_installation.h"
#include "tests/apps/report_installation.h"
#include "tests/support/child_process.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using report_e2e::kUsaReports;

enum class Crash {
    AtItsEnd,   // the moment the run has recorded its end, before the chain has
    InTheStep,  // a random moment of the step
};

std::string Name(Crash crash) { return crash == Crash::AtItsEnd ? "AtItsEnd" : "InTheStep"; }

void PrintTo(Crash crash, std::ostream* out) { *out << Name(crash); }

int Trials() {
    const char* set = std::getenv("MIR_CRASH_TRIALS");
    return set != nullptr && std::atoi(set) > 0 ? std::atoi(set) : 3;
}

// No chain, however it was broken, may take longer than this to end.
constexpr auto kRunLimit = 90s;

// The market reports of the three markets, the chain run by parents of
// their own.
class ParentRun : public report_e2e::ReportInstallation {
public:
    ParentRun() {
        fs::copy_file(COLLECTION_PARENT_EXE, folder.program() / "collection_parent");
        Request({16, 17, 18});
    }

    std::unique_ptr<testsupport::ChildProcess> Start() {
        return std::make_unique<testsupport::ChildProcess>((folder.program() / "collection_parent").string(),
                                                           std::vector<std::string>{});
    }

    // Starts a parent and waits for its end; false when it does not end in time.
    bool RunToTheEnd() { return Start()->WaitForExit(kRunLimit).has_value(); }

    bool InUsStep05() {
        return common::ReadSetting("MirControl\\Common\\ProcFile") == std::to_string(kUsaReports) &&
               common::ReadSetting("MirControl\\Common\\Step") == "05";
    }

    std::map<std::string, std::string> ExpectCompleteChain() {
        for (const long process : {report_e2e::kJapanReports, report_e2e::kChinaReports, kUsaReports}) {
            EXPECT_EQ(CtrStatus(process), "Z/00") << process;
        }
        EXPECT_EQ(common::ReadSetting("MirControl\\Common\\Batch"), common::EncodeBatchRequest({}));
        EXPECT_EQ(ErrorLog().find("E0:ErrApl"), std::string::npos) << ErrorLog();
        return ReportFiles();
    }
};

// Holds the settings store's write lock while it lives: a parent that comes
// to write a setting waits there.
class SettingsWriteLock {
public:
    SettingsWriteLock() {
        EXPECT_EQ(sqlite3_open(platform::UserSettingsPath().c_str(), &db_), SQLITE_OK);
        sqlite3_busy_timeout(db_, 5000);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~SettingsWriteLock() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    SettingsWriteLock(const SettingsWriteLock&) = delete;
    SettingsWriteLock& operator=(const SettingsWriteLock&) = delete;

private:
    sqlite3* db_ = nullptr;
};

void KillAll(pid_t parent) {
    const auto children = judgement_e2e::ChildrenOf(parent);
    kill(parent, SIGKILL);
    for (const auto& [pid, words] : children) kill(pid, SIGKILL);
}

// Kills the parent in step 05 of the US reports; the US run's control record
// as the kill found it.
std::string Break(ParentRun& run, Crash crash, std::mt19937& random) {
    const auto parent = run.Start();
    const double started = platform::MonotonicSeconds();
    const auto waiting = [&] { return platform::MonotonicSeconds() - started < 30; };
    while (!run.InUsStep05() && waiting()) std::this_thread::sleep_for(100us);
    std::string found;
    if (crash == Crash::AtItsEnd) {
        // The parent records the chain's progress in the settings: held up at
        // its first write after the step began, it has recorded the run's end
        // and not yet the chain's.
        const SettingsWriteLock lock;
        while ((found = run.CtrStatus(kUsaReports)) != "Z/00" && waiting()) std::this_thread::sleep_for(100us);
        KillAll(parent->pid());
    } else {
        std::uniform_int_distribution<int> moment(0, 3000);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        KillAll(parent->pid());
        found = run.CtrStatus(kUsaReports);
    }
    EXPECT_TRUE(parent->WaitForExit(10s).has_value());
    return found;
}

class ReportCrashTrials : public ::testing::TestWithParam<Crash> {};

TEST_P(ReportCrashTrials, ResumedChainsEndWithTheFilesOfAnUnbrokenOne) {
    std::map<std::string, std::string> reference;
    int pages = 0;
    {
        ParentRun run;
        ASSERT_TRUE(run.RunToTheEnd());
        reference = run.ExpectCompleteChain();
        pages = run.site.Requests();
    }
    std::mt19937 random(20261212 + static_cast<unsigned>(GetParam()));
    for (int trial = 1; trial <= Trials(); ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        ParentRun run;
        const std::string found = Break(run, GetParam(), random);
        if (GetParam() == Crash::AtItsEnd) {
            EXPECT_EQ(found, "Z/00") << "the kill did not come at the run's end";
        }
        ASSERT_TRUE(run.RunToTheEnd()) << "the resumed chain did not end";
        EXPECT_EQ(mirelda_e2e::FileDifferences(run.ExpectCompleteChain(), reference), std::vector<std::string>{});
        EXPECT_EQ(run.site.Requests(), pages);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReportCrashTrials, ::testing::Values(Crash::AtItsEnd, Crash::InTheStep),
                         [](const ::testing::TestParamInfo<Crash>& info) { return Name(info.param); });

}  // namespace

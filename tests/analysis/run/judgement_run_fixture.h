/*
 * Gives the judgement run tests a Korvane program folder, a run environment, a process context and
 * a fake user interface with recording forms. The constructor fills env first, then sets work
 * paths and loads log switches from it, and only after that sets the process context and installs
 * the UI. SetCtr and Ctr write and read a process's control record, ReadLog decodes a CP932 log,
 * and DataPath builds a data file's path. JudgementRunTest joins this setup to a gtest fixture.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/files/data_file.h"
#include "common/files/log_switch_file.h"
#include "common/screens/ui_seam.h"
#include "common/startup/process_context.h"
#include "common/state/run_state.h"
#include "common/tasks/ctr_file.h"
#include "common/tasks/run_env.h"
#include "platform/text/cp932.h"
#include "tests/support/fake_ui.h"
#include "tests/support/file_bytes.h"
#include "tests/support/program_folder.h"

namespace analysis_test {

// A Korvane program folder with the judgement of Japan (process 21) as the
// current process, a recording user interface and readers of its logs.
class JudgementRunSetup {
public:
    static constexpr long kProcess = 21;

    JudgementRunSetup() {
        common::CCENV00M(env);
        common::SetTaskWorkPaths(0, 0, env);
        common::LoadLogSwitches(env);
        common::SetProcessContext(2, 1);
        InstallUi();
    }

    // The fake user interface with `pump` serving the event loop.
    void InstallUi(std::shared_ptr<common::EventPump> pump = nullptr) {
        // The program-end hook throws, so a run that ends the program surfaces as an exception a
        // test can expect.
        common::InstallUi(
            {ui.presenter, forms, pump ? pump : ui.pump, nullptr, std::make_shared<testsupport::ThrowingProgramEnd>()});
    }

    void SetCtr(const std::string& status, const std::string& step, long process = kProcess) {
        // Clearing first leaves every other field at its cleared value, so only Status and Step
        // carry the test's state.
        common::CtrRec rec;
        common::ClearCtrRec(rec);
        rec.Status = status;
        rec.Step = step;
        common::WriteCtrRec(process, env, rec);
    }
    common::CtrRec Ctr(long process = kProcess) {
        common::CtrRec rec;
        common::ReadCtrRec(process, env, rec);
        return rec;
    }

    static std::string ReadLog(const std::string& path) {
        // A missing log reads as empty, so a test can compare with "" when nothing was logged.
        return std::filesystem::exists(path) ? platform::FromCp932(testsupport::ReadBytes(path)).text : "";
    }
    std::string RunLog() const { return ReadLog(common::State().runLogPath); }
    std::string ErrorLog() const { return ReadLog(common::State().errorLogPath); }

    std::string DataPath(long fileNumber, long procIdx, long sequence, const std::string& extension) {
        return common::BuildDataFilePath(fileNumber, procIdx, sequence, "", extension, env);
    }

    testsupport::ProgramFolder folder{true};
    testsupport::FakeUi ui;
    std::shared_ptr<testsupport::RecordingForms> forms = std::make_shared<testsupport::RecordingForms>();
    common::EnvRec env;
};

class JudgementRunTest : public ::testing::Test, public JudgementRunSetup {};

}  // namespace analysis_test

// The collection program's screens offscreen, with drivers that only record
// that they ran: placement, the stores, each run button's request, the
// refused checks, the busy flag, the run marks and the other functions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "collector_ui/collector_menu.h"
#include "common/screens/ui_seam.h"
#include "common/settings/default_settings.h"
#include "common/settings/settings.h"
#include "common/settings/settings_group.h"
#include "common/settings/system_state_file.h"
#include "common/startup/batch_chain.h"
#include "common/startup/process_context.h"
#include "common/startup/program_parts.h"
#include "common/state/run_state.h"
#include "common/tasks/live_children.h"
#include "common/tasks/run_env.h"
#include "platform/process/child_process.h"
#include "platform/process/instance_lock.h"
#include "platform/trapped_error.h"
#include "tests/collect/industry/industry_market.h"
#include "tests/support/fake_ui.h"
#include "tests/support/file_bytes.h"
#include "tests/support/keyboard_user.h"
#include "tests/support/program_folder.h"
#include "tests/support/reached_controls.h"
#include "ui/program/box_answer.h"
#include "ui/program/main_window.h"
#include "ui/program/program_version.h"
#include "ui/program/progress_dialog.h"
#include "ui/program/qt_message_presenter.h"
#include "ui/widgets/control_reach.h"

namespace {

namespace fs = std::filesystem;

// Records each visibility change of the main window in order, so a run's hide-then-show can be
// checked.
class RecordingWindow : public common::MainWindowControl {
public:
    void SetMainWindowVisible(bool visible) override { shown.push_back(visible); }
    std::vector<bool> shown;
};

// Builds the collection menu in a fresh program folder with the default settings written.
// Recording drivers are installed under six program ids, so each test can see which drivers a
// button started and for which country index.
class CollectorScreens : public ::testing::Test {
protected:
    void SetUp() override {
        // The throwing program end makes any ending of the program surface as
        // testsupport::ProgramEnded in the test instead of leaving the process.
        common::InstallUi({ui_.presenter, std::make_shared<testsupport::RecordingForms>(), ui_.pump, window_,
                           std::make_shared<testsupport::ThrowingProgramEnd>()});
        // Defaults are written before any screen is built, so the first restore reads them.
        common::WriteAllDefaults();
        common::ProgramParts parts;
        for (const char* id : {"AEXCG00M", "ALIST00M", "ACORP00M", "AHPJP00M", "AUSCM00M", "AHPID00M"}) {
            // Each driver records "id:countryIndex", runs the optional onDriver_ hook and reports
            // success unless a cancel was requested meanwhile. Because the hook runs inside the
            // driver, it acts while the run is in progress.
            parts.drivers[id] = [this, id] {
                ran_.push_back(std::string(id) + ":" + std::to_string(common::State().context.countryIndex));
                if (onDriver_) onDriver_();
                return !common::State().CancelRequested;
            };
        }
        // The batch runner records "resume" before running the chain, which marks in ran_ where a
        // resumed run begins.
        parts.batchRunner = [this] {
            ran_.push_back("resume");
            common::RunCollectionBatch();
        };
        common::InstallProgramParts(std::move(parts));
    }
    // Emptied so the drivers that capture this fixture do not outlive it.
    void TearDown() override { common::InstallProgramParts({}); }

    // The date function always returns the same day, so date defaults do not follow the clock.
    void Start() {
        collector_ui::HpGtMenu(main_, [] { return platform::Date{2026, 12, 4}; });
    }

    // Gives null when either the form or the control is missing. Click asserts on that null, while
    // Type and the direct uses dereference it.
    template <typename Widget = QWidget>
    Widget* Control(const char* form, const char* name) {
        QWidget* screen = main_.findChild<QWidget*>(form);
        return screen != nullptr ? screen->findChild<Widget*>(name) : nullptr;
    }
    void Click(const char* form, const char* name) {
        auto* button = Control<QAbstractButton>(form, name);
        ASSERT_NE(button, nullptr) << form << "/" << name;
        button->click();
    }
    // Emitting editingFinished also runs what the screen does when the user leaves the box:
    // checking and storing the entry.
    void Type(const char* form, const char* name, const QString& text) {
        auto* box = Control<QLineEdit>(form, name);
        box->setText(text);
        emit box->editingFinished();
    }
    // The texts of every message box shown so far, in the order shown.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& box : ui_.presenter->boxes) texts.push_back(box.text);
        return texts;
    }

    // Declared first, so the program folder exists before the UI members are built and is
    // destroyed after them.
    testsupport::ProgramFolder folder_;
    testsupport::FakeUi ui_;
    std::shared_ptr<RecordingWindow> window_ = std::make_shared<RecordingWindow>();
    ui::MainWindow main_{"Mirelda"};
    std::vector<std::string> ran_;
    // Empty unless a test sets it to act during a driver.
    std::function<void()> onDriver_;
};

TEST_F(CollectorScreens, ScreensArePlacedFilledAndPictured) {
    Start();
    // The title is the program name, two spaces, "Ver." and the version.
    EXPECT_EQ(main_.windowTitle(), QString("Mirelda  Ver.") + ui::kProgramVersion);
    // Each form sits in an MDI subwindow, so the form's parent widget carries the window's
    // placement.
    const QWidget* menu = main_.findChild<QWidget*>("frmGetMenu")->parentWidget();
    EXPECT_EQ(menu->pos(), QPoint(0, 0));
    EXPECT_GE(menu->height(), 742);
    // The three side windows sit right against the menu, are as tall as it, are shown and have no
    // close button.
    for (const char* form : {"frmGetBsc", "frmGetEnv", "frmGetHelp"}) {
        const QWidget* window = main_.findChild<QWidget*>(form)->parentWidget();
        EXPECT_EQ(window->x(), menu->x() + menu->width()) << form;
        EXPECT_EQ(window->height(), menu->height()) << form;
        EXPECT_TRUE(window->isVisible()) << form;
        EXPECT_FALSE(window->windowFlags() & Qt::WindowCloseButtonHint) << form;
    }
    // The basic settings form is in front after start.
    EXPECT_EQ(main_.findChild<QMdiArea*>()->activeSubWindow()->widget()->objectName(), "frmGetBsc");
    // These menu buttons exist but are hidden within the menu form.
    for (const char* hidden : {"Command2", "Command8", "Command11"}) {
        EXPECT_FALSE(Control(("frmGetMenu"), hidden)->isVisibleTo(main_.findChild<QWidget*>("frmGetMenu")));
    }
    // The defaults as restored, and the company lists reachable.
    EXPECT_TRUE(Control<QRadioButton>("frmGetBsc", "OBtn0201_2")->isChecked());
    EXPECT_TRUE(Control<QRadioButton>("frmGetBsc", "OBtn0203_1")->isChecked());
    EXPECT_FALSE(Control("frmGetBsc", "DateFrom02")->isEnabled());
    EXPECT_FALSE(Control("frmGetBsc", "CmbBox0201")->isEnabled());
    EXPECT_TRUE(Control("frmGetBsc", "CKBox0101_1")->isEnabled());
    EXPECT_TRUE(Control("frmGetBsc", "BasicCommand1")->isEnabled());
    EXPECT_EQ(Control<QLineEdit>("frmGetEnv", "MultiCount")->text(), "2");
    EXPECT_FALSE(Control("frmGetEnv", "TextListViewMax")->isEnabled());
    EXPECT_TRUE(Control<QCheckBox>("frmGetHelp", "CKBox0105_4")->isChecked());

    // The screenshots go to the folder COLLECTOR_SCREENS_DIR names, the main window at 1280×860
    // and then each form alone.
    fs::create_directories(COLLECTOR_SCREENS_DIR);
    main_.resize(1280, 860);
    QApplication::processEvents();
    EXPECT_TRUE(main_.grab().save(COLLECTOR_SCREENS_DIR "/frmMain.png"));
    for (const char* form : {"frmGetMenu", "frmGetBsc", "frmGetEnv", "frmGetHelp", "frmGetBotn"}) {
        QWidget* screen = main_.findChild<QWidget*>(form);
        EXPECT_TRUE(screen->grab().save(QString(COLLECTOR_SCREENS_DIR "/") + form + ".png")) << form;
    }
}

// On a screen smaller than the window's designed size (the offscreen screen),
// the window opens within the screen's free area, and every control of the
// menu and of "ＷｅｂＤａｔａの収集", the date boxes among them, is reached by
// scrolling to it, at its own size.
TEST_F(CollectorScreens, OnASmallScreenEveryControlIsReachedAtItsOwnSize) {
    Start();
    QApplication::processEvents();
    const QRect freeArea = main_.screen()->availableGeometry();
    // The test needs a free area smaller than 1280×860. Without one it stops rather than pass with
    // nothing scrolled.
    ASSERT_FALSE(ui::FitsFreeArea({1280, 860}, freeArea.size())) << "the screen is too large for this test";
    // The whole frame, not only the client area, must lie inside the free area.
    EXPECT_TRUE(freeArea.contains(main_.frameGeometry()))
        << main_.frameGeometry().width() << "x" << main_.frameGeometry().height();
    Click("frmGetBsc", "OBtn0203_3");  // the date boxes shown
    auto* settings = main_.findChild<QWidget*>("frmGetBsc");
    auto* menu = main_.findChild<QWidget*>("frmGetMenu");
    // Returns the count of controls reached, 4 on the menu form.
    EXPECT_EQ(testsupport::ExpectEveryControlReached(*menu), 4);
    // 8 run buttons, 16 check boxes, 11 options, 2 date boxes and the portfolio.
    EXPECT_EQ(testsupport::ExpectEveryControlReached(*settings), 38);
    // Once enabled by the third period option, each date box keeps at least 100 pixels of width.
    for (const char* box : {"DateFrom02", "DateTo02"}) {
        EXPECT_TRUE(Control(("frmGetBsc"), box)->isEnabled()) << box;
        EXPECT_GE(Control(("frmGetBsc"), box)->width(), 100) << box;
    }
    // A control is out of reach when hidden, or when its form is behind another.
    EXPECT_FALSE(ui::ScrollIntoReach(*Control("frmGetMenu", "Command2"))) << "a hidden button is not reached";
    EXPECT_FALSE(ui::ScrollIntoReach(*Control("frmGetHelp", "HelpCommand1"))) << "nor one under the screen in front";
    // After Command4 is pressed, the same help button is reached.
    Click("frmGetMenu", "Command4");
    EXPECT_TRUE(ui::ScrollIntoReach(*Control("frmGetHelp", "HelpCommand1")));
}

TEST_F(CollectorScreens, ChoicesAreStoredAsMadeAndDamagedValuesFallBack) {
    // A stored "7" and a stored "0" lie outside their option groups. The checks below show both
    // restore to the default options.
    common::WriteSetting("MirControl\\HpGet\\HpSelect", "7");
    common::WriteSetting("MirControl\\HpGet\\HpPr", "0");
    Start();
    EXPECT_TRUE(Control<QRadioButton>("frmGetBsc", "OBtn0201_2")->isChecked());
    EXPECT_TRUE(Control<QRadioButton>("frmGetBsc", "OBtn0203_1")->isChecked());
    EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\HpSelect"), "7") << "a restore writes nothing";

    // Each click or entry stores its choice at once: the toggled box stores "0", and the third
    // options of both groups store "3".
    Click("frmGetBsc", "CKBox0102_2");
    Click("frmGetBsc", "OBtn0202_3");
    Click("frmGetBsc", "OBtn0203_3");
    Type("frmGetBsc", "DateFrom02", "2004/1/5");
    Control<QLineEdit>("frmGetBsc", "DateTo02")->setText("2004/2/1");
    Click("frmGetHelp", "CKBox0105_4");
    EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\BscCorp02"), "0");
    EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\HpCandle"), "3");
    EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\HpPr"), "3");
    EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\HpPrFrom"), "2004/1/5");
    // The to-date, changed with setText alone, is stored too.
    EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\HpPrTo"), "2004/2/1");
    EXPECT_TRUE(Control("frmGetBsc", "DateFrom02")->isEnabled());
    EXPECT_EQ(common::ReadSetting("MirControl\\Help\\MngCntry04"), "0");
    // Exported at once, for the analysis program's next start.
    common::EnvRec env;
    common::CCENV00M(env);
    common::WriteSetting("MirControl\\Help\\MngCntry04", "1");
    // Importing group 7 from its exported file brings back the "0" written at the click, over the
    // "1" just set.
    common::ImportSettingsGroup(7, env);
    EXPECT_EQ(common::ReadSetting("MirControl\\Help\\MngCntry04"), "0");
}

TEST_F(CollectorScreens, EachRunButtonRunsItsDriversInChainOrder) {
    Start();
    Click("frmGetBsc", "CKBox0101_1");
    // Each button maps to the driver ids and country indexes it must run, in order. BasicCommand6
    // runs one long chain covering every driver kind.
    const std::map<std::string, std::vector<std::string>> expected = {
        {"BasicCommand0", {"AEXCG00M:1"}},
        {"BasicCommand1", {"ALIST00M:1"}},
        {"BasicCommand2", {"ACORP00M:1", "ACORP00M:2"}},
        {"BasicCommand4", {"ACORP00M:1"}},
        {"Btn0201", {"AHPJP00M:1", "AHPJP00M:3", "AHPJP00M:2"}},
        {"BasicCommand6",
         {"AEXCG00M:1", "ALIST00M:1", "ACORP00M:1", "ACORP00M:2", "ACORP00M:1", "ACORP00M:3", "ACORP00M:2",
          "ACORP00M:1", "AHPJP00M:1", "AHPJP00M:3", "AHPJP00M:2"}},
    };
    // The records are cleared for each button, so each comparison sees one run only.
    for (const auto& [button, drivers] : expected) {
        ran_.clear();
        window_->shown.clear();
        Click("frmGetBsc", button.c_str());
        EXPECT_EQ(ran_, drivers) << button;
        // After each finished run, the batch string is fifty "0" characters and the run mark is
        // empty. The window was hidden and shown again, and the busy flag is clear.
        EXPECT_EQ(common::ReadSetting("MirControl\\Common\\Batch"), std::string(50, '0')) << button;
        EXPECT_EQ(common::ReadSetting("MirControl\\Common\\Exec"), "") << button;
        EXPECT_EQ(window_->shown, (std::vector<bool>{false, true})) << button;
        EXPECT_FALSE(common::State().busy) << button;
    }
    // None of the runs showed a message box.
    EXPECT_TRUE(ui_.presenter->boxes.empty());
    // The settings groups went to their files before the run.
    EXPECT_TRUE(fs::exists(folder_.data() / "DispData" / "DspSaveNo04.dat"));
}

TEST_F(CollectorScreens, RefusedPriceCheckWarnsAndRunsNothing) {
    Start();
    // With these three price boxes toggled, the price run refuses with the country warning and
    // starts no driver.
    for (const char* box : {"CKBox0201_1", "CKBox0201_2", "CKBox0201_3"}) Click("frmGetBsc", box);
    Click("frmGetBsc", "Btn0201");
    EXPECT_EQ(Texts(), std::vector<std::string>{"国を選択して下さい。　"});
    EXPECT_EQ(ui_.presenter->boxes[0].style, 48);
    EXPECT_TRUE(ran_.empty());

    // A country option and the date period are chosen. A from-date after the to-date is refused,
    // and both boxes are marked red.
    Click("frmGetBsc", "OBtn0201_1");
    Click("frmGetBsc", "OBtn0203_3");
    Type("frmGetBsc", "DateFrom02", "2004/1/6");
    Type("frmGetBsc", "DateTo02", "2004/01/05");
    Click("frmGetBsc", "Btn0201");
    EXPECT_EQ(Texts().back(), "開始日付＜終了日付で入力して下さい。　");
    EXPECT_TRUE(Control("frmGetBsc", "DateFrom02")->styleSheet().contains("red"));
    EXPECT_TRUE(Control("frmGetBsc", "DateTo02")->styleSheet().contains("red"));
    EXPECT_TRUE(ran_.empty());

    // With a valid from-date, the run pads it to "2004/01/05", clears the red mark and runs the
    // price chain.
    Type("frmGetBsc", "DateFrom02", "2004/1/5");
    Click("frmGetBsc", "Btn0201");
    EXPECT_EQ(Control<QLineEdit>("frmGetBsc", "DateFrom02")->text(), "2004/01/05");
    EXPECT_TRUE(Control("frmGetBsc", "DateFrom02")->styleSheet().isEmpty());
    EXPECT_EQ(ran_, (std::vector<std::string>{"AHPJP00M:1", "AHPJP00M:3", "AHPJP00M:2"}));
    // The run's choices are in the system-state file: the padded from-date, period mode "3" and
    // method "1".
    common::EnvRec env;
    common::CCENV00M(env);
    common::SystemStateRec rec;
    common::ReadSystemStateFile(env, rec);
    EXPECT_EQ(rec.FromDate, "2004/01/05");
    EXPECT_EQ(rec.PeriodMode, "3");
    EXPECT_EQ(rec.Method, "1");
}

// With a real warning box and the keyboard: the date corrected in the box
// the refusal named, and left by Tab, is stored.
TEST_F(CollectorScreens, ADateCorrectedAfterARefusedPriceCheckIsStored) {
    // The real presenter logs each box it shows as its style, a tab and its text.
    const fs::path log = folder_.root() / "boxes.txt";
    common::InstallUi({std::make_shared<ui::QtMessagePresenter>(log), std::make_shared<testsupport::RecordingForms>(),
                       ui_.pump, window_, std::make_shared<testsupport::ThrowingProgramEnd>()});
    Start();
    // Focus checks hold only once the main window is active.
    main_.activateWindow();
    ASSERT_TRUE(testsupport::ServeUntil([this] { return main_.isActiveWindow(); }));
    Click("frmGetBsc", "OBtn0203_3");
    Type("frmGetBsc", "DateFrom02", "2004/1/6");
    Type("frmGetBsc", "DateTo02", "2004/01/05");
    // The OK answer is queued before the click that shows the box.
    ASSERT_TRUE(ui::AnswerNextBox("OK"));
    Click("frmGetBsc", "Btn0201");
    EXPECT_EQ(testsupport::ReadBytes(log), "48\t開始日付＜終了日付で入力して下さい。　\n");
    auto& from = *Control<QLineEdit>("frmGetBsc", "DateFrom02");
    // After OK, the focus is in the from-date box the refusal named.
    EXPECT_TRUE(testsupport::ServeUntil([&from] { return from.hasFocus(); })) << "the focus is not in the date";

    // The corrected date is stored as typed, unpadded, and nothing runs.
    testsupport::TypeAndTab(main_, QStringLiteral("2004/1/5"));
    EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\HpPrFrom"), "2004/1/5");
    EXPECT_TRUE(ran_.empty());
}

TEST_F(CollectorScreens, BusyPressesDoNothingAndAFailedRunReleasesTheFlag) {
    Start();
    // While busy, a run button and the environment menu button do nothing: no driver runs and the
    // environment form does not come to the front.
    common::State().busy = true;
    Click("frmGetBsc", "BasicCommand6");
    Click("frmGetMenu", "Command7");
    EXPECT_TRUE(ran_.empty());
    EXPECT_NE(main_.findChild<QMdiArea*>()->activeSubWindow()->widget()->objectName(), "frmGetEnv");
    common::State().busy = false;

    // A driver throwing a trapped error ends the program through the throwing end, and the busy
    // flag is released on that path as well.
    onDriver_ = [] { throw platform::TrappedError(6, "オーバーフローしました。", "AEXCG00M"); };
    EXPECT_THROW(Click("frmGetBsc", "BasicCommand0"), testsupport::ProgramEnded);
    EXPECT_FALSE(common::State().busy);
}

TEST_F(CollectorScreens, AnInterruptedRunIsOfferedBeforeTheScreensChoicesCount) {
    Start();
    // The marks an interrupted run leaves behind: the cancel flag, the process name and a single
    // step set in the batch string.
    common::WriteSetting("MirControl\\Common\\Cancel", "1");
    common::WriteSetting("MirControl\\Common\\ProcName", "株価時系列（国内）");
    common::WriteSetting("MirControl\\Common\\Batch", "00000000000000000000000001000000000000000000000000");
    common::EnvRec env;
    common::CCENV00M(env);
    common::SystemStateRec before;
    common::ReadSystemStateFile(env, before);
    // The candle option is changed on the screen before the run.
    Click("frmGetBsc", "OBtn0202_2");
    // Answer 1 accepts the offered resume: the runner records "resume", then the interrupted
    // chain's one remaining driver runs.
    ui_.presenter->answers = {1};
    Click("frmGetBsc", "BasicCommand6");
    EXPECT_EQ(ran_, (std::vector<std::string>{"resume", "AHPJP00M:1"}));
    common::SystemStateRec after;
    common::ReadSystemStateFile(env, after);
    EXPECT_EQ(after.Candle, before.Candle) << "the resumed run read the interrupted run's candle";
}

TEST_F(CollectorScreens, RunMarksAndTheEnvironmentReset) {
    // A run mark of "2" survives the start.
    common::WriteSetting("MirControl\\Common\\Exec", "2");
    Start();
    EXPECT_EQ(common::ReadSetting("MirControl\\Common\\Exec"), "2") << "the other program's mark stays";
    // A "1" is cleared when a second window starts, and the cancel flag is set.
    common::WriteSetting("MirControl\\Common\\Exec", "1");
    {
        ui::MainWindow second("Mirelda");
        collector_ui::HpGtMenu(second);
        EXPECT_EQ(common::ReadSetting("MirControl\\Common\\Exec"), "");
        // The run that left it was cut off: the next start of a run offers its resume.
        EXPECT_EQ(common::ReadSetting("MirControl\\Common\\Cancel"), "1");
    }

    common::EnvRec env;
    common::CCENV00M(env);
    common::WriteSetting("MirControl\\Common\\Batch", std::string(50, '1'));
    {
        // While the other program's lock is held, the reset refuses with a box naming it and
        // leaves the batch string as it was.
        const platform::InstanceLock korvane(env.folder(common::Folder::Ctrl) + "/Korvane.lock");
        ui_.presenter->answers = {1};
        Click("frmGetHelp", "HelpCommand2");
        EXPECT_NE(Texts().back().find("「Korvane」処理中です。"), std::string::npos);
        EXPECT_EQ(common::ReadSetting("MirControl\\Common\\Batch"), std::string(50, '1'));
    }
    // Answer 2 declines the reset. Answer 1, with the lock gone, empties the batch string.
    ui_.presenter->answers = {2};
    Click("frmGetHelp", "HelpCommand2");
    EXPECT_EQ(common::ReadSetting("MirControl\\Common\\Batch"), std::string(50, '1'));
    ui_.presenter->answers = {1};
    Click("frmGetHelp", "HelpCommand2");
    EXPECT_EQ(Texts().back(), "実行環境をリセットしました。");
    EXPECT_EQ(common::ReadSetting("MirControl\\Common\\Batch"), "");

    // With nothing interrupted, HelpCommand3 only says so and leaves the busy flag clear.
    Click("frmGetHelp", "HelpCommand3");
    EXPECT_EQ(Texts().back(), "中断中の処理はありません。");
    EXPECT_FALSE(common::State().busy);
}

TEST_F(CollectorScreens, EnvironmentEntriesOutsideTheirRangeFallToTheLowerBound) {
    Start();
    // Entries within 1 to 10 are kept. Any other number, or text that is not a number, falls to 1.
    const std::pair<const char*, const char*> entries[] = {
        {"10", "10"}, {"11", "1"}, {"0", "1"}, {"abc", "1"}, {"3", "3"}};
    for (const auto& [typed, kept] : entries) {
        ui_.presenter->boxes.clear();
        Type("frmGetEnv", "MultiCount", typed);
        EXPECT_EQ(Control<QLineEdit>("frmGetEnv", "MultiCount")->text(), kept) << typed;
        EXPECT_EQ(common::ReadSetting("MirControl\\Common\\MultiTask"), kept) << typed;
        // The range warning appears only when the kept text differs from what was typed.
        EXPECT_EQ(Texts(), std::string(typed) == kept
                               ? std::vector<std::string>{}
                               : std::vector<std::string>{"１から１０の範囲で入力してください。　"})
            << typed;
    }
    // Leaving the screen with an invalid entry brings the user back to it.
    Click("frmGetMenu", "Command7");
    // "12" is set without editingFinished. Leaving by Command3 still checks it, brings the
    // environment form back and stores the lower bound.
    Control<QLineEdit>("frmGetEnv", "MultiCount")->setText("12");
    Click("frmGetMenu", "Command3");
    EXPECT_EQ(main_.findChild<QMdiArea*>()->activeSubWindow()->widget()->objectName(), "frmGetEnv");
    EXPECT_EQ(common::ReadSetting("MirControl\\Common\\MultiTask"), "1");

    // A stored list maximum of 0 is shown as 100 in a newly started window.
    common::WriteSetting("MirControl\\Common\\ListMax", "0");
    ui::MainWindow second("Mirelda");
    collector_ui::HpGtMenu(second);
    EXPECT_EQ(second.findChild<QWidget*>("frmGetEnv")->findChild<QLineEdit*>("TextListViewMax")->text(), "100");
}

TEST_F(CollectorScreens, CodeMasterInitialisationWithoutIndustriesWarns) {
    Start();
    ui_.presenter->answers = {1};
    // Answer 1 confirms the initialisation. The empty code master then gives the warning, no run
    // mark and a clear busy flag.
    Click("frmGetHelp", "HelpCommand1");
    EXPECT_EQ(Texts().back(), "業種情報が存在しません。　");
    EXPECT_EQ(common::ReadSetting("MirControl\\Common\\Exec"), "");
    EXPECT_FALSE(common::State().busy);
}

// The industry series' completion is told only when a series was written.
TEST_F(CollectorScreens, IndustrySeriesTellWhetherASeriesWasWritten) {
    using collect_test::IndustryRecord;
    using collect_test::MemberStock;
    constexpr const char* kAsk = "業種別株価時系列データを作成します。宜しいですか？　";
    constexpr const char* kNone = "作成された業種別株価時系列データはありませんでした。　";
    constexpr const char* kMade = "業種別株価時系列データを作成しました。　";
    // Each case gives whether a code master is written, whether a calendar and member series
    // exist, and the boxes expected as style and text pairs. The cases run in order, and files
    // written by one stay for the next.
    const struct {
        const char* name;
        bool master;
        bool memberSeries;
        std::vector<std::pair<int, std::string>> boxes;
    } cases[] = {
        {"an empty code master", false, false, {{33, kAsk}, {48, "処理対象の企業が存在しません。　"}, {48, kNone}}},
        {"no member series", true, false, {{33, kAsk}, {48, kNone}}},
        {"a member series", true, true, {{33, kAsk}, {64, kMade}}},
    };
    Start();
    common::EnvRec env;
    common::CCENV00M(env);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.master) {
            // One industry record and one member stock that belongs to it.
            collect_test::WriteMaster(
                env, {IndustryRecord("0050", "3050", "食料品"), MemberStock("1301", "3050", "", "1000")});
        }
        if (c.memberSeries) {
            // Two trading days, and the member's tab-separated series for those days.
            collect_test::WriteCalendar(env, "2024/01/04\r\n2024/01/05\r\n");
            collect_test::WriteSeries(
                env, "1301", {"2024/01/04\t100\t110\t90\t105\t1000\t105", "2024/01/05\t106\t112\t104\t110\t1000\t110"});
        }
        ui_.presenter->boxes.clear();
        ui_.presenter->answers = {1};
        Click("frmGetHelp", "HelpCommand5");
        std::vector<std::pair<int, std::string>> shown;
        // Only the text before the first '\r' is compared, so any further lines of a box are
        // ignored.
        for (const auto& box : ui_.presenter->boxes)
            shown.emplace_back(box.style, box.text.substr(0, box.text.find('\r')));
        EXPECT_EQ(shown, c.boxes);
        // The industry's series file exists exactly when a member series was written.
        EXPECT_EQ(fs::exists(collect_test::SeriesPath(env, "0050", "3050", ".txt")), c.memberSeries);
        EXPECT_FALSE(common::State().busy);
    }
}

TEST_F(CollectorScreens, ExitExportsTheGroupsAndEnds) {
    Start();
    // This box is toggled before exit, so its group has a change to export.
    Click("frmGetBsc", "CKBox0204");
    // Command6 ends the program, writing groups 4 and 6 to their files first.
    EXPECT_THROW(Click("frmGetMenu", "Command6"), testsupport::ProgramEnded);
    for (const char* file : {"DspSaveNo04.dat", "DspSaveNo06.dat"}) {
        EXPECT_TRUE(fs::exists(folder_.data() / "DispData" / file)) << file;
    }
    common::WriteSetting("MirControl\\HpGet\\HpBackUp", "1");
    common::EnvRec env;
    common::CCENV00M(env);
    // Importing group 4 brings back the exported "0" over the "1" just set.
    common::ImportSettingsGroup(4, env);
    EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\HpBackUp"), "0");
}

TEST_F(CollectorScreens, MaintenanceButtonsRunUnderTheBusyFlag) {
    Start();
    // While busy, Btn0317 runs nothing. Once the flag is clear, it runs AHPID00M with country
    // index 0.
    common::State().busy = true;
    Click("frmGetBotn", "Btn0317");
    EXPECT_TRUE(ran_.empty());
    common::State().busy = false;
    Click("frmGetBotn", "Btn0317");
    EXPECT_EQ(ran_, std::vector<std::string>{"AHPID00M:0"});
    // The research-provider tool on an empty code master warns, and the screens stay usable.
    Click("frmGetBotn", "Btn0305");
    ASSERT_EQ(ui_.presenter->boxes.size(), 1u);
    // rfind with position 0 tests that the box text begins with the warning.
    EXPECT_EQ(ui_.presenter->boxes[0].text.rfind("処理対象の企業が存在しません。　", 0), 0u);
    EXPECT_FALSE(common::State().busy);
}

TEST_F(CollectorScreens, CancelAndEmergencyStopFromTheRunsProgressDialog) {
    // The real progress forms are installed, so the dialog's buttons can be pressed while a driver
    // runs.
    common::InstallUi({ui_.presenter, std::make_shared<ui::QtProgressForms>(), ui_.pump, window_,
                       std::make_shared<testsupport::ThrowingProgramEnd>()});
    Start();
    // Sets the hook so the running driver shows the progress dialog, queues the confirming answer
    // and presses the named button.
    auto pressDuringRun = [this](const char* button, int answer) {
        onDriver_ = [button, answer, this] {
            QWidget& dialog = dynamic_cast<QWidget&>(common::Ui().progress->Show("FormProgress1"));
            ui_.presenter->answers = {answer};
            dialog.findChild<QPushButton*>(button)->click();
        };
    };
    // The cancel stops the chain after the running step, which stays requested.
    pressDuringRun("BtnCan", 1);
    Click("frmGetBsc", "BasicCommand2");
    EXPECT_EQ(ran_, std::vector<std::string>{"ACORP00M:1"});
    EXPECT_EQ(common::ReadSetting("MirControl\\Common\\Cancel"), "1");
    // Characters 10 to 12 of the batch string remain "1" after the cancel.
    EXPECT_EQ(common::ReadSetting("MirControl\\Common\\Batch").substr(10, 3), "111");
    EXPECT_FALSE(common::State().busy);

    // The emergency stop ends the children that still run, resets and ends.
    common::WriteSetting("MirControl\\Common\\Cancel", "");
    // A real child process is noted as live, so the emergency stop has one to end.
    const std::optional<pid_t> child = platform::StartProcess("/bin/sleep", {"60"});
    ASSERT_TRUE(child.has_value());
    common::NoteLiveChild(*child);
    ran_.clear();
    pressDuringRun("BtnEmg", 1);
    EXPECT_THROW(Click("frmGetBsc", "BasicCommand0"), testsupport::ProgramEnded);
    // kill with signal 0 failing with ESRCH shows the child no longer exists.
    EXPECT_EQ(::kill(*child, 0), -1);
    EXPECT_EQ(errno, ESRCH);
    // The emergency stop empties these run keys and leaves the cancel flag at "0".
    for (const char* key : {"Exec", "Batch", "ProcName", "ProcId"}) {
        EXPECT_EQ(common::ReadSetting(std::string("MirControl\\Common\\") + key), "") << key;
    }
    EXPECT_EQ(common::ReadSetting("MirControl\\Common\\Cancel"), "0");
    EXPECT_FALSE(common::State().busy);
}

}  // namespace

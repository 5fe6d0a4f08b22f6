// The screens and routines both programs carry: the settings-to-controls
// generics, the environment and other-functions screens as each program
// configures them and their texts as painted, and the screen-action script.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>
#include <vector>

#include "common/screens/ui_seam.h"
#include "common/settings/default_settings.h"
#include "common/settings/settings.h"
#include "tests/support/fake_ui.h"
#include "tests/support/file_bytes.h"
#include "tests/support/keyboard_user.h"
#include "tests/support/program_folder.h"
#include "ui/program/box_answer.h"
#include "ui/program/qt_message_presenter.h"
#include "ui/program/ui_script.h"
#include "ui/screens/environment_screen.h"
#include "ui/screens/other_functions_screen.h"
#include "ui/widgets/form_controls.h"

namespace {

TEST(SharedScreens, ComboSelectionsFromSettings) {
    testsupport::ProgramFolder folder(true);
    QComboBox combo;
    combo.addItems({"CHN", "JPN", "USA"});
    combo.setCurrentIndex(1);
    // Spaces around the stored text are ignored, and index 0 counts as a real selection rather
    // than as none.
    common::WriteSetting("MirControl\\KsnSum\\RsltSlctCntry", " CHN ");
    ui::SelectComboFromSetting("MirControl\\KsnSum\\RsltSlctCntry", combo);
    EXPECT_EQ(combo.currentIndex(), 0) << "the first entry comes back too";
    // A text the combo lacks leaves the selection as it was.
    ui::SelectComboByText("BRA", combo);
    EXPECT_EQ(combo.currentIndex(), 0);

    combo.addItems({"4", "5"});
    // With five entries the setting is read as an index: "4" selects the fifth entry, "5". Empty,
    // non-numeric, past-the-end and negative values each select index 2 rather than keeping the
    // previous selection, as "9" after "4" shows.
    const std::pair<const char*, int> indexes[] = {{"", 2}, {"abc", 2}, {"4", 4}, {"9", 2}, {"-1", 2}};
    for (const auto& [value, index] : indexes) {
        common::WriteSetting("MirControl\\Kesen\\EnvSumRng", value);
        ui::SetListIndexFromSetting("MirControl\\Kesen\\EnvSumRng", combo);
        EXPECT_EQ(combo.currentIndex(), index) << value;
    }
}

TEST(SharedScreens, KorvaneEnvironmentAndOtherFunctions) {
    testsupport::ProgramFolder folder(true);
    testsupport::FakeUi fake;
    // Writes the defaults first, then a blank multi-task count, which the screen shows as 1.
    common::WriteAllDefaults();
    common::WriteSetting("MirControl\\Common\\MultiTaskKsn", "");
    ui::EnvironmentScreen environment(true);
    environment.ShowMultiTaskSettings();
    auto* multiCount = environment.findChild<QLineEdit*>("MultiCount");
    auto* listMax = environment.findChild<QLineEdit*>("TextListViewMax");
    EXPECT_EQ(multiCount->text(), "1");
    EXPECT_EQ(listMax->text(), "1000");
    EXPECT_TRUE(listMax->isEnabled());
    // A hand-edited count above the limit shows as the limit the runs use.
    common::WriteSetting("MirControl\\Common\\MultiTaskKsn", "50");
    environment.ShowMultiTaskSettings();
    EXPECT_EQ(multiCount->text(), "10");
    EXPECT_EQ(common::ReadSetting("MirControl\\Common\\MultiTaskKsn"), "10");

    multiCount->setText("4");
    listMax->setText("99");
    // A list maximum below 100 makes leaving fail with one warning. The valid count is still
    // stored, and the list entry is replaced and stored as 100.
    EXPECT_FALSE(environment.CheckOnLeave());
    EXPECT_EQ(common::ReadSetting("MirControl\\Common\\MultiTaskKsn"), "4");
    EXPECT_EQ(common::ReadSetting("MirControl\\Common\\MultiTask"), "2") << "the collection program's stays";
    EXPECT_EQ(listMax->text(), "100");
    EXPECT_EQ(common::ReadSetting("MirControl\\Common\\ListMax"), "100");
    ASSERT_EQ(fake.presenter->boxes.size(), 1u);
    EXPECT_EQ(fake.presenter->boxes[0].text, "１００以上の数値を入力してください。　");
    listMax->setText("250");
    // At 250 both entries pass and leaving is allowed.
    EXPECT_TRUE(environment.CheckOnLeave());
    EXPECT_EQ(common::ReadSetting("MirControl\\Common\\ListMax"), "250");

    int changes = 0;
    // With false as the first argument, Frame1 is disabled and HelpCommand5 hidden; Restore takes
    // the callback to run on each change.
    ui::OtherFunctionsScreen other(false, [] { return true; });
    other.Restore([&changes] { ++changes; });
    EXPECT_FALSE(other.findChild<QWidget*>("Frame1")->isEnabled());
    EXPECT_FALSE(other.findChild<QWidget*>("HelpCommand5")->isVisibleTo(&other));
    EXPECT_TRUE(other.button("Command1")->isEnabled());
    // The click is stored at once and reported once through the Restore callback.
    other.findChild<QCheckBox*>("CKBox0105_2")->click();
    EXPECT_EQ(common::ReadSetting("MirControl\\Help\\MngCntry02"), "0");
    EXPECT_EQ(changes, 1);
}

// The screens show their texts as written, legibly: a label that fits the
// screen stays on one line, and the registration file is named by the path
// this installation reads it from.
TEST(SharedScreens, TextsShowAsWrittenOnOneLineAndTheRegistrationFileByItsPath) {
    testsupport::ProgramFolder folder(true);
    common::WriteAllDefaults();
    constexpr int kWidth = 800;  // about what a screen beside the menu gets on the smallest screen
    for (const bool korvane : {true, false}) {
        ui::EnvironmentScreen environment(korvane);
        environment.resize(kWidth, 742);
        environment.show();
        QApplication::processEvents();
        // Compares each label's text advance with the room its contents get, so a label that fits
        // the screen is neither cut nor wrapped.
        for (const QLabel* label : environment.findChildren<QLabel*>()) {
            const int needed = label->fontMetrics().horizontalAdvance(label->text());
            if (needed > kWidth - 100) continue;  // a long explanation wraps
            EXPECT_GE(label->contentsRect().width(), needed)
                << korvane << " " << label->objectName().toStdString() << " " << label->text().toStdString();
        }
    }

    // Both configurations name the same file, under the User folder of the data folder.
    const std::string path = (folder.data() / "User" / "銘柄登録.txt").string();
    for (const bool collectionProgram : {true, false}) {
        ui::OtherFunctionsScreen other(collectionProgram, [] { return true; });
        EXPECT_EQ(other.findChild<QLabel*>("Label4")->text().toStdString(),
                  "銘柄登録ファイル「" + path + "」の銘柄を取り込みます。");
    }
}

// With a real warning box and the keyboard: the refused entry is replaced by
// the lower bound, and the correction typed after it is what is stored.
TEST(SharedScreens, EnvironmentCorrectionAfterARefusalIsStored) {
    testsupport::ProgramFolder folder(true);
    common::WriteAllDefaults();
    const auto log = folder.root() / "boxes.txt";
    // A real presenter writes each box to the log so the warning can be read back; the other seams
    // stay empty.
    common::InstallUi({std::make_shared<ui::QtMessagePresenter>(log), nullptr, nullptr, nullptr, nullptr});
    ui::EnvironmentScreen environment(true);
    environment.ShowMultiTaskSettings();
    environment.show();
    const struct {
        const char* box;
        const char* refused;
        const char* warning;
        const char* bound;
        const char* corrected;
        const char* setting;
    } cases[] = {
        {"MultiCount", "abc", "１から１０の範囲で入力してください。　", "1", "5", "MirControl\\Common\\MultiTaskKsn"},
        {"TextListViewMax", "99", "１００以上の数値を入力してください。　", "100", "250",
         "MirControl\\Common\\ListMax"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        // Each case then reads only the log line of its own box.
        std::filesystem::remove(log);
        auto& box = *environment.findChild<QLineEdit*>(c.box);
        ASSERT_TRUE(testsupport::FocusByClick(box));
        // Queued before typing, so the warning box that leaving the entry raises is answered with
        // OK instead of waiting for a user.
        ASSERT_TRUE(ui::AnswerNextBox("OK"));
        // Leaving the box with Tab is what runs the check.
        testsupport::TypeAndTab(environment, QString::fromUtf8(c.refused));
        // The log line carries the box's style number and the warning text.
        EXPECT_EQ(testsupport::ReadBytes(log), std::string("48\t") + c.warning + "\n");
        EXPECT_EQ(box.text(), QString::fromUtf8(c.bound));
        EXPECT_EQ(common::ReadSetting(c.setting), c.bound);
        // Waits for the focus to come back to the refused box, so the correction is typed into
        // that box.
        EXPECT_TRUE(testsupport::ServeUntil([&box] { return box.hasFocus(); })) << "the focus is not back in the box";

        // The second entry in the same box is accepted and stored as typed.
        testsupport::TypeAndTab(environment, QString::fromUtf8(c.corrected));
        EXPECT_EQ(box.text(), QString::fromUtf8(c.corrected));
        EXPECT_EQ(common::ReadSetting(c.setting), c.corrected);
    }
    // Clears the seams so the real presenter does not outlive the test.
    common::InstallUi({});
}

TEST(SharedScreens, ScriptClicksTypesAnswersAndPictures) {
    testsupport::ProgramFolder folder;
    QWidget form;
    form.setObjectName("frmTest");
    auto* button = new QPushButton("押す", &form);
    button->setObjectName("Command1");
    auto* box = new QLineEdit(&form);
    box->setObjectName("Text1");
    // A button that shows only once Command1 was pressed, as a run's dialog
    // does, and one shown from the start; each asks in a real box.
    auto* later = new QPushButton("中断", &form);
    later->setObjectName("Command2");
    // Hidden at the start, so a line aimed at it must wait until Command1 has shown it.
    later->hide();
    auto* asking = new QPushButton("問う", &form);
    asking->setObjectName("Command3");
    auto* layout = new QVBoxLayout(&form);
    for (QWidget* widget : std::initializer_list<QWidget*>{button, box, later, asking}) layout->addWidget(widget);
    form.show();
    int clicks = 0;
    QString finished;
    std::vector<int> answers;
    ui::QtMessagePresenter presenter;
    // Command1 shows Command2, as a run shows its buttons.
    QObject::connect(button, &QPushButton::clicked, [&clicks, later] {
        ++clicks;
        later->show();
    });
    QObject::connect(box, &QLineEdit::editingFinished, [&finished, box] { finished = box->text(); });
    // Both later and asking ask one question, and the answers are recorded in order.
    for (QPushButton* asker : {later, asking}) {
        QObject::connect(asker, &QPushButton::clicked,
                         [&answers, &presenter] { answers.push_back(presenter.Show("宜しいですか？", 1, "Mirelda")); });
    }

    const auto png = folder.root() / "form.png";
    const auto hiddenPng = folder.root() / "hidden.png";
    const auto script = folder.root() / "script.txt";
    // The script also holds a CRLF line, a blank line, an unknown answer word and a click on a
    // missing control. The run gets past each of them, as the picture made by a later line shows.
    // The text line keeps its inner space.
    testsupport::WriteBytes(script,
                            "answer Cancel frmTest/Command2\nanswer OK\nanswer Maybe\n"
                            "click frmTest/Command1\r\n\ntext frmTest/Text1 2004/01/05 夜\nclick frmTest/Nothing\n"
                            "click frmTest/Command3\n"
                            "screenshot frmTest " +
                                png.string() +
                                "\n"
                                "screenshot frmHidden " +
                                hiddenPng.string() + "\n");
    // Never shown, so its screenshot line makes no file.
    QWidget hidden;
    hidden.setObjectName("frmHidden");
    QEventLoop loop;
    bool ended = false;
    // The callback ends the nested loop once the last line has run.
    ui::RunUiScript(script.string(), [&] {
        ended = true;
        loop.quit();
    });
    EXPECT_EQ(clicks, 0) << "the lines run from the event loop";
    // Entered only when the script has not ended yet, since a quit made before exec would not stop
    // the loop.
    if (!ended) loop.exec();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(answers, (std::vector<int>{2, 1})) << "Cancel to the box of the late button, then OK";
    // The text line's value arrives whole through editingFinished, space included.
    EXPECT_EQ(finished, "2004/01/05 夜");
    EXPECT_TRUE(std::filesystem::exists(png));
    EXPECT_FALSE(std::filesystem::exists(hiddenPng)) << "a form not on the screen has no picture";
}

}  // namespace

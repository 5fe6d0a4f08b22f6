/*
 * Builds the environment screen frmGetEnv and keeps its two count boxes in step with the settings.
 * The constructor lays out two frames of labels around the boxes and connects each box's
 * editingFinished to its check. ShowMultiTaskSettings fills both boxes from the settings table. A
 * check parses the typed text and stores a valid count at once; otherwise it warns, puts the lower
 * bound into both box and setting, and returns the focus to the box. One checking_ flag is shared
 * by both checks, so the focus taken by the warning box starts no second check.
 */
#include "ui/screens/environment_screen.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <limits>

#include "common/logs/message_box.h"
#include "common/screens/message_style.h"
#include "common/settings/multi_task_count.h"
#include "common/settings/screen_control_tables.h"
#include "common/settings/settings.h"
#include "platform/numbers/integer_round.h"
#include "platform/numbers/numeric_text.h"
#include "ui/widgets/qt_text.h"

namespace ui {

namespace {

// A label beside a box or in the guide table keeps its one line; an
// explanation across the frame wraps.
QLabel* NamedLabel(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QLabel* Explanation(const char* name, const QString& text, QWidget* parent) {
    QLabel* label = NamedLabel(name, text, parent);
    label->setWordWrap(true);
    return label;
}

// The typed count when it is a number within the bounds.
bool CountWithin(const QString& text, long low, long high, long& count) {
    const std::string typed = FromQt(text);
    if (!platform::IsNumericText(typed)) return false;
    const double value = *platform::ParseDouble(typed);
    // Values outside the 32-bit int range are refused before ToLong converts them, so an entry
    // such as 1e20 is a refusal, not an overflowed count.
    if (value < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
        value > static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return false;
    }
    count = platform::ToLong(value);
    // With bounds 1 and 10, typed 7 leaves count at 7 and returns true; typed 12 still sets count
    // to 12 but returns false, and the caller then ignores it.
    return count >= low && count <= high;
}

// Stores the box's count, or after the warning its lower bound; false then.
bool CheckCount(QLineEdit& box, const std::string& path, long low, long high, const char* warning) {
    long count = 0;
    if (CountWithin(box.text(), low, high, count)) {
        common::WriteSetting(path, std::to_string(count));
        return true;
    }
    // On refusal the lower bound goes into both the box and the setting, so the rejected text is
    // never what is stored, and the focus returns to the box for the user to correct it.
    common::ShowWarning(warning, common::msg_style::kExclamation);
    box.setText(QString::number(low));
    common::WriteSetting(path, std::to_string(low));
    box.setFocus();
    return false;
}

}  // namespace

EnvironmentScreen::EnvironmentScreen(bool isKorvane, QWidget* parent)
    : QWidget(parent), isKorvane_(isKorvane), multiCount_(new QLineEdit(this)), listMax_(new QLineEdit(this)) {
    setObjectName("frmGetEnv");
    setWindowTitle(QStringLiteral("環境設定"));
    multiCount_->setObjectName("MultiCount");
    listMax_->setObjectName("TextListViewMax");
    multiCount_->setMaximumWidth(80);
    listMax_->setMaximumWidth(80);
    const QString program = isKorvane ? QStringLiteral("Korvane") : QStringLiteral("Mirelda");
    const QString other = isKorvane ? QStringLiteral("Mirelda") : QStringLiteral("Korvane");

    auto* frame1 = new QGroupBox(this);
    frame1->setObjectName("Frame1");
    auto* tasks = new QGridLayout(frame1);
    tasks->addWidget(Explanation("Label3", QStringLiteral("タスク最大数の変更（取扱い注意！）"), frame1), 0, 0, 1, 3);
    tasks->addWidget(
        Explanation("Label4",
                    QStringLiteral("「") + program +
                        QStringLiteral("」が同時に実行する処理（タスク）の最大数を設定します。"
                                       "大きくするほど処理は速くなりますが、パソコンの負荷も大きくなります。"),
                    frame1),
        1, 0, 1, 3);
    tasks->addWidget(NamedLabel("Label6", QStringLiteral("「タスク最大数」"), frame1), 2, 0);
    tasks->addWidget(multiCount_, 2, 1);
    tasks->addWidget(NamedLabel("Label1", QStringLiteral("１から１０のの範囲で設定して下さい。"), frame1), 2, 2);
    tasks->addWidget(
        Explanation("Label16", QStringLiteral("はじめは小さな値で実行し、様子を見ながら大きくして下さい。"), frame1), 3,
        0, 1, 3);
    tasks->addWidget(
        Explanation("Label17",
                    QStringLiteral("「Korvane」の判定はこのパソコンの中だけで動くため、収集より負荷が大きくなります。"
                                   "「Korvane」には「Mirelda」の半分程度の値を設定して下さい。"),
                    frame1),
        4, 0, 1, 3);
    // Each guide row holds the object name of its left label, the memory size text and the
    // suggested task count; the count labels beside them get no object name.
    const char* guide[][3] = {{"Label11", "パソコン", "タスク最大数"},
                              {"Label12", "実装メモリ 1024 MB以上", "10"},
                              {"Label13", "実装メモリ  512 MB    ", "7"},
                              {"Label14", "実装メモリ  256 MB    ", "5"}};
    // Guide rows start below the explanation rows 0 to 4, so the four of them fill rows 5 to 8 and
    // the closing note lands on row 9.
    int row = 5;
    for (const auto& line : guide) {
        tasks->addWidget(NamedLabel(line[0], QString::fromUtf8(line[1]), frame1), row, 0);
        tasks->addWidget(new QLabel(QString::fromUtf8(line[2]), frame1), row, 1);
        ++row;
    }
    tasks->setColumnStretch(2, 1);
    tasks->addWidget(NamedLabel("Label15", QStringLiteral("（目安です）"), frame1), row, 0);

    auto* frame2 = new QGroupBox(this);
    frame2->setObjectName("Frame2");
    auto* list = new QGridLayout(frame2);
    QWidget* listParts[] = {
        Explanation("Label2", QStringLiteral("銘柄分析の表示可能件数の変更"), frame2),
        NamedLabel("Label5", QStringLiteral("「銘柄分析の表示可能件数」"), frame2),
        NamedLabel("Label7", QStringLiteral("１００以上の値を入力してください。"), frame2),
        Explanation("Label8", QStringLiteral("抽出した銘柄のうち一覧に表示する件数の上限です（初期値 1000）。"),
                    frame2),
        Explanation("Label9", QStringLiteral("抽出件数   1000件：メモリ使用量 約 20 MB"), frame2),
        Explanation("Label10", QStringLiteral("抽出件数   5000件：メモリ使用量 約 100 MB"), frame2),
    };
    list->addWidget(listParts[0], 0, 0, 1, 3);
    list->addWidget(listParts[1], 1, 0);
    list->addWidget(listMax_, 1, 1);
    list->addWidget(listParts[2], 1, 2);
    list->addWidget(listParts[3], 2, 0, 1, 3);
    list->addWidget(listParts[4], 3, 0, 1, 3);
    list->addWidget(listParts[5], 4, 0, 1, 3);
    list->setColumnStretch(2, 1);
    // In the collection program the list-limit frame is titled as belonging to the other program
    // and all its parts are disabled; CheckListMax then passes without checking because the box is
    // disabled.
    if (!isKorvane) {
        frame2->setTitle(QStringLiteral("　この機能は　「") + other + QStringLiteral("」　処理用です　"));
        for (QWidget* part : listParts) part->setEnabled(false);
        listMax_->setEnabled(false);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame1);
    layout->addWidget(frame2);
    layout->addStretch();

    // editingFinished comes on Enter and when the box loses the focus, which is when each value is
    // checked and stored.
    connect(multiCount_, &QLineEdit::editingFinished, this, [this] { CheckMultiCount(); });
    connect(listMax_, &QLineEdit::editingFinished, this, [this] { CheckListMax(); });
}

void EnvironmentScreen::ShowMultiTaskSettings() {
    const auto table = common::EnvironmentControls(isKorvane_);
    // Entry 0 of the environment controls table holds the task count's setting and entry 1 the
    // list limit's; the two checks use the same indices.
    multiCount_->setText(ToQt(std::to_string(common::ReadMultiTaskCount(common::SettingPathOf(table[0])))));
    listMax_->setText(ToQt(common::CountFromSetting(table[1], 100)));
}

bool EnvironmentScreen::CheckMultiCount() {
    // The warning box takes the focus and so finishes the editing again.
    if (checking_) return true;
    // The flag spans the whole check, warning box included, and is cleared afterwards so that the
    // user's next real edit is checked again.
    checking_ = true;
    const bool passed = CheckCount(*multiCount_, common::SettingPathOf(common::EnvironmentControls(isKorvane_)[0]),
                                   common::kFewestTasks, common::kMostTasks, "１から１０の範囲で入力してください。　");
    checking_ = false;
    return passed;
}

bool EnvironmentScreen::CheckListMax() {
    // A disabled list box always passes, so leaving the screen in the collection program never
    // stops on it.
    if (checking_ || !listMax_->isEnabled()) return true;
    checking_ = true;
    const bool passed = CheckCount(*listMax_, common::SettingPathOf(common::EnvironmentControls(isKorvane_)[1]), 100,
                                   std::numeric_limits<std::int32_t>::max(), "１００以上の数値を入力してください。　");
    checking_ = false;
    return passed;
}

// The task count is checked first; when it refuses, the list limit is not checked and the focus
// stays in the task box.
bool EnvironmentScreen::CheckOnLeave() { return CheckMultiCount() && CheckListMax(); }

}  // namespace ui

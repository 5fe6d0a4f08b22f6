/*
 * Builds the judgement-conditions screen frmKsnParm and keeps it in step with the settings under
 * MirControl\Kesen\. It has three tabs of condition boxes and display check boxes, and a bottom
 * frame with the market switches, the summary-range combo and the start button. Restore fills
 * every control from the settings with signals blocked, and the first time it connects stores so
 * that later edits write straight back. Box arrays named Name_N are read and written as mask
 * strings, and master boxes tick whole arrays. Condition line edits are checked and stored when
 * focus leaves them, and all of them are checked again before judgement starts.
 */
#include "analyzer_ui/judgement_conditions_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>
#include <string>

#include "analysis/conditions/condition_checks.h"
#include "analysis/conditions/display_masks.h"
#include "analysis/run/judgement_request.h"
#include "common/logs/message_box.h"
#include "common/markets/markets.h"
#include "common/screens/message_style.h"
#include "common/settings/control_setting.h"
#include "common/settings/default_settings.h"
#include "common/settings/screen_control_tables.h"
#include "common/settings/settings.h"
#include "platform/text/utf8_text.h"
#include "ui/widgets/busy_guard.h"
#include "ui/widgets/form_controls.h"
#include "ui/widgets/handler_report.h"
#include "ui/widgets/qt_text.h"

namespace analyzer_ui {

namespace {

using common::ControlKind;

// Prefix of every setting path built by SettingPath; the entries of kCheckBoxes spell their full
// paths out instead.
constexpr const char* kSection = "MirControl\\Kesen\\";

// The check boxes that keep a setting of their own; the market switches
// (common::JudgementMarketControls) follow them.
constexpr common::ControlSetting kCheckBoxes[] = {
    {"CkBoxBasicLawsReset", ControlKind::CheckBox, "MirControl\\Kesen\\EnvBscLR", 0, "0"},
    {"CkBoxLawsAllReset", ControlKind::CheckBox, "MirControl\\Kesen\\EnvLR", 0, "1"},
    {"EnvRoaIgA", ControlKind::CheckBox, "MirControl\\Kesen\\EnvRoaIgA", 0, "0"},
    {"EnvRoaIgB", ControlKind::CheckBox, "MirControl\\Kesen\\EnvRoaIgB", 0, "0"},
    {"EnvRoaIgC", ControlKind::CheckBox, "MirControl\\Kesen\\EnvRoaIgC", 0, "0"},
    {"EnvRoaIg1", ControlKind::CheckBox, "MirControl\\Kesen\\EnvRoaIg1", 0, "0"},
    {"EnvRoaIg2", ControlKind::CheckBox, "MirControl\\Kesen\\EnvRoaIg2", 0, "0"},
    {"EnvRoaIg3", ControlKind::CheckBox, "MirControl\\Kesen\\EnvRoaIg3", 0, "0"},
    {"EnvChange", ControlKind::CheckBox, "MirControl\\Kesen\\EnvChange", 0, "1"},
};

// The rows of the box arrays kept as masks.
struct MaskRow {
    // Name of the setting under kSection that holds the row's mask.
    const char* key;
    // Base of the box names; the boxes are boxName_1 to boxName_count.
    const char* boxName;
    int count;
    // Procedure id reported by the handler for any box of the row.
    const char* clickId;
};
// The family boxes are also the per-family masters that tick a family's rules (TickFamily). Their
// mask is rewritten whenever rules are changed through them.
constexpr MaskRow kBasicRow{"EnvKhn", "CkBoxKihon", analysis::kBasicBoxes, "frmKsnParm_CkBoxKihon_Click"};
constexpr MaskRow kFamilyRow{"EnvLRS", "CkBoxDispHosokuAll", analysis::kFamilyBoxes,
                             "frmKsnParm_CkBoxDispHosokuAll_Click"};
constexpr MaskRow kRuleRow{"EnvHsk", "CkBoxDispHosoku", analysis::kRuleBoxes, "frmKsnParm_CkBoxDispHosoku_Click"};

// Caption i-1 belongs to box CkBoxKihon_i. The bound is kBasicBoxes, so more captions than boxes
// would not compile.
constexpr const char* kBasicCaptions[analysis::kBasicBoxes] = {
    " はらみ", " つつみ",       " 空間",         " 半値引き",     " 行って来い",   " 長大線", " 特別長大線",
    " 穴",     " 上側上げ新値", " 上側下げ新値", " 下側上げ新値", " 下側下げ新値", " ①＞③",   " ①＞④",
    " 予備",   " 予備",         " 予備",         " 予備",         " 予備",         " 予備",
};
constexpr const char* kFamilyCaptions[analysis::kFamilyBoxes] = {"　ろさ法則　", "　ろく法則　", "　ろゑ法則　",
                                                                 "　ろあ法則　", "　法則予備　"};
// Picked by a box's position within its family's named range in RuleCaption.
constexpr const char* kRuleNumbers[] = {"一", "二", "三", "四", "五", "六"};
// Each family frame shows ten rule boxes, numbered (family-1)*10+1 to family*10; family 3, for
// example, holds CkBoxDispHosoku_21 to CkBoxDispHosoku_30.
constexpr int kRulesPerFamily = 10;
// Index into the combo's entries: 2 selects "直近5年".
constexpr int kSummaryRangeDefault = 2;

std::string SettingPath(const char* key) { return std::string(kSection) + key; }

// ArrayName("CkBoxKihon", 3) gives "CkBoxKihon_3". Builders and lookups find boxes only by this
// name, so both must use the same base.
QString ArrayName(const char* name, int index) {
    return QStringLiteral("%1_%2").arg(QString::fromUtf8(name)).arg(index);
}

// Sets the object name that findChild uses later, and returns the widget for chaining.
template <typename Widget>
Widget* Named(Widget* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

QCheckBox* CheckBox(const QString& name, const QString& caption, QWidget* parent) {
    return Named(new QCheckBox(caption, parent), name);
}

QLabel* Label(const QString& name, const QString& text, QWidget* parent) {
    return Named(new QLabel(text, parent), name);
}

// An explanation that wraps within its frame.
QLabel* Explanation(const QString& name, const QString& text, QWidget* parent) {
    QLabel* label = Label(name, text, parent);
    label->setWordWrap(true);
    return label;
}

// The combo's entries and its first choice.
void FillSummaryRangeCombo(QComboBox& combo) {
    combo.clear();
    combo.addItems({QStringLiteral("全体"), QStringLiteral("直近3年"), QStringLiteral("直近5年"),
                    QStringLiteral("直近10年"), QStringLiteral("直近15年")});
    combo.setCurrentIndex(kSummaryRangeDefault);
}

// A row of the conditions: its label, one box or a numerator and a
// denominator, and the tip on both.
struct ConditionRow {
    const char* label;
    const char* box;
    const char* secondBox;
    const char* tip;
};

// The label goes in column 0 and is named "Label" plus the first box name. The first box goes in
// column 1. With a second box, "／" goes in column 2 and that box in column 3. For example,
// {"EnvRoeN", "EnvRoeD"} fills columns 0 to 3. A null name is skipped.
void AddConditionRow(QGridLayout& grid, int row, const ConditionRow& parts, QWidget* parent) {
    const QString tip = QString::fromUtf8(parts.tip);
    QLabel* label =
        Label(QStringLiteral("Label%1").arg(QString::fromUtf8(parts.box)), QString::fromUtf8(parts.label), parent);
    label->setToolTip(tip);
    grid.addWidget(label, row, 0);
    int column = 1;
    for (const char* name : {parts.box, parts.secondBox}) {
        if (name == nullptr) continue;
        // Placed only once a first box has moved the column past 1, so a row with a single box
        // gets no slash.
        if (column > 1) grid.addWidget(new QLabel(QStringLiteral("／"), parent), row, column++, Qt::AlignCenter);
        auto* box = Named(new QLineEdit(parent), QString::fromUtf8(name));
        box->setToolTip(tip);
        box->setMaximumWidth(90);
        grid.addWidget(box, row, column++);
    }
}

// The left group holds the line conditions and EnvChange, and the right group holds the hole
// conditions and ignore boxes. The reset button "Command1" sits below them on the right.
QWidget* ConditionsTab(QWidget* parent) {
    auto* tab = Named(new QWidget(parent), "TabFrame_1");

    auto* lines = Named(new QGroupBox(tab), "FrameConditions");
    auto* lineGrid = new QGridLayout(lines);
    const ConditionRow lineRows[] = {
        {"長大線の掛率(％)", "EnvTdai", nullptr, ""},
        {"鉤足のチェック範囲(長大線)", "EnvIkoRng", nullptr, "過去に発生した長大線と比較する時の範囲"},
        {"鉤足のチェック範囲(新値)", "EnvKagiRng", nullptr, "過去に発生した新値と比較する時の範囲"},
        {"「ろゑ法則」三山の幅", "EnvRoeN", "EnvRoeD", ""},
        {"「行って来い」の判定", "EnvIkoN", "EnvIkoD", ""},
        {"「半値引き」の判定", "EnvHnnN", "EnvHnnD", ""},
    };
    int row = 0;
    for (const ConditionRow& parts : lineRows) AddConditionRow(*lineGrid, row++, parts, lines);
    // A 12-pixel gap row comes before the check box. The box spans five columns, so the narrow box
    // columns do not squeeze it.
    lineGrid->setRowMinimumHeight(row++, 12);
    lineGrid->addWidget(CheckBox("EnvChange", QStringLiteral(" 同一法則の同時（連続）出現は転換扱いとしない"), lines),
                        row++, 0, 1, 5);
    // Column 4 takes the spare width so that the box columns stay narrow.
    lineGrid->setColumnStretch(4, 1);
    lineGrid->setRowStretch(row, 1);

    auto* holes = Named(new QGroupBox(QStringLiteral("ろあ法則（穴）の判定条件"), tab), "FrameHoles");
    auto* holeGrid = new QGridLayout(holes);
    row = 0;
    holeGrid->addWidget(
        Explanation("LabelAnaCount",
                    QStringLiteral("穴の開始・終了の鉤足の間が何本以上あった場合に穴と判定するかを指定する"), holes),
        row++, 0, 1, 3);
    AddConditionRow(*holeGrid, row++, {"穴の鉤足数の最低値", "EnvAnaMin", nullptr, "穴の開始・終了の間の最低鉤足本数"},
                    holes);
    AddConditionRow(*holeGrid, row++, {"穴の鉤足数の最大値", "EnvAnaMax", nullptr, "穴の開始・終了の間の最大鉤足本数"},
                    holes);
    holeGrid->setRowMinimumHeight(row++, 8);
    holeGrid->addWidget(
        Explanation("LabelAnadptText", QStringLiteral("穴の底値を基準に何％以上変化した時に穴と判定するかを指定する"),
                    holes),
        row++, 0, 1, 3);
    AddConditionRow(*holeGrid, row++, {"穴の深さ", "EnvAnadpt", nullptr, ""}, holes);
    holeGrid->setRowMinimumHeight(row++, 12);
    // These object names match entries in kCheckBoxes, which is how Restore and ConnectStores find
    // the boxes.
    const char* ignores[][2] = {{"EnvRoaIgA", " 後段の穴を無視する"},     {"EnvRoaIgB", " 前段の穴を無視する"},
                                {"EnvRoaIgC", " 擂鉢状の穴を無視する"},   {"EnvRoaIg1", " ろあ第一法則を無視する"},
                                {"EnvRoaIg2", " ろあ第二法則を無視する"}, {"EnvRoaIg3", " ろあ第三法則を無視する"}};
    for (const auto& ignore : ignores) {
        holeGrid->addWidget(CheckBox(ignore[0], QString::fromUtf8(ignore[1]), holes), row++, 0, 1, 3);
    }
    holeGrid->setColumnStretch(2, 1);

    auto* frames = new QHBoxLayout;
    for (QGroupBox* frame : {lines, holes}) {
        // Shares out only the room beyond what its boxes ask for.
        frame->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
        frames->addWidget(frame, 1);
    }
    auto* reset = new QHBoxLayout;
    reset->addStretch();
    // Connected in the constructor to RestoreDefaults.
    reset->addWidget(Named(new QPushButton(QStringLiteral("初期値に戻す"), tab), "Command1"));
    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(frames);
    layout->addLayout(reset);
    layout->addStretch();
    return tab;
}

QWidget* BasicDisplayTab(QWidget* parent) {
    auto* tab = Named(new QWidget(parent), "TabFrame_2");
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(CheckBox("CkBoxBasicLawsReset", QStringLiteral(" 基本条件全体の表示・非表示"), tab));
    auto* frame = Named(new QGroupBox(tab), "FrameKihon");
    auto* grid = new QGridLayout(frame);
    constexpr int kRows = 5;
    // Fills column by column with five rows. Boxes 1 to 5 go in column 0, box 6 starts column 1,
    // and box 13 lands in row 2, column 2.
    for (int box = 1; box <= analysis::kBasicBoxes; ++box) {
        grid->addWidget(CheckBox(ArrayName("CkBoxKihon", box), QString::fromUtf8(kBasicCaptions[box - 1]), frame),
                        (box - 1) % kRows, (box - 1) / kRows);
    }
    layout->addWidget(frame);
    layout->addStretch();
    return tab;
}

// A box inside its family's named range gets its ordinal, and any other box gets " 予備". If
// NamedRules gave first 21 and last 23, box 22 would read " 第二法則" and box 25 " 予備".
QString RuleCaption(int family, int box) {
    const analysis::RuleRange named = analysis::NamedRules(family);
    if (box < named.first || box > named.last) return QStringLiteral(" 予備");
    return QStringLiteral(" 第%1法則").arg(QString::fromUtf8(kRuleNumbers[box - named.first]));
}

QWidget* RuleDisplayTab(QWidget* parent) {
    auto* tab = Named(new QWidget(parent), "TabFrame_3");
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(CheckBox("CkBoxLawsAllReset", QStringLiteral(" 法則全体の表示・非表示"), tab));
    auto* families = new QHBoxLayout;
    for (int family = 1; family <= analysis::kFamilyBoxes; ++family) {
        // The frames are numbered from 0 while the family boxes are numbered from 1.
        auto* frame = Named(new QGroupBox(QString::fromUtf8(kFamilyCaptions[family - 1]), tab),
                            ArrayName("FrameHosoku", family - 1));
        auto* column = new QVBoxLayout(frame);
        column->addWidget(CheckBox(ArrayName(kFamilyRow.boxName, family), QStringLiteral(" 法則全体"), frame));
        column->addSpacing(6);
        for (int rule = 1; rule <= kRulesPerFamily; ++rule) {
            const int box = (family - 1) * kRulesPerFamily + rule;
            column->addWidget(CheckBox(ArrayName(kRuleRow.boxName, box), RuleCaption(family, box), frame));
        }
        column->addStretch();
        families->addWidget(frame);
    }
    layout->addLayout(families);
    layout->addStretch();
    return tab;
}

QGroupBox* JudgementFrame(QWidget* parent) {
    auto* frame = Named(new QGroupBox(QStringLiteral("　鉤足判定"), parent), "Frame3");
    auto* row = new QHBoxLayout(frame);
    // The switches are named CKBox0105_1 to CKBox0105_kAllMarketsSwitch; their settings come from
    // common::JudgementMarketControls in Restore.
    for (int i = 1; i <= common::kAllMarketsSwitch; ++i) {
        row->addWidget(CheckBox(ArrayName("CKBox0105", i), QString::fromUtf8(common::MarketSwitchCaption(i)), frame));
    }
    row->addSpacing(24);
    row->addWidget(Label("LabelCmbSumRng", QStringLiteral("鉤足判定結果の集計範囲"), frame));
    auto* range = Named(new QComboBox(frame), "CmbSumRng");
    FillSummaryRangeCombo(*range);
    row->addWidget(range);
    row->addStretch();
    auto* start = Named(new QPushButton(QStringLiteral("判定開始"), frame), "BasicCommand7");
    start->setMinimumWidth(120);
    row->addWidget(start);
    return frame;
}

}  // namespace

// Only the layout, the focus filter and the two buttons are set up here. Settings are read and
// stores connected later by Restore, so Restore must be called before the screen is used.
JudgementConditionsScreen::JudgementConditionsScreen(QWidget* parent) : QWidget(parent) {
    setObjectName("frmKsnParm");
    setWindowTitle(QStringLiteral("鉤足判定"));
    auto* tabs = Named(new QTabWidget(this), "TabFrame");
    tabs->addTab(ConditionsTab(tabs), QStringLiteral(" 法則の判定条件 "));
    tabs->addTab(BasicDisplayTab(tabs), QStringLiteral(" 基本条件の表示設定 "));
    tabs->addTab(RuleDisplayTab(tabs), QStringLiteral(" 法則の表示設定 "));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addWidget(JudgementFrame(this));

    // Each condition's objectName must match a line edit built in ConditionsTab. The filter lets
    // eventFilter see focus leaving the edit.
    for (const analysis::ConditionBox& condition : analysis::ConditionBoxes()) {
        findChild<QLineEdit*>(condition.objectName)->installEventFilter(this);
    }
    connect(findChild<QPushButton*>("BasicCommand7"), &QPushButton::clicked, this, [this] { StartJudgement(); });
    connect(findChild<QPushButton*>("Command1"), &QPushButton::clicked, this, [this] { RestoreDefaults(); });
}

void JudgementConditionsScreen::Restore() {
    {
        // The stores, once connected, must not write back what is being shown.
        std::vector<QSignalBlocker> quiet;
        // The blockers are released at the inner closing brace, after every control is filled.
        for (QCheckBox* box : findChildren<QCheckBox*>()) quiet.emplace_back(box);
        auto* range = findChild<QComboBox*>("CmbSumRng");
        quiet.emplace_back(range);

        ui::RestoreControls(*this, kCheckBoxes);
        ui::RestoreControls(*this, common::JudgementMarketControls());
        for (const MaskRow& row : {kBasicRow, kFamilyRow, kRuleRow}) {
            // Each stored mask string becomes ticked states for that row's `count` boxes.
            SetTicked(row.boxName, analysis::BoxesFromMask(common::ReadSetting(SettingPath(row.key)), row.count));
        }
        for (const analysis::ConditionBox& condition : analysis::ConditionBoxes()) {
            findChild<QLineEdit*>(condition.objectName)
                ->setText(ui::ToQt(platform::TrimBlanks(common::ReadSetting(SettingPath(condition.setting)))));
        }
        // Selects the stored index in the combo.
        ui::SetListIndexFromSetting(SettingPath("EnvSumRng"), *range);
    }
    // Only the first Restore connects. Later calls, such as from RestoreDefaults, reuse those
    // connections, so no change is written twice.
    if (!storesConnected_) ConnectStores();
}

void JudgementConditionsScreen::ConnectStores() {
    storesConnected_ = true;
    ui::ConnectStores(*this, kCheckBoxes);
    ui::ConnectStores(*this, common::JudgementMarketControls());
    // Stores the index as text; choosing "直近10年", for example, writes "3".
    connect(findChild<QComboBox*>("CmbSumRng"), &QComboBox::currentIndexChanged, this, [](int index) {
        ui::RunHandler("frmKsnParm_CmbSumRng_Change",
                       [index] { common::WriteSetting(SettingPath("EnvSumRng"), std::to_string(index)); });
    });
    // Looks up the box by name and runs `work` with its new state inside RunHandler under
    // `procedureId`.
    const auto onToggle = [this](const QString& boxName, const char* procedureId, std::function<void(bool)> work) {
        connect(
            findChild<QCheckBox*>(boxName), &QCheckBox::toggled, this,
            [procedureId, work = std::move(work)](bool ticked) { ui::RunHandler(procedureId, [&] { work(ticked); }); });
    };
    // Connected after the stores of the table, so that the box's own setting is written first.
    onToggle("CkBoxBasicLawsReset", "frmKsnParm_CkBoxBasicLawsReset_Click",
             [this](bool ticked) { TickAllBasic(ticked); });
    onToggle("CkBoxLawsAllReset", "frmKsnParm_CkBoxLawsAllReset_Click", [this](bool ticked) { TickAllRules(ticked); });
    for (int family = 1; family <= kFamilyRow.count; ++family) {
        onToggle(ArrayName(kFamilyRow.boxName, family), kFamilyRow.clickId,
                 [this, family](bool ticked) { TickFamily(family, ticked); });
    }
    // Any basic or rule box rewrites its whole row's mask from the boxes as shown. Family boxes
    // are left out here because TickFamily stores both the rule row and the family row.
    for (const MaskRow& row : {kBasicRow, kRuleRow}) {
        for (int box = 1; box <= row.count; ++box) {
            onToggle(ArrayName(row.boxName, box), row.clickId,
                     [this, row](bool) { StoreMask(row.key, row.boxName, row.count); });
        }
    }
}

// Element i is the state of box i+1.
std::vector<bool> JudgementConditionsScreen::Ticked(const char* name, int count) const {
    std::vector<bool> ticked;
    for (int box = 1; box <= count; ++box) ticked.push_back(findChild<QCheckBox*>(ArrayName(name, box))->isChecked());
    return ticked;
}

// Signals are blocked per box so that setting a box does not start its own toggle handler.
// Otherwise each box would store the mask again, or a family box would re-run TickFamily. Only the
// first ticked.size() boxes are touched.
void JudgementConditionsScreen::SetTicked(const char* name, const std::vector<bool>& ticked) {
    for (std::size_t i = 0; i < ticked.size(); ++i) {
        auto* box = findChild<QCheckBox*>(ArrayName(name, static_cast<int>(i) + 1));
        const QSignalBlocker quiet(box);
        box->setChecked(ticked[i]);
    }
}

// The mask is read back from the boxes themselves, so what is stored matches what is shown.
void JudgementConditionsScreen::StoreMask(const char* key, const char* name, int count) {
    common::WriteSetting(SettingPath(key), analysis::MaskFromBoxes(Ticked(name, count)));
}

// All boxes are set quietly and then the mask is written once, rather than once per box.
void JudgementConditionsScreen::TickAllBasic(bool ticked) {
    SetTicked(kBasicRow.boxName, std::vector<bool>(static_cast<std::size_t>(kBasicRow.count), ticked));
    StoreMask(kBasicRow.key, kBasicRow.boxName, kBasicRow.count);
}

// WithAllRules works out the rule and family masks together from the current ticks. Both rows are
// then updated and both masks stored.
void JudgementConditionsScreen::TickAllRules(bool ticked) {
    const analysis::RuleMasks masks =
        analysis::WithAllRules({analysis::MaskFromBoxes(Ticked(kRuleRow.boxName, kRuleRow.count)),
                                analysis::MaskFromBoxes(Ticked(kFamilyRow.boxName, kFamilyRow.count))},
                               ticked);
    SetTicked(kRuleRow.boxName, analysis::BoxesFromMask(masks.hsk, kRuleRow.count));
    SetTicked(kFamilyRow.boxName, analysis::BoxesFromMask(masks.lrs, kFamilyRow.count));
    StoreMask(kRuleRow.key, kRuleRow.boxName, kRuleRow.count);
    StoreMask(kFamilyRow.key, kFamilyRow.boxName, kFamilyRow.count);
}

// Only the rule mask is worked out again; the family boxes are not reset here. The toggled family
// box already shows its new state when `toggled` fires, so the family mask stored last includes
// it.
void JudgementConditionsScreen::TickFamily(int family, bool ticked) {
    const std::string hsk =
        analysis::WithFamilyRules(analysis::MaskFromBoxes(Ticked(kRuleRow.boxName, kRuleRow.count)), family, ticked);
    SetTicked(kRuleRow.boxName, analysis::BoxesFromMask(hsk, kRuleRow.count));
    StoreMask(kRuleRow.key, kRuleRow.boxName, kRuleRow.count);
    StoreMask(kFamilyRow.key, kFamilyRow.boxName, kFamilyRow.count);
}

// Returns the base class's answer, so the focus event is not consumed and still reaches the box.
bool JudgementConditionsScreen::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the box for another control checks it; a box taken over by a
    // popup or by another window is still being edited.
    if (event->type() == QEvent::FocusOut && !checking_) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            // Finds the condition whose objectName is the watched box. The procedure id becomes,
            // for example, "frmKsnParm_EnvTdai_LostFocus".
            for (const analysis::ConditionBox& condition : analysis::ConditionBoxes()) {
                if (watched->objectName() != QLatin1String(condition.objectName)) continue;
                const std::string procedureId = std::string("frmKsnParm_") + condition.objectName + "_LostFocus";
                ui::RunHandler(procedureId.c_str(),
                               [&] { CheckAndStore(condition, *static_cast<QLineEdit*>(watched)); });
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// StoreCondition returns an empty string when it accepts the text, and a warning otherwise. On a
// warning the box gets the focus back with its text selected, and false is returned.
bool JudgementConditionsScreen::CheckAndStore(const analysis::ConditionBox& condition, QLineEdit& box) {
    const std::string warning = analysis::StoreCondition(condition, ui::FromQt(box.text()));
    if (warning.empty()) return true;
    // The warning takes the focus from the box; that loss must not check it again.
    checking_ = true;
    common::ShowWarning(warning, common::msg_style::kExclamation);
    box.setFocus();
    box.selectAll();
    checking_ = false;
    return false;
}

// Returns true while a warning is already being shown, so a leave check started meanwhile does not
// nest. Otherwise it stops at the first rejected box, leaving the focus there.
bool JudgementConditionsScreen::CheckOnLeave() {
    if (checking_) return true;
    for (const analysis::ConditionBox& condition : analysis::ConditionBoxes()) {
        if (!CheckAndStore(condition, *findChild<QLineEdit*>(condition.objectName))) return false;
    }
    return true;
}

// Judgement starts only when the busy guard was entered and every condition box passes its check.
void JudgementConditionsScreen::StartJudgement() {
    const ui::BusyGuard busy;
    if (!busy.entered()) return;
    ui::RunHandler("frmKsnParm_BasicCommand7_Click", [this] {
        if (CheckOnLeave()) analysis::StartJudgement();
    });
}

// Writes the defaults and then Restore reads them back. Restore blocks signals while filling, so
// the refill writes nothing back.
void JudgementConditionsScreen::RestoreDefaults() {
    const ui::BusyGuard busy;
    if (!busy.entered()) return;
    ui::RunHandler("frmKsnParm_Command1_Click", [this] {
        common::WriteKesenDefaults();
        Restore();
    });
}

}  // namespace analyzer_ui

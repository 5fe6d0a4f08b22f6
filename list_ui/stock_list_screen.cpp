/*
 * Screens stocks by conditions and lists the results. Each of kConditionRows lines has a code
 * condition, whose kind combo feeds a choice list, and a range condition, a kind combo with From
 * and To boxes; all are restored from settings and each change is written back as it happens.
 * Command1 disables the screen, screens with the current conditions and shows the result in
 * ListView1, keeping the result rows so a double-click can open a chart for the chosen row. Range
 * bounds are checked when their box loses focus and when a run reports a bad bound, with
 * checkingBound_ keeping the warning's own focus change from checking again.
 */
#include "list_ui/stock_list_screen.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "chart_ui/chart_window.h"
#include "common/logs/message_box.h"
#include "common/screens/message_style.h"
#include "common/settings/settings.h"
#include "common/state/run_state.h"
#include "common/tasks/run_env.h"
#include "list_ui/chart_opening.h"
#include "list_ui/column_chooser_dialog.h"
#include "list_ui/list_progress.h"
#include "list_ui/list_view.h"
#include "platform/numbers/date.h"
#include "ui/widgets/handler_report.h"
#include "ui/widgets/qt_text.h"
#include "ui/widgets/screen_guard.h"

namespace list_ui {

namespace {

constexpr const char* kSection = "KsnMng";

std::string KeyPath(const char* key) { return common::SettingKeyPath(kSection, key); }

// Settings rows are numbered from 1, so row k = 0 is stored at index 1.
std::int16_t RowIndex(std::size_t k) { return static_cast<std::int16_t>(k + 1); }

std::string RowSetting(const char* key, std::size_t k) {
    return common::ReadSetting(common::IndexedKeyPath(KeyPath(key), RowIndex(k)));
}

void WriteRowSetting(const char* key, std::size_t k, const std::string& value) {
    common::WriteIndexedSetting(KeyPath(key), RowIndex(k), value);
}

// Returning the same pointer lets a control be created, named and stored in one expression.
template <typename Control>
Control* Named(Control* control, const QString& name) {
    control->setObjectName(name);
    return control;
}

// Indexed("Combo02", 0) gives "Combo02" followed by "1", that is "Combo021".
QString Indexed(const char* name, std::size_t k) { return QString::fromLatin1(name) + QString::number(k + 1); }

std::string Text(const QComboBox& combo) { return ui::FromQt(combo.currentText()); }

// The kinds' captions as the kind combos list them: a blank item first.
void FillKinds(QComboBox& combo, const std::vector<lists::ListColumnRec>& columns,
               const std::vector<std::size_t>& rows) {
    combo.clear();
    combo.addItem(QString());
    // rows holds 1-based positions in columns, so a row of 3 shows columns[2].Caption; after the
    // blank item, item i + 1 is rows[i].
    for (const std::size_t row : rows) combo.addItem(ui::ToQt(columns[row - 1].Caption));
}

// The saved kind, or the blank item when the catalogue no longer offers it.
void SelectKind(QComboBox& combo, const std::string& saved) {
    // findText gives -1 when the text is absent, which std::max turns into 0, the blank item.
    combo.setCurrentIndex(std::max(0, combo.findText(ui::ToQt(saved))));
}

// Room for three whole choices: the box shows the chosen one with its
// neighbours and never a cut line.
int ChoiceBoxHeight(QListWidget& box) {
    // A temporary item gives sizeHintForRow a row to measure, and is removed before use; a row of
    // 18 with a frame of 1 gives 3 * 18 + 2 = 56.
    box.addItem(QStringLiteral("0"));
    const int row = box.sizeHintForRow(0);
    box.clear();
    return 3 * row + 2 * box.frameWidth();
}

}  // namespace

StockListScreen::StockListScreen(lists::ColumnCatalogue& catalogue, chart_ui::ChartWindow& chart, QWidget* parent)
    : QWidget(parent), catalogue_(catalogue), chart_(chart) {
    setObjectName(QStringLiteral("frmGetList"));
    setWindowTitle(QStringLiteral("銘柄分析"));
    resize(1180, 760);
    // Controls exist before LayoutScreen places them and LoadConditions fills them; the handlers
    // connect last, so restoring saved values runs no click handler.
    BuildConditionAreas();
    Command1 = Named(new QPushButton(QStringLiteral("抽　出"), this), QStringLiteral("Command1"));
    ListView1 = new ListView(QStringLiteral("ListView1"), this);
    OptSort = BuildSortOptions(*this, QStringLiteral("FrameSort"), QStringLiteral("ソート順"),
                               QStringLiteral("OptSort"), KeyPath("MngSrtAD"), "frmGetList_OptSort_Click");
    Command3 = Named(new QPushButton(QStringLiteral("表示項目選択"), this), QStringLiteral("Command3"));
    Command7 = Named(new QPushButton(QStringLiteral("保存"), this), QStringLiteral("Command7"));
    Command6 = Named(new QPushButton(QStringLiteral("読込"), this), QStringLiteral("Command6"));
    LayoutScreen();
    ui::RunHandler("frmGetList_Form_Load", [this] { LoadConditions(); });
    ConnectHandlers();
}

void StockListScreen::BuildConditionAreas() {
    Frame2 = Named(new QGroupBox(QStringLiteral(" 抽出条件１ （コード系の抽出） "), this), QStringLiteral("Frame2"));
    Command2 = Named(new QPushButton(QStringLiteral("条件1ｸﾘｱ"), Frame2), QStringLiteral("Command2"));
    Frame5 = Named(new QGroupBox(QStringLiteral(" 抽出条件２ （金額・日付・％等の数値系の範囲指定） "), this),
                   QStringLiteral("Frame5"));
    Command4 = Named(new QPushButton(QStringLiteral("条件2ｸﾘｱ"), Frame5), QStringLiteral("Command4"));
    auto* codes = new QGridLayout(Frame2);
    auto* ranges = new QGridLayout(Frame5);
    for (std::size_t k = 0; k < lists::kConditionRows; ++k) {
        const int line = static_cast<int>(k);
        Combo02[k] = Named(new QComboBox(Frame2), Indexed("Combo02", k));
        Combo02[k]->setMinimumContentsLength(10);
        ListBox01[k] = Named(new QListWidget(Frame2), Indexed("ListBox01", k));
        ListBox01[k]->setUniformItemSizes(true);
        ListBox01[k]->setFixedHeight(ChoiceBoxHeight(*ListBox01[k]));
        ListBox01[k]->setMinimumWidth(220);
        codes->addWidget(Combo02[k], line, 0, Qt::AlignTop);
        codes->addWidget(ListBox01[k], line, 1);

        Combo03[k] = Named(new QComboBox(Frame5), Indexed("Combo03", k));
        Combo03[k]->setMinimumContentsLength(12);
        Label3[k] = Named(new QLabel(QStringLiteral("From"), Frame5), Indexed("Label3", k));
        TextFrom01[k] = Named(new QLineEdit(Frame5), Indexed("TextFrom01", k));
        Label4[k] = Named(new QLabel(QStringLiteral("   To"), Frame5), Indexed("Label4", k));
        TextTo01[k] = Named(new QLineEdit(Frame5), Indexed("TextTo01", k));
        for (QLineEdit* box : {TextFrom01[k], TextTo01[k]}) {
            box->setAlignment(Qt::AlignRight);
            box->setMaximumWidth(130);
            box->installEventFilter(this);
        }
        ranges->addWidget(Combo03[k], line, 0);
        ranges->addWidget(Label3[k], line, 1);
        ranges->addWidget(TextFrom01[k], line, 2);
        ranges->addWidget(Label4[k], line, 3);
        ranges->addWidget(TextTo01[k], line, 4);
    }
    // The clear buttons go on the line after the last condition row, and the stretched line below
    // that keeps the range rows at the top.
    const int below = static_cast<int>(lists::kConditionRows);
    codes->addWidget(Command2, below, 1, Qt::AlignRight);
    ranges->addWidget(Command4, below, 4, Qt::AlignRight);
    ranges->setRowStretch(below + 1, 1);
}

void StockListScreen::LayoutScreen() {
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(OptSort.frame);
    buttons->addWidget(Command3);
    buttons->addWidget(Command7);
    buttons->addWidget(Command6);
    buttons->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(Frame2);
    top->addWidget(Frame5);
    top->addLayout(buttons);
    top->addStretch(1);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(ListView1, 1);
}

void StockListScreen::LoadConditions() {
    // For each row, signals are blocked so filling and selecting run no handler that would write
    // back the settings being read. The kind is restored before FillChoices because the choices
    // depend on it, and a saved choice is selected only on an exact match.
    const lists::ColumnLists lists = lists::DeriveColumnLists(catalogue_.columns);
    for (std::size_t k = 0; k < lists::kConditionRows; ++k) {
        const QSignalBlocker quietKind(Combo02[k]);
        const QSignalBlocker quietChoice(ListBox01[k]);
        const QSignalBlocker quietRange(Combo03[k]);
        FillKinds(*Combo02[k], catalogue_.columns, lists.condList);
        SelectKind(*Combo02[k], RowSetting("MngSel1", k));
        FillChoices(k);
        const QList<QListWidgetItem*> saved =
            ListBox01[k]->findItems(ui::ToQt(RowSetting("MngSel1Lst", k)), Qt::MatchExactly);
        if (!saved.isEmpty()) ListBox01[k]->setCurrentItem(saved.front());
        FillKinds(*Combo03[k], catalogue_.columns, lists.condRange);
        SelectKind(*Combo03[k], RowSetting("MngSel2", k));
        TextFrom01[k]->setText(ui::ToQt(RowSetting("MngSel2Fm", k)));
        TextTo01[k]->setText(ui::ToQt(RowSetting("MngSel2To", k)));
    }
}

void StockListScreen::ConnectHandlers() {
    for (std::size_t k = 0; k < lists::kConditionRows; ++k) {
        connect(Combo02[k], &QComboBox::currentIndexChanged, this,
                [this, k] { ui::RunHandler("frmGetList_Combo02_Click", [&] { Combo02_Click(k); }); });
        connect(ListBox01[k], &QListWidget::currentTextChanged, this, [k](const QString& text) {
            ui::RunHandler("frmGetList_ListBox01_Click", [&] { WriteRowSetting("MngSel1Lst", k, ui::FromQt(text)); });
        });
        connect(Combo03[k], &QComboBox::currentIndexChanged, this,
                [this, k] { ui::RunHandler("frmGetList_Combo03_Click", [&] { Combo03_Click(k); }); });
    }
    connect(Command1, &QPushButton::clicked, this, &StockListScreen::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &StockListScreen::Command2_Click);
    connect(Command4, &QPushButton::clicked, this, &StockListScreen::Command4_Click);
    connect(Command3, &QPushButton::clicked, this, &StockListScreen::Command3_Click);
    // Command6 and Command7 both open the same stored-conditions sample.
    connect(Command6, &QPushButton::clicked, this, &StockListScreen::ShowStoredConditions);
    connect(Command7, &QPushButton::clicked, this, &StockListScreen::ShowStoredConditions);
    connect(ListView1, &QAbstractItemView::doubleClicked, this, &StockListScreen::ListView1_DblClick);
    connect(ListView1->header(), &QHeaderView::sectionClicked, this, [this](int section) {
        ui::RunGuarded("frmGetList_ListView1_ColumnClick", [&] {
            const ui::ScreenDisabled disabled(*ListView1);
            ListView1->SortByHeader(OptSort.Mode(), section);
        });
    });
}

void StockListScreen::FillChoices(std::size_t k) {
    // Blocked so that emptying the list does not fire currentTextChanged, which would save an
    // empty choice for the row.
    const QSignalBlocker quiet(ListBox01[k]);
    ListBox01[k]->clear();
    for (const std::string& item :
         lists::ChoiceItems(Text(*Combo02[k]), catalogue_, common::State().analysisIndexTable))
        ListBox01[k]->addItem(ui::ToQt(item));
}

void StockListScreen::Combo02_Click(std::size_t k) {
    // The kind is saved before the duplicate check; when another row uses it, setting index 0
    // re-enters this handler through the unblocked currentIndexChanged, which saves the blank kind
    // instead.
    WriteRowSetting("MngSel1", k, Text(*Combo02[k]));
    std::vector<std::string> kinds;
    for (const QComboBox* combo : Combo02) kinds.push_back(Text(*combo));
    if (lists::KindUsedInOtherRow(kinds, k)) {
        common::ShowWarning(lists::kDuplicateKindMessage, common::msg_style::kExclamation);
        Combo02[k]->setCurrentIndex(0);
    }
    // A blank kind, or one taken back, has no choices.
    FillChoices(k);
}

void StockListScreen::Combo03_Click(std::size_t k) {
    // As for the code kinds, but there are no choices to refill.
    WriteRowSetting("MngSel2", k, Text(*Combo03[k]));
    std::vector<std::string> kinds;
    for (const QComboBox* combo : Combo03) kinds.push_back(Text(*combo));
    if (lists::KindUsedInOtherRow(kinds, k)) {
        common::ShowWarning(lists::kDuplicateKindMessage, common::msg_style::kExclamation);
        Combo03[k]->setCurrentIndex(0);
    }
}

bool StockListScreen::eventFilter(QObject* watched, QEvent* event) {
    // A box that loses the focus because a run disables the screen is checked by the run.
    const auto* widget = qobject_cast<QWidget*>(watched);
    // Only a focus loss from an enabled widget, outside a warning already being shown, is checked,
    // and only for the bound boxes.
    if (event->type() == QEvent::FocusOut && !checkingBound_ && widget != nullptr && widget->isEnabled()) {
        for (const BoundBox& bound : BoundBoxes()) {
            if (watched != bound.box) continue;
            ui::RunHandler("frmGetList_TextFrom01_LostFocus", [&] { CheckAndStoreBound(bound); });
        }
    }
    return QWidget::eventFilter(watched, event);
}

std::vector<StockListScreen::BoundBox> StockListScreen::BoundBoxes() const {
    std::vector<BoundBox> bounds;
    // All From boxes come before all To boxes, which is the order CheckOnLeave checks them in.
    for (std::size_t k = 0; k < lists::kConditionRows; ++k) bounds.push_back({TextFrom01[k], "MngSel2Fm", k});
    for (std::size_t k = 0; k < lists::kConditionRows; ++k) bounds.push_back({TextTo01[k], "MngSel2To", k});
    return bounds;
}

bool StockListScreen::CheckAndStoreBound(const BoundBox& bound) {
    // A refused text is not saved, so the setting keeps the last accepted value.
    if (!CheckBound(*bound.box)) return false;
    WriteRowSetting(bound.key, bound.k, ui::FromQt(bound.box->text()));
    return true;
}

bool StockListScreen::CheckOnLeave() {
    // Gives true without checking while a warning is showing; otherwise it stops at the first
    // refused box, leaving later boxes unchecked and unsaved.
    if (checkingBound_) return true;
    for (const BoundBox& bound : BoundBoxes()) {
        if (!CheckAndStoreBound(bound)) return false;
    }
    return true;
}

bool StockListScreen::CheckBound(QLineEdit& box) {
    if (lists::IsRangeBoundText(ui::FromQt(box.text()))) return true;
    // The warning takes the focus from the box; that loss must not check it again.
    checkingBound_ = true;
    common::ShowWarning(lists::kEnterNumberMessage, common::msg_style::kExclamation);
    // The box gets the focus back with its text selected, ready to retype.
    box.setFocus();
    box.selectAll();
    checkingBound_ = false;
    return false;
}

lists::ScreeningConditions StockListScreen::Conditions() const {
    lists::ScreeningConditions conditions;
    for (std::size_t k = 0; k < lists::kConditionRows; ++k) {
        const QList<QListWidgetItem*> chosen = ListBox01[k]->selectedItems();
        // The code condition pairs the kind with the first selected choice, or empty when none is
        // selected; range bounds go as raw text, not checked here.
        conditions.code[k] = {Text(*Combo02[k]), chosen.isEmpty() ? "" : ui::FromQt(chosen.front()->text())};
        conditions.range[k] = {Text(*Combo03[k]), ui::FromQt(TextFrom01[k]->text()), ui::FromQt(TextTo01[k]->text())};
    }
    return conditions;
}

void StockListScreen::Command1_Click() {
    // refused is set inside the guarded run and read after it, so it starts as nullptr for runs
    // that report no bad bound.
    QLineEdit* refused = nullptr;
    ui::RunGuarded("frmGetList_Command1_Click", [&] {
        const ui::ScreenDisabled disabled(*this);
        refused = ScreenAnalysisInfo();
    });
    // A refused bound is told once the screen is usable again, and the focus goes to its box.
    if (refused != nullptr) {
        CheckBound(*refused);
    } else {
        Command1->setFocus();
    }
}

QLineEdit* StockListScreen::ScreenAnalysisInfo() {
    // The list and stored rows are cleared first, so a run that lists nothing leaves both empty.
    ListView1->Clear();
    rows_.clear();
    common::EnvRec env;
    common::CCENV00M(env);
    common::SetTaskWorkPaths(0, 0, env);
    std::vector<lists::ColumnSortState> states;
    lists::ScreeningResult result;
    {
        // The progress display lives only for the screening call and is gone before results are
        // shown.
        ListProgress progress("分析情報のスクリーニング　");
        // states is filled by the screening and handed to the list view for its later header
        // sorts.
        result = lists::ScreenAnalysisInfo(env, progress.msg, catalogue_, Conditions(), states);
    }
    // badRow 2 with badBoundIsTo true gives TextTo01[2]; outcomes other than BadBound and Listed
    // give nullptr with the list left empty.
    if (result.outcome == lists::ScreeningOutcome::BadBound)
        return (result.badBoundIsTo ? TextTo01 : TextFrom01)[result.badRow];
    if (result.outcome == lists::ScreeningOutcome::Listed) {
        rows_ = std::move(result.rows);
        ListView1->ShowList(std::move(result.list), std::move(states));
    }
    return nullptr;
}

void StockListScreen::Command2_Click() {
    ui::RunGuarded("frmGetList_Command2_Click", [this] {
        for (std::size_t k = 0; k < lists::kConditionRows; ++k) {
            // Index 0 is not blocked, so each row that changes runs Combo02_Click and saves the
            // blank kind; the explicit refill and empty choice setting also cover rows that were
            // already blank.
            Combo02[k]->setCurrentIndex(0);
            FillChoices(k);
            WriteRowSetting("MngSel1Lst", k, "");
        }
    });
}

void StockListScreen::Command4_Click() {
    ui::RunGuarded("frmGetList_Command4_Click", [this] {
        for (std::size_t k = 0; k < lists::kConditionRows; ++k) {
            Combo03[k]->setCurrentIndex(0);
            // Clearing the boxes sends no focus loss, so the empty bounds are written here
            // directly.
            TextFrom01[k]->clear();
            TextTo01[k]->clear();
            WriteRowSetting("MngSel2Fm", k, "");
            WriteRowSetting("MngSel2To", k, "");
        }
    });
}

void StockListScreen::Command3_Click() {
    ColumnChooserDialog chooser(catalogue_, this);
    // The conditions are reloaded after acceptance because the kinds offered come from the
    // catalogue, which the dialog is given.
    if (chooser.exec() == QDialog::Accepted) ui::RunHandler("frmGetList_Command3_Click", [this] { LoadConditions(); });
}

void StockListScreen::ShowStoredConditions() {
    // The dialog shows a sample built for today's date rather than the catalogue.
    ColumnChooserDialog sample(lists::StoredConditionsSample(platform::Now().date), this);
    sample.exec();
}

void StockListScreen::ListView1_DblClick() {
    ui::RunGuarded("frmGetList_ListView1_DblClick", [this] {
        // With no current row nothing happens; otherwise the row's first cell text is looked up in
        // rows_, and the chart opens only when a target is found.
        const lists::ListRow* row = ListView1->CurrentRow();
        if (row == nullptr) return;
        const ui::ScreenDisabled disabled(*this);
        common::EnvRec env;
        common::CCENV00M(env);
        const std::optional<charts::ChartTarget> target =
            lists::ScreeningRowChartTarget(env, row->cells[0].text, rows_);
        if (target) OpenKagiChart(chart_, *target);
    });
}

}  // namespace list_ui

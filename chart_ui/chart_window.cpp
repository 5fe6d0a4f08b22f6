/*
 * Builds the controls, fills the combo lists and restores the saved choices, then wires each
 * control to store its changes. A drawing clears the pictures and calls one StockCharts routine
 * with the frame and the target. On success the scene's title, surface and scale go to the label
 * and pictures and the scroll bar is sized; on failure everything is cleared. A resize of the
 * frame redraws the shown chart from source_, and the scroll bar only moves the surface.
 */
#include "chart_ui/chart_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include "chart_ui/chart_picture.h"
#include "chart_ui/chart_screen_settings.h"
#include "ui/widgets/handler_report.h"
#include "ui/widgets/qt_text.h"
#include "ui/widgets/screen_guard.h"

namespace chart_ui {

ChartWindow::ChartWindow(QWidget* parent) : QWidget(parent), c_(BuildChartControls(*this)) {
    setObjectName(QStringLiteral("frmGetChart"));
    setWindowTitle(QStringLiteral("チャート"));
    resize(1180, 720);
    FillBarSizeCombo(*c_.ComboChartSize);
    FillChartPeriodCombo(*c_.ComboChartPeriod);
    ui::RunHandler("RestoreChartScreen", [this] { RestoreChartScreen(c_); });
    ConnectStores();

    connect(c_.Command1, &QPushButton::clicked, this, &ChartWindow::Command1_Click);
    connect(c_.Command4, &QPushButton::clicked, this, &ChartWindow::Command4_Click);
    connect(c_.Command6, &QPushButton::clicked, this, &ChartWindow::Command6_Click);
    connect(c_.HScroll1, &QScrollBar::valueChanged, this, &ChartWindow::HScroll1_Change);
    // The window filters Pict1 alongside the FrameFiller, and Qt runs the filter installed last
    // first; frame() reads Pict1's own size, which is already the new size when the resize
    // arrives.
    c_.Pict1->installEventFilter(this);
}

void ChartWindow::ConnectStores() {
    for (std::size_t i = 0; i < c_.CkBoxChart.size(); ++i) {
        const int index = static_cast<int>(i + 1);
        connect(c_.CkBoxChart[i], &QCheckBox::toggled, this, [index](bool checked) {
            ui::RunHandler("frmGetChart_CkBoxChart_Click", [&] { StoreChartBox(index, checked); });
        });
    }
    // idToggled also fires for the option being turned off; storing only the checked one writes
    // one range per click.
    connect(c_.rangeGroup, &QButtonGroup::idToggled, this, [](int index, bool checked) {
        if (checked) ui::RunHandler("frmGetChart_OptRange_Click", [&] { StoreChartRange(index); });
    });
    connect(c_.ComboChartSize, &QComboBox::currentIndexChanged, this, [](int position) {
        ui::RunHandler("frmGetChart_ComboChartSize_Click", [&] { StoreChartSize(position); });
    });
    connect(c_.ComboChartPeriod, &QComboBox::currentIndexChanged, this, [](int position) {
        ui::RunHandler("frmGetChart_ComboChartPeriod_Change", [&] { StoreChartPeriod(position); });
    });
}

void ChartWindow::SetChartTarget(const charts::ChartTarget& target) { target_ = target; }

// The surface size comes from the frame Pict1 and not from Pict2, and the scale's width comes from
// Picture2's fixed width.
charts::ChartFrame ChartWindow::frame() const {
    return {static_cast<double>(c_.Pict1->width()), static_cast<double>(c_.Pict1->height()),
            static_cast<double>(c_.Picture2->width())};
}

bool ChartWindow::DrawChart(DrawRoutine routine) {
    // Nothing of the chart before, perhaps another stock's, stands behind
    // this drawing's warnings or stays when it fails. The scroll bar keeps
    // its place for the redrawing.
    ClearPictures();
    charts::ChartScene scene;
    if (!(source_.*routine)(frame(), target_, scene)) {
        // Forgetting the source as well keeps a later resize from redrawing the previous chart.
        ClearChart();
        return false;
    }
    ShowScene(std::move(scene));
    return true;
}

bool ChartWindow::DrawCandlestickChart() { return DrawChart(&chart_source::StockCharts::DrawCandlestick); }

bool ChartWindow::DrawKagiChart() { return DrawChart(&chart_source::StockCharts::DrawKagi); }

void ChartWindow::ShowScene(charts::ChartScene scene) {
    c_.Label1->setText(ui::ToQt(scene.title));
    c_.Pict2->SetDrawing(std::move(scene.surface));
    c_.Picture2->SetDrawing(std::move(scene.scale));
    c_.HScroll1->setMaximum(static_cast<int>(std::max(0L, scene.scrollMaximum)));
    // One page is the visible frame width, at least 1, so a frame not yet laid out still gives a
    // valid step.
    c_.HScroll1->setPageStep(std::max(1, c_.Pict1->width()));
    c_.HScroll1->setSingleStep(15);
    c_.HScroll1->setVisible(scene.scrollVisible);
    // The offset comes from the bar's current value, which Qt has already clamped into the new
    // range, so the view keeps its place where it can.
    c_.Pict2->SetScrollOffset(c_.HScroll1->value());
}

bool ChartWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == c_.Pict1 && event->type() == QEvent::Resize) FitChartToFrame();
    return QWidget::eventFilter(watched, event);
}

// The chart shown, laid out again for the frame's new size from what it was
// drawn from; the scroll bar keeps its place as far as the new width allows.
void ChartWindow::FitChartToFrame() {
    ui::RunHandler("frmGetChart_Form_Resize", [this] {
        charts::ChartScene scene;
        // When Redraw returns false, the shown pictures and scroll bar stay as they were.
        if (source_.Redraw(frame(), scene)) ShowScene(std::move(scene));
    });
}

void ChartWindow::Command1_Click() {
    ui::RunGuarded("frmGetChart_Command1_Click", [this] { DrawCandlestickChart(); });
}

void ChartWindow::Command4_Click() {
    ui::RunGuarded("frmGetChart_Command4_Click", [this] { DrawKagiChart(); });
}

void ChartWindow::ClearPictures() {
    c_.Pict2->Clear();
    c_.Picture2->Clear();
    c_.Label1->clear();
}

// Unlike ClearPictures, this also forgets the source and resets the scroll bar, so nothing is left
// to redraw.
void ChartWindow::ClearChart() {
    source_.Forget();
    ClearPictures();
    c_.HScroll1->setMaximum(0);
    c_.HScroll1->hide();
}

void ChartWindow::Command6_Click() {
    ui::RunGuarded("frmGetChart_Command6_Click", [this] { ClearChart(); });
}

void ChartWindow::HScroll1_Change(int value) { c_.Pict2->SetScrollOffset(value); }

}  // namespace chart_ui

#include "ui/program/main_window.h"

#include <QApplication>
#include <QMdiArea>
#include <QScreen>

#include "common/state/run_state.h"
#include "ui/program/mdi_screen.h"
#include "ui/program/program_close.h"
#include "ui/program/program_version.h"
#include "ui/widgets/qt_text.h"

namespace ui {

namespace {

const QString kMainWindowName = QStringLiteral("frmMain");
constexpr QSize kDesignedSize{1280, 860};
// A window manager's borders and title bar, which are known only once the
// window is on the screen.
constexpr QSize kFrameAllowance{16, 48};

}  // namespace

bool FitsFreeArea(const QSize& client, const QSize& freeArea) {
    const QSize framed = client + kFrameAllowance;
    return framed.width() <= freeArea.width() && framed.height() <= freeArea.height();
}

MainWindow::MainWindow(const QString& title) : mdi_(new QMdiArea(this)) {
    setObjectName(kMainWindowName);
    setWindowTitle(title);
    setCentralWidget(mdi_);
    resize(kDesignedSize);
    // A screen the user moves partly out of the window is reached by scrolling.
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void MainWindow::Open(Opening opening) {
    const QRect freeArea = screen()->availableGeometry();
    if (opening == Opening::DesignedSize && FitsFreeArea(kDesignedSize, freeArea.size())) {
        resize(kDesignedSize);
        show();
        return;
    }
    // Where no window manager maximises, the free area is the window's too.
    setGeometry(freeArea);
    showMaximized();
}

void MainWindow::closeEvent(QCloseEvent* event) { AcceptOnlyProgramClose(this, event); }

void MainWindow::HideForRun() {
    if (isVisible()) {
        screenOfRun_ = mdi_->activeSubWindow();
        focusOfRun_ = focusWidget();
    }
    hide();
}

void MainWindow::ShowAfterRun() {
    show();
    if (screenOfRun_ == nullptr) return;
    if (screenOfRun_->widget() != nullptr) BringToFront(*screenOfRun_->widget());
    if (focusOfRun_ != nullptr && focusOfRun_->isVisible() && focusOfRun_->isEnabled() &&
        screenOfRun_->isAncestorOf(focusOfRun_)) {
        focusOfRun_->setFocus(Qt::OtherFocusReason);
    }
}

void ShowVersionTitle(MainWindow& window) {
    window.setWindowTitle(ToQt(common::State().programTitle) + QStringLiteral("  Ver.") + kProgramVersion);
}

QWidget* FindMainWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == kMainWindowName) {
            return widget;
        }
    }
    return nullptr;
}

}  // namespace ui

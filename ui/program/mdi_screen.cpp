#include "ui/program/mdi_screen.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QVBoxLayout>
#include <memory>

#include "ui/program/program_close.h"

namespace ui {

namespace {

class ScreenWindow : public QMdiSubWindow {
public:
    ScreenWindow() { setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint); }

protected:
    void closeEvent(QCloseEvent* event) override { AcceptOnlyProgramClose(this, event); }
};

// Moves the screen's controls, at their own size, into a scroll area that
// fills the screen: a screen smaller than its controls scrolls them rather
// than squeezing them. The screen stays the form its controls belong to.
void ScrollInside(QWidget& screen) {
    QLayout* layout = screen.layout();
    if (layout == nullptr) return;
    auto* controls = new QWidget;
    controls->setLayout(layout);  // takes the layout and its widgets from the screen
    // Never smaller than the size the controls ask for, only larger.
    controls->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    auto* scroll = new QScrollArea(&screen);
    scroll->setObjectName(QStringLiteral("ScreenScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(controls);
    auto* whole = new QVBoxLayout(&screen);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(scroll);
}

}  // namespace

QMdiSubWindow* AddScreen(QMdiArea& area, QWidget* screen) {
    ScrollInside(*screen);
    auto* window = new ScreenWindow;
    window->setWidget(screen);
    window->setWindowTitle(screen->windowTitle());
    area.addSubWindow(window);
    return window;
}

void BringToFront(QWidget& screen) {
    auto* window = qobject_cast<QMdiSubWindow*>(screen.parentWidget());
    if (window == nullptr) return;
    window->show();
    window->raise();
    if (QMdiArea* area = window->mdiArea()) area->setActiveSubWindow(window);
}

void CheckWhenLeft(QMdiArea& area, QWidget& screen, std::function<bool()> check) {
    QWidget* window = screen.parentWidget();
    auto previous = std::make_shared<QMdiSubWindow*>(nullptr);
    QObject::connect(&area, &QMdiArea::subWindowActivated, &screen,
                     [previous, window, &screen, check = std::move(check)](QMdiSubWindow* now) {
                         if (now == nullptr) return;
                         const bool leaving = *previous == window && now != window;
                         *previous = now;
                         if (leaving && !check()) BringToFront(screen);
                     });
}

}  // namespace ui

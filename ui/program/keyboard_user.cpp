/*
 * Acts as a keyboard user. Each key is a press and a release sent straight to the window's focus
 * widget, rather than routed through whichever window is active. ServeUntil pumps the event loop,
 * with short sleeps, until a condition holds or the limit passes, and FocusByClick relies on it.
 */
#include "ui/program/keyboard_user.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <thread>

namespace ui {

void PressKey(QWidget& window, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QWidget* target = window.window()->focusWidget();
    // Without a focus widget, the keys go to the top-level window itself.
    if (target == nullptr) target = window.window();
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, modifiers, text);
        QApplication::sendEvent(target, &event);
    }
}

void TypeAndTab(QWidget& window, const QString& text) {
    PressKey(window, Qt::Key_A, Qt::ControlModifier);
    // Key 0 with the character as its text types that character.
    for (const QChar c : text) PressKey(window, 0, Qt::NoModifier, QString(c));
    PressKey(window, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
}

bool ServeUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

bool FocusByClick(QWidget& box) {
    if (!box.isVisible() || !box.isEnabled()) return false;
    box.window()->activateWindow();
    box.setFocus(Qt::MouseFocusReason);
    return ServeUntil([&box] { return box.hasFocus(); });
}

}  // namespace ui

/*
 * A dynamic property set just before close() marks the program's own close, and closeEvent
 * handlers accept only while it is set.
 */
#include "ui/program/program_close.h"

#include <QCloseEvent>
#include <QWidget>

namespace ui {

namespace {
constexpr const char* kClosingByProgram = "mirClosingByProgram";
}

void CloseByProgram(QWidget* widget) {
    widget->setProperty(kClosingByProgram, true);
    widget->close();
}

bool AcceptOnlyProgramClose(QWidget* widget, QCloseEvent* event) {
    // An unset property reads as false.
    const bool allowed = widget->property(kClosingByProgram).toBool();
    event->setAccepted(allowed);
    return allowed;
}

}  // namespace ui

#pragma once
// What a user of a small screen must be able to do on a screen of the main
// window: reach every control it shows, at the control's own size.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include "ui/program/mdi_screen.h"
#include "ui/widgets/control_reach.h"

namespace testsupport {

// Brings the screen to the front and expects each named button, text box and
// combo box it shows to be reached by scrolling to it and to be at least as
// large as it asks to be (within its own limits). Gives the number checked.
inline int ExpectEveryControlReached(QWidget& screen) {
    ui::BringToFront(screen);
    QApplication::processEvents();
    int checked = 0;
    for (QWidget* control : screen.findChildren<QWidget*>()) {
        const bool userControl = qobject_cast<QAbstractButton*>(control) != nullptr ||
                                 qobject_cast<QLineEdit*>(control) != nullptr ||
                                 qobject_cast<QComboBox*>(control) != nullptr;
        if (!userControl || control->objectName().isEmpty() || !control->isVisibleTo(&screen)) continue;
        const std::string name = screen.objectName().toStdString() + "/" + control->objectName().toStdString();
        EXPECT_TRUE(ui::ScrollIntoReach(*control)) << name;
        const QSize own = control->sizeHint().boundedTo(control->maximumSize()).expandedTo(control->minimumSize());
        EXPECT_GE(control->width(), own.width()) << name;
        EXPECT_GE(control->height(), own.height()) << name;
        ++checked;
    }
    return checked;
}

}  // namespace testsupport

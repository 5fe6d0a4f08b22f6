#pragma once

class QWidget;

namespace ui {

// Scrolls every scroll area that holds the control so that it shows, as a
// user scrolls to it, and tells whether a user can now point at it: it is
// shown, its middle lies on the screen and no other part of its window (a
// screen in front) covers it there.
bool ScrollIntoReach(QWidget& control);

}  // namespace ui

/*
 * Tests how a message box style number is turned into its buttons, its default button and its
 * escape button, and that button names convert back to the same button value.
 */
#include "common/screens/message_buttons.h"

#include <gtest/gtest.h>

#include "common/screens/message_style.h"

namespace {

using namespace common::msg_result;

struct StyleCase {
    int style;
    std::vector<int> buttons;
    int defaultButton;
    int escapeButton;
};

TEST(MessageButtons, StylesInUse) {
    // The low bits choose the buttons (0 OK, 1 OK/Cancel, 3 Yes/No/Cancel, 4 Yes/No), and 16, 32,
    // 48 and 64 leave them unchanged. Adding 256 makes the second button the default and 512 the
    // third. 1 + 512 has only two buttons yet defaults to Cancel. The escape button is Cancel
    // where there is one, otherwise No for Yes/No, otherwise OK.
    const StyleCase cases[] = {
        {0, {kOk}, kOk, kOk},
        {16, {kOk}, kOk, kOk},
        {33, {kOk, kCancel}, kOk, kCancel},
        {48, {kOk}, kOk, kOk},
        {49, {kOk, kCancel}, kOk, kCancel},
        {64, {kOk}, kOk, kOk},
        {4 + 32, {kYes, kNo}, kYes, kNo},
        {4 + 32 + 256, {kYes, kNo}, kNo, kNo},
        {3 + 512, {kYes, kNo, kCancel}, kCancel, kCancel},
        {1 + 512, {kOk, kCancel}, kCancel, kCancel},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(common::ButtonsOfStyle(c.style), c.buttons);
        EXPECT_EQ(common::DefaultButtonOfStyle(c.style), c.defaultButton);
        EXPECT_EQ(common::EscapeButtonOfStyle(c.style), c.escapeButton);
    }
}

TEST(MessageButtons, NamesRoundTrip) {
    for (int button : {kOk, kCancel, kAbort, kRetry, kIgnore, kYes, kNo}) {
        EXPECT_EQ(common::ButtonFromName(common::ButtonName(button)), button);
    }
    // Names are matched by exact case, so "ok" and "" both give 0.
    EXPECT_EQ(common::ButtonFromName("ok"), 0);
    EXPECT_EQ(common::ButtonFromName(""), 0);
}

}  // namespace

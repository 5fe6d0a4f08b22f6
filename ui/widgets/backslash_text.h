#pragma once
#include <QString>

class QLabel;

namespace ui {

// Shows `text` on the label as written, a path's backslashes as backslashes.
// A backslash next to Japanese text is drawn in the Japanese face, and the
// Gothic faces draw that code as a yen sign ("¥HpData\User"); every
// backslash is drawn in the face of the label's Latin text instead.
void SetTextWithBackslashes(QLabel& label, const QString& text);

}  // namespace ui

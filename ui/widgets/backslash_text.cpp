/*
 * Sets a label's text and switches to rich text only when the text holds a backslash. Each
 * backslash is then wrapped in a span using the label's own font family, and the pieces between
 * them are HTML-escaped so they show literally.
 */
#include "ui/widgets/backslash_text.h"

#include <QFontInfo>
#include <QLabel>
#include <QStringList>

namespace ui {

void SetTextWithBackslashes(QLabel& label, const QString& text) {
    if (!text.contains(QLatin1Char('\\'))) {
        label.setText(text);
        return;
    }
    const QString latin = QFontInfo(label.font()).family().toHtmlEscaped();
    const QString backslash = QStringLiteral("<span style=\"font-family:'%1'\">\\</span>").arg(latin);
    QStringList parts;
    for (const QString& part : text.split(QLatin1Char('\\'))) parts.append(part.toHtmlEscaped());
    label.setTextFormat(Qt::RichText);
    label.setText(parts.join(backslash));
}

}  // namespace ui

/*
 * Binds a form's controls to settings listed in a ControlSetting table: RestoreControls writes
 * stored values into widgets found by object name, and ConnectStores wires each widget's change
 * signal to write its setting back. Option groups are radio buttons named name_1, name_2 and so
 * on. Restoring before connecting matters, because setChecked and setText emit the very signals
 * ConnectStores connects. The combo helpers pick an entry from a setting's text or number.
 */
#include "ui/widgets/form_controls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "common/settings/settings.h"
#include "platform/numbers/numeric_text.h"
#include "platform/text/utf8_text.h"
#include "ui/widgets/qt_text.h"

namespace ui {

namespace {

// Option k of group `name` is the radio button named name_k; for example "mode" and 3 give
// "mode_3".
QString OptionName(const QString& name, int index) { return name + "_" + QString::number(index); }

// Counts upward from 1 and stops at the first missing number, so a gap ends the group: with
// mode_1, mode_2 and mode_4 the count is 2.
int OptionCount(const QWidget& form, const QString& name) {
    int count = 0;
    while (form.findChild<QRadioButton*>(OptionName(name, count + 1)) != nullptr) ++count;
    return count;
}

// Looks the control up by the table's UTF-8 object name; the result is null when the form has no
// such widget of that type, and callers then skip the entry.
template <typename Widget>
Widget* Control(const QWidget& form, const common::ControlSetting& control) {
    return form.findChild<Widget*>(QString::fromUtf8(control.objectName));
}

}  // namespace

// Returns 0 at the first missing number; otherwise the first checked option found wins.
int CheckedOption(const QWidget& form, const QString& name) {
    for (int index = 1;; ++index) {
        const auto* option = form.findChild<QRadioButton*>(OptionName(name, index));
        if (option == nullptr) return 0;
        if (option->isChecked()) return index;
    }
}

void SelectOption(QWidget& form, const QString& name, int index) {
    if (auto* option = form.findChild<QRadioButton*>(OptionName(name, index))) option->setChecked(true);
}

void RestoreControls(QWidget& form, std::span<const common::ControlSetting> table) {
    using common::ControlKind;
    for (const common::ControlSetting& control : table) {
        switch (control.kind) {
            case ControlKind::CheckBox:
                if (auto* box = Control<QCheckBox>(form, control)) box->setChecked(common::CheckedFromSetting(control));
                break;
            case ControlKind::OptionGroup: {
                const QString name = QString::fromUtf8(control.objectName);
                SelectOption(form, name, common::OptionFromSetting(control, OptionCount(form, name)));
                break;
            }
            case ControlKind::TextOnLeave:
            case ControlKind::TextOnChange:
                if (auto* box = Control<QLineEdit>(form, control)) box->setText(ToQt(common::TextFromSetting(control)));
                break;
            case ControlKind::CountText: break;
        }
    }
}

void ConnectStores(QWidget& form, std::span<const common::ControlSetting> table) {
    using common::ControlKind;
    for (const common::ControlSetting& control : table) {
        const std::string path = common::SettingPathOf(control);
        switch (control.kind) {
            case ControlKind::CheckBox:
                if (auto* box = Control<QCheckBox>(form, control)) {
                    QObject::connect(box, &QCheckBox::toggled, box,
                                     [path](bool on) { common::WriteSetting(path, on ? "1" : "0"); });
                }
                break;
            case ControlKind::OptionGroup: {
                const QString name = QString::fromUtf8(control.objectName);
                for (int index = 1; index <= OptionCount(form, name); ++index) {
                    auto* option = form.findChild<QRadioButton*>(OptionName(name, index));
                    // Each button writes its own index, and only on becoming checked, so moving
                    // from mode_1 to mode_2 writes "2" once and the uncheck of mode_1 writes
                    // nothing.
                    QObject::connect(option, &QRadioButton::toggled, option, [path, index](bool on) {
                        if (on) common::WriteSetting(path, std::to_string(index));
                    });
                }
                break;
            }
            case ControlKind::TextOnLeave:
                if (auto* box = Control<QLineEdit>(form, control)) {
                    // editingFinished fires on Enter or when focus leaves, so the text is read
                    // from the box at that moment; using the box as context object drops the
                    // connection when the box is destroyed.
                    QObject::connect(box, &QLineEdit::editingFinished, box,
                                     [path, box] { common::WriteSetting(path, FromQt(box->text())); });
                }
                break;
            case ControlKind::TextOnChange:
                if (auto* box = Control<QLineEdit>(form, control)) {
                    QObject::connect(box, &QLineEdit::textChanged, box,
                                     [path](const QString& text) { common::WriteSetting(path, FromQt(text)); });
                }
                break;
            case ControlKind::CountText: break;
        }
    }
}

void SelectComboByText(const std::string& text, QComboBox& combo) {
    const int found = combo.findText(ToQt(text), Qt::MatchExactly);
    if (found >= 0) combo.setCurrentIndex(found);
}

void SelectComboFromSetting(const std::string& path, QComboBox& combo) {
    // Blanks are trimmed first, so a setting of only spaces changes nothing.
    const std::string text = platform::TrimBlanks(common::ReadSetting(path));
    if (!text.empty()) SelectComboByText(text, combo);
}

void SetListIndexFromSetting(const std::string& path, QComboBox& combo) {
    const std::string text = platform::TrimBlanks(common::ReadSetting(path));
    // Blank or non-numeric text falls back to 2, and so does a number outside 0..count-1; for
    // example "7" in a five-entry list selects entry 2.
    const int index = platform::IsNumericText(text) ? common::ReadSettingLong(path) : 2;
    combo.setCurrentIndex(index >= 0 && index < combo.count() ? index : 2);
}

}  // namespace ui

/*
 * Builds a titled group of three radio buttons that choose a sort mode, with ids 1, 2 and 3. The
 * saved choice is read from a setting to check one button at build time, and each later click
 * writes the clicked id back to that setting; both steps run through ui::RunHandler under the
 * given procedure id. Mode reads the checked id each time it is asked, so it follows the user's
 * latest click.
 */
#include "list_ui/sort_options.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/settings/settings.h"
#include "ui/widgets/handler_report.h"

namespace list_ui {

lists::SortMode SortOptions::Mode() const {
    const int id = group->checkedId();
    if (id == 1) return lists::SortMode::Ascending;
    if (id == 2) return lists::SortMode::Descending;
    // Id 3, and the -1 that checkedId gives when no button is checked, both end here as Toggle.
    return lists::SortMode::Toggle;
}

SortOptions BuildSortOptions(QWidget& parent, const QString& frameName, const QString& caption,
                             const QString& buttonName, const std::string& settingPath, const char* procedureId) {
    SortOptions options;
    options.frame = new QGroupBox(caption, &parent);
    options.frame->setObjectName(frameName);
    options.group = new QButtonGroup(options.frame);
    auto* column = new QVBoxLayout(options.frame);
    const QString captions[] = {QStringLiteral(" 昇順"), QStringLiteral(" 降順"),
                                QStringLiteral(" タイトル押下で切替")};
    // Captions are taken by position, one per entry of buttons; ids start at 1 so they match the
    // values written to the setting.
    for (std::size_t i = 0; i < options.buttons.size(); ++i) {
        auto* button = new QRadioButton(captions[i], options.frame);
        button->setObjectName(buttonName + QString::number(i + 1));
        options.group->addButton(button, static_cast<int>(i + 1));
        column->addWidget(button);
        options.buttons[i] = button;
    }
    ui::RunHandler(procedureId, [&] {
        // Option 1 for nothing saved, or for a number no option has.
        const long saved = common::ReadSettingLong(settingPath);
        // A saved 2 checks buttons[1], the second option; a saved 0 or 7 is not known and checks
        // buttons[0].
        const bool known = saved >= 1 && saved <= static_cast<long>(options.buttons.size());
        options.buttons[known ? static_cast<std::size_t>(saved - 1) : 0]->setChecked(true);
    });
    // settingPath is copied into the lambda because the reference parameter does not outlive this
    // call; the frame as context ends the connection when the frame is destroyed.
    QObject::connect(options.group, &QButtonGroup::idClicked, options.frame, [settingPath, procedureId](int index) {
        ui::RunHandler(procedureId, [&] { common::WriteSetting(settingPath, std::to_string(index)); });
    });
    return options;
}

}  // namespace list_ui

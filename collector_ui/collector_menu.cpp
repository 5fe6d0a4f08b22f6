/*
 * Builds the collection program's interactive window. The menu, collection settings, environment,
 * other-functions and maintenance screens are added to the main window's MDI area, filled from
 * imported settings groups and wired to the menu buttons. HpGtMenu runs the whole build inside
 * RunEndingHandler. ExitProgram, behind the end button, exports the same two settings groups
 * before ending the program.
 */
#include "collector_ui/collector_menu.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>

#include "collector_ui/collection_settings_screen.h"
#include "collector_ui/collector_functions.h"
#include "collector_ui/maintenance_screen.h"
#include "common/screens/ui_seam.h"
#include "common/settings/settings_group.h"
#include "common/startup/interactive_start.h"
#include "common/startup/run_control.h"
#include "common/tasks/run_env.h"
#include "ui/program/main_window.h"
#include "ui/program/mdi_screen.h"
#include "ui/program/menu_form.h"
#include "ui/screens/environment_screen.h"
#include "ui/screens/other_functions_screen.h"
#include "ui/widgets/busy_guard.h"
#include "ui/widgets/handler_report.h"
#include "ui/widgets/qt_text.h"
#include "ui/widgets/screen_layout.h"

namespace collector_ui {

namespace {

void ExitProgram() {
    common::EnvRec env;
    common::CCENV00M(env);
    // Groups 4 and 6 are the ones BuildScreens imports at start, so changes made during the
    // session are exported back.
    common::ExportSettingsGroup(4, env);
    common::ExportSettingsGroup(6, env);
    common::EndProgram();
}

// The menu's buttons bring their screens to the front; the environment
// screen's checks run when the user leaves it.
void ConnectMenu(MenuScreen& menu, CollectionSettingsScreen& settings, ui::EnvironmentScreen& environment,
                 ui::OtherFunctionsScreen& other, MaintenanceScreen& maintenance) {
    // Saves the collection settings snapshot to the system state file before another screen comes
    // to the front; nothing happens when the guard is not entered.
    auto front = [&settings](QWidget& target) {
        const ui::BusyGuard busy;
        if (!busy.entered()) return;
        settings.SaveScreenState();
        ui::BringToFront(target);
    };
    QObject::connect(menu.findChild<QPushButton*>("Command3"), &QPushButton::clicked, &menu,
                     [front, &settings] { front(settings); });
    QObject::connect(menu.findChild<QPushButton*>("Command2"), &QPushButton::clicked, &menu,
                     [front, &maintenance] { front(maintenance); });
    // The environment button brings its screen forward without saving the collection settings;
    // Command4 uses neither the guard nor the save.
    QObject::connect(menu.findChild<QPushButton*>("Command7"), &QPushButton::clicked, &menu, [&environment] {
        const ui::BusyGuard busy;
        if (busy.entered()) ui::BringToFront(environment);
    });
    QObject::connect(menu.findChild<QPushButton*>("Command4"), &QPushButton::clicked, &menu,
                     [&other] { ui::BringToFront(other); });
    QObject::connect(menu.findChild<QPushButton*>("Command6"), &QPushButton::clicked, &menu,
                     [] { ui::RunEndingHandler("frmGetMenu_Command6_Click", ExitProgram); });
}

void BuildScreens(ui::MainWindow& window, std::function<platform::Date()> today) {
    common::EnvRec env;
    common::PrepareInteractiveStart("HpGtMenu", env);
    ui::ShowVersionTitle(window);
    window.Open(ui::MainWindow::Opening::DesignedSize);

    QMdiArea& area = *window.mdiArea();
    auto* menu = new MenuScreen;
    auto* environment = new ui::EnvironmentScreen(false);
    // The settings screen reads the parallelism from this line edit at each call, so it sees edits
    // made on the environment screen without copying them.
    auto* multiCount = environment->findChild<QLineEdit*>("MultiCount");
    auto* settings = new CollectionSettingsScreen([multiCount] { return ui::FromQt(multiCount->text()); },
                                                  today ? today : [] { return platform::Now().date; });
    auto* other = new ui::OtherFunctionsScreen(true, common::CheckExclusiveCollection);
    auto* maintenance = new MaintenanceScreen;
    for (QWidget* screen : std::initializer_list<QWidget*>{menu, settings, environment, other, maintenance}) {
        ui::AddScreen(area, screen);
    }
    // Maintenance is added like the others, but its window starts hidden; in this file only the
    // menu's Command2 brings it forward.
    maintenance->parentWidget()->hide();
    for (QWidget* screen : std::initializer_list<QWidget*>{menu, environment, other, settings}) {
        screen->parentWidget()->show();
    }

    // The groups are imported before the screens restore their controls from the settings.
    common::ImportSettingsGroup(4, env);
    common::ImportSettingsGroup(6, env);
    settings->ShowCollectionSettings();
    environment->ShowMultiTaskSettings();
    other->Restore(ExportMarketChoices);
    ConnectCollectorFunctions(*other);
    ConnectMenu(*menu, *settings, *environment, *other, *maintenance);
    // The environment's checks run through CheckOnLeave when the user leaves that screen.
    ui::CheckWhenLeft(area, *environment, [environment] { return environment->CheckOnLeave(); });
    ui::KeepScreensPlaced(area, *menu, {settings, other, environment, maintenance});
    // The settings screen ends up in front, with the menu's Command3 and the settings'
    // BasicCommand6 each holding the focus within its own screen.
    ui::BringToFront(*settings);
    menu->findChild<QPushButton*>("Command3")->setFocus();
    settings->findChild<QPushButton*>("BasicCommand6")->setFocus();
}

}  // namespace

MenuScreen::MenuScreen(QWidget* parent) : QWidget(parent) {
    setObjectName("frmGetMenu");
    ui::BuildMenuForm(*this,
                      {{"Command3", "ＷｅｂＤａｔａの収集"},
                       {"Command7", "環境設定"},
                       {"Command4", "その他の機能"},
                       {"Command2", "基本情報の収集", false},
                       {"Command8", "サイズ確認", false},
                       {"Command11", "Ｃｈａｒｔサイズ確認", false}},
                      {"Command6", "終　　了"});
}

void HpGtMenu(ui::MainWindow& window, std::function<platform::Date()> today) {
    ui::RunEndingHandler("HpGtMenu", [&] { BuildScreens(window, std::move(today)); });
}

}  // namespace collector_ui

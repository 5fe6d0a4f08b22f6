#include "collect/collection_parts.h"
#include "collector_ui/collector_menu.h"
#include "ui/program/main_window.h"
#include "ui/program/program_shell.h"

// The entry the executable looks up by name (platform::kScreensEntryName).
extern "C" int MirRunScreens(int argc, char** argv) {
    return ui::RunProgramShell(argc, argv, "Mirelda", false, collect::CollectionProgramParts(),
                               [](ui::MainWindow& window) { collector_ui::HpGtMenu(window); });
}

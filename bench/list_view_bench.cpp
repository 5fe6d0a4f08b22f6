// The screening list as its user meets it: the real stock-analysis screen
// shown offscreen, its "抽　出" pressed over an analysis file of 4,000 and of
// 16,000 companies, timed from the press until the list has been painted;
// beside it the list's data fill alone (the screening run with the same
// conditions), rounds interleaved. Run by hand: bench_list_view [rounds]
// [companies...]
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QPushButton>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/run/analysis_info_file.h"
#include "bench/analysis_companies.h"
#include "bench/bench_support.h"
#include "chart_ui/chart_window.h"
#include "common/settings/settings.h"
#include "common/state/run_state.h"
#include "list_ui/list_view.h"
#include "list_ui/stock_list_screen.h"
#include "lists/screening.h"
#include "marketdata/companies/analysis_info_reader.h"
#include "platform/process/memory_policy.h"
#include "tests/support/program_folder.h"
#include "ui/program/qt_ui.h"

namespace {

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
    long paints = 0;
};

struct Figures {
    double fill = 0;
    double press = 0;
    double widths = 0;  // the columns' widths summed, so that a change of them shows
};

Figures Measure(long companies, long rounds, common::EnvRec& env) {
    common::WriteSetting(common::SettingKeyPath("Common", "ListMax"), std::to_string(companies));
    common::MSGRec msg;
    analysis::WriteAnalysisFile(msg, marketdata::kAnalysisInfoFileNumber, 0, "", env,
                                bench::AnalysisCompanies(companies));
    common::State().analysisTable.clear();
    lists::ColumnCatalogue catalogue;
    lists::CFMCT10M(env, "", catalogue);

    chart_ui::ChartWindow chart;
    list_ui::StockListScreen screen(catalogue, chart);
    screen.show();
    QApplication::processEvents();
    PaintCounter counter;
    screen.ListView1->viewport()->installEventFilter(&counter);

    std::vector<double> fills;
    std::vector<double> presses;
    for (long r = 0; r <= rounds; ++r) {
        // The run as the screen makes it, without the screen.
        std::vector<lists::ColumnSortState> states;
        auto start = std::chrono::steady_clock::now();
        const lists::ScreeningResult result = lists::ScreenAnalysisInfo(env, msg, catalogue, {}, states);
        const double fill = Since(start);
        if (result.rows.size() != static_cast<std::size_t>(companies)) std::exit(1);

        const long paintsBefore = counter.paints;
        start = std::chrono::steady_clock::now();
        screen.Command1->click();
        while (counter.paints == paintsBefore) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double press = Since(start);
        if (screen.ListView1->list().rows.size() != static_cast<std::size_t>(companies)) std::exit(1);
        if (r == 0) continue;  // the first round reads the file into the program's table
        fills.push_back(fill);
        presses.push_back(press);
    }
    Figures figures{bench::Median(fills), bench::Median(presses), 0};
    for (int c = 0; c < screen.ListView1->header()->count(); ++c) figures.widths += screen.ListView1->columnWidth(c);
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    platform::KeepFreedMemory();  // as the programs do
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const long rounds = argc > 1 ? std::stol(argv[1]) : 5;
    std::vector<long> sizes;
    for (int a = 2; a < argc; ++a) sizes.push_back(std::stol(argv[a]));
    if (sizes.empty()) sizes = {4000, 16000};

    testsupport::ProgramFolder folder(true);
    common::EnvRec env = bench::FreshEnvironment();
    ui::InstallQtUi("Korvane");
    for (const long companies : sizes) {
        const Figures f = Measure(companies, rounds, env);
        std::printf(
            "%6ld companies: press to painted list %7.1f ms, data fill %6.1f ms (medians of %ld), "
            "columns %.0f px wide in all, load %s\n",
            companies, f.press, f.fill, rounds, f.widths, bench::LoadAverage().c_str());
    }
    return 0;
}

// Fills the screening list from an analysis file of 4,000 companies (the
// run reads the file each time), the first time in the process and again,
// with the programs' memory policy, against sorting it by a numeric and a
// text column; with a digest of the filled list, which stays the same while
// the list shows the same. Run by hand: bench_list [companies] [rounds]
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/run/analysis_info_file.h"
#include "bench/analysis_companies.h"
#include "bench/bench_support.h"
#include "common/settings/settings.h"
#include "common/state/run_state.h"
#include "lists/list_sort.h"
#include "lists/screening.h"
#include "marketdata/companies/analysis_info_reader.h"
#include "platform/process/memory_policy.h"
#include "tests/support/program_folder.h"

namespace {

// Returns the column's number counting from 1, the form passed to SortListByColumn below: a
// caption in the first column gives 1. A caption that no column has gives one more than the number
// of columns.
std::size_t ColumnOf(const lists::ListData& list, const std::string& caption) {
    std::size_t c = 0;
    while (c < list.columns.size() && list.columns[c].caption != caption) ++c;
    return c + 1;
}

// Folds in the captions and alignments of all columns, then each row's cell count, texts and
// colours in row order. A change in any of them, or in the rows' order, changes the value.
std::uint64_t DigestOf(const lists::ListData& list) {
    bench::Digest digest;
    for (const lists::ListColumn& column : list.columns) {
        digest.Add(column.caption);
        digest.Add(static_cast<std::uint64_t>(column.align));
    }
    for (const lists::ListRow& row : list.rows) {
        digest.Add(static_cast<std::uint64_t>(row.cells.size()));
        for (const lists::ListCell& cell : row.cells) {
            digest.Add(cell.text);
            // Each colour part goes in as a value of its own, so that swapping two parts changes
            // the digest.
            for (const int part : {cell.colour.red, cell.colour.green, cell.colour.blue}) {
                digest.Add(static_cast<std::uint64_t>(part));
            }
        }
    }
    return digest.value();
}

}  // namespace

int main(int argc, char** argv) {
    platform::KeepFreedMemory();  // as the programs do
    const long companies = argc > 1 ? std::stol(argv[1]) : 4000;
    const long rounds = argc > 2 ? std::stol(argv[2]) : 6;

    testsupport::ProgramFolder folder(true);
    common::EnvRec env = bench::FreshEnvironment();
    // The list's limit is set to the number of companies, so that the fill can hold every company
    // of the file.
    common::WriteSetting(common::SettingKeyPath("Common", "ListMax"), std::to_string(companies));
    common::MSGRec msg;
    analysis::WriteAnalysisFile(msg, marketdata::kAnalysisInfoFileNumber, 0, "", env,
                                bench::AnalysisCompanies(companies));
    lists::ColumnCatalogue catalogue;
    lists::CFMCT10M(env, "", catalogue);

    std::vector<lists::ColumnSortState> states;
    lists::ScreeningResult result;
    const bench::FirstAndMedian fill = bench::TimeFirstAndMedian(rounds, [&] {
        // Emptying the program's table before each round makes every round read the analysis file
        // again rather than reuse the table the round before filled.
        common::State().analysisTable.clear();
        result = lists::ScreenAnalysisInfo(env, msg, catalogue, {}, states);
    });
    lists::ListData& list = result.list;
    // Taken right after the fill and before any sort, so it depends on the fill's order alone.
    const std::uint64_t digest = DigestOf(list);
    const std::size_t price = ColumnOf(list, "取引値");
    const std::size_t name = ColumnOf(list, "本社所在地");
    // Every round sorts the list as the round before left it, so no round starts from the fill's
    // order.
    const double numeric = bench::TimeFirstAndMedian(rounds, [&] {
                               lists::SortListByColumn(states, lists::SortMode::Toggle, price, list);
                           }).median;
    const double text = bench::TimeFirstAndMedian(rounds, [&] {
                            lists::SortListByColumn(states, lists::SortMode::Toggle, name, list);
                        }).median;

    // The count printed is the rounds without the first, since the medians leave the first round
    // out.
    std::printf("%ld companies, %zu rows of %zu columns, medians of %ld rounds, load %s, digest %016llx\n", companies,
                list.rows.size(), list.columns.size(), rounds - 1, bench::LoadAverage().c_str(),
                static_cast<unsigned long long>(digest));
    std::printf("  ScreenAnalysisInfo (read file, fill)  %8.1f ms the first time, %.1f ms again\n", fill.first,
                fill.median);
    std::printf("  sort by 取引値 (number)               %8.1f ms\n", numeric);
    std::printf("  sort by 本社所在地 (text)             %8.1f ms\n", text);
    std::printf("  the fill takes %.0fx the numeric sort the first time, %.0fx again\n", fill.first / numeric,
                fill.median / numeric);
    // The exit status is 0 only when the list holds one row for each company written.
    return list.rows.size() == static_cast<std::size_t>(companies) ? 0 : 1;
}

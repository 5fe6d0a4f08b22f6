// Loads a daily price series of 5,000 rows, with its texts and with its values
// only, and builds its weekly and monthly series; for comparison, merely
// reads the file's bytes and converts them from CP932, once with the ASCII
// shortcut and once with every byte through iconv.
// Run by hand: bench_price_series [rows] [rounds]
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "common/files/data_file.h"
#include "common/tasks/run_env.h"
#include "marketdata/prices/price_periods.h"
#include "marketdata/prices/price_series.h"
#include "platform/numbers/date.h"
#include "tests/support/file_bytes.h"
#include "tests/support/program_folder.h"

namespace {

// Trading days (Monday to Friday) from 2000/01/03, prices wandering around 2000.
std::vector<std::string> DailyLines(long count) {
    std::vector<std::string> lines;
    platform::Date day{2000, 1, 3};
    long price = 2000;
    for (long i = 0; i < count; ++i) {
        // Each step moves the price by i*7919 mod 41 less 20, so by -20 to +20; for i = 1, 7919
        // mod 41 is 6, a step of -14. The floor of 100 keeps the low column (price - 30) at 70 or
        // more.
        price += (i * 7919 % 41) - 20;
        price = std::max(price, 100L);
        const std::string p = std::to_string(price);
        // Tab-separated fields: date, open, high (+35), low (-30), close (+5), volume 100000 +
        // (i*13 mod 90000), then the close again with ".5" appended, so one column carries a
        // fraction.
        lines.push_back(platform::DateText(day) + "\t" + p + "\t" + std::to_string(price + 35) + "\t" +
                        std::to_string(price - 30) + "\t" + std::to_string(price + 5) + "\t" +
                        std::to_string(100000 + i * 13 % 90000) + "\t" + std::to_string(price + 5) + ".5");
        day = platform::AddDays(day, platform::Weekday(day) == 6 ? 3 : 1);
    }
    return lines;
}

// Milliseconds and millions of rows a second.
void PrintRate(const char* what, double ms, long rows, const char* note) {
    // rows / ms / 1000 gives millions of rows a second: 5,000 rows in 2 ms is 2,500 rows a ms,
    // printed as 2.5.
    std::printf("  %-26s %8.3f ms  %6.1f M rows/s  %s\n", what, ms, static_cast<double>(rows) / ms / 1000.0, note);
}

}  // namespace

int main(int argc, char** argv) {
    // std::stol throws on a non-numeric argument, so a bad count ends the program.
    const long count = argc > 1 ? std::stol(argv[1]) : 5000;
    const long rounds = argc > 2 ? std::stol(argv[2]) : 20;

    testsupport::ProgramFolder folder;
    common::EnvRec env = bench::FreshEnvironment();
    marketdata::Key key;
    marketdata::InitKey("JPN", "", "1000", "", key);
    key.CorpCode = marketdata::FitField("7203", 20, "CorpCode");
    const std::string namePart = marketdata::PriceFileNamePart(key, "D");
    // The series is written once, before any timing. The path is built from the same file number,
    // name part and extension, so the raw reads measure the very file the loads read.
    marketdata::WritePriceSeries(env, marketdata::kPriceSeriesFileNumber, namePart, ".txt", DailyLines(count));
    const std::string path = common::BuildDataFilePath(marketdata::kPriceSeriesFileNumber, 0, 0, namePart, ".txt", env);

    std::vector<marketdata::PriceRec> daily;
    // Each figure is the best of `rounds` runs. `daily` keeps the rows left by the final run, and
    // the weekly and monthly builds below work from them.
    const double texts = bench::BestMilliseconds(rounds, [&] {
        marketdata::LoadPriceSeries(marketdata::kPriceSeriesFileNumber, env, key, "D", "", ".txt", daily);
    });
    const std::size_t textRows = daily.size();
    std::vector<marketdata::PriceValues> valueRows;
    const double values = bench::BestMilliseconds(
        rounds, [&] { marketdata::LoadPriceSeriesValues(env, key, "D", "", ".txt", valueRows); });
    std::vector<marketdata::PriceRec> weekly;
    const double week = bench::BestMilliseconds(rounds, [&] { marketdata::BuildWeeklySeries(daily, weekly); });
    std::vector<marketdata::PriceRec> monthly;
    const double month = bench::BestMilliseconds(rounds, [&] { marketdata::BuildMonthlySeries(daily, monthly); });
    std::size_t chars = 0;
    // The character counts of both conversions are compared at exit, so the two routes must agree.
    const double shortcut = bench::ReadAndConvertMilliseconds(rounds, path, chars);
    std::size_t iconvChars = 0;
    const double floor = bench::ReadAndIconvMilliseconds(rounds, path, iconvChars);

    std::printf("%ld daily rows, %zu bytes on disk, best of %ld rounds\n", count, testsupport::ReadBytes(path).size(),
                rounds);
    PrintRate("read + iconv (the floor)", floor, count, "");
    PrintRate("read + ASCII shortcut", shortcut, count, "");
    PrintRate("LoadPriceSeries", texts, count, "(every text kept)");
    PrintRate("LoadPriceSeriesValues", values, count, "(values only)");
    std::printf("  BuildWeeklySeries          %8.3f ms  (%zu weeks)\n", week, weekly.size());
    std::printf("  BuildMonthlySeries         %8.3f ms  (%zu months)\n", month, monthly.size());
    // Each load is given as a multiple of the floor: 3.0 ms against a 1.5 ms floor prints 2.00x.
    std::printf("  LoadPriceSeries / floor        %6.2fx\n", texts / floor);
    std::printf("  LoadPriceSeriesValues / floor  %6.2fx\n", values / floor);
    // The exit status is 1 when a load returned other than `count` rows or the conversions
    // disagree, so a run also checks its results.
    const bool loaded = textRows == static_cast<std::size_t>(count) && valueRows.size() == textRows;
    return loaded && chars == iconvChars ? 0 : 1;
}

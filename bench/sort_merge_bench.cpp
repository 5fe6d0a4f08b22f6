// Times the tab-line sort and the master recovery against a plain read and
// write of the same code-master-sized file, so that a slow step stands out.
//
// bench_sort_merge [lines]   (default 200000; files go to a temporary folder)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/files/master_merge.h"
#include "common/files/tab_line_sort.h"
#include "common/files/text_file_read.h"
#include "common/files/text_file_write.h"
#include "marketdata/records/key_layout.h"
#include "platform/numbers/number_format.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Each generated line has exactly this many TAB-separated fields; MakeLine fills the fields after
// the names with filler until it reaches this count.
constexpr std::size_t kFieldsPerLine = 188;
// Name fields after the company code; with the 3 leading fields, 8 industry codes and the code
// field, the line has 20 fields before the filler starts.
constexpr int kNameFields = 8;

// "JPN" is listed three times, so pick returns it for about three lines in five.
const char* const kMarkets[] = {"JPN", "JPN", "JPN", "CHN", "USA"};
const char* const kCategories[] = {"0010", "0020", "0030", "1000", "2000"};
// Heads and tails are joined into one name, which gives 10 x 10 = 100 different names.
const char* const kNameHeads[] = {"日本", "東京", "大阪",   "北海道", "中部",
                                  "三菱", "住友", "ヤマト", "さくら", "アジア"};
const char* const kNameTails[] = {"電気工業",         "化学", "銀行", "商事", "製作所", "不動産",
                                  "ホールディングス", "精機", "食品", "建設"};

// Formats a whole number through the platform number formatter, using a digit picture such as
// "0000".
std::string Digits(long value, const char* format) {
    return platform::FormatNumber(static_cast<double>(value), format);
}

// A code-master line: market at column 1, category at 10, industry codes at
// 15 to 50, company code at 55 (20 characters), then names and figures, all
// joined by TAB into kFieldsPerLine fields.
std::string MakeLine(std::mt19937_64& random, long code) {
    // Chooses an entry by the next random value modulo the table's size; std::size takes the
    // array's length from its type.
    const auto pick = [&](auto& table) { return table[random() % std::size(table)]; };
    std::string codeText = Digits(code, "000000");
    // resize pads with spaces, or cuts, so the company code field is always 20 characters wide.
    codeText.resize(20, ' ');
    std::vector<std::string> fields = {pick(kMarkets), Digits(static_cast<long>(random() % 10000), "0000"),
                                       pick(kCategories)};
    // Eight industry codes, each a multiple of 10 from 0 to 990.
    for (int level = 0; level < 8; ++level) fields.push_back(Digits(static_cast<long>(random() % 100) * 10, "0000"));
    fields.push_back(codeText);
    for (int i = 0; i < kNameFields; ++i) fields.push_back(std::string(pick(kNameHeads)).append(pick(kNameTails)));
    // Filler: kind 0 (one draw in four) gives an empty field, kind 3 a number below 100000000, and
    // kinds 1 and 2 a number below 1000.
    while (fields.size() < kFieldsPerLine) {
        const auto kind = random() % 4;
        fields.push_back(kind == 0 ? "" : std::to_string(random() % (kind == 3 ? 100000000 : 1000)));
    }
    // Fields are joined with one TAB between each pair and none at the end, so a line holds
    // kFieldsPerLine - 1 TABs.
    std::string line = fields.front();
    for (std::size_t i = 1; i < fields.size(); ++i) line.append("\t").append(fields[i]);
    return line;
}

// Runs the step once and returns its wall time in milliseconds, measured on the monotonic
// steady_clock.
double TimeMs(const std::function<void()>& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    const long count = argc > 1 ? std::atol(argv[1]) : 200000;
    // The folder is named after the process id, so two runs at the same time do not share files.
    const fs::path folder = fs::temp_directory_path() / ("sort_merge_bench_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string path = (folder / "Cdm.txt").string();

    // A fixed seed makes every run generate the same lines and the same shuffle, so timings can be
    // compared.
    std::mt19937_64 random(20240601);
    std::vector<long> codes(static_cast<std::size_t>(count));
    // All codes are even: i = 0 gives 1000 and i = 1 gives 1002. The shuffle leaves the file out
    // of key order, so the sort has work to do.
    for (long i = 0; i < count; ++i) codes[static_cast<std::size_t>(i)] = 2 * i + 1000;
    std::shuffle(codes.begin(), codes.end(), random);
    Lines lines;
    lines.reserve(codes.size());
    for (long code : codes) lines.push_back(MakeLine(random, code));
    std::size_t chars = 0;
    for (const std::string& line : lines) chars += line.size();
    // Average characters per line, which is the in-memory size of the generated data.
    std::printf("%ld lines, %.0f bytes a line in memory\n", count, static_cast<double>(chars) / count);

    Lines reread;
    // The write runs first, so the read times the file that was just written, and reread then
    // holds its lines.
    const double writeMs = TimeMs([&] { common::CFFIL30M(lines, path); });
    const double readMs = TimeMs([&] { common::CFFIL20M(path, reread); });
    std::printf("write (CFFIL30M)           %8.1f ms\n", writeMs);
    std::printf("read (CFFIL20M)            %8.1f ms\n", readMs);
    std::printf("read + write               %8.1f ms\n", readMs + writeMs);

    common::SortKeyRec keys;
    marketdata::SetKeyLayout3(keys);
    // Sorts the reread lines by key layout 3; the sorted lines are then written back as the
    // master.
    const double sortMs = TimeMs([&] { common::SortLinesByKeys(reread, keys); });
    std::printf("SortLinesByKeys            %8.1f ms\n", sortMs);

    // Recovery: the sorted master, a tenth as many transactions, half of them
    // changed master lines and half new ones (odd codes are not in the master).
    common::CFFIL30M(reread, path);
    // The transactions go to base + ".tmp" and the master is base + ".txt", the two suffixes
    // passed to CFRCV21M.
    const std::string base = (folder / "Cdm").string();
    Lines transactions;
    for (long i = 0; i < count / 10; ++i) {
        if (i % 2 == 0) {
            // Even i appends "1" to the last field of a randomly chosen master line.
            transactions.push_back(reread[static_cast<std::size_t>(random() % reread.size())] + "1");
        } else {
            // Odd i builds a new line; for i = 1 the code is 1003.
            transactions.push_back(MakeLine(random, 2 * i + 1001));
        }
    }
    common::CFFIL30M(transactions, base + ".tmp");
    common::MergeKeyRec merge;
    // The merge keys are copied from the sort keys, so the merge compares the same fields the sort
    // ordered by.
    common::CopyKeyLayout(keys, merge);
    common::MSGRec msg;
    common::MergeCounterRec counter;
    Lines result;
    const double recoveryMs = TimeMs([&] { common::CFRCV21M(base, ".tmp", ".txt", msg, merge, counter, result); });
    std::printf("CFRCV21M (read, sort, merge, write) %8.1f ms, %ld lines\n", recoveryMs, counter.ResultCount);

    // The merge works on a copy of the sorted master. The transactions are sorted before timing
    // starts, so only CUMRG20M is timed.
    Lines master = reread;
    common::SortLinesByKeys(transactions, keys);
    const double mergeMs = TimeMs([&] { common::CUMRG20M(master, transactions, msg, merge); });
    std::printf("CUMRG20M in memory         %8.1f ms\n", mergeMs);

    // Deletes the folder and every file written into it.
    fs::remove_all(folder);
    return 0;
}

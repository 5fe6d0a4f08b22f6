/*
 * Tests CFKSN54M, which names a chart-line file under the data folder's Keisen directory from a
 * stock key, a suffix and an extension, and DeleteChartLineFiles. Names carry the trimmed market,
 * category and code separated by dashes, with the suffix following "Keisen". A code that cannot
 * name a file raises error 52. Deleting removes only the stock's .dat files, with and without the
 * "-Temp" suffix.
 */
#include "marketdata/prices/chart_line_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/tasks/run_env.h"
#include "tests/support/file_bytes.h"
#include "tests/support/program_folder.h"
#include "tests/support/stock_key.h"
#include "tests/support/trapped.h"

namespace {

namespace fs = std::filesystem;
using testsupport::StockKey;

class ChartLineFiles : public ::testing::Test {
protected:
    ChartLineFiles() : folder_(true) {
        common::CCENV00M(env_);
        common::SetTaskWorkPaths(0, 0, env_);
    }

    fs::path Keisen(const std::string& name) const { return folder_.data() / "Keisen" / name; }

    testsupport::ProgramFolder folder_;
    common::EnvRec env_;
};

TEST_F(ChartLineFiles, NameCarriesTrimmedMarketCategoryAndCompanyCode) {
    const struct {
        marketdata::Key key;
        std::string suffix;
        std::string extension;
        std::string name;
    } cases[] = {
        {StockKey("JPN", "1000", "7203"), "", ".dat", "Keisen-JPN-1000-7203.dat"},
        {StockKey("US", "10", "IBM"), "-Temp", ".txt", "Keisen-Temp-US-10-IBM.txt"},
        {StockKey("", "1000", "7203"), "", ".dat", "Keisen--1000-7203.dat"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(marketdata::CFKSN54M(env_, c.key, marketdata::kChartLineFileNumber, c.suffix, c.extension),
                  Keisen(c.name).string());
    }
}

// A code that cannot name a file names no chart-line file, and deleting its
// files deletes nothing beside them.
TEST_F(ChartLineFiles, CodeThatCannotNameAFileNamesNone) {
    // What the names of ".." and "../x" would lead to.
    testsupport::WriteBytes(Keisen("Keisen-JPN-1000-...dat"), "lines");
    // A directory named as ".." would name it, next to the file that name would reach.
    fs::create_directories(Keisen("Keisen-JPN-1000-.."));
    testsupport::WriteBytes(Keisen("x.dat"), "lines");
    for (const char* code : {"..", "../x", "a\\b", "A\tB"}) {
        const marketdata::Key key = StockKey("JPN", "1000", code);
        // ErrorNumberOf runs the call and returns the error number it raised; each bad code must
        // give 52.
        EXPECT_EQ(testsupport::ErrorNumberOf(
                      [&] { marketdata::CFKSN54M(env_, key, marketdata::kChartLineFileNumber, "", ".dat"); }),
                  52)
            << code;
        // Deleting for a bad code must leave the decoy files beside it untouched.
        marketdata::DeleteChartLineFiles(env_, key);
    }
    EXPECT_TRUE(fs::exists(Keisen("Keisen-JPN-1000-...dat")));
    EXPECT_TRUE(fs::exists(Keisen("x.dat")));
}

TEST_F(ChartLineFiles, DeleteDropsOnlyTheStocksBinaryFiles) {
    const char* const stocks[] = {"JPN-1000-7203", "JPN-1000-72031"};
    for (const char* stock : stocks) {
        for (const char* prefix : {"Keisen-", "Keisen-Temp-"}) {
            for (const char* extension : {".dat", ".txt"}) {
                testsupport::WriteBytes(Keisen(std::string(prefix) + stock + extension), "lines");
            }
        }
    }
    // The code must match exactly: "72031" shares the start of "7203" but its files stay, as do
    // the .txt files.
    const marketdata::Key key = StockKey("JPN", "1000", "7203");
    marketdata::DeleteChartLineFiles(env_, key);

    EXPECT_FALSE(fs::exists(Keisen("Keisen-JPN-1000-7203.dat")));
    EXPECT_FALSE(fs::exists(Keisen("Keisen-Temp-JPN-1000-7203.dat")));
    for (const char* kept :
         {"Keisen-JPN-1000-7203.txt", "Keisen-Temp-JPN-1000-7203.txt", "Keisen-JPN-1000-72031.dat",
          "Keisen-Temp-JPN-1000-72031.dat", "Keisen-JPN-1000-72031.txt", "Keisen-Temp-JPN-1000-72031.txt"}) {
        EXPECT_TRUE(fs::exists(Keisen(kept))) << kept;
    }
    marketdata::DeleteChartLineFiles(env_, key);  // nothing left to delete is no error
}

}  // namespace

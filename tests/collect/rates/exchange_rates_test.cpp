// The current exchange rates read from the loopback rates page into the
// settings store and the latest-rates file.
#include "collect/rates/current_rates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/settings/settings.h"
#include "common/tasks/waits.h"
#include "platform/numbers/date.h"
#include "platform/text/cp932.h"
#include "tests/collect/split_run_files.h"
#include "tests/support/file_bytes.h"
#include "tests/support/rates_site.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kKeys{"ExcgDate", "ExcgTime", "ExcgCNY", "ExcgUSD", "ExcgJPY",
                                     "ExcgHKD",  "ExcgTWD",  "ExcgXEU", "ExcgGBP"};

class CurrentRates : public collect_test::SplitRunFiles {
protected:
    CurrentRates() : SplitRunFiles(11, 1, 0, 0) {
        common::SetWaitScaleForTests(0.01f);
        site.UseAsRateSites();
        common::SetProcessContext(11, 1);
    }
    ~CurrentRates() override { common::SetWaitScaleForTests(1.0f); }

    // The nine settings in their order.
    static std::vector<std::string> Settings() {
        std::vector<std::string> values;
        for (const std::string& key : kKeys) values.push_back(common::ReadSetting("MirControl\\ComExcg\\" + key));
        return values;
    }
    std::string LatestFile() { return DataPath(1017, 0, 0, ""); }
    std::string LatestLine() { return platform::FromCp932(testsupport::ReadBytes(LatestFile())).text; }
    // A run that fails keeps the stored rates and their file, and says why
    // (`logged`) in the error log.
    void ExpectFailedRunKeeps(const std::vector<std::string>& stored, const std::string& storedFile,
                              const std::string& logged) {
        fs::remove(common::State().errorLogPath);
        EXPECT_FALSE(collect::AEXCG15M(env));
        EXPECT_EQ(Settings(), stored);
        EXPECT_EQ(testsupport::ReadBytes(LatestFile()), storedFile);
        const std::string errors = ReadLog(common::State().errorLogPath);
        EXPECT_NE(errors.find(logged), std::string::npos) << errors;
    }

    testsupport::RatesSite site;
};

TEST_F(CurrentRates, StoresTheSevenRatesWithTheGenerationTime) {
    EXPECT_TRUE(collect::AEXCG15M(env));

    EXPECT_EQ(Settings(), (std::vector<std::string>{"2026/12/10", "15:30:00", "21.05", "150.25", "1.00", "19.30",
                                                    "4.75", "161.00", "1192.40"}));
    EXPECT_EQ(fs::path(LatestFile()).filename(), "為替情報.txt");
    EXPECT_EQ(LatestLine(), "JPN\t2026/12/10\t15:30:00\t21.05\t150.25\t1.00\t19.30\t4.75\t161.00\t1192.40\r\n");
    EXPECT_EQ(site.CurrentRequests(), 1);
}

// The date and time are the generation text's second and third items,
// parted by narrow or ideographic blanks and in narrow or full-width
// digits; a rate may carry thousands commas and full-width digits.
TEST_F(CurrentRates, ReadsDateTimeAndRatesLeniently) {
    struct Case {
        std::string generated;
        std::string date;
        std::string time;
    };
    const Case cases[] = {
        {"生成時刻 2026/1/5 9:05", "2026/01/05", "09:05:00"},
        {"  生成時刻:   2025/12/31   23:59:59  (JST)", "2025/12/31", "23:59:59"},
        {"生成時刻　2025/12/30　15:30:00", "2025/12/30", "15:30:00"},
        {"生成時刻 ２０２５/１２/２９ １５:３０:００", "2025/12/29", "15:30:00"},
    };
    site.SetCurrentRate("米ドル", "１５０．２５");
    site.SetCurrentRate("英国ポンド", "１，１９２．４０");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.generated);
        site.SetGeneratedText(c.generated);
        EXPECT_TRUE(collect::AEXCG15M(env));
        const std::vector<std::string> values = Settings();
        EXPECT_EQ(values[0], c.date);
        EXPECT_EQ(values[1], c.time);
        EXPECT_EQ(values[3], "150.25");
        EXPECT_EQ(values[8], "1192.40");
        EXPECT_EQ(LatestLine(),
                  "JPN\t" + c.date + "\t" + c.time + "\t21.05\t150.25\t1.00\t19.30\t4.75\t161.00\t1192.40\r\n");
    }
}

// A rate that is no number above 0 would convert every report of its
// currency into a false amount (a negative dollar, negative yen): the run
// stores none of the rates and says which in the error log.
TEST_F(CurrentRates, RateThatIsNoNumberAboveZeroLeavesTheStoredRates) {
    ASSERT_TRUE(collect::AEXCG15M(env));
    const std::vector<std::string> stored = Settings();
    const std::string storedFile = testsupport::ReadBytes(LatestFile());
    site.SetGeneratedText("生成時刻 2026/12/11 15:30:00");
    for (const std::string rate :
         {"0", "-150.25", "0.00", "NaN", "1e308", "1000000000000000000000000000000000000000", "", "---"}) {
        SCOPED_TRACE(rate);
        fs::remove(common::State().errorLogPath);
        site.SetCurrentRate("米ドル", rate);

        EXPECT_FALSE(collect::AEXCG15M(env));

        EXPECT_EQ(Settings(), stored);
        EXPECT_EQ(testsupport::ReadBytes(LatestFile()), storedFile);
        const std::string errors = ReadLog(common::State().errorLogPath);
        EXPECT_NE(errors.find("AEXCG15M,E0:ErrApl ,03,為替情報の収集失敗（為替レートが不正）\tUSD=<" + rate + ">\r\n"),
                  std::string::npos)
            << errors;
    }
}

// A rate the table gives per 100 units of its currency, or states per one
// unit of it, in its label cell, a column headed "単位" or the rate column's
// header, is stored per unit; rates stamped today are stored.
TEST_F(CurrentRates, RatesInUnitsOfTheirCurrencyAreStoredPerUnit) {
    const std::string today = platform::DateText(platform::Now().date);
    site.SetGeneratedText("生成時刻 " + today + " 09:00:00");
    site.SetCurrentRateHeader("レート（円）");
    site.SetCurrentLabelText("香港ドル", "香港ドル（100HKDあたり）");
    site.SetCurrentRate("香港ドル", "1,930.00");
    site.SetCurrentUnit("台湾ドル", "１００台湾ドルあたり");
    site.SetCurrentRate("台湾ドル", "475");
    site.SetCurrentUnit("米ドル", "1USDあたり");
    site.SetCurrentUnit("英国ポンド", "1 英ポンド当たり");

    EXPECT_TRUE(collect::AEXCG15M(env));

    EXPECT_EQ(Settings(), (std::vector<std::string>{today, "09:00:00", "21.05", "150.25", "1.00", "19.3", "4.75",
                                                    "161.00", "1192.40"}));
}

// A column headed "単位" states a unit without its mark too ("100HKD" is
// per 100 HKD): the rates are stored per unit, not refused.
TEST_F(CurrentRates, UnitColumnWithoutTheMarkIsPerThoseUnits) {
    const std::string today = platform::DateText(platform::Now().date);
    site.SetGeneratedText("生成時刻 " + today + " 09:00:00");
    site.SetCurrentUnit("香港ドル", "100HKD");
    site.SetCurrentRate("香港ドル", "1,930.00");
    site.SetCurrentUnit("米ドル", "１ 米ドル");

    EXPECT_TRUE(collect::AEXCG15M(env));

    EXPECT_EQ(Settings(), (std::vector<std::string>{today, "09:00:00", "21.05", "150.25", "1.00", "19.3", "4.75",
                                                    "161.00", "1192.40"}));
}

// A rate given in another currency's unit ("1円あたり": dollars per yen) or
// in a unit that cannot be read, or rates stamped after the run's day,
// cannot be stored as the yen per unit they should be: none of the rates is
// stored, and the error log says why.
TEST_F(CurrentRates, RatesInAnotherUnitOrStampedAheadLeaveTheStoredRates) {
    ASSERT_TRUE(collect::AEXCG15M(env));
    const std::vector<std::string> stored = Settings();
    const std::string storedFile = testsupport::ReadBytes(LatestFile());
    const std::string tomorrow = platform::DateText(platform::AddDays(platform::Now().date, 1));
    struct Case {
        const char* name;
        std::function<void()> shape;
        std::function<void()> undo;
        std::string logged;
    };
    const Case cases[] = {
        {"per yen in the unit column", [&] { site.SetCurrentUnit("米ドル", "1円あたり"); },
         [&] { site.SetCurrentUnit("米ドル", ""); }, "（為替レートの単位が不正）\tUSD=<1円あたり>"},
        {"per yen in the label", [&] { site.SetCurrentLabelText("米ドル", "米ドル（1円あたり）"); },
         [&] { site.SetCurrentLabelText("米ドル", "米ドル"); },
         "（為替レートの単位が不正）\tUSD=<米ドル（1円あたり）>"},
        {"per yen in the header", [&] { site.SetCurrentRateHeader("レート（１円あたり）"); },
         [&] { site.SetCurrentRateHeader("レート"); }, "（為替レートの単位が不正）\tCNY=<レート（１円あたり）>"},
        {"unknown currency", [&] { site.SetCurrentUnit("香港ドル", "100XYZあたり"); },
         [&] { site.SetCurrentUnit("香港ドル", ""); }, "（為替レートの単位が不正）\tHKD=<100XYZあたり>"},
        {"unit cell of no unit", [&] { site.SetCurrentUnit("台湾ドル", "百"); },
         [&] { site.SetCurrentUnit("台湾ドル", ""); }, "（為替レートの単位が不正）\tTWD=<百>"},
        {"stamped tomorrow", [&] { site.SetGeneratedText("生成時刻 " + tomorrow + " 15:30:00"); },
         [&] { site.SetGeneratedText("生成時刻 2026/12/10 15:30:00"); },
         "（生成時刻が収集日より後）\t生成時刻 " + tomorrow + " 15:30:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.shape();
        ExpectFailedRunKeeps(stored, storedFile, "為替情報の収集失敗" + c.logged + "\r\n");
        c.undo();
    }
    EXPECT_TRUE(collect::AEXCG15M(env));
}

// A failed fetch, or a generation text that cannot date the rates, leaves
// the stored rates as they were and says why in the error log.
TEST_F(CurrentRates, FailureLeavesTheStoredRates) {
    ASSERT_TRUE(collect::AEXCG15M(env));
    const std::vector<std::string> stored = Settings();
    const std::string storedFile = testsupport::ReadBytes(LatestFile());
    site.SetCurrentRate("米ドル", "151.00");

    struct Case {
        const char* name;
        std::function<void()> shape;
        std::string logged;
    };
    const Case cases[] = {
        {"fetch fails", [&] { site.SetCurrentFailing(true); }, "為替情報の収集失敗\tRc="},
        {"two items",
         [&] {
             site.SetCurrentFailing(false);
             site.SetGeneratedText("生成時刻 2026/12/11");
         },
         "為替情報の収集失敗（生成時刻の特定不能）\t生成時刻 2026/12/11"},
        {"no generation time", [&] { site.SetGeneratedText("更新中"); }, "為替情報の収集失敗（生成時刻の特定不能）"},
        {"no date and time", [&] { site.SetGeneratedText("生成時刻 --- ---"); },
         "為替情報の収集失敗（生成時刻の特定不能）\t生成時刻 --- ---"},
        {"no time", [&] { site.SetGeneratedText("生成時刻 2026/12/11 25:00"); },
         "為替情報の収集失敗（生成時刻の特定不能）\t生成時刻 2026/12/11 25:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.shape();
        ExpectFailedRunKeeps(stored, storedFile, c.logged);
    }
    EXPECT_TRUE(ui.presenter->boxes.empty());
}

}  // namespace

/*
 * Checks that ReadChartSettings brings each stored chart key into its ChartSettings field as a
 * number, trims blanks around it, takes the price unit from the currency code and reads a
 * non-number as 0.
 */
#include "chart_source/stored_chart_settings.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/charts/chart_fixture.h"

namespace {

using StoredChartSettings = charts_test::ChartTest;

// Each setting reaches the value the charts draw by, read as a number; the
// price unit is that of the currency given.
TEST_F(StoredChartSettings, EachSettingReachesItsValue) {
    // Keys are paired with member pointers so one loop writes the values and another checks them
    // field by field.
    const struct {
        const char* key;
        std::int32_t charts::ChartSettings::*value;
    } settings[] = {
        {"GrahConv", &charts::ChartSettings::turnColouring}, {"GrahLog", &charts::ChartSettings::logScale},
        {"Grahmidl", &charts::ChartSettings::middleTicks},   {"GrahLwhi", &charts::ChartSettings::lowHighMarks},
        {"GrahSize", &charts::ChartSettings::barSize},       {"GrahPeriod", &charts::ChartSettings::period},
    };
    std::int32_t stored = 10;
    // Keys receive 11 to 16 in table order; GrahPeriod, last, gets 16 and is then rewritten as "
    // 16 ", so the same expectation also tests trimming.
    for (const auto& setting : settings) SetChartSetting(setting.key, std::to_string(++stored).c_str());
    SetChartSetting("GrahPeriod", " 16 ");

    const charts::ChartSettings read = chart_source::ReadChartSettings("USD");
    std::int32_t expected = 10;
    for (const auto& setting : settings) EXPECT_EQ(read.*setting.value, ++expected) << setting.key;
    // USD gives one hundredth of the scale as its unit, while JPY gives a whole unit.
    EXPECT_EQ(read.priceUnit, platform::Currency::FromRaw(platform::Currency::kScale / 100));
    EXPECT_EQ(chart_source::ReadChartSettings("JPY").priceUnit, platform::Currency(1));

    SetChartSetting("GrahSize", "abc");
    // A value that is not a number reads as 0.
    EXPECT_EQ(chart_source::ReadChartSettings("JPY").barSize, 0);
}

}  // namespace

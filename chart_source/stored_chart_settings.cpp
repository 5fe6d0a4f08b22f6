/*
 * Builds the chart settings from the stored KsnGrh values, one number per setting, and adds the
 * price unit of the given currency.
 */
#include "chart_source/stored_chart_settings.h"

#include "common/currency_scale.h"
#include "common/settings/settings.h"

namespace chart_source {

namespace {

// Builds the key path under KsnGrh, reads it as a long and narrows the value to 32 bits.
std::int32_t ChartSetting(std::string_view key) {
    return common::ReadSettingLong(common::SettingKeyPath("KsnGrh", key));
}

}  // namespace

charts::ChartSettings ReadChartSettings(std::string_view currencyCode) {
    charts::ChartSettings settings;
    settings.turnColouring = ChartSetting("GrahConv");
    settings.logScale = ChartSetting("GrahLog");
    settings.middleTicks = ChartSetting("Grahmidl");
    settings.lowHighMarks = ChartSetting("GrahLwhi");
    settings.barSize = ChartSetting("GrahSize");
    settings.period = ChartSetting("GrahPeriod");
    // The price unit is not stored with the chart settings; it comes from the currency code.
    settings.priceUnit = common::CurrencyPriceUnit(currencyCode);
    return settings;
}

}  // namespace chart_source

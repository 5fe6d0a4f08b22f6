// The market table against the forms that show the markets: each market's
// check boxes carry its name at its place, every control of the forms'
// setting tables exists, and no box is left over for a market the table
// does not hold.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QString>
#include <span>

#include "collector_ui/collection_settings_screen.h"
#include "common/markets/markets.h"
#include "common/settings/screen_control_tables.h"
#include "ui/screens/other_functions_screen.h"

namespace {

QString BoxName(const char* box, int n) { return QStringLiteral("%1_%2").arg(QString::fromUtf8(box)).arg(n); }

// Every control a setting is kept for is on the form: an option group by
// its first option.
void ExpectControlsOnForm(const QWidget& form, std::span<const common::ControlSetting> controls) {
    for (const common::ControlSetting& control : controls) {
        const QString name = control.kind == common::ControlKind::OptionGroup ? BoxName(control.objectName, 1)
                                                                              : QString::fromUtf8(control.objectName);
        EXPECT_NE(form.findChild<QWidget*>(name), nullptr)
            << form.objectName().toStdString() << " " << control.objectName;
    }
}

TEST(MarketTableScreens, CollectionSettingsShowEachMarketAtItsPlace) {
    collector_ui::CollectionSettingsScreen form([] { return std::string("2"); }, [] { return platform::Date{}; });
    ExpectControlsOnForm(form, common::CollectionSettingsControls());
    for (const char* box : {"CKBox0101", "CKBox0102", "CKBox0103", "CKBox0201"}) {
        for (const common::Market* market : common::kScreenMarkets) {
            const auto* check = form.findChild<QCheckBox*>(BoxName(box, market->screenPlace));
            ASSERT_NE(check, nullptr) << box << " " << market->code;
            EXPECT_TRUE(check->text().contains(QString::fromUtf8(market->name))) << box << " " << market->code;
        }
        const int beyond = static_cast<int>(common::kScreenMarketCount) + 1;
        EXPECT_EQ(form.findChild<QCheckBox*>(BoxName(box, beyond)), nullptr) << box;
    }
    // The names as the users know them, in their order on the screen.
    EXPECT_EQ(form.findChild<QCheckBox*>("CKBox0101_1")->text(), QStringLiteral("国内"));
    EXPECT_EQ(form.findChild<QCheckBox*>("CKBox0101_2")->text(), QStringLiteral("米国"));
    EXPECT_EQ(form.findChild<QCheckBox*>("CKBox0101_3")->text(), QStringLiteral("中国"));
    EXPECT_EQ(form.findChild<QCheckBox*>("CKBox0201_3")->text(), QStringLiteral(" 中国銘柄 （指標情報を含む）"));
}

TEST(MarketTableScreens, OtherFunctionsShowEachMarketSwitchThenTheOneOfEveryMarket) {
    for (const bool collectionProgram : {true, false}) {
        ui::OtherFunctionsScreen form(collectionProgram, [] { return true; });
        ExpectControlsOnForm(form, common::OtherFunctionsControls());
        for (const common::Market* market : common::kScreenMarkets) {
            const auto* check = form.findChild<QCheckBox*>(BoxName("CKBox0105", market->screenPlace));
            ASSERT_NE(check, nullptr) << market->code;
            EXPECT_EQ(check->text(), QString::fromUtf8(market->name)) << market->code;
        }
        const auto* all = form.findChild<QCheckBox*>(BoxName("CKBox0105", common::kAllMarketsSwitch));
        ASSERT_NE(all, nullptr);
        EXPECT_EQ(all->text(), QStringLiteral("ﾃｽﾄ用"));
        EXPECT_EQ(form.findChild<QCheckBox*>(BoxName("CKBox0105", common::kAllMarketsSwitch + 1)), nullptr);
        EXPECT_EQ(common::OtherFunctionsControls().size(), static_cast<std::size_t>(common::kAllMarketsSwitch));
    }
}

}  // namespace

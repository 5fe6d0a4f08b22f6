// The market table against the judgement-conditions form: a switch per
// market with its name at its place, then the one of every market, each
// kept in its setting.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QString>

#include "analyzer_ui/judgement_conditions_screen.h"
#include "common/markets/markets.h"
#include "common/settings/screen_control_tables.h"

namespace {

TEST(MarketTableScreens, JudgementConditionsShowEachMarketSwitchThenTheOneOfEveryMarket) {
    analyzer_ui::JudgementConditionsScreen form;
    for (const common::ControlSetting& control : common::JudgementMarketControls()) {
        const auto* check = form.findChild<QCheckBox*>(QString::fromUtf8(control.objectName));
        ASSERT_NE(check, nullptr) << control.objectName;
        EXPECT_EQ(check->text(), QString::fromUtf8(common::MarketSwitchCaption(control.index))) << control.objectName;
    }
    ASSERT_EQ(common::JudgementMarketControls().size(), static_cast<std::size_t>(common::kAllMarketsSwitch));
    EXPECT_EQ(form.findChild<QCheckBox*>(QStringLiteral("CKBox0105_%1").arg(common::kAllMarketsSwitch + 1)), nullptr);
    // The names as the users know them, in their order on the screen.
    const char* const shown[] = {"国内", "米国", "中国", "ﾃｽﾄ用"};
    for (int i = 1; i <= common::kAllMarketsSwitch; ++i) {
        EXPECT_EQ(form.findChild<QCheckBox*>(QStringLiteral("CKBox0105_%1").arg(i))->text(),
                  QString::fromUtf8(shown[i - 1]))
            << i;
    }
}

}  // namespace

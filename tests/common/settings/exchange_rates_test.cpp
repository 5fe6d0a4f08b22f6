/*
 * Checks how ReadExchangeRates turns an index from 1 to 7 into a currency code and reads that
 * currency's rate, with the shared date and time, from the settings under MirControl\ComExcg. Each
 * test first makes its own ProgramFolder, so that settings are written and read inside it. The
 * rate is trimmed and also converted to Currency, while date and time come back untrimmed.
 */
#include "common/settings/exchange_rates.h"

#include <gtest/gtest.h>

#include <string>

#include "common/settings/settings.h"
#include "platform/trapped_error.h"
#include "tests/support/fake_ui.h"
#include "tests/support/program_folder.h"
#include "tests/support/trapped.h"

namespace {

using platform::Currency;

TEST(ExchangeRates, UnsetValuesReadAsTheDefaults) {
    testsupport::ProgramFolder folder;
    // A date of blanks alone still reads as the default 1900/01/01, so blank counts as unset;
    // index 3 is USD in this table.
    common::WriteSetting("MirControl\\ComExcg\\ExcgDate", "  ");
    const common::ExchangeRate rate = common::ReadExchangeRates(3);
    EXPECT_EQ(rate.currencyCode, "USD");
    EXPECT_EQ(rate.rateText, "1");
    EXPECT_EQ(rate.rate, Currency(1));
    EXPECT_EQ(rate.date, "1900/01/01");
    EXPECT_EQ(rate.time, "00:00:00");
}

TEST(ExchangeRates, EachIndexReadsItsOwnKey) {
    testsupport::ProgramFolder folder;
    const char* codes[] = {"JPY", "CNY", "USD", "HKD", "TWD", "GBP", "XEU"};
    for (int index = 1; index <= 7; ++index) {
        // The blanks around each value show that rateText is trimmed.
        common::WriteSetting(std::string("MirControl\\ComExcg\\Excg") + codes[index - 1],
                             " " + std::to_string(index) + ".25 ");
    }
    common::WriteSetting("MirControl\\ComExcg\\ExcgDate", " 2024/05/01");
    common::WriteSetting("MirControl\\ComExcg\\ExcgTime", "15:30:00 ");
    for (int index = 1; index <= 7; ++index) {
        const common::ExchangeRate rate = common::ReadExchangeRates(index);
        EXPECT_EQ(rate.currencyCode, codes[index - 1]);
        EXPECT_EQ(rate.rateText, std::to_string(index) + ".25");
        // For index 3, "3.25" must equal raw 32500, so the raw value holds four decimal places.
        EXPECT_EQ(rate.rate, Currency::FromRaw(index * 10000 + 2500)) << index;
        // Date and time come back as stored.
        EXPECT_EQ(rate.date, " 2024/05/01");
        EXPECT_EQ(rate.time, "15:30:00 ");
    }
}

TEST(ExchangeRates, IndexOutsideTheTableEndsTheProgram) {
    testsupport::ProgramFolder folder;
    for (const int index : {0, 8}) {
        testsupport::FakeUi ui;
        // 0 and 8 sit just outside 1..7, and each ends the program after exactly one box.
        EXPECT_THROW(common::ReadExchangeRates(index), testsupport::ProgramEnded) << index;
        ASSERT_EQ(ui.presenter->boxes.size(), 1u) << index;
        EXPECT_EQ(ui.presenter->boxes[0].style, 16);
    }
}

TEST(ExchangeRates, RateThatIsNoNumberRaisesTypeMismatch) {
    testsupport::ProgramFolder folder;
    common::WriteSetting("MirControl\\ComExcg\\ExcgUSD", "abc");
    EXPECT_EQ(testsupport::ErrorNumberOf([] { common::ReadExchangeRates(3); }), platform::error_number::kTypeMismatch);
}

}  // namespace

// The unit and the currency a rate page states: read in each form a page
// writes them, and the page's rates given per one unit.
#include "collect/rates/rate_unit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collect/rates/rate_cells.h"

namespace {

using collect::PageRates;
using collect::RateUnit;

TEST(RateUnit, StatedUnitInEachForm) {
    const struct {
        const char* text;
        bool states;
        const char* code;  // "" a unit that cannot be read
        long per;
    } cases[] = {
        {"香港ドル（100HKDあたり）の推移", true, "HKD", 100},
        {"（１００ＨＫＤあたり）", true, "HKD", 100},
        {"1米ドルあたり", true, "USD", 1},
        {"米ドルあたり", true, "USD", 1},
        {"レート（1円あたり）", true, "JPY", 1},
        {"単位：1,000人民元当たり", true, "CNY", 1000},
        {"100 ユーロ当り", true, "XEU", 100},
        {"1 usd あたり", true, "USD", 1},
        {"(100XYZあたり)", true, "", 1},
        {"(0円あたり)", true, "", 1},
        {"(1,00HKDあたり)", true, "", 1},
        {"(0.5HKDあたり)", true, "", 1},
        {"香港ドル の為替レート推移", false, "", 1},
        {"USD", false, "", 1},
        {"", false, "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<RateUnit> unit = collect::StatedRateUnit(c.text);
        ASSERT_EQ(unit.has_value(), c.states);
        if (!unit) continue;
        EXPECT_EQ(unit->currency != nullptr ? unit->currency->code : "", std::string(c.code));
        if (unit->currency != nullptr) {
            EXPECT_EQ(unit->per, c.per);
        }
    }
}

// A cell of the unit column states its unit with or without the mark; a
// text of another form is a unit that cannot be read.
TEST(RateUnit, UnitCellStatesItsUnitWithoutTheMark) {
    const struct {
        const char* text;
        const char* code;  // "" a unit that cannot be read
        long per;
    } cases[] = {
        {"100HKD", "HKD", 100},
        {"１００ 香港ドル", "HKD", 100},
        {"米ドル", "USD", 1},
        {"1,000人民元", "CNY", 1000},
        {"100HKDあたり", "HKD", 100},
        {"1円あたり", "JPY", 1},
        {"百", "", 1},
        {"100", "", 1},
        {"100XYZ", "", 1},
        {"0.5HKD", "", 1},
        {"100HKD（参考）", "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const RateUnit unit = collect::UnitCellRateUnit(c.text);
        EXPECT_EQ(unit.currency != nullptr ? unit.currency->code : "", std::string(c.code));
        if (unit.currency != nullptr) {
            EXPECT_EQ(unit.per, c.per);
        }
    }
}

// Whose page a currency's page is, and per how many units its rates are:
// title first, then heading.
TEST(RateUnit, PageRatesOfTheTitleAndHeading) {
    const struct {
        std::vector<std::string> places;
        const char* asked;
        const char* other;
        const char* unknown;
        long per;
    } cases[] = {
        {{"為替レート", "USD の為替レート推移"}, "USD", "", "", 1},
        {{"為替レート", "USD の為替レート推移"}, "CNY", "USD", "", 1},
        {{"為替レート(USD)", "通貨種類"}, "CNY", "USD", "", 1},
        {{"為替レート", "通貨種類"}, "CNY", "", "", 1},
        {{"為替レート", "ABC の為替レート推移"}, "CNY", "", "", 1},
        {{"為替レート", "香港ドル（100HKDあたり）の推移"}, "USD", "HKD", "", 1},
        {{"為替レート", "香港ドル（100HKDあたり）の推移"}, "HKD", "", "", 100},
        {{"為替レート", "ﾎﾝｺﾝ 香港ドル/円 の推移"}, "HKD", "", "", 1},
        {{"為替レート", "香港ドル/円 の推移"}, "JPY", "HKD", "", 1},
        {{"人民元の為替レート", "通貨種類"}, "USD", "CNY", "", 1},
        {{"中国元", ""}, "CNY", "", "", 1},
        {{"為替レート", "台湾ドル（1円あたり）の推移"}, "TWD", "JPY", "", 1},
        {{"為替レート", "英ポンド（100XYZあたり）の推移"}, "GBP", "", "英ポンド（100XYZあたり）の推移", 1},
        {{"ユーロ（１，０００ＸＥＵあたり）", "XEU の為替レート推移"}, "XEU", "", "", 1000},
        {{"日本円の推移", "USD の為替レート推移"}, "JPY", "USD", "", 1},
        {{"米ドル・ユーロ・人民元の為替レート", "HKD の為替レート推移"}, "HKD", "", "", 1},
        {{"為替レート", "USD/HKD の為替レート推移"}, "JPY", "", "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.places[0] + " / " + c.places[1] + " asked " + c.asked);
        const PageRates page = collect::ReadPageRates(c.places, *common::FindCurrency(c.asked));
        EXPECT_EQ(page.otherCurrency, c.other);
        EXPECT_EQ(page.unknownUnit, c.unknown);
        EXPECT_EQ(page.per, c.per);
    }
}

TEST(RateUnit, RateOfACellPerUnit) {
    const struct {
        const char* cell;
        long per;
        std::optional<std::string> rate;
    } cases[] = {
        {"19.30", 1, "19.30"},         {" 1,930.00 ", 100, "19.3"},   {"１，９３０．５５", 100, "19.3055"},
        {"150,250", 1000, "150.25"},   {"0.0001", 100, std::nullopt},  // below a ten-thousandth once divided
        {"1930,0", 100, std::nullopt}, {"150,2", 1, std::nullopt},    {"-1,930.00", 100, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(collect::RateOfCell(c.cell, c.per), c.rate) << c.cell << " per " << c.per;
    }
}

}  // namespace

#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/markets/currencies.h"

namespace collect {

// The unit a page gives its rates in: per how many units of which currency
// ("100HKDあたり": per 100 Hong Kong dollars).
struct RateUnit {
    const common::CurrencyRow* currency = nullptr;  // null: the text states a unit that cannot be read
    std::int64_t per = 1;
};

// The unit a text states as "<number><currency>あたり" ("当たり", "当り"
// too; blanks may stand between): the number, whole with thousands commas
// or none for 1, and the currency by its code or a name of the currency
// table, compared as text ("（100HKDあたり）", "1米ドルあたり", "円あたり",
// "単位：1,000人民元当たり"); a RateUnit without a currency for a statement
// of another form ("100XYZあたり", "0円あたり", "0.5HKDあたり"). nullopt for
// a text that states no unit.
std::optional<RateUnit> StatedRateUnit(std::string_view text);

// The unit a cell of a column headed "単位" states, where the mark may be
// left out ("100HKD", "１００ 香港ドル" as "100HKDあたり"): StatedRateUnit,
// else the whole text read as the statement before a mark; a RateUnit
// without a currency for a text of another form ("百", "100").
RateUnit UnitCellRateUnit(std::string_view text);

// The currencies a text names, in the currency table's order: a code as a
// word of three letters ("USD の為替レート推移", "(USD)", "100HKDあたり") or
// a name of the table of more than one character ("香港ドル", "中国元"),
// compared as text. The units alone ("円", "元") name none: "香港ドル/円" is
// about the Hong Kong dollar.
std::vector<const common::CurrencyRow*> NamedCurrencies(std::string_view text);

// What the places of a currency's page (its title, its heading) say of the
// page's rates.
struct PageRates {
    std::string otherCurrency;  // the code of another currency the page is about or gives its rates per
    std::string unknownUnit;    // the text of a place that states a unit that cannot be read
    std::int64_t per = 1;       // the units of the asked currency a rate is given per
};

// A place that states a unit (StatedRateUnit) decides by it: a unit of
// another currency makes the page that currency's, one that cannot be read
// leaves it unknown, one of `asked` gives `per`. A place that names one
// currency (NamedCurrencies) other than `asked` makes the page that one's;
// one naming several, as a menu of a site's pages does, says nothing. The
// first place that decides wins; a page whose places state nothing is the
// asked currency's, per unit.
PageRates ReadPageRates(std::span<const std::string> places, const common::CurrencyRow& asked);

}  // namespace collect

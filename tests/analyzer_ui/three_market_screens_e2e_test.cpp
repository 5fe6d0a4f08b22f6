// Three markets collected from loopback sites by the real Mirelda children
// (company lists, profiles, reports and price series) and judged through the
// judgement screen by the real Korvane children, then seen through Korvane's
// screens as a user sees them. Among them are the stocks whose pages told
// little: Chinese stocks listed in Hong Kong and in Shanghai whose profile
// and quote the site does not have (no stored currency), a Hong Kong stock
// with a profile but no quote, a Chinese stock without financials and a
// Japanese stock whose quote page gave only "---".
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "analysis/run/analysis_parts.h"
#include "analyzer_ui/judgement_conditions_screen.h"
#include "chart_ui/chart_controls.h"
#include "chart_ui/chart_picture.h"
#include "chart_ui/chart_window.h"
#include "charts/price_axis.h"
#include "common/settings/settings.h"
#include "common/startup/program_parts.h"
#include "list_ui/judgement_result_screen.h"
#include "list_ui/list_view.h"
#include "list_ui/stock_list_screen.h"
#include "lists/column_catalogue.h"
#include "lists/list_cells.h"
#include "lists/list_chart_target.h"
#include "platform/numbers/numeric_text.h"
#include "platform/text/utf8_text.h"
#include "tests/apps/mirelda_installation.h"
#include "tests/support/company_site.h"
#include "tests/support/judgement_market.h"
#include "tests/support/list_site.h"
#include "tests/support/price_site.h"
#include "ui/program/ui_script.h"
#include "ui/screens/other_functions_screen.h"

namespace {

namespace fs = std::filesystem;

constexpr platform::Date kFirstDate{2026, 3, 2};
constexpr platform::Date kToDate{2026, 12, 4};

// Listed in Hong Kong and in Shanghai, neither with a profile or a quote on the site.
constexpr const char* kHongKong = "00941";
constexpr const char* kShanghai = "600001";
constexpr const char* kNoFinancials = "600002";  // its financials page has none
constexpr const char* kProfileOnly = "00005";    // listed in Hong Kong: a profile, no quote
constexpr const char* kDashes = "1304";          // its quote page shows "---" for every figure

// The sites of every page the collection fetches; the company site answers
// for the US portal's host and passes its price pages on.
class Sites {
public:
    Sites() : companies({{"/q/hp", prices.HostPort()}}) {
        lists.UseBrandSetting();
        prices.UseAsPriceSites();
        companies.UseAsCompanySites();
        lists.AddIndustry("JPN", "5001", "水産・農林業", 4);
        lists.AddIndustry("USA", "6001", "Banks", 3);
        lists.AddIndustry("CHN", "7001", "銀行", 3);
        lists.AddCompany("CHN", "7001", kHongKong, "中国移動", "香港メイン");
        lists.AddCompany("CHN", "7001", kProfileOnly, "匯豊控股", "香港メイン");
        // Its market and trading unit as the profile page writes them.
        companies.SetProfileValues(kProfileOnly, {{"上場区分", "香港メインボード"}, {"売買単位", "2,000株"}});
        for (const testsupport::ListedCompany& company : lists.Listed()) {
            const bool hongKong = company.code == kHongKong || company.code == kProfileOnly;
            prices.AddStock(company.country, company.code, kFirstDate, kToDate,
                            company.country != "CHN" ? ""
                            : hongKong               ? ".hk"
                                                     : ".ss");
            if (company.code == kHongKong || company.code == kShanghai) continue;
            const testsupport::SitePages pages = company.code == kDashes         ? testsupport::SitePages::kQuoteDashes
                                                 : company.code == kNoFinancials ? testsupport::SitePages::kNoFinancials
                                                 : company.code == kProfileOnly  ? testsupport::SitePages::kNoQuote
                                                                                 : testsupport::SitePages::kAll;
            companies.AddCompany({company.country, company.code, company.name, pages});
        }
    }

    testsupport::ListSite lists;
    testsupport::PriceSite prices;
    testsupport::CompanySite companies;
};

// The installation after Mirelda's chain of the company lists, profiles,
// reports and price series of the three markets, made ready for Korvane: its
// program beside Mirelda and its price-band table.
class ThreeMarkets : public mirelda_e2e::MireldaInstallation {
public:
    ThreeMarkets() : MireldaInstallation(3) {
        for (const auto& [file, namePart, country] : {std::tuple{marketdata::kJapanIndustryFileNumber, "", "JPN"},
                                                      {marketdata::kUsaIndustryFileNumber, "", "USA"},
                                                      {marketdata::kChinaIndustryFileNumber, "Market", "CHN"}}) {
            std::vector<marketdata::IndustryRec> rows = sites.lists.IndustryRows(country);
            marketdata::BuildIndustryLines(file, 0, 0, namePart, "", env, rows);
        }
        CollectDailyPricesUpTo(kToDate);
        Request({6, 7, 8, 11, 13, 16, 17, 18, 26, 27, 28});
        Run();
        EXPECT_EQ(common::ReadSetting("MirControl\\Common\\Batch"), std::string(50, '0'));
        EXPECT_TRUE(ui.presenter->boxes.empty()) << ui.presenter->boxes[0].text;
        // The market reports once more after the price series, as the day's
        // reports are collected: each quote now stands over its series.
        Request({16, 17, 18});
        Run();
        EXPECT_TRUE(ui.presenter->boxes.empty()) << ui.presenter->boxes[0].text;

        fs::copy_file(KORVANE_EXE, folder.program() / "Korvane");
        common::State().ExeName = "Korvane";
        common::State().programTitle = "Korvane";
        common::State().isKorvane = true;
        common::InstallProgramParts(analysis::AnalysisProgramParts());
        common::WriteKesenDefaults();
        testsupport::WritePriceBands(env);
    }

    Sites sites;
};

// Screenshots for a person to look at, in the build tree.
void SaveScreenshot(QWidget& widget, const std::string& name) {
    const fs::path folder = ANALYZER_SCREENS_DIR;
    fs::create_directories(folder);
    widget.show();
    QApplication::processEvents();
    EXPECT_TRUE(widget.grab().save(QString::fromStdString((folder / name).string())));
}

std::size_t HeaderOf(const list_ui::ListView& view, const std::string& caption) {
    const std::vector<lists::ListColumn>& columns = view.list().columns;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].caption == caption) return c;
    }
    ADD_FAILURE() << "no column " << caption;
    return 0;
}

std::size_t RowOf(const list_ui::ListView& view, const std::string& code) {
    const std::size_t column = HeaderOf(view, "企業ｺｰﾄﾞ");
    const std::vector<lists::ListRow>& rows = view.list().rows;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (lists::TextBeforeColon(rows[r].cells[column].text) == code) return r;
    }
    ADD_FAILURE() << "no row of " << code;
    return rows.size();
}

std::string Cell(const list_ui::ListView& view, const std::string& code, const std::string& caption) {
    const std::size_t row = RowOf(view, code);
    return row < view.list().rows.size() ? view.list().rows[row].cells[HeaderOf(view, caption)].text : "";
}

// A number as a list cell of `kind` shows it.
std::string Shown(const std::string& number, lists::NumberCell kind) {
    lists::ListRow row;
    std::int32_t counter = 0;
    lists::SetNextCellNumber(row, counter, number, kind);
    return row.cells[1].text;
}

// The price a series row gives the code master: its adjusted close, or its
// close where it has none.
platform::Currency SeriesPrice(const testsupport::PriceLine& row) {
    const platform::Currency adjusted = *platform::ParseCurrency(row[6]);
    return adjusted > platform::Currency() ? adjusted : *platform::ParseCurrency(row[4]);
}

TEST(ThreeMarketScreensEndToEnd, WhatTheScreensShowIsTrue) {
    ThreeMarkets run;

    // The judgement of the three markets, started on its screen.
    {
        analyzer_ui::JudgementConditionsScreen judgement;
        judgement.Restore();
        for (int i = 1; i <= 4; ++i) {
            auto* box = judgement.findChild<QCheckBox*>(QStringLiteral("CKBox0105_%1").arg(i));
            if (box->isChecked() != (i <= 3)) box->click();
        }
        judgement.findChild<QPushButton*>("BasicCommand7")->click();
        EXPECT_TRUE(run.ui.presenter->boxes.empty()) << run.ui.presenter->boxes[0].text;
    }

    chart_ui::ChartWindow chart;
    chart.resize(1000, 640);
    lists::ColumnCatalogue catalogue;
    lists::CFMCT10M(run.env, "", catalogue);
    list_ui::StockListScreen stocks(catalogue, chart);
    stocks.resize(1400, 800);
    const list_ui::ListView& list = *stocks.ListView1;
    const auto screen = [&](const std::string& shot) {
        run.ui.presenter->boxes.clear();
        stocks.Command1->click();
        EXPECT_TRUE(run.ui.presenter->boxes.empty()) << run.ui.presenter->boxes[0].text;
        SaveScreenshot(stocks, shot);
    };
    const auto listed = [&](const std::string& code) {
        const std::size_t column = HeaderOf(list, "企業ｺｰﾄﾞ");
        return std::ranges::any_of(list.list().rows, [&](const lists::ListRow& row) {
            return lists::TextBeforeColon(row.cells[column].text) == code;
        });
    };
    stocks.Command2->click();  // every market
    screen("three_markets_frmGetList.png");

    // A stock's currency: the Hong Kong listing's for the stock without a
    // stored one, and one spelling, the code, in the whole column.
    EXPECT_EQ(Cell(list, kHongKong, "取引通貨"), "HKD");
    EXPECT_EQ(Cell(list, kShanghai, "取引通貨"), "CNY");
    for (const lists::ListRow& row : list.list().rows) {
        const std::string& currency = row.cells[HeaderOf(list, "取引通貨")].text;
        EXPECT_TRUE(currency == "JPY" || currency == "USD" || currency == "CNY" || currency == "HKD") << currency;
    }
    const auto chooseCurrency = [&](const char* choice) {
        stocks.Combo02[0]->setCurrentIndex(stocks.Combo02[0]->findText(QStringLiteral("取引通貨")));
        QListWidget& choices = *stocks.ListBox01[0];
        choices.setCurrentRow(choices.row(choices.findItems(QString::fromUtf8(choice), Qt::MatchExactly).value(0)));
    };
    chooseCurrency("HKD:香港ドル");
    screen("three_markets_frmGetList_HKD.png");
    EXPECT_TRUE(listed(kHongKong));
    EXPECT_FALSE(listed(kShanghai));
    chooseCurrency("CNY:人民元");
    screen("three_markets_frmGetList_CNY.png");
    EXPECT_FALSE(listed(kHongKong));
    EXPECT_TRUE(listed(kShanghai));
    stocks.Command2->click();

    // Blank what no site gave, in every market, and no range condition passes it.
    stocks.Command1->click();
    for (const char* caption : {"一株配当", "配当利回り", "一株利益", "発行済株式数"}) {
        EXPECT_EQ(Cell(list, kNoFinancials, caption), " ") << caption;
    }
    for (const char* caption :
         {"決算年月", "レート変更日付", "株価収益率", "純資産倍率", "時価総額(百万)", "一株配当"}) {
        EXPECT_EQ(Cell(list, kDashes, caption), " ") << caption;
    }
    const auto range = [&](const char* caption, const char* from, const char* to) {
        stocks.Command4->click();
        stocks.Combo03[0]->setCurrentIndex(stocks.Combo03[0]->findText(QString::fromUtf8(caption)));
        stocks.TextFrom01[0]->setText(QString::fromUtf8(from));
        stocks.TextTo01[0]->setText(QString::fromUtf8(to));
    };
    range("一株配当", "0", "");
    screen("three_markets_frmGetList_dividend.png");
    for (const char* code : {kNoFinancials, kDashes, kHongKong}) EXPECT_FALSE(listed(code)) << code;
    EXPECT_TRUE(listed("1301"));
    stocks.Command4->click();

    // A quote that gave no price fills none of the quote's figures: the
    // stock shows its series' latest day, as a stock without a quote does,
    // and passes a range only on those values.
    const std::vector<testsupport::PriceLine> series =
        run.sites.prices.ExpectedRows("JPN", kDashes, 'D', kFirstDate, kToDate);
    ASSERT_GE(series.size(), 2u);
    const testsupport::PriceLine& latest = series.back();
    const platform::Currency close = SeriesPrice(latest);
    const platform::Currency previous = SeriesPrice(series[series.size() - 2]);
    const std::string change = (close - previous).ToText();
    stocks.Command1->click();
    EXPECT_EQ(Cell(list, kDashes, "取引値"), Shown(close.ToText(), lists::NumberCell::kDec3));
    EXPECT_EQ(Cell(list, kDashes, "前日終値"), Shown(previous.ToText(), lists::NumberCell::kDec3));
    EXPECT_EQ(Cell(list, kDashes, "出来高"), Shown(latest[5], lists::NumberCell::kInt));
    EXPECT_EQ(Cell(list, kDashes, "前日差額"), Shown(change, lists::NumberCell::kDec3Signed));
    EXPECT_EQ(Cell(list, kDashes, "前日比率"),
              Shown((close / previous * platform::Currency(100) - platform::Currency(100)).ToText(),
                    lists::NumberCell::kPct));
    // No quote converted the series' figures into yen: blank, as without a quote.
    EXPECT_EQ(Cell(list, kDashes, "円前日差額"), " ");
    stocks.ListView1->scrollTo(stocks.ListView1->model()->index(static_cast<int>(RowOf(list, kDashes)),
                                                                static_cast<int>(HeaderOf(list, "前日終値"))));
    SaveScreenshot(stocks, "three_markets_frmGetList_no_price.png");
    range("出来高", "1", "");
    screen("three_markets_frmGetList_volume.png");
    EXPECT_TRUE(listed(kDashes));
    range("前日差額", change.c_str(), change.c_str());
    screen("three_markets_frmGetList_change.png");
    EXPECT_TRUE(listed(kDashes));

    // A trading unit is a number whichever page gave it: the Hong Kong
    // stock's "2,000株" of its profile passes a range from 1000 across all
    // markets, as the Japanese units of 1000 shares do.
    range("単元株数", "1000", "");
    stocks.Command1->click();
    EXPECT_TRUE(listed(kProfileOnly));
    EXPECT_EQ(Cell(list, kProfileOnly, "取引通貨"), "HKD");
    stocks.ListView1->scrollTo(stocks.ListView1->model()->index(0, static_cast<int>(HeaderOf(list, "流通B株"))));
    SaveScreenshot(stocks, "three_markets_frmGetList_unit_shares.png");
    EXPECT_EQ(Cell(list, kProfileOnly, "単元株数"), "2,000");
    for (const lists::ListRow& row : list.list().rows) {
        const std::string& unit = row.cells[HeaderOf(list, "単元株数")].text;
        EXPECT_TRUE(unit == " " || platform::ParseCurrency(unit).has_value()) << unit;
    }
    stocks.Command4->click();

    // Converted figures at full precision, shown as their columns say: the
    // financials' 3.40 and 85.06 Hong Kong dollars at the quote's 19.5 yen.
    std::string chinese;
    for (const testsupport::SiteCompany& company : run.sites.companies.Companies()) {
        if (company.country == "CHN" && company.pages == testsupport::SitePages::kAll) chinese = company.code;
    }
    ASSERT_FALSE(chinese.empty());
    stocks.Command1->click();
    EXPECT_EQ(Cell(list, chinese, "一株配当"), "3.40000");
    EXPECT_EQ(Cell(list, chinese, "円一株配当"), "66.30000");
    EXPECT_EQ(Cell(list, chinese, "円一株株主資本"), "1,658.670");
    stocks.ListView1->scrollTo(stocks.ListView1->model()->index(static_cast<int>(RowOf(list, chinese)),
                                                                static_cast<int>(HeaderOf(list, "円一株配当"))));
    SaveScreenshot(stocks, "three_markets_frmGetList_yen_figures.png");

    // Multiples as plain numbers, per-share earnings as amounts, rates as percentages.
    stocks.Command1->click();
    stocks.ListView1->scrollTo(stocks.ListView1->model()->index(0, static_cast<int>(HeaderOf(list, "純資産倍率"))));
    SaveScreenshot(stocks, "three_markets_frmGetList_figures.png");
    EXPECT_EQ(Cell(list, "1301", "株価収益率"), "15.20");
    EXPECT_EQ(Cell(list, "1301", "純資産倍率"), "1.20");
    EXPECT_EQ(Cell(list, "1301", "一株利益"), "81.200");
    EXPECT_EQ(Cell(list, "1301", "円一株利益"), "81");
    EXPECT_EQ(Cell(list, "1301", "配当利回り"), "+1.68%");

    // The Hong Kong stock's charts are priced in Hong Kong dollars, two
    // decimals, and no two scale labels overlap at any window size.
    ui::DoubleClickRow(*stocks.ListView1, static_cast<int>(RowOf(list, kHongKong)));
    EXPECT_TRUE(run.ui.presenter->boxes.empty()) << run.ui.presenter->boxes[0].text;
    EXPECT_EQ(chart.chartTarget().currencyCode, "HKD");
    SaveScreenshot(chart, "three_markets_kagi_hong_kong.png");
    // The volume axis on the linear scale too, where the highest quantity
    // lies just above a tick.
    for (const auto& [size, logScale] : {std::pair{QSize(1000, 640), true},
                                         {QSize(700, 300), true},
                                         {QSize(1400, 900), true},
                                         {QSize(1000, 640), false},
                                         {QSize(700, 300), false}}) {
        if (chart.controls().CkBoxChart[1]->isChecked() != logScale) chart.controls().CkBoxChart[1]->click();
        chart.resize(size);
        chart.show();
        QApplication::processEvents();
        chart.controls().Command1->click();
        const charts::DrawingList& scale = chart.controls().Picture2->drawing();
        std::vector<double> tops;
        std::vector<std::string> labels;
        for (const charts::DrawItem& item : scale.items) {
            if (item.kind != charts::DrawItem::Kind::Text) continue;
            labels.emplace_back(platform::TrimBlanks(scale.TextOf(item)));
            if (std::ranges::find(tops, item.y1) == tops.end()) tops.push_back(item.y1);
        }
        std::ranges::sort(tops);
        for (std::size_t i = 1; i < tops.size(); ++i) {
            EXPECT_GE(tops[i] - tops[i - 1], charts::kScaleLabelHeight) << size.height() << " " << logScale;
        }
        ASSERT_FALSE(labels.empty());
        const std::string& price = labels.front();
        EXPECT_EQ(price.size() - price.find('.'), 3u) << price;  // two decimals
        SaveScreenshot(chart, std::string("three_markets_candlestick_hong_kong_") + (logScale ? "log_" : "linear_") +
                                  std::to_string(size.height()) + ".png");
    }
    EXPECT_TRUE(run.ui.presenter->boxes.empty()) << run.ui.presenter->boxes[0].text;

    // Mirelda's その他の機能 names the registration file where it is.
    ui::OtherFunctionsScreen other(true, [] { return true; });
    other.resize(900, 600);
    EXPECT_EQ(
        other.findChild<QLabel*>("Label4")->text().toStdString(),
        "銘柄登録ファイル「" + (run.folder.data() / "User" / "銘柄登録.txt").string() + "」の銘柄を取り込みます。");
    SaveScreenshot(other, "three_markets_frmGetHelp.png");

    // 判定開始 without a market asks for one and starts nothing.
    analyzer_ui::JudgementConditionsScreen judgement;
    judgement.Restore();
    for (int i = 1; i <= 4; ++i) {
        auto* box = judgement.findChild<QCheckBox*>(QStringLiteral("CKBox0105_%1").arg(i));
        if (box->isChecked()) box->click();
    }
    const std::string batch = common::ReadSetting("MirControl\\Common\\Batch");
    judgement.findChild<QPushButton*>("BasicCommand7")->click();
    ASSERT_EQ(run.ui.presenter->boxes.size(), 1u);
    EXPECT_EQ(run.ui.presenter->boxes[0].text, "国を選択して下さい。　");
    EXPECT_EQ(common::ReadSetting("MirControl\\Common\\Batch"), batch);
}

}  // namespace

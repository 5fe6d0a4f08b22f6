#include "collect/company_pages/cn_quote_page.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "collect/company_pages/profile_numbers.h"
#include "collect/company_pages/quote_dates.h"
#include "collect/company_pages/quote_label_scan.h"
#include "collect/company_pages/report_to_code_master.h"
#include "collect/web/label_lookup.h"
#include "collect/web/report_numbers.h"
#include "common/logs/logs.h"
#include "common/state/run_state.h"
#include "common/text/narrow_text.h"
#include "common/text/web_text.h"
#include "platform/numbers/date.h"
#include "platform/numbers/date_parse.h"
#include "platform/numbers/number_format.h"
#include "platform/numbers/numeric_text.h"
#include "platform/text/utf8_text.h"

namespace collect {

namespace {

using platform::Currency;

constexpr std::string_view kNoData[] = {"証券コードに間違い", "データがありません"};

std::string Trim(std::string_view text) { return platform::TrimBlanks(text); }

std::string WithoutPercent(std::string text) {
    common::ReplaceInPlace(text, "%", "");
    return Trim(text);
}

// The quote's date and time: fields 4 and 5, and the date again in 9.
void ReadQuoteTime(const std::string& text, marketdata::RpiRec& rpi) {
    std::string date = kNoQuoteDate;
    std::string time = "00:00:00";
    common::SplitPair(false, text, "", date, time, " ", "", date, time);
    rpi.Text[4] = QuoteDateText(date).value_or(kNoQuoteDate);
    const auto clock = platform::ParseTimeText(time);
    rpi.Text[5] =
        clock ? platform::TimeText(std::get<0>(*clock), std::get<1>(*clock), std::get<2>(*clock)) : "00:00:00";
    // Characters, not bytes: a cut inside a character would be stored.
    const std::string leading = platform::LeftChars(text, platform::kDateTextLength);
    if (leading == "0000/00/00") {
        rpi.Text[9] = kNoQuoteDate;
    } else {
        rpi.Text[9] = QuoteDateText(leading).value_or(leading);
    }
}

// The name inside the title "株価速報 name code"; empty for a title without
// one.
std::string NameOfTitle(std::string title) {
    title = Trim(title);
    const std::size_t last = title.rfind(' ');
    if (last == std::string::npos) return "";
    title.resize(last);
    const std::size_t first = title.find(' ');
    return first == std::string::npos ? "" : Trim(title.substr(first));
}

// The value cell of a financials label and the label cell itself, whose text
// after "（" carries the unit.
struct ValueAndLabel {
    std::string value;
    std::string label;
};

// "2023年12月期(連結)2023/12/31": the period's name in 69, "yyyymm" in 70,
// from the date after the parentheses or else from the name's year and month.
void ReadFiscalPeriod(const std::string& text, marketdata::RpiRec& rpi) {
    if (Trim(text).empty()) {
        rpi.Text[70] = "000000";
        return;
    }
    if (const std::optional<platform::Date> date = platform::ParseDate(text)) {
        rpi.Text[70] = YearMonthDigits(date->year, date->month, "000000");
        return;
    }
    const std::size_t open = text.find('(');
    rpi.Text[69] = Trim(text.substr(0, open));
    rpi.Text[70] = YearMonthText(rpi.Text[69]);
    if (open == std::string::npos) return;
    const std::size_t close = text.find(')', open);
    if (close == std::string::npos) return;
    if (const std::optional<platform::Date> date = platform::ParseDate(text.substr(close + 1))) {
        rpi.Text[70] = YearMonthDigits(date->year, date->month, "000000");
    }
}

// "0.85香港ドル、10株につき1株": the dividend (40), a share dividend (41)
// and the unit (42, from the label unless the label gives none).
void ReadDividend(std::string value, marketdata::RpiRec& rpi) {
    common::ReplaceInPlace(value, "-", "0");
    common::ReplaceInPlace(value, "無配", "0");
    if (platform::IsNumericText(value)) {
        rpi.Text[40] = common::NumberTextOrZero(value);
        return;
    }
    std::string first = "0";
    common::SplitPair(false, value, "", "0", "", "、", "", first, rpi.Text[41]);
    if (first.find("株") != std::string::npos) {
        rpi.Text[41] = first;
        rpi.Text[40] = "0";
    } else {
        std::string rest;
        SplitNumberAndRest(first, rpi.Text[40], rest);
        if (rpi.Text[42].empty()) rpi.Text[42] = rest;
    }
    common::ReplaceInPlace(rpi.Text[41], "株", "");
}

// A share count of the page; none when it is no number or, logged, one
// beyond the Currency range.
std::optional<Currency> ShareCount(const std::string& text) {
    if (!platform::IsNumericText(text)) return std::nullopt;
    return WithinCurrencyRange("share count", text, [&] { return *platform::ParseCurrency(text); });
}

// part / whole x 100 as "0.000"; "0" unless both are above 0.
std::string SharePercent(const std::string& part, const std::string& whole) {
    const std::optional<Currency> p = ShareCount(part);
    const std::optional<Currency> w = ShareCount(whole);
    if (!p || !w || *p <= Currency() || *w <= Currency()) return "0";
    const std::optional<Currency> percent =
        WithinCurrencyRange("share ratio", part + "/" + whole, [&] { return *p * Currency(100) / *w; });
    return percent ? platform::FormatNumber(*percent, "0.000") : "0";
}

// An amount of the financials (`field`, full-width digits read) with its
// multiplier and currency in the two fields after it, as its label states
// them; the amount is blank, logged, when the label's unit is no scale and
// currency: taken for yuan, an amount in thousands would be stored at a
// thousandth.
void ReadAmount(const marketdata::CdmRec& company, const ValueAndLabel& amount, std::size_t field,
                marketdata::RpiRec& rpi) {
    rpi.Text[field] = common::ToNarrow(amount.value);
    if (CurrencyFromUnitText(amount.label, rpi.Text[field + 1], rpi.Text[field + 2])) return;
    common::WriteInfoLog(common::LogSwitch(1), "ARPCH30M", common::log_tag::kWarning, "00",
                         common::State().context.processName + "の単位が読めない為、空欄にしました。　" +
                             Trim(company.Key.CorpCode) + ":" + marketdata::CompanyName(company) + "　" +
                             Trim(amount.label) + "=<" + common::ShownInLog(amount.value) + ">");
    rpi.Text[field].clear();
}

// The share counts, each after its marker, in shares as their unit says.
constexpr ProfileNumber kShareCounts[] = {
    {32, "発行済み株数", "", "", kShareCountUnits},
    {35, "流通Ａ株", "", "", kShareCountUnits},
    {36, "流通Ｂ株", "", "", kShareCountUnits},
};

}  // namespace

std::int32_t CheckChinaQuotePage(const PageCellTable& table, std::int32_t& row, std::int32_t& col) {
    constexpr std::string_view kStops[] = {"キーワードを正しく", "証券コードに間違い", "データがありません",
                                           "データはありません"};
    return FindQuoteStart(table, "> 中国株・企業情報", kStops, row, col);
}

void ParseChinaQuote(const marketdata::CdmRec& company, marketdata::RpiRec& rpi, const PageCellTable& table,
                     std::int32_t row, std::int32_t col) {
    auto& f = rpi.Text;
    std::string quoteTime, rateCell, change, ratio, volume, unitShares, marketValue;
    const QuoteLabel labels[] = {
        {"現在値", true, kAbove, &quoteTime},      {"株価速報", false, kSameCell, &f[1]},
        {"取引通貨", false, kRight, &f[6]},        {"円換算用のレート", false, kSameCell, &rateCell},
        {"現在値", true, kRight, &f[10]},          {"前日比", false, kRight, &change},
        {"騰落率", false, kRight, &ratio},         {"前日終値", false, kRight, &f[14]},
        {"出来高", false, kRight, &volume},        {"ＰＥＲ", false, kRight, &f[44]},
        {"売買単位", false, kRight, &unitShares},  {"PER_A", false, kRight, &f[45]},
        {"時価総額", false, kRight, &marketValue}, {"始値", false, kRight, &f[20]},
        {"高値", false, kRight, &f[21]},           {"安値", false, kRight, &f[22]},
    };
    ScanQuoteLabels(table, row, col, labels);
    // Full-width digits in the prices, the change, the volume, PER and the
    // market value are digits, as on the price pages.
    for (std::string* figure :
         {&f[10], &f[14], &f[20], &f[21], &f[22], &f[44], &change, &ratio, &volume, &marketValue}) {
        *figure = common::ToNarrow(*figure);
    }

    ReadQuoteTime(quoteTime, rpi);
    // The quote's day is also its rate's: both go.
    RefuseQuoteDatedAhead(company, {4, 9}, platform::Now().date, rpi);
    const std::string name = NameOfTitle(f[1]);
    f[2] = name.empty() ? Trim(marketdata::CompanyName(company)) : name;
    f[7] = Trim(TextAfterUntil(rateCell, "レート：", ""));
    f[12] = WithoutPercent(change);
    f[13] = WithoutPercent(ratio);
    SplitTrailingUnit(volume, f[15], f[16]);
    f[44] = common::NumberTextOrZero(f[44]);
    f[8] = unitShares;
    common::ReplaceInPlace(f[8], "＊売買数量単位：", "");
    static constexpr ProfileNumber kUnitShares[] = {{8, "売買単位", "", "", kShareCountUnits}};
    ReadProfileNumbers(kUnitShares, company, "ARPCH30M", f);
    SplitTrailingUnit(marketValue, f[18], f[19]);
    ZeroNumbersBeyondRange(rpi);
    if (platform::IsNumericText(f[7])) ConvertReportCurrency(*platform::ParseCurrency(f[7]), rpi);
}

std::int32_t CheckChinaFinancialsPage(const PageCellTable& table, std::int32_t& row, std::int32_t& col) {
    return FindQuoteStart(table, "決算年月", kNoData, row, col);
}

void ParseChinaFinancials(const marketdata::CdmRec& company, marketdata::RpiRec& rpi, const PageCellTable& table,
                          std::int32_t row, std::int32_t col) {
    auto& f = rpi.Text;
    std::string period, roe, dividendValue, dividendLabel, issued, tradableA, tradableB;
    ValueAndLabel sales, profit, eps, assets, bps, total;
    const QuoteLabel labels[] = {
        {"決算年月", false, kRight, &period},           {"売上高", false, kRight, &sales.value},
        {"売上高", false, kSameCell, &sales.label},     {"純利益", false, kRight, &profit.value},
        {"純利益", false, kSameCell, &profit.label},    {"１株利益", false, kRight, &eps.value},
        {"１株利益", false, kSameCell, &eps.label},     {"純資産", false, kRight, &assets.value},
        {"純資産", false, kSameCell, &assets.label},    {"１株株主資本", false, kRight, &bps.value},
        {"１株株主資本", false, kSameCell, &bps.label}, {"ＲＯＥ", false, kRight, &roe},
        {"総資産", false, kRight, &total.value},        {"総資産", false, kSameCell, &total.label},
        {"配　当", false, kRight, &dividendValue},      {"配　当", false, kSameCell, &dividendLabel},
        {"発行済み株数", false, kSameCell, &issued},    {"流通Ａ株", false, kSameCell, &tradableA},
        {"流通Ｂ株", false, kSameCell, &tradableB},
    };
    ScanQuoteLabels(table, row, col, labels);

    ReadFiscalPeriod(period, rpi);
    ReadAmount(company, sales, 72, rpi);
    ReadAmount(company, profit, 75, rpi);
    f[47] = common::ToNarrow(eps.value);
    f[48] = UnitText(eps.label);
    ReadAmount(company, assets, 49, rpi);
    ReadAmount(company, bps, 55, rpi);
    f[61] = WithoutPercent(common::ToNarrow(roe));
    ReadAmount(company, total, 62, rpi);
    f[42] = UnitText(dividendLabel);
    ReadDividend(dividendValue, rpi);
    f[150] = issued;
    f[32] = TextAfterUntil(issued, "発行済み株数：", "");
    f[35] = TextAfterUntil(tradableA, "流通Ａ株：", "");
    f[36] = TextAfterUntil(tradableB, "流通Ｂ株：", "");
    ReadProfileNumbers(kShareCounts, company, "ARPCH30M", f);
    f[37] = SharePercent(f[35], f[32]);
    f[38] = SharePercent(f[36], f[32]);
    ZeroNumbersBeyondRange(rpi);
}

}  // namespace collect

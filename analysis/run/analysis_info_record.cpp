#include "analysis/run/analysis_info_record.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "marketdata/companies/market_report.h"
#include "platform/numbers/numeric_text.h"
#include "platform/text/utf8_text.h"

namespace analysis {

namespace {

// Consecutive numbers of a code-master text group, taken in order.
struct TextRange {
    std::size_t first;
    std::size_t last;
};

constexpr TextRange kReportRanges[] = {{1, 18}, {23, 34}};
constexpr TextRange kInfoRanges[] = {{1, 5},   {59, 59}, {6, 21},  {61, 64}, {60, 60},
                                     {22, 28}, {31, 39}, {44, 44}, {46, 51}};

bool IsOneOf(std::size_t n, std::span<const std::size_t> set) { return std::ranges::find(set, n) != set.end(); }

// Dates are compared and sorted as digits only.
void PutWithoutSlashes(std::string& slot, const std::string& text) {
    slot = text;
    std::erase(slot, '/');
}

// What the sites did not give is blank, as every other value a stock lacks:
// the collectors store "0" for a figure a page showed as "---" or not at
// all, and 1900/01/01 or zeros for a date it did not give, which the lists
// would show as values and a range condition would pass.

// A date, its slashes gone, that stands for none.
bool IsNoneDate(std::string_view digits) {
    const std::string_view date = platform::TrimmedBlanks(digits);
    return date == "19000101" || (!date.empty() && date.find_first_not_of('0') == std::string_view::npos);
}

void PutDate(std::string& slot, const std::string& text) {
    PutWithoutSlashes(slot, text);
    if (IsNoneDate(slot)) slot.clear();
}

// The report values and company texts that hold dates.
constexpr std::size_t kReportDates[] = {2, 4, 8, 15};
constexpr std::size_t kInfoDates[] = {1, 2, 3, 20};
// Report values that only a positive number can be: prices and their
// averages, the market value. A quote page may show a negative price; the
// series never takes it, and neither do the lists.
constexpr std::size_t kPositiveReports[] = {9, 11, 12, 13, 14, 18, 23, 27, 31};
// Figures that are never truly zero: share counts, market values, PER, PBR
// and book value per share, and their yen forms.
constexpr std::size_t kNeverZeroInfos[] = {6, 7, 14, 16, 18, 22, 23, 24, 25, 26, 28, 31, 32, 33, 36, 37, 61};
// Figures of the financial statements, which may truly be zero (no
// dividend, no B shares): their zero counts only beside the fiscal period
// (決算年月, company text 3) that a page giving the statements gives with
// them. Without one (a Chinese stock without financials, a Japanese quote of
// dashes, a US quote) a zero cannot be told from a figure not given.
constexpr std::size_t kStatementInfos[] = {8, 9, 10, 11, 12, 13, 15, 17, 34, 35, 62, 63, 64};

bool IsZero(const std::string& text) {
    const std::optional<platform::Currency> value = platform::ParseCurrencyInRange(text);
    return value && *value == platform::Currency();
}

bool IsNotAboveZero(const std::string& text) {
    const std::optional<platform::Currency> value = platform::ParseCurrencyInRange(text);
    return value && *value <= platform::Currency();
}

// A ratio kept in hundredths, so the list screens sort it as a whole number.
// A stock without the ratio (no prices yet) keeps it blank, as it keeps every
// other value it lacks: a 0 would be listed as a ratio and pass the screening.
// A ratio whose hundredfold no amount can hold, which a site's prices may
// give, is kept blank too: the analysis information is built at every start
// and must not stop on one stock.
std::string Hundredfold(const std::string& text) {
    constexpr platform::Currency kLargest = platform::Currency::FromRaw(INT64_MAX / 100);
    const std::optional<platform::Currency> ratio = platform::ParseCurrencyInRange(text);
    if (!ratio || *ratio > kLargest || *ratio < -kLargest) return "";
    return (*ratio * 100).ToText();
}

// Millions; the shortest text that reads back as the same double.
std::string PerMillion(const std::string& text) {
    if (!platform::IsNumericText(text)) return text;
    const double value = *platform::ParseDouble(text) / 1'000'000.0;
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// The values go straight into the record's texts, which keep their room from
// company to company.
void PutReportValue(std::string& slot, std::size_t n, const std::string& text) {
    if (n == 17) {
        slot = Hundredfold(text);
    } else if (IsOneOf(n, kReportDates)) {
        PutDate(slot, text);
    } else {
        slot = IsOneOf(n, kPositiveReports) && IsNotAboveZero(text) ? std::string() : text;
    }
}

// `statements`: the stock's fiscal period is given.
void PutInfoValue(std::string& slot, std::size_t n, const std::string& text, bool statements) {
    if (IsOneOf(n, kInfoDates)) {
        PutDate(slot, text);
    } else if ((IsOneOf(n, kNeverZeroInfos) || (!statements && IsOneOf(n, kStatementInfos))) && IsZero(text)) {
        slot.clear();
    } else if (n == 18) {
        slot = PerMillion(text);
    } else {
        slot = text;
    }
}

// The values of the latest judgement and the statistics of all of them. A
// stock without a latest judgement (no judgement date: never judged, or no
// price series to judge) keeps the first blank, and one without a counted
// judgement the second, as it keeps every other value it lacks: its zeros
// would be listed as amounts and ratios and pass the screening. A rate over
// no amount at all is blank as well.
template <class Slot>
void PutJudgementValues(const marketdata::CdmRec& cdm, Slot& slot) {
    const bool judged = !platform::TrimBlanks(cdm.Attr4).empty();
    const auto put = [&](const std::string& text, bool known) { slot() = known ? text : std::string(); };
    put(std::to_string(cdm.Num[2]), judged);
    for (std::size_t n = 3; n <= 5; ++n) put(cdm.Amount[n].ToText(), judged);
    put(std::to_string(cdm.Num[6]), judged);

    const marketdata::NumGroupRec& stats = cdm.NumGroup[3];
    const bool counted = stats.Nums[0] > 0;
    for (const std::int32_t value : stats.Nums) put(std::to_string(value), counted);
    const platform::Currency& absoluteTotal = stats.Amounts[1];
    for (std::size_t a = 0; a < stats.Amounts.size(); ++a) {
        const bool isAmountRate = a == stats.Amounts.size() - 1;
        put(stats.Amounts[a].ToText(), counted && (!isAmountRate || absoluteTotal > platform::Currency()));
    }
}

}  // namespace

void BuildAnalysisInfoRecord(const marketdata::CdmRec& cdm, AnalysisInfoRec& rec) {
    const marketdata::Key& key = cdm.Key;
    rec.Market = platform::PadRightChars(key.Market, marketdata::kMarketWidth);
    rec.Category = platform::PadRightChars(key.Category, marketdata::kCodeWidth);
    const std::string* levels[] = {&key.IndCode0020, &key.IndCode0030, &key.IndCode0040, &key.IndCode0050,
                                   &key.IndCode0060};
    for (std::size_t i = 0; i < rec.IndCode.size(); ++i) {
        rec.IndCode[i] = platform::PadRightChars(*levels[i], marketdata::kCodeWidth);
    }
    rec.CorpCode = platform::PadRightChars(key.CorpCode, marketdata::kCorpCodeWidth);

    std::size_t next = 0;
    const auto slot = [&]() -> std::string& { return rec.Text.at(next++); };
    slot() = cdm.Attr2;
    slot() = cdm.Attr3;
    for (const TextRange& range : kReportRanges) {
        for (std::size_t n = range.first; n <= range.last; ++n) PutReportValue(slot(), n, cdm.RptText[n]);
    }
    PutWithoutSlashes(slot(), cdm.Attr4);
    slot() = cdm.Attr5;
    slot() = cdm.Attr6;
    PutJudgementValues(cdm, slot);
    constexpr std::size_t kFiscalPeriod = 3;
    const std::string& period = cdm.InfoText[kFiscalPeriod];
    const bool statements = !platform::TrimmedBlanks(period).empty() && !IsNoneDate(period);
    for (const TextRange& range : kInfoRanges) {
        for (std::size_t n = range.first; n <= range.last; ++n) PutInfoValue(slot(), n, cdm.InfoText[n], statements);
    }
    if (!marketdata::HasReportYield(cdm)) rec.Text[kYieldPosition - kFirstTextPosition].clear();
}

const marketdata::CdmTextFields& AnalysisSourceTexts() {
    static const marketdata::CdmTextFields texts = [] {
        marketdata::CdmTextFields fields;
        for (const TextRange& range : kReportRanges) {
            for (std::size_t n = range.first; n <= range.last; ++n) fields.set(marketdata::RptTextField(n));
        }
        for (const TextRange& range : kInfoRanges) {
            for (std::size_t n = range.first; n <= range.last; ++n) fields.set(marketdata::InfoTextField(n));
        }
        return fields;
    }();
    return texts;
}

void FlattenAnalysisRecord(const AnalysisInfoRec& rec, AnalysisFileRec& out) {
    std::size_t element = 0;
    const auto append = [&](const std::string& value) { out.Field.at(++element) = value; };
    out.Field[0].clear();
    append(rec.Market);
    append(rec.Category);
    for (const std::string& code : rec.IndCode) append(code);
    append(rec.CorpCode);
    for (std::size_t i = 0; i < rec.Text.size(); ++i) {
        if (i + kFirstTextPosition != kUnstoredPosition) append(rec.Text[i]);
    }
}

}  // namespace analysis

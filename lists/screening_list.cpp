/*
 * Builds the screening result list from filtered analysis records: a number column, one column per
 * catalogue column that is neither reserved nor hidden, and a trailing sort key column, then one
 * row per record with cells formatted by each column's cell type. Columns whose positions fall
 * outside the record are logged once and then shown blank. The currency column shows
 * StockCurrency's code, the same one the currency filter compares. A row's number text is mapped
 * back to its stock for charting.
 */
#include "charts/colour_palette.h"
#include "common/logs/logs.h"
#include "common/state/run_state.h"
#include "common/text/text_compare.h"
#include "lists/list_cells.h"
#include "lists/list_chart_target.h"
#include "lists/screening.h"
#include "platform/numbers/number_format.h"
#include "platform/numbers/numeric_text.h"
#include "platform/text/utf8_text.h"

namespace lists {

namespace {

bool IsPosition(std::int32_t position) { return position >= 1 && position <= kAnalysisPositions; }

// Relies on the numeric cell types being consecutive from kCellPct to kCellDec2; these columns
// sort as numbers and align right.
bool IsNumericType(std::int32_t cellType) { return cellType >= kCellPct && cellType <= kCellDec2; }

// Writes the next cell as the catalogue's cell type shows it.
void WriteCell(std::int32_t cellType, ListRow& row, std::int32_t& counter, std::string_view text) {
    switch (cellType) {
        case kCellPct: return SetNextCellNumber(row, counter, text, NumberCell::kPct);
        case kCellDec3: return SetNextCellNumber(row, counter, text, NumberCell::kDec3);
        case kCellDec3Signed: return SetNextCellNumber(row, counter, text, NumberCell::kDec3Signed);
        case kCellInt: return SetNextCellNumber(row, counter, text, NumberCell::kInt);
        case kCellIntSigned: return SetNextCellNumber(row, counter, text, NumberCell::kIntSigned);
        case kCellDec5: return SetNextCellNumber(row, counter, text, NumberCell::kDec5);
        case kCellDec2: return SetNextCellNumber(row, counter, text, NumberCell::kDec2);
        case kCellDigits8: return SetNextCellDigits8(row, counter, text);
        case kCellBuySell: return SetNextCellBuySell(row, counter, text);
        case kCellTurnKind: return SetNextCellTurnKind(row, counter, text);
        case kCellRuleSet: return SetNextCellRuleSet(row, counter, text);
        default: return SetNextCellText(row, counter, text);  // kCellPlain too: written as it stands
    }
}

std::string_view ValueAt(const common::AnalysisRec& rec, std::int32_t position) {
    return IsPosition(position) ? platform::TrimmedBlanks(rec.Field[static_cast<std::size_t>(position)])
                                : std::string_view();
}

// A shown column, and whether it is the one the currency condition reads.
struct ShownColumn {
    ListColumnRec column;
    bool currency = false;
};

// Checks run in order: the currency column first, even when its stored value is blank, then a
// blank value written as a single space, then text columns with their companion, then the typed
// writers.
void WriteCell(ListRow& row, std::int32_t& counter, const common::AnalysisRec& rec, const ShownColumn& shown) {
    const ListColumnRec& column = shown.column;
    const std::string_view value = ValueAt(rec, column.ColNo);
    if (shown.currency) {
        // One spelling, the code the currency condition matches, whatever the collector stored.
        const std::string code = StockCurrency(rec, column.ColNo);
        SetNextCellText(row, counter, code.empty() ? " " : code);
        return;
    }
    if (value.empty()) {
        SetNextCellText(row, counter, " ");
        return;
    }
    if (column.CellType == kCellText || column.CellType == kCellLongText) {
        const std::string_view companion = column.CompanionCol != 0 ? ValueAt(rec, column.CompanionCol) : "";
        SetNextCellText(row, counter, value);
        // The companion is appended to the text of the cell at counter after the write, so A with
        // companion B shows A:B; a blank companion adds nothing.
        if (!companion.empty()) row.cells[static_cast<std::size_t>(counter)].text.append(":").append(companion);
        return;
    }
    WriteCell(column.CellType, row, counter, value);
}

// One warning per column whose positions no analysis row has.
void LogBadPositions(std::span<const ShownColumn> shown) {
    const common::RunState& state = common::State();
    for (const ShownColumn& each : shown) {
        const ListColumnRec& column = each.column;
        // A CompanionCol of 0 means no companion and is not reported; the warning only informs,
        // and ValueAt later yields blanks for these positions.
        if (IsPosition(column.ColNo) && (column.CompanionCol == 0 || IsPosition(column.CompanionCol))) continue;
        common::WriteErrorLog(state.errorLogOn, state.procedureId, common::log_tag::kWarning, "00",
                              "表示項目「" + column.Caption +
                                  "」の位置が範囲外のため空白で表示します。　ColNo=" + std::to_string(column.ColNo) +
                                  " CompanionCol=" + std::to_string(column.CompanionCol));
    }
}

// Zero-padded to six digits, 7 gives 000007, so a text sort of these numbers follows numeric order
// up to 999999.
std::string Digits6(std::size_t n) {
    static const platform::NumberFormat kFormat("000000");
    return kFormat.Format(static_cast<double>(n));
}

}  // namespace

ListData FillScreeningList(common::MSGRec& msg, std::span<const common::AnalysisRec> rows,
                           std::span<const ListColumnRec> columns, std::vector<ColumnSortState>& states) {
    std::vector<ShownColumn> shown;
    for (const ListColumnRec& column : columns) {
        if (column.Reserved == 0 && column.Hidden == 0) {
            // The currency column is recognised by its caption matching kCurrencyKind, not by its
            // position.
            shown.push_back({column, common::TextEquals(column.Caption, kCurrencyKind)});
        }
    }
    LogBadPositions(shown);

    ListData list;
    // states is rebuilt in step with list.columns, one entry per AddListColumn call, starting with
    // the number column.
    states.clear();
    std::int32_t counter = 0;
    AddListColumn("№", kSortAsText, ColumnAlign::Default, counter, states, list);
    for (const ShownColumn& each : shown) {
        const ListColumnRec& column = each.column;
        const bool numeric = IsNumericType(column.CellType);
        AddListColumn(column.Caption, numeric ? kSortAsNumber : kSortAsText,
                      numeric ? ColumnAlign::Right : ColumnAlign::Left, counter, states, list);
    }
    AddListColumn(kSortKeyCaption, kSortAsText, ColumnAlign::Right, counter, states, list);

    // lngDenominator is not set here, so progress is reported against the caller's denominator;
    // with 1,000 rows the stride is 10.
    const long stride = common::AtLeastOne(static_cast<long>(rows.size()) / 100);
    list.rows.reserve(rows.size());
    for (std::size_t i = 1; i <= rows.size(); ++i) {
        const std::string number = Digits6(i);
        ListRow& row = list.AddRow(number);
        std::int32_t cell = 0;
        for (const ShownColumn& column : shown) WriteCell(row, cell, rows[i - 1], column);
        // The key cell repeats the row's number text, so a text sort on it restores the input
        // order after any other sort.
        SetCellText(row, list.KeyCell(), number);
        if (static_cast<long>(i) % stride == 0) {
            msg.lngNumerator = static_cast<long>(i);
            common::ShowStagedProgress(msg);
        }
    }
    msg.lngNumerator = msg.lngDenominator;
    common::ShowStagedProgress(msg);
    return list;
}

std::optional<charts::ChartTarget> ScreeningRowChartTarget(common::EnvRec& env, const std::string& rowText,
                                                           std::span<const ListedStock> rows) {
    const std::optional<double> number = platform::ParseDouble(rowText);
    // The text must parse as a number from 1 to the row count, as the number column holds 1-based
    // positions; "000003" selects rows[2], and 2.5 is truncated to row 2. rows must be in the
    // order the list was filled.
    if (!number || *number < 1 || *number > static_cast<double>(rows.size())) return std::nullopt;
    const ListedStock& stock = rows[static_cast<std::size_t>(*number) - 1];
    return ChartTargetOfCompany(env, stock.country, stock.category, stock.companyCode);
}

ListData StoredConditionsSample(const platform::Date& today) {
    ListData list;
    // Columns come first, since each added row is then indexed directly at cells 1 and 2.
    for (const char* caption : {"日付", "時刻", "保存名称"}) list.columns.push_back({caption, ColumnAlign::Default, 0});
    for (long i = 1; i <= 30; ++i) {
        // Thirty rows dated from yesterday back to thirty days before today, newest first.
        ListRow& row = list.AddRow(platform::DateText(platform::AddDays(today, -i)));
        row.cells[1] = {"jikoku", charts::GetColourPair(charts::kColourBlue).strong};
        row.cells[2] = {"Name", charts::GetColourPair(charts::kColourRed).strong};
    }
    return list;
}

}  // namespace lists

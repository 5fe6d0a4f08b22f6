#include "marketdata/prices/price_series.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "common/files/data_file.h"
#include "common/files/tab_line_sort.h"
#include "common/files/text_file_io.h"
#include "common/files/text_file_read.h"
#include "common/files/text_file_write.h"
#include "common/logs/logs.h"
#include "common/state/procedure_guard.h"
#include "common/state/run_state.h"
#include "marketdata/prices/price_line_reader.h"
#include "marketdata/records/company_code.h"
#include "platform/numbers/date.h"
#include "platform/numbers/date_parse.h"
#include "platform/numbers/numeric_text.h"
#include "platform/text/field_text.h"
#include "platform/text/utf8_text.h"
#include "platform/trapped_error.h"

namespace marketdata {

namespace {

constexpr std::size_t kFixedColumns = 7;  // date, four prices, quantity, adjusted close
constexpr std::size_t kValueColumns = kFixedColumns - 1;

// The column counts the writers produce: the fixed seven, the optional
// eighth, then the moving-average texts in groups of four. A line of more
// columns is one whose fields have shifted.
bool IsAcceptedColumnCount(std::size_t count) {
    return count == kFixedColumns || count == 8 || count == 12 || count == 16 || count == kPriceTextColumns;
}

void LogSkippedLine(const std::string& path, std::size_t lineNumber, const std::string& reason) {
    const common::RunState& state = common::State();
    common::WriteErrorLog(
        state.errorLogOn, state.procedureId, common::log_tag::kWarning, "00",
        "株価時系列の読めない行を読み飛ばしました。　" + path + "　" + std::to_string(lineNumber) + "行目　" + reason);
}

[[gnu::cold, gnu::noinline]] void LogEmptyFile(const std::string& path) {
    const common::RunState& state = common::State();
    common::WriteErrorLog(state.errorLogOn, state.procedureId, common::log_tag::kWarning, "00",
                          "株価時系列ファイルが空です。　" + path);
}

// Out of the reading loop, which runs for every line.
[[gnu::cold, gnu::noinline]] void LogColumnCount(const std::string& path, std::size_t lineNumber,
                                                 std::size_t columnCount) {
    LogSkippedLine(path, lineNumber, "項目数=" + std::to_string(columnCount));
}

// A line of another column count is logged and passed over.
bool AcceptedOrLogged(const std::string& path, std::size_t lineNumber, std::size_t columnCount) {
    if (IsAcceptedColumnCount(columnCount)) return true;
    LogColumnCount(path, lineNumber, columnCount);
    return false;
}

// The date and the six values of a line; all zero for a line not converted.
struct LineValues {
    platform::Date date;
    std::array<platform::Currency, kValueColumns> values{};
    unsigned unreadable = 0;  // bit c: value column c is no number and counts 0
};

enum class Conversion { kDone, kNoDate, kOutOfRange };

// The columns are read in order, one parse each, so a line without a date is
// never looked at further. A number beyond the amount's range is reported,
// not raised: one such line must not make the whole series unreadable.
// `column` is then the column that holds it.
Conversion ConvertColumns(std::span<const std::string_view, kPriceTextColumns> columns, LineValues& out,
                          std::size_t& column) {
    if (!platform::ParseDateInto(columns[0], out.date)) return Conversion::kNoDate;
    column = 1;
    try {
        for (; column < kFixedColumns; ++column) {
            // A column that is no number keeps the zero it starts with.
            if (!platform::ParseCurrencyInto(columns[column], out.values[column - 1])) out.unreadable |= 1U << column;
        }
    } catch (const platform::TrappedError& error) {
        if (error.number() != platform::error_number::kOverflow) throw;
        return Conversion::kOutOfRange;
    }
    return Conversion::kDone;
}

// An AdjClose of 0 takes the Close. Field by field, as the values were
// stored, so that every read is forwarded from its store.
void StoreValues(const platform::Date& date, const std::array<platform::Currency, kValueColumns>& values,
                 PriceValues& rec) {
    rec.Date = date;
    rec.Open = values[0];
    rec.High = values[1];
    rec.Low = values[2];
    rec.Close = values[3];
    rec.Volume = values[4];
    rec.AdjClose = values[5] == platform::Currency{} ? values[3] : values[5];
}

void AssignTexts(const PriceLine& line, PriceRec& rec) {
    for (std::size_t c = 0; c < kPriceTextColumns; ++c) rec.Text[c].assign(line.columns[c]);
}

// A reused row as a fresh one has them, without building a whole new record.
void ClearWorkFields(PriceRec& rec) {
    for (platform::Currency* value : {&rec.UnscaledOpen, &rec.UnscaledHigh, &rec.UnscaledLow, &rec.UnscaledClose,
                                      &rec.UnscaledVolume, &rec.UnscaledAdjClose}) {
        *value = platform::Currency{};
    }
    rec.CloseAverage = {};
    rec.VolumeAverage = {};
    rec.Direction.clear();
}

// A series out of date order is sorted, stably, so that of rows of one date
// the later line in the file stays after the others; of such rows only that
// one is kept, as the later write of the day. The file is left as it is.
template <class Row>
[[gnu::cold, gnu::noinline]] void MendDateOrder(const std::string& path, bool ordered, std::vector<Row>& rows) {
    const common::RunState& state = common::State();
    if (!ordered) {
        std::ranges::stable_sort(rows, {}, &PriceValues::Date);
        common::WriteErrorLog(state.errorLogOn, state.procedureId, common::log_tag::kWarning, "00",
                              "株価時系列の行が日付順でない為、日付順に並べ替えて読み込みました。　" + path);
    }
    std::size_t kept = 0;
    std::size_t doubled = 0;
    platform::Date firstDoubled;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (k + 1 < rows.size() && rows[k + 1].Date == rows[k].Date) {
            if (doubled++ == 0) firstDoubled = rows[k].Date;
            continue;
        }
        if (kept != k) rows[kept] = std::move(rows[k]);
        ++kept;
    }
    rows.resize(kept);
    if (doubled == 0) return;
    common::WriteErrorLog(state.errorLogOn, state.procedureId, common::log_tag::kWarning, "00",
                          "株価時系列に同じ日付の行がある為、その日付の最後の行だけを読み込みました。　" + path + "　" +
                              platform::DateText(firstDoubled) + "　読み飛ばした行数=" + std::to_string(doubled));
}

// The judgement reads a series in date order, one row a day: rows held
// newest first, or a day twice, would make other Kagi lines.
template <class Row>
void KeepDateOrder(const std::string& path, std::vector<Row>& rows) {
    bool ordered = true;
    bool doubled = false;
    for (std::size_t k = 1; k < rows.size() && ordered; ++k) {
        const auto order = rows[k - 1].Date <=> rows[k].Date;
        ordered = order <= 0;
        doubled = doubled || order == 0;
    }
    if (!ordered || doubled) MendDateOrder(path, ordered, rows);
}

// Which rows of the series file LoadPriceSeries keeps.
enum class RowFilter { kAll, kPricesSet, kPricesAndQuantitySet };

RowFilter SeriesFilter(long fileNumber, const Key& key) {
    if (fileNumber != kPriceSeriesFileNumber) return RowFilter::kAll;
    // An index has no traded quantity; only an individual stock needs one.
    return platform::TrimBlanks(key.Category) == "1000" ? RowFilter::kPricesAndQuantitySet : RowFilter::kPricesSet;
}

// A stock's prices and quantity are never below 0; the column of the first
// that is, or 0. An index is left as it is: a rate may fall below 0. The
// plain way reads no sign, so only a line read the long way can hold one.
std::size_t NegativeStockColumn(RowFilter filter, const std::array<platform::Currency, kValueColumns>& values) {
    if (filter != RowFilter::kPricesAndQuantitySet) return 0;
    const auto negative =
        std::ranges::find_if(values, [](const platform::Currency& value) { return value < platform::Currency(); });
    return negative == values.end() ? 0 : static_cast<std::size_t>(negative - values.begin()) + 1;
}

bool Passes(RowFilter filter, const std::array<platform::Currency, kValueColumns>& values) {
    if (filter == RowFilter::kAll) return true;
    const platform::Currency zero;
    const bool pricesSet = values[0] != zero && values[1] != zero && values[2] != zero && values[3] != zero;
    return pricesSet && (filter == RowFilter::kPricesSet || values[4] > zero);
}

// The one reading of a series file behind every loader: each line is split
// and converted where it lies in the file's bytes, and only full rows
// (PriceRec) get their texts copied out.
template <class Row>
bool ReadSeriesRows(const std::string& path, long fileNumber, RowFilter filter, std::vector<Row>& rows) {
    const std::optional<common::FileBytes> read = common::ReadFileIfPresent(path);
    if (!read || read->view().empty()) {
        // A series is never written empty: one that is has lost its rows.
        if (read && fileNumber == kPriceSeriesFileNumber) LogEmptyFile(path);
        rows.clear();
        return false;
    }
    const std::string_view bytes = read->view();
    const bool isSeries = fileNumber == kPriceSeriesFileNumber;
    // The analysis program keeps rows whose date text holds a blank.
    const bool dropBlankDates = !common::State().isKorvane;
    PriceLineReader reader(bytes);
    PriceLine line;
    // The rows already in `rows` are overwritten, not freed and made anew:
    // a caller loading series after series keeps reusing them.
    std::size_t kept = 0;
    // Room for a row per thirty bytes (a daily row takes some forty) from the
    // start: grown step by step, a first series would copy its rows and touch
    // twice the memory.
    rows.reserve(bytes.size() / 30);
    const auto nextRow = [&]() -> Row& {
        if (kept == rows.size()) rows.emplace_back();
        return rows[kept++];
    };
    PlainSeriesRow plain;  // filled anew by every plain line
    for (;;) {
        if constexpr (std::is_same_v<Row, PriceValues>) {
            // Nearly every line: straight into numbers, with the same rules.
            if (isSeries && reader.NextPlainRow(plain)) {
                if (!AcceptedOrLogged(path, plain.number, plain.columnCount)) continue;
                if (Passes(filter, plain.values)) StoreValues(plain.date, plain.values, nextRow());
                continue;
            }
        }
        if (!reader.Next(line)) break;
        if (!AcceptedOrLogged(path, line.number, line.columnCount)) continue;
        if (dropBlankDates && line.columns[0].find(' ') != std::string_view::npos) continue;
        LineValues values;
        std::size_t column = 0;
        switch (isSeries ? ConvertColumns(line.columns, values, column) : Conversion::kDone) {
            case Conversion::kDone: break;
            case Conversion::kNoDate:
                LogSkippedLine(path, line.number, "日付=" + common::ShownInLog(line.columns[0]));
                continue;
            case Conversion::kOutOfRange:
                LogSkippedLine(path, line.number, "範囲外の数値=" + common::ShownInLog(line.columns[column]));
                continue;
        }
        if (const std::size_t negative = NegativeStockColumn(filter, values.values); negative != 0) {
            LogSkippedLine(path, line.number, "負の数値=" + common::ShownInLog(line.columns[negative]));
            continue;
        }
        if (!Passes(filter, values.values)) continue;
        Row& rec = nextRow();
        if constexpr (std::is_same_v<Row, PriceRec>) {
            AssignTexts(line, rec);
            // A date in another form ("2024/3/1", as a spreadsheet saves it)
            // is the same day: the rows are merged and sorted by their text.
            if (isSeries && !platform::InDateTextForm(line.columns[0])) rec.Text[0] = platform::DateText(values.date);
            // Every price text that is no number reads "0" from then on.
            for (std::size_t c = 1; c < kFixedColumns; ++c) {
                if (values.unreadable & (1U << c)) rec.Text[c] = "0";
            }
            ClearWorkFields(rec);
        }
        StoreValues(values.date, values.values, rec);
    }
    common::ReportUnreadableBytes(reader.unreadable(), path);
    rows.resize(kept);
    if (isSeries) KeepDateOrder(path, rows);
    return kept > 0;
}

// Rows dated after tomorrow, held from before the collectors refused such
// rows, cannot be true on any clock: a file written where the day has
// already turned is at most a day ahead of this one. They would stand as
// the newest day, where a chart's period counts back from and a judgement
// ends; in date order they are the last rows, and go with a word.
template <class Row>
void DropRowsAfterTomorrow(const std::string& path, std::vector<Row>& rows) {
    const platform::Date tomorrow = platform::AddDays(platform::Now().date, 1);
    const auto first = std::ranges::find_if(rows, [&](const Row& row) { return row.Date > tomorrow; });
    if (first == rows.end()) return;
    const common::RunState& state = common::State();
    common::WriteErrorLog(state.errorLogOn, state.procedureId, common::log_tag::kWarning, "00",
                          "株価時系列に明日より後の日付の行がある為、その行を読み飛ばしました。　" + path + "　" +
                              platform::DateText(first->Date) +
                              "　読み飛ばした行数=" + std::to_string(rows.end() - first));
    rows.erase(first, rows.end());
}

// The stock's series of the file number; none for a stock whose code cannot
// name a file.
template <class Row>
bool LoadStockSeries(common::EnvRec& env, long fileNumber, const Key& key, std::string_view candleKind,
                     const std::string& extraName, const std::string& extension, std::vector<Row>& rows) {
    if (!HasSafeCode(key)) {
        rows.clear();
        return false;
    }
    const std::string path =
        common::BuildDataFilePath(fileNumber, 0, 0, extraName + PriceFileNamePart(key, candleKind), extension, env);
    const RowFilter filter = SeriesFilter(fileNumber, key);
    if (!ReadSeriesRows(path, fileNumber, filter, rows)) return false;
    if (filter != RowFilter::kAll) DropRowsAfterTomorrow(path, rows);
    return !rows.empty();
}

}  // namespace

bool SplitPriceLine(std::string_view line, PriceRec& rec) {
    PriceLine columns;
    SplitPriceColumns(line, columns);
    if (!IsAcceptedColumnCount(columns.columnCount)) return false;
    AssignTexts(columns, rec);
    return true;
}

bool PriceRecToValues(PriceRec& rec) {
    std::array<std::string_view, kPriceTextColumns> columns;
    std::ranges::copy(rec.Text, columns.begin());
    LineValues values;
    std::size_t column = 0;
    switch (ConvertColumns(columns, values, column)) {
        case Conversion::kDone: break;
        case Conversion::kNoDate: return false;
        case Conversion::kOutOfRange: platform::RaiseError(platform::error_number::kOverflow, "PriceRecToValues");
    }
    StoreValues(values.date, values.values, rec);
    return true;
}

std::string PriceFileNamePart(const Key& key, std::string_view candleKind) {
    RequireSafeCode(key, "PriceFileNamePart");
    return "-" + platform::TrimBlanks(key.Market) + "-" + platform::TrimBlanks(candleKind) + "-" +
           platform::TrimBlanks(key.Category) + "-" + platform::TrimBlanks(key.CorpCode);
}

bool ReadPriceSeriesLines(const std::string& path, long fileNumber, std::vector<PriceRec>& rows) {
    return ReadSeriesRows(path, fileNumber, RowFilter::kAll, rows);
}

bool LoadPriceSeriesByNumber(common::EnvRec& env, long fileNumber, const std::string& extraName,
                             const std::string& extension, std::vector<PriceRec>& rows) {
    const std::string path = common::BuildDataFilePath(fileNumber, 0, 0, extraName, extension, env);
    return ReadPriceSeriesLines(path, fileNumber, rows);
}

bool LoadPriceSeries(long fileNumber, common::EnvRec& env, const Key& key, std::string_view candleKind,
                     const std::string& extraName, const std::string& extension, std::vector<PriceRec>& rows) {
    return LoadStockSeries(env, fileNumber, key, candleKind, extraName, extension, rows);
}

bool LoadPriceSeriesValues(common::EnvRec& env, const Key& key, std::string_view candleKind,
                           const std::string& extraName, const std::string& extension, std::vector<PriceValues>& rows) {
    return LoadStockSeries(env, kPriceSeriesFileNumber, key, candleKind, extraName, extension, rows);
}

std::vector<PriceValues> ValuesOf(std::span<const PriceRec> rows) { return {rows.begin(), rows.end()}; }

void PriceRecToLine(const PriceRec& rec, std::string& line) {
    const std::size_t columns =
        platform::TrimBlanks(rec.Text[kFixedColumns]).empty() ? kFixedColumns : kFixedColumns + 1;
    line.clear();
    for (std::size_t c = 0; c < columns; ++c) {
        if (c > 0) line += '\t';
        const std::string& text = rec.Text[c];
        // Commas go, so a number is never written with thousands separators;
        // a price text that is not a number keeps them, or "1," would read
        // back as 1.
        if (c >= 1 && c < kFixedColumns) {
            platform::AppendNumberField(line, text);
            continue;
        }
        const std::size_t from = line.size();
        platform::AppendFieldText(line, text);
        line.erase(std::remove(line.begin() + static_cast<std::ptrdiff_t>(from), line.end(), ','), line.end());
    }
}

void PriceRecsToLines(std::span<const PriceRec> rows, std::vector<std::string>& lines) {
    lines.assign(rows.size(), std::string());
    for (std::size_t k = 0; k < rows.size(); ++k) PriceRecToLine(rows[k], lines[k]);
}

void SortPriceLines(std::vector<std::string>& lines) {
    common::SortKeyRec keys;
    keys.KeyCount = 1;
    keys.KeyStart[1] = 1;
    keys.KeyLength[1] = static_cast<long>(platform::kDateTextLength);
    common::SortLinesByKeys(lines, keys);
}

void WritePriceSeries(common::EnvRec& env, long fileNumber, const std::string& extraName, const std::string& extension,
                      std::span<const std::string> lines) {
    common::CFFIL30M(lines, common::BuildDataFilePath(fileNumber, 0, 0, extraName, extension, env));
}

bool CFHPJ50M(common::EnvRec& env, long fileNumber, const std::string& extraName, const std::string& extension,
              std::span<const PriceRec> rows) {
    common::FunctionIdGuard guard("CFHPJ50M");
    std::vector<std::string> lines;
    PriceRecsToLines(rows, lines);
    SortPriceLines(lines);
    WritePriceSeries(env, fileNumber, extraName, extension, lines);
    return true;
}

}  // namespace marketdata

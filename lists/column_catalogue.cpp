/*
 * Loads and saves the list's column catalogue as a run of records whose fields follow EachField's
 * order. ReadRecords turns the file bytes into rows, stopping at the record cap or at a torn last
 * record. CFMCT10M uses it, falls back to the built-in rows when the file is missing, empty or
 * unreadable, and then publishes the company-code row. CFMCT50M serialises rows and replaces the
 * file in one step.
 */
#include "lists/column_catalogue.h"

#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "common/files/data_file.h"
#include "common/files/text_file_io.h"
#include "common/logs/logs.h"
#include "common/state/procedure_guard.h"
#include "common/state/run_state.h"
#include "common/text/text_compare.h"
#include "platform/files/file_system.h"
#include "platform/files/record_io.h"
#include "platform/trapped_error.h"

namespace lists {

namespace {

// Every field in stored order, for the writer and the reader alike.
template <class Rec, class Io>
void EachField(Rec& rec, Io&& io) {
    // Adding, removing or reordering a line here changes the layout of every stored record, and
    // files written before would then be read into the wrong members.
    io(rec.ColNo);
    io(rec.SeqNo);
    io(rec.Reserved);
    io(rec.Hidden);
    io(rec.Spare);
    io(rec.CellType);
    io(rec.CondItem);
    io(rec.CondList);
    io(rec.CondRange);
    io(rec.CondDate);
    io(rec.FreeText);
    io(rec.CompanionCol);
    io(rec.Caption);
}

// The call is picked by field type: the int32 fields go out as Int32, and the two strings, Spare
// and Caption, go out as VarText.
struct FieldWriter {
    platform::RecordWriter& out;
    void operator()(std::int32_t value) const { out.Int32(value); }
    void operator()(const std::string& text) const { out.VarText(text); }
};

// This mirrors FieldWriter; a read past the end surfaces as std::out_of_range, which ReadRecords
// treats as a torn record.
struct FieldReader {
    platform::RecordReader& in;
    void operator()(std::int32_t& value) const { value = in.Int32(); }
    void operator()(std::string& text) const { text = in.VarText(); }
};

std::string CataloguePath(common::EnvRec& env, const std::string& namePart) {
    return common::BuildDataFilePath(kCatalogueFileNumber, 0, 0, namePart, "", env);
}

void LogCatalogueWarning(const std::string& text) {
    const common::RunState& state = common::State();
    common::WriteErrorLog(state.errorLogOn, state.procedureId, common::log_tag::kWarning, "00", text);
}

// The whole records of the file, at most kCatalogueMaxRecords.
std::vector<ListColumnRec> ReadRecords(const std::string& path) {
    const std::string bytes = common::ReadFileBytes(path);
    platform::RecordReader in(bytes);
    std::vector<ListColumnRec> columns;
    while (in.remaining() > 0) {
        // The cap is tested before each read, so exactly kCatalogueMaxRecords rows are kept and
        // the rest of the file is skipped with one warning.
        if (columns.size() == kCatalogueMaxRecords) {
            LogCatalogueWarning("表示項目の定義が上限の" + std::to_string(kCatalogueMaxRecords) +
                                "件を超えています。以降を読み飛ばしました。　" + path);
            break;
        }
        // This is kept to report the torn record's size: in a 1000-byte file whose last record
        // starts at 980, the warning names 20 bytes.
        const std::size_t start = in.position();
        ListColumnRec rec;
        try {
            // A partly filled rec is dropped by the catch, so only whole records reach columns.
            EachField(rec, FieldReader{in});
        } catch (const std::out_of_range&) {
            LogCatalogueWarning("表示項目の定義の末尾の不完全なレコードを読み飛ばしました。　" + path + "　" +
                                std::to_string(columns.size() + 1) + "件目　" + std::to_string(bytes.size() - start) +
                                "バイト");
            break;
        }
        columns.push_back(std::move(rec));
    }
    return columns;
}

void PublishCompanyCodeColumn(ColumnCatalogue& catalogue) {
    // Rows are 1-based, and the first caption equal to kCompanyCodeCaption wins; with none found,
    // both fields keep their earlier values.
    for (std::size_t row = 1; row <= catalogue.columns.size(); ++row) {
        const ListColumnRec& rec = catalogue.columns[row - 1];
        if (common::TextEquals(rec.Caption, kCompanyCodeCaption)) {
            catalogue.companyCodeRow = row;
            catalogue.companyCodeCompanion = rec.CompanionCol;
            return;
        }
    }
}

}  // namespace

bool CFMCT10M(common::EnvRec& env, const std::string& namePart, ColumnCatalogue& catalogue) {
    common::FunctionIdGuard guard("CFMCT10M");
    const std::string path = CataloguePath(env, namePart);
    std::error_code ignored;
    // The error_code overload returns false on a failed test instead of throwing, so that case
    // also takes the default path.
    if (!std::filesystem::exists(path, ignored)) {
        WriteDefaultColumns(env, namePart, catalogue.columns);
    } else {
        try {
            catalogue.columns = ReadRecords(path);
            // An empty file, or one holding only a torn record, reads as no rows and is
            // overwritten with the defaults.
            if (catalogue.columns.empty()) WriteDefaultColumns(env, namePart, catalogue.columns);
        } catch (const platform::TrappedError& error) {
            // The user's file may only be unreadable for now: keep it for a
            // later start and show the defaults meanwhile.
            LogCatalogueWarning("表示項目の定義を読めないため、初期値で表示します。　" + path + "　" +
                                error.description());
            catalogue.columns = BuildDefaultColumns();
        }
    }
    // This runs on every path, defaults included; with the built-in rows it finds row 8 and
    // publishes companion 97.
    PublishCompanyCodeColumn(catalogue);
    return true;
}

void CFMCT50M(common::EnvRec& env, const std::string& namePart, std::span<const ListColumnRec> columns) {
    // This returns before the guard, so an empty span leaves the old file in place.
    if (columns.empty()) return;
    common::FunctionIdGuard guard("CFMCT50M");
    platform::RecordWriter out;
    for (const ListColumnRec& rec : columns) EachField(rec, FieldWriter{out});
    platform::AtomicReplace(CataloguePath(env, namePart), out.data());
}

void WriteDefaultColumns(common::EnvRec& env, const std::string& namePart, std::vector<ListColumnRec>& columns) {
    columns = BuildDefaultColumns();
    CFMCT50M(env, namePart, columns);
}

ColumnLists DeriveColumnLists(std::span<const ListColumnRec> columns) {
    ColumnLists lists;
    for (std::size_t row = 1; row <= columns.size(); ++row) {
        const ListColumnRec& rec = columns[row - 1];
        // Only Reserved excludes a row, and Hidden rows stay in every list. A row may sit in
        // several lists: default row 1 has CondItem and CondList set, so it lands in selectable,
        // condItems and condList.
        if (rec.Reserved != 0) continue;
        lists.selectable.push_back(row);
        if (rec.CondItem == 1) lists.condItems.push_back(row);
        if (rec.CondList == 1) lists.condList.push_back(row);
        if (rec.CondRange == 1 || rec.CondDate == 1) lists.condRange.push_back(row);
    }
    return lists;
}

}  // namespace lists

/*
 * Builds and looks up a per-market name index from code-master lines. SelectByMarket groups the
 * lines it can read into one table per selected market. WriteNameIndex turns each table into a
 * fixed-width key file and a parallel data file, record n of one matching record n of the other.
 * FindCompanyListRecord scans the key file for an identity and reads the data record at the same
 * position. The field tables below drive both the writing and the reading, so their entry order is
 * the record layout. File names always use the trimmed, upper-cased market.
 */
#include "marketdata/companies/name_index.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <optional>

#include "common/files/data_file.h"
#include "common/files/file_numbers.h"
#include "common/files/file_ops.h"
#include "common/files/file_registry.h"
#include "common/files/text_file_io.h"
#include "common/files/text_file_read.h"
#include "common/logs/logs.h"
#include "common/markets/markets.h"
#include "common/state/procedure_guard.h"
#include "common/state/run_state.h"
#include "common/text/text_compare.h"
#include "platform/files/file_system.h"
#include "platform/files/record_io.h"
#include "platform/files/replace_group.h"
#include "platform/text/utf8_text.h"

namespace marketdata {

namespace {

// One fixed-width Key field of a record: the member it comes from, its byte width, and the name
// handed to FitField when it is read back.
struct HeadField {
    std::string Key::*member;
    std::size_t width;
    const char* name;
};

constexpr HeadField kMarketField{&Key::Market, kMarketWidth, "Market"};
constexpr HeadField kCategoryField{&Key::Category, kCodeWidth, "Category"};
constexpr HeadField kCorpCodeField{&Key::CorpCode, kCorpCodeWidth, "CorpCode"};

// Key record layout: Market, Category, CorpCode in this order. The static_assert makes their
// widths add up to kNameKeyRecordLength, so FindKeyRecord's offsets fall on record boundaries.
constexpr std::array<HeadField, 3> kKeyRecordFields{kMarketField, kCategoryField, kCorpCodeField};
static_assert(kMarketField.width + kCategoryField.width + kCorpCodeField.width == kNameKeyRecordLength,
              "a key record is the Key's identity");

// Head of a data record, in the order WriteHead writes it and ReadDataRecord reads it. Reordering
// or resizing an entry changes the data file layout for both sides.
const std::array<HeadField, 8> kDataHeadFields{{
    kMarketField,
    kCategoryField,
    {&Key::IndCode0020, kCodeWidth, "IndCode0020"},
    {&Key::IndCode0030, kCodeWidth, "IndCode0030"},
    {&Key::IndCode0040, kCodeWidth, "IndCode0040"},
    {&Key::IndCode0050, kCodeWidth, "IndCode0050"},
    {&Key::IndCode0060, kCodeWidth, "IndCode0060"},
    kCorpCodeField,
}};

// Byte width of the RptText 6 field, which is written straight after the head.
constexpr std::size_t kRptText06Width = 3;

// The eight texts after the head: code-master InfoText number and byte width.
struct DataText {
    std::size_t infoText;
    std::size_t width;
    std::string NameIndexRec::*member;
};

// Entry order is the order the texts are written and read after RptText06. infoText is also the
// index into CdmRec::InfoText.
const std::array<DataText, 8> kDataTexts{{
    {38, 100, &NameIndexRec::Name},
    {41, 100, &NameIndexRec::SecondName},
    {46, 20, &NameIndexRec::InfoText046},
    {47, 30, &NameIndexRec::IndName0020},
    {48, 30, &NameIndexRec::IndName0030},
    {49, 30, &NameIndexRec::IndName0040},
    {50, 60, &NameIndexRec::IndName0050},
    {51, 60, &NameIndexRec::IndName0060},
}};

// The free texts the index holds, the only ones read of the code master.
const CdmTextFields& IndexTexts() {
    // Built once on first call. Because the set comes from kDataTexts, a new DataText entry is
    // also parsed by LineToCdmRecTexts.
    static const CdmTextFields texts = [] {
        CdmTextFields fields;
        fields.set(RptTextField(6));
        for (const DataText& text : kDataTexts) fields.set(InfoTextField(text.infoText));
        return fields;
    }();
    return texts;
}

// The market as it appears in the file names. The classic file system did not
// tell "jpn" from "JPN"; here the name is always upper case so that writers
// and readers meet on one file whatever case the caller used.
std::string MarketNamePart(std::string_view market) {
    std::string part = platform::TrimBlanks(market);
    // The cast to unsigned char keeps toupper defined for bytes above 0x7F. For example, " jpn "
    // becomes "JPN".
    for (char& c : part) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return part;
}

std::string BasePath(long fileNumber, std::string_view market, common::EnvRec& env) {
    // Gives the path without an extension; callers append ".tmp" or the extension from CFFIL03M.
    return common::CFFIL02M({fileNumber, 0, 0, MarketNamePart(market), ""}, env);
}

bool SameText(std::string_view a, std::string_view b) {
    // Stored fields are blank-padded, so trailing blanks are ignored and "ABC  " equals "ABC".
    return common::TextEquals(platform::TrimRight(a), platform::TrimRight(b));
}

void WriteHead(platform::RecordWriter& out, const Key& key, std::span<const HeadField> fields) {
    // Each field is trimmed, then padded or cut to its width by FixedText, so every head has the
    // same byte length.
    for (const HeadField& field : fields) out.FixedText(platform::TrimBlanks(key.*field.member), field.width);
}

// Returns the position of the first selected market equal to the line's market, which is also the
// index into SelectByMarket's tables. Returns nullopt when the line's market is not selected.
std::optional<std::size_t> MarketIndex(std::string_view market, std::span<const std::string> markets) {
    for (std::size_t k = 0; k < markets.size(); ++k) {
        if (SameText(market, markets[k])) return k;
    }
    return std::nullopt;
}

// The 1-based number of the first key record matching the identity, 0 when none.
long FindKeyRecord(const std::string& keyPath, std::string_view identity) {
    // Reads the whole key file and scans it linearly.
    const std::string bytes = common::ReadFileBytes(keyPath);
    // MidChars is 1-based: the market starts at position 1, the category right after the market
    // width, and the corp code after both.
    const std::string market = platform::MidChars(identity, 1, kMarketField.width);
    const std::string category = platform::MidChars(identity, 1 + kMarketField.width, kCategoryField.width);
    const std::string corpCode =
        platform::MidChars(identity, 1 + kMarketField.width + kCategoryField.width, kCorpCodeField.width);
    // Integer division drops a trailing partial record.
    const std::size_t count = bytes.size() / kNameKeyRecordLength;
    for (std::size_t i = 0; i < count; ++i) {
        platform::RecordReader in(std::string_view(bytes).substr(i * kNameKeyRecordLength, kNameKeyRecordLength));
        const std::string fileMarket = in.FixedText(kMarketField.width);
        const std::string fileCategory = in.FixedText(kCategoryField.width);
        const std::string fileCorpCode = in.FixedText(kCorpCodeField.width);
        if (SameText(fileCorpCode, corpCode) && SameText(fileCategory, category) && SameText(fileMarket, market)) {
            return static_cast<long>(i) + 1;
        }
    }
    return 0;
}

bool ReadDataRecord(const std::string& dataPath, long number, NameIndexRec& rec) {
    // Record n starts at byte (n-1)*480; for example, record 3 starts at byte 960.
    std::ifstream file(dataPath, std::ios::binary);
    if (!file) return false;
    std::string bytes(kNameDataRecordLength, '\0');
    file.seekg(static_cast<std::streamoff>((number - 1) * static_cast<long>(kNameDataRecordLength)));
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A data file too short for this record gives false before rec is touched, so rec keeps its
    // previous values.
    if (file.gcount() != static_cast<std::streamsize>(bytes.size())) return false;
    platform::RecordReader in(bytes);
    for (const HeadField& field : kDataHeadFields) {
        rec.Key.*field.member = FitField(in.FixedText(field.width), field.width, field.name);
    }
    rec.RptText06 = FitField(in.FixedText(kRptText06Width), kRptText06Width, "RptText06");
    // Texts are stored exactly as read, blank padding included; only the head fields pass through
    // FitField.
    for (const DataText& text : kDataTexts) rec.*text.member = in.FixedText(text.width);
    return true;
}

}  // namespace

void BuildNameIndex(long fileNumber, long procIdx, long taskSeq, const std::string& market, const std::string& namePart,
                    const std::string&, const std::string&, common::EnvRec& env, common::MSGRec& msg) {
    common::FunctionIdGuard guard("BuildNameIndex");
    // The recovery gives lines only when a rewrite was pending, so the master
    // is read once it is complete.
    RefreshCodeMaster(fileNumber, procIdx, taskSeq, namePart, env, msg);
    std::vector<std::string> lines;
    // The two unnamed string parameters are not used.
    common::CFFIL21M(common::BuildDataFilePath(fileNumber, procIdx, taskSeq, namePart, "", env), lines);
    SelectByMarket(market, env, msg, lines);
}

void SelectByMarket(const std::string& market, common::EnvRec& env, common::MSGRec& msg,
                    std::span<const std::string> lines) {
    common::FunctionIdGuard guard("SelectByMarket");
    // With no lines, nothing is written and every market keeps its previous files.
    if (lines.empty()) return;
    std::vector<std::string> markets;
    // With "ALL", only the stock markets of kMarkets are selected, in their order; lines of other
    // markets are dropped.
    if (common::TextEquals(market, common::kAllMarkets.code)) {
        for (const common::Market& one : common::kMarkets) {
            if (common::IsStockMarket(one)) markets.emplace_back(one.code);
        }
    } else {
        markets.push_back(market);
    }
    // tables[k] holds the records of markets[k].
    std::vector<CdmTbl> tables(markets.size());
    std::string problem;

    const long count = static_cast<long>(lines.size());
    const long step = common::LineProgressStep(count);
    msg.lngNumerator = 0;
    msg.lngDenominator = count;
    common::ShowStagedProgress(msg);
    for (long i = 0; i < count; ++i) {
        // Progress is shown on every step-th line; count is at least 1 here because of the return
        // above.
        if ((i + 1) % step == 0) {
            msg.lngNumerator = i + 1;
            common::ShowStagedProgress(msg);
        }
        const std::string& line = lines[static_cast<std::size_t>(i)];
        const std::optional<std::size_t> k = MarketIndex(platform::LeftChars(line, kMarketWidth), markets);
        if (!k) continue;
        CdmTbl& table = tables[*k];
        // At most the lines left: reserved, so no record is moved as the table grows.
        if (table.empty()) table.reserve(static_cast<std::size_t>(count - i));
        // Read in place; the line sets every field the index takes but the sequence number.
        CdmRec& rec = table.emplace_back();
        // SeqNo is the record's 1-based position within its market's table. A line that fails is
        // popped, so the next line reuses the same number.
        rec.SeqNo = static_cast<std::int32_t>(table.size());
        // On failure, problem holds the reason, which is appended to the log line.
        if (!LineToCdmRecTexts(line, rec, problem, IndexTexts())) {
            table.pop_back();
            const common::RunState& state = common::State();
            common::WriteErrorLog(state.errorLogOn, state.functionId, common::log_tag::kWarning, "00",
                                  "コードマスターの" + std::to_string(i + 1) + "行目を読み飛ばしました。　" + problem);
        }
    }
    for (std::size_t k = 0; k < markets.size(); ++k) {
        // A market with no records is skipped and keeps its old files.
        if (!tables[k].empty()) WriteNameIndex(env, markets[k], static_cast<long>(tables[k].size()), tables[k]);
    }
}

void WriteNameIndex(common::EnvRec& env, const std::string& market, long count, const CdmTbl& tbl) {
    common::FunctionIdGuard guard("WriteNameIndex");
    // Returns before any work file is deleted.
    if (count <= 0) return;
    const std::string keyBase = BasePath(common::file_number::kNameKey, market, env);
    const std::string dataBase = BasePath(common::file_number::kNameData, market, env);
    const std::string keyExt = common::CFFIL03M(common::file_number::kNameKey);
    const std::string dataExt = common::CFFIL03M(common::file_number::kNameData);
    // Stale work files from an earlier run are removed first.
    common::CFFIL70M(keyBase + ".tmp");
    common::CFFIL70M(dataBase + ".tmp");

    platform::RecordWriter keys;
    platform::RecordWriter data;
    // Takes the smaller of count and the table size, so a count beyond the table reads nothing
    // past its end.
    const std::size_t used = std::min(static_cast<std::size_t>(count), tbl.size());
    for (std::size_t i = 0; i < used; ++i) {
        const CdmRec& rec = tbl[i];
        // Records of other markets are skipped, so a mixed table writes only this market's
        // records.
        if (!SameText(rec.Key.Market, market)) continue;
        WriteHead(keys, rec.Key, kKeyRecordFields);
        WriteHead(data, rec.Key, kDataHeadFields);
        // RptText and InfoText are indexed by code-master number, matching IndexTexts.
        data.FixedText(platform::TrimBlanks(rec.RptText[6]), kRptText06Width);
        for (const DataText& text : kDataTexts) {
            data.FixedText(platform::TrimBlanks(rec.InfoText[text.infoText]), text.width);
        }
    }
    // When no record matched, nothing is written; the work files were already deleted and the
    // final files are unchanged.
    if (keys.data().empty()) return;

    // Both work files are complete before either final file is replaced.
    platform::ReplaceGroup workFiles;
    platform::AtomicReplace(keyBase + ".tmp", keys.data());
    platform::AtomicReplace(dataBase + ".tmp", data.data());
    workFiles.Finish();
    // The key file is moved into place first, then the data file, each from ".tmp" to its own
    // extension.
    common::CFFIL41M(keyBase, ".tmp", keyExt);
    common::CFFIL41M(dataBase, ".tmp", dataExt);
}

bool FindCompanyListRecord(common::EnvRec& env, const std::string& identity, NameIndexRec& rec) {
    common::FunctionIdGuard guard("FindCompanyListRecord");
    // The first characters of the identity choose which market's files are searched.
    const std::string market = platform::LeftChars(identity, kMarketField.width);
    const std::string keyPath =
        BasePath(common::file_number::kNameKey, market, env) + common::CFFIL03M(common::file_number::kNameKey);
    const std::string dataPath =
        BasePath(common::file_number::kNameData, market, env) + common::CFFIL03M(common::file_number::kNameData);
    // A missing index is no match; the file is not created by looking.
    if (!platform::FileExists(keyPath)) return false;
    const long number = FindKeyRecord(keyPath, identity);
    // 0 means no key matched. The short-circuit means the data file is only opened after a match.
    return number > 0 && ReadDataRecord(dataPath, number, rec);
}

}  // namespace marketdata

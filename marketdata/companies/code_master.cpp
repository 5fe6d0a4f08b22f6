#include "marketdata/companies/code_master.h"

#include <functional>
#include <optional>
#include <span>

#include "common/files/data_file.h"
#include "common/files/file_registry.h"
#include "common/files/master_merge.h"
#include "common/files/text_file_io.h"
#include "common/files/text_file_read.h"
#include "common/files/text_file_write.h"
#include "common/logs/logs.h"
#include "common/settings/settings.h"
#include "common/state/procedure_guard.h"
#include "common/state/run_state.h"
#include "marketdata/records/company_file_recovery.h"
#include "marketdata/records/key_layout.h"
#include "marketdata/records/line_order.h"
#include "platform/numbers/date_parse.h"
#include "platform/numbers/integer_round.h"
#include "platform/numbers/number_format.h"
#include "platform/numbers/numeric_text.h"
#include "platform/text/field_text.h"
#include "platform/text/utf8_text.h"
#include "platform/trapped_error.h"

namespace marketdata {

namespace {

// Fields 189 to 198 are read only from lines of more than 190 fields.
constexpr long kOptionalFieldsFrom = 191;

// SeqText: the last digits of SeqNo.
constexpr std::size_t kSeqTextWidth = 4;

// Visits fields 17 to 198 of the record in line order, telling the visitor
// each member's line type.
template <class Visitor>
void VisitLineFields(CdmRec& rec, Visitor& v) {
    v.Fixed(rec.Attr1, 1, "Attr1");
    v.Fixed(rec.Attr2, 1, "Attr2");
    v.Fixed(rec.Attr3, 10, "Attr3");
    v.Fixed(rec.SeqText, kSeqTextWidth, "SeqText");
    v.Text(rec.Text1);
    v.Text(rec.Text2);
    v.Text(rec.Text3);
    for (std::size_t i = 1; i < rec.ProcMark.size(); ++i) {
        v.Text(rec.ProcMark[i].MarkFlag);
        v.Text(rec.ProcMark[i].MarkDate);
        v.Text(rec.ProcMark[i].MarkTime);
    }
    for (std::size_t i = 1; i < rec.Term.size(); ++i) {
        v.Text(rec.Term[i].FirstDate);
        v.Text(rec.Term[i].LastDate);
    }
    for (std::size_t i = 1; i < rec.RptText.size(); ++i) v.Text(rec.RptText[i]);
    v.Fixed(rec.Attr4, platform::kDateTextLength, "Attr4");  // the judgement date
    v.Fixed(rec.Attr5, 1, "Attr5");
    v.Fixed(rec.Attr6, 1, "Attr6");
    for (std::size_t i = 1; i <= 5; ++i) v.Long(rec.Num[i]);
    v.Day(rec.ValueDate);
    v.WholeAmount(rec.Amount[1]);
    v.WholeAmount(rec.Amount[2]);
    for (std::size_t i = 3; i <= 5; ++i) v.Amount(rec.Amount[i]);
    v.Long(rec.Num[6]);
    v.WholeAmount(rec.Amount[6]);
    for (std::size_t i = 1; i < rec.NumGroup.size(); ++i) {
        for (std::int32_t& n : rec.NumGroup[i].Nums) v.Long(n);
        for (platform::Currency& a : rec.NumGroup[i].Amounts) v.Amount(a);
    }
    for (std::size_t i = 1; i < rec.InfoText.size(); ++i) v.Text(rec.InfoText[i]);
}

// Takes the fields of a 1-based field array from position 17 on; past
// `lastPosition` every member is emptied. The first value that does not
// convert is kept as the problem.
class FieldReader {
public:
    // `texts`: the free texts taken, null for all.
    FieldReader(std::span<const std::string_view> fields, long lastPosition, const CdmTextFields* texts)
        : fields_(fields), lastPosition_(lastPosition), texts_(texts) {}

    void Fixed(std::string& member, std::size_t width, std::string_view name) {
        AssignFittedField(member, Next(), width, name);
    }
    void Text(std::string& member) {
        const bool taken = texts_ == nullptr || (*texts_)[static_cast<std::size_t>(position_)];
        const std::string_view text = Next();
        if (!taken) return;
        // Cleared and appended: cheaper than a general replacement, as the
        // texts of a fresh record are empty.
        member.clear();
        member.append(text);
    }
    void Long(std::int32_t& member) {
        Take([&](std::string_view text) {
            const auto value = platform::ParseDouble(text);
            if (value) member = platform::ToLong(*value);
            return value.has_value();
        });
    }
    void WholeAmount(platform::Currency& member) {
        Take([&](std::string_view text) {
            const auto value = platform::ParseDouble(text);
            if (value) member = platform::Currency(platform::ToLong(*value));
            return value.has_value();
        });
    }
    void Amount(platform::Currency& member) {
        Take([&](std::string_view text) {
            const auto value = platform::ParseCurrency(text);
            if (value) member = *value;
            return value.has_value();
        });
    }
    void Day(platform::Date& member) {
        Take([&](std::string_view text) {
            const auto value = platform::ParseDate(text);
            if (value) member = *value;
            return value.has_value();
        });
    }

    const std::string& problem() const { return problem_; }

private:
    std::string_view Next() {
        if (position_ > lastPosition_) {
            ++position_;
            return {};
        }
        // Inline for the fields the line has, as the count checked; NextField raises past them.
        if (static_cast<std::size_t>(position_) < fields_.size()) return fields_[static_cast<std::size_t>(position_++)];
        return NextField(fields_, position_);
    }
    // Converts the next field; text that is no number, or one out of range,
    // refuses the line.
    template <class Convert>
    void Take(Convert&& convert) {
        const std::string_view text = Next();
        try {
            if (!convert(text)) Refuse(text);
        } catch (const platform::TrappedError&) {
            Refuse(text);
        }
    }
    void Refuse(std::string_view text) {
        if (problem_.empty()) {
            problem_ = "数値項目が不正です（項目" + std::to_string(position_ - 1) + "=" + std::string(text) + "）";
        }
    }

    std::span<const std::string_view> fields_;
    long position_ = kKeyFieldCount + 1;
    long lastPosition_;
    const CdmTextFields* texts_;
    std::string problem_;
};

bool ReadLine(std::string_view line, CdmRec& rec, std::string& problem, const CdmTextFields* texts) {
    problem.clear();
    // The fields at 1..count, element 0 unused as the readers count from 1;
    // the vector keeps its room from line to line.
    thread_local std::vector<std::string_view> fields;
    fields.assign(1, std::string_view());
    platform::AppendSplitAt(line, '\t', fields);
    const long count = static_cast<long>(fields.size()) - 1;
    if (count < kCdmMinFieldCount || (count >= kOptionalFieldsFrom && count != kCdmFieldCount)) {
        problem = "項目数が不正です（項目数=" + std::to_string(count) + "）";
        return false;
    }
    long position = 1;
    KeyFromFields(fields, position, rec.Key);
    FieldReader reader(fields, count >= kOptionalFieldsFrom ? kCdmFieldCount : kCdmMinFieldCount, texts);
    VisitLineFields(rec, reader);
    problem = reader.problem();
    return problem.empty();
}

// The text of the value last formatted, kept for the next record, which
// mostly has the same value: a stamp stays for a second, most records of a
// master share their value date and the records read from a file their
// sequence number.
template <class Value, std::string (*Format)(const Value&)>
class LastText {
public:
    const std::string& Of(const Value& value) {
        if (!value_ || !(*value_ == value)) {
            text_ = Format(value);
            value_ = value;
        }
        return text_;
    }

private:
    std::optional<Value> value_;
    std::string text_;
};

std::string TimeTextOf(const platform::DateTime& now) { return platform::TimeText(now.hour, now.minute, now.second); }

// The last four digits of the sequence number formatted "0000000000".
std::string SeqTextOf(const std::int32_t& seqNo) {
    return platform::RightChars(platform::FormatNumber(static_cast<double>(seqNo), "0000000000"), kSeqTextWidth);
}

const std::string& DateTextOf(const platform::Date& date) {
    thread_local LastText<platform::Date, platform::DateText> last;
    return last.Of(date);
}

class FieldWriter {
public:
    explicit FieldWriter(std::string& line) : line_(line) {}

    void Fixed(std::string& member, std::size_t width, std::string_view name) {
        line_ += '\t';
        AppendFittedField(line_, member, width, name);
    }
    void Text(std::string& member) {
        line_ += '\t';
        platform::AppendFieldText(line_, member);
    }
    // The text of a number or a date holds no control character.
    void Long(std::int32_t& member) { PutPlain(std::to_string(member)); }
    void WholeAmount(platform::Currency& member) { PutPlain(member.ToText()); }
    void Amount(platform::Currency& member) { PutPlain(member.ToText()); }
    void Day(platform::Date& member) { PutPlain(DateTextOf(member)); }

private:
    void PutPlain(std::string_view text) {
        line_ += '\t';
        line_ += text;
    }
    std::string& line_;
};

// Blanks the fixed-width fields at their widths and leaves the others.
struct FixedFieldBlanker {
    void Fixed(std::string& member, std::size_t width, std::string_view name) { member = FitField("", width, name); }
    void Text(std::string&) {}
    void Long(std::int32_t&) {}
    void WholeAmount(platform::Currency&) {}
    void Amount(platform::Currency&) {}
    void Day(platform::Date&) {}
};

std::string CounterPath(std::string_view key) { return common::SettingKeyPath("Counter", key); }

struct Filters {
    const std::string& market;
    const std::string& category;
    const std::string& flag;

    bool empty() const { return market.empty() && category.empty() && flag.empty(); }
};

// Filters 1 to 3: category (with "2000" also keeping "1000" and "0010"),
// the level-"0060" name under category filter "0060", and the flag.
bool PassesCategoryAndFlag(const CdmRec& rec, const Filters& filters) {
    const std::string& category = rec.Key.Category;
    const bool categoryOk = filters.category.empty() || category == filters.category ||
                            (filters.category == "2000" && (category == "1000" || category == "0010"));
    if (!categoryOk) return false;
    if (filters.category == "0060" && platform::TrimBlanks(rec.InfoText[51]).empty()) return false;
    return filters.flag.empty() || filters.flag == rec.Key.Flag1;
}

enum class MarketTest { OnRecord, OnLineHead };

// Where KeepRecords reads the records: into a table that keeps them, each
// into a fresh record so that none is copied or moved (a record holds some
// two hundred texts), or into one record handed on as soon as it is read.
class TableOfRecords {
public:
    TableOfRecords(CdmTbl& tbl, std::size_t lines) : tbl_(tbl) {
        tbl_.clear();
        // Reserved, not filled: a record that is not kept is dropped again.
        tbl_.reserve(lines);
    }
    CdmRec& Next() { return tbl_.emplace_back(); }
    void Keep() {}
    void Drop() { tbl_.pop_back(); }
    bool any() const { return !tbl_.empty(); }

private:
    CdmTbl& tbl_;
};

class RecordsHandedOn {
public:
    explicit RecordsHandedOn(const std::function<void(CdmRec&)>& visit) : visit_(visit) {}
    CdmRec& Next() { return rec_; }
    void Keep() {
        visit_(rec_);
        any_ = true;
    }
    void Drop() {}
    bool any() const { return any_; }

private:
    const std::function<void(CdmRec&)>& visit_;
    CdmRec rec_;
    bool any_ = false;
};

// Parses the non-blank lines in the given order, keeping in `records` those
// that pass the filters; a line that cannot be read is logged with its line
// number and left out. `beforeLine` is called with the count of lines done.
// `texts`: the free texts taken (ReadLine), null for all.
template <class Records, class BeforeLine>
bool KeepRecords(const std::vector<std::string>& lines, const std::vector<std::size_t>& order, const std::string& path,
                 const Filters& filters, MarketTest marketTest, Records& records, BeforeLine&& beforeLine,
                 const CdmTextFields* texts = nullptr) {
    std::string problem;
    for (std::size_t j = 0; j < order.size(); ++j) {
        beforeLine(static_cast<long>(j + 1));
        const std::string& line = lines[order[j]];
        if (platform::TrimBlanks(line).empty()) continue;
        if (marketTest == MarketTest::OnLineHead && !filters.market.empty() &&
            platform::TrimBlanks(platform::LeftChars(line, kMarketWidth)) != filters.market) {
            continue;
        }
        CdmRec& rec = records.Next();
        if (!ReadLine(line, rec, problem, texts)) {
            records.Drop();
            const common::RunState& state = common::State();
            common::WriteErrorLog(state.errorLogOn, state.procedureId, common::log_tag::kWarning, "00",
                                  "コードマスターの読めない行を読み飛ばしました。　" + path + "　" +
                                      std::to_string(order[j] + 1) + "行目　" + problem);
            continue;
        }
        const bool marketKept =
            marketTest != MarketTest::OnRecord || filters.market.empty() || rec.Key.Market == filters.market;
        if (!marketKept || !PassesCategoryAndFlag(rec, filters)) {
            records.Drop();
        } else {
            records.Keep();
        }
    }
    return records.any();
}

void NextStage(common::MSGRec& msg) {
    ++msg.StagesDone;
    msg.lngNumerator = 0;
    common::ShowStagedProgress(msg);
}

// Sorts the lines on market, category and CorpCode and replaces the file with them.
void SortAndReplace(long fileNumber, long procIdx, long taskSeq, const std::string& namePart,
                    const std::string& extension, common::EnvRec& env, std::vector<std::string>& lines) {
    common::SortKeyRec layout;
    SetKeyLayout3(layout);
    common::SortLinesByKeys(lines, layout);
    common::CFFIL30M(lines, common::BuildDataFilePath(fileNumber, procIdx, taskSeq, namePart, extension, env));
}

// CFCDM11M into `records` (a TableOfRecords, made once the lines are
// counted, or RecordsHandedOn); `texts` as for ReadLine.
template <class MakeRecords>
bool LoadWithProgress(common::MSGRec& msg, long fileNumber, long procIdx, long taskSeq, const std::string& namePart,
                      const Filters& filters, common::EnvRec& env, const common::SortKeyRec& sortKeys,
                      MakeRecords&& makeRecords, const CdmTextFields* texts) {
    std::string path;
    if (!common::FindDataFile(fileNumber, procIdx, taskSeq, namePart, "", env, path)) return false;
    const long expected = common::ReadSettingLongDefaultOne(CounterPath("CntTrlCdm"));
    if (msg.StageCount < 1) {
        msg.StageCount = 3;
        msg.StagesDone = 0;
    }
    msg.DisplayOn = true;

    std::vector<std::string> lines;
    common::CFFIL25M(msg, expected, lines, path);
    const long count = static_cast<long>(lines.size());
    if (filters.empty()) {
        common::WriteSetting(CounterPath("CntTrlCdm"), platform::FormatNumber(static_cast<double>(count), "0"));
    }

    NextStage(msg);
    const std::vector<std::size_t> order = SortedLineOrder(lines, sortKeys);

    const long step = common::LineProgressStep(count);
    NextStage(msg);
    msg.lngDenominator = count;
    auto records = makeRecords(lines.size());
    const bool kept = KeepRecords(
        lines, order, path, filters, MarketTest::OnLineHead, records,
        [&](long j) {
            if (j % step == 0) {
                msg.lngNumerator = j;
                common::ShowStagedProgress(msg);
            }
        },
        texts);
    msg.lngNumerator = count;
    ++msg.StagesDone;
    common::ShowStagedProgress(msg);
    return kept;
}

}  // namespace

void InitCdmRec(CdmRec& rec, std::int32_t seqNo) {
    rec = CdmRec{};
    InitKey("", "", "", "", rec.Key);
    FixedFieldBlanker blanker;
    VisitLineFields(rec, blanker);
    rec.SeqNo = seqNo;
    rec.SeqText = SeqTextOf(seqNo);
}

bool LineToCdmRec(std::string_view line, CdmRec& rec, std::string& problem) {
    return ReadLine(line, rec, problem, nullptr);
}

bool LineToCdmRecTexts(std::string_view line, CdmRec& rec, std::string& problem, const CdmTextFields& texts) {
    return ReadLine(line, rec, problem, &texts);
}

void CdmRecToLine(CdmRec& rec, std::string& line) {
    platform::DateTime now = platform::Now();
    now.millisecond = 0;  // the stamp is to the second
    thread_local LastText<platform::Date, platform::DateText> stampDate;
    thread_local LastText<platform::DateTime, TimeTextOf> stampTime;
    thread_local LastText<std::int32_t, SeqTextOf> seqText;
    rec.Key.UpdateDate = stampDate.Of(now.date);
    rec.Key.UpdateTime = stampTime.Of(now);
    rec.SeqText = seqText.Of(rec.SeqNo);
    KeyToLine(rec.Key, line);
    // Room for a whole line at once (most take 600 to 800 bytes), not grown
    // step by step through its two hundred fields.
    line.reserve(1024);
    FieldWriter writer(line);
    VisitLineFields(rec, writer);
}

bool CFCDM10M(long fileNumber, long procIdx, long taskSeq, const std::string& namePart, const std::string& marketFilter,
              const std::string& categoryFilter, const std::string& flagFilter, common::EnvRec& env,
              const common::SortKeyRec& sortKeys, CdmTbl& tbl) {
    common::FunctionIdGuard guard("CFCDM10M");
    std::string path;
    if (!common::FindDataFile(fileNumber, procIdx, taskSeq, namePart, "", env, path)) return false;
    std::vector<std::string> lines;
    common::CFFIL20M(path, lines);
    TableOfRecords records(tbl, lines.size());
    return KeepRecords(lines, SortedLineOrder(lines, sortKeys), path, {marketFilter, categoryFilter, flagFilter},
                       MarketTest::OnRecord, records, [](long) {});
}

bool CFCDM11M(common::MSGRec& msg, long fileNumber, long procIdx, long taskSeq, const std::string& namePart,
              const std::string& marketFilter, const std::string& categoryFilter, const std::string& flagFilter,
              common::EnvRec& env, const common::SortKeyRec& sortKeys, CdmTbl& tbl) {
    common::FunctionIdGuard guard("CFCDM11M");
    return LoadWithProgress(
        msg, fileNumber, procIdx, taskSeq, namePart, {marketFilter, categoryFilter, flagFilter}, env, sortKeys,
        [&tbl](std::size_t lines) { return TableOfRecords(tbl, lines); }, nullptr);
}

bool CFCDM11M(common::MSGRec& msg, long fileNumber, long procIdx, long taskSeq, const std::string& namePart,
              const std::string& marketFilter, const std::string& categoryFilter, const std::string& flagFilter,
              common::EnvRec& env, const common::SortKeyRec& sortKeys, const CdmTextFields& texts,
              const std::function<void(CdmRec&)>& visit) {
    common::FunctionIdGuard guard("CFCDM11M");
    return LoadWithProgress(
        msg, fileNumber, procIdx, taskSeq, namePart, {marketFilter, categoryFilter, flagFilter}, env, sortKeys,
        [&visit](std::size_t) { return RecordsHandedOn(visit); }, &texts);
}

bool WriteCodeMaster(long fileNumber, long procIdx, long taskSeq, const std::string& namePart,
                     const std::string& extension, long count, common::EnvRec& env, std::span<CdmRec> tbl) {
    common::FunctionIdGuard guard("WriteCodeMaster");
    if (count <= 0) return false;
    if (static_cast<std::size_t>(count) > tbl.size()) {
        RaiseSubscriptOutOfRange("WriteCodeMaster");
    }
    std::vector<std::string> lines(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < lines.size(); ++i) CdmRecToLine(tbl[i], lines[i]);
    SortAndReplace(fileNumber, procIdx, taskSeq, namePart, extension, env, lines);
    return true;
}

void WriteCodeMasterLines(long fileNumber, long procIdx, long taskSeq, const std::string& namePart,
                          const std::string& extension, common::EnvRec& env, std::vector<std::string>& lines) {
    common::FunctionIdGuard guard("WriteCodeMaster");
    SortAndReplace(fileNumber, procIdx, taskSeq, namePart, extension, env, lines);
}

void CFCDMR0M(long fileNumber, long procIdx, long taskSeq, const std::string& namePart, common::EnvRec& env,
              common::MSGRec& msg, std::vector<std::string>& lines) {
    common::FunctionIdGuard guard("CFCDMR0M");
    RecoverInCompanyOrder(fileNumber, procIdx, taskSeq, namePart, ".tmp", ".txt", env, msg, lines);
    // Nothing pending leaves the master, and so its counters, as they were.
    if (!lines.empty() && namePart.empty() && procIdx == 0 && taskSeq == 0) {
        common::WriteSetting(CounterPath("CntTrlCdm"), platform::FormatNumber(static_cast<double>(lines.size()), "0"));
        common::WriteSetting(CounterPath("DateTrlCdm"), platform::CompactStamp(platform::Now()));
    }
}

void CFCDMR1M(long fileNumber, long procIdx, long taskSeq, const std::string& namePart, const std::string& masterExt,
              const std::string& workExt, common::EnvRec& env, common::MSGRec& msg) {
    common::FunctionIdGuard guard("CFCDMR1M");
    common::SortKeyRec layout;
    SetKeyLayout3(layout);
    common::MergeKeyRec keys;
    common::CopyKeyLayout(layout, keys);
    keys.KeepMaster = "1";
    const std::string base = common::CFFIL02M({fileNumber, procIdx, taskSeq, namePart, ""}, env);
    common::MergeCounterRec counter;
    std::vector<std::string> lines;
    common::CFRCV21M(base, workExt, masterExt, msg, keys, counter, lines);
}

void RefreshCodeMaster(long fileNumber, long procIdx, long taskSeq, const std::string& namePart, common::EnvRec& env,
                       common::MSGRec& msg) {
    std::vector<std::string> lines;
    CFCDMR0M(fileNumber, procIdx, taskSeq, namePart, env, msg, lines);
}

}  // namespace marketdata

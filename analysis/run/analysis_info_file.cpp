/*
 * Writes and reads the analysis information files and keeps the settings that hold their record
 * counts. AnalysisFileWriter flattens each added record into a buffered record writer and can keep
 * a copy converted the way a reader would see it. Write then replaces the file with the whole
 * buffer in one step. ReadAnalysisInfoFile paces its progress by the count saved in the settings
 * and repairs that count when it is too small to pace by.
 */
#include "analysis/run/analysis_info_file.h"

#include <iterator>

#include "common/files/data_file.h"
#include "common/files/text_file_io.h"
#include "common/logs/logs.h"
#include "common/logs/message_box.h"
#include "common/settings/settings.h"
#include "common/state/procedure_guard.h"
#include "common/state/run_state.h"
#include "marketdata/companies/analysis_info_reader.h"
#include "platform/files/file_system.h"
#include "platform/files/record_io.h"
#include "platform/numbers/integer_round.h"
#include "platform/text/cp932.h"
#include "platform/text/utf8_text.h"

namespace analysis {

// Only the two analysis file numbers have a count key; any other number is logged with its value
// and passed to EndWithAppError.
std::string AnalysisCountSettingPath(long fileNumber) {
    if (fileNumber == marketdata::kAnalysisInfoFileNumber) return common::SettingKeyPath("Counter", "CntTrlMng");
    if (fileNumber == marketdata::kAnalysisIndexFileNumber) return common::SettingKeyPath("Counter", "CntTrlMngIdx");
    const std::string message = "アプリケーションエラー（ファイル番号が不正）";
    common::WriteErrorLog(common::State().errorLogOn, common::State().procedureId, common::log_tag::kErrApl, "00",
                          message + " FNameIdx=" + std::to_string(fileNumber));
    common::EndWithAppError(message);
}

void AnalysisFileWriter::Add(const AnalysisInfoRec& rec) {
    // A kept record is made in its place and written from there.
    AnalysisFileRec& flat = keep_ ? kept_.emplace_back() : flat_;
    FlattenAnalysisRecord(rec, flat);
    marketdata::WriteAnalysisRecord(out_, flat);
    ++count_;
    if (!keep_) return;
    // This conversion runs after the record was written, so only the kept copy is changed here.
    for (std::string& field : flat.Field) {
        // A text of ASCII alone reads back as it is.
        if (!platform::IsAscii(field)) field = platform::FromCp932(platform::ToCp932(field).bytes).text;
    }
}

std::vector<AnalysisFileRec> AnalysisFileWriter::TakeKept() {
    // Moves the records out of the deque into a vector and clears the deque, so a second call
    // returns none.
    std::vector<AnalysisFileRec> kept(std::make_move_iterator(kept_.begin()), std::make_move_iterator(kept_.end()));
    kept_.clear();
    return kept;
}

void AnalysisFileWriter::Write(long fileNumber, long procIdx, const std::string& extension, common::EnvRec& env) const {
    common::FunctionIdGuard guard("WriteAnalysisFile");
    // The whole buffered content goes to the path through one AtomicReplace.
    platform::AtomicReplace(common::BuildDataFilePath(fileNumber, procIdx, 0, "", extension, env), out_.data());
}

void WriteAnalysisFile(common::MSGRec& msg, long fileNumber, long procIdx, const std::string& extension,
                       common::EnvRec& env, std::span<const AnalysisInfoRec> recs) {
    const long count = static_cast<long>(recs.size());
    // The display is refreshed every stride records, counting from 1.
    const long stride = common::LineProgressStep(count);
    msg.lngDenominator = count;
    msg.lngNumerator = 0;
    AnalysisFileWriter writer;
    for (long i = 1; i <= count; ++i) {
        writer.Add(recs[static_cast<std::size_t>(i - 1)]);
        if (i % stride == 0) {
            msg.lngNumerator = i;
            common::ShowStagedProgress(msg);
        }
    }
    writer.Write(fileNumber, procIdx, extension, env);
}

bool ReadAnalysisInfoFile(long fileNumber, long procIdx, common::EnvRec& env, common::MSGRec& msg,
                          std::vector<AnalysisFileRec>& recs) {
    common::FunctionIdGuard guard("ReadAnalysisInfoFile");
    const std::string countPath = AnalysisCountSettingPath(fileNumber);
    const long expected = common::ReadSettingLong(countPath);
    // hundredth is the saved count divided by 100 and rounded by ToLong. For example, 12345 gives
    // 123, so progress shows every 123 records; 30 gives 0, which sets stride to 1 and marks the
    // count for repair.
    const long hundredth = platform::ToLong(static_cast<double>(expected) / 100.0);
    const bool repairCount = hundredth <= 0;
    const long stride = common::AtLeastOne(hundredth);
    msg.lngDenominator = expected;
    msg.lngNumerator = 0;
    const bool found = marketdata::ReadAnalysisRecords(fileNumber, procIdx, env, recs, [&](std::size_t read) {
        const long count = static_cast<long>(read);
        if (count % stride == 0) {
            msg.lngNumerator = count;
            common::ShowStagedProgress(msg);
        }
    });
    // A missing file and an empty one both end with recs empty and false, and the saved count is
    // left as it was.
    if (!found || recs.empty()) {
        recs.clear();
        return false;
    }
    // The repaired count is the number of records actually read.
    if (repairCount) common::WriteSetting(countPath, std::to_string(recs.size()));
    msg.lngNumerator = msg.lngDenominator;
    common::ShowStagedProgress(msg);
    return true;
}

}  // namespace analysis

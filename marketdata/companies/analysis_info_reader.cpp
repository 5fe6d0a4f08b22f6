/*
 * Stores analysis records as one variable-length text per Field element, with nothing between
 * records, and reads whole files of them back. ReadAnalysisRecords reads the file's bytes at once
 * and parses records until none remain; AMNCM50M runs such a read under its own procedure id and
 * drops the records.
 */
#include "marketdata/companies/analysis_info_reader.h"

#include <stdexcept>

#include "common/files/data_file.h"
#include "common/files/text_file_io.h"
#include "common/logs/logs.h"
#include "common/state/procedure_guard.h"
#include "common/state/run_state.h"
#include "platform/files/record_io.h"

namespace marketdata {

void WriteAnalysisRecord(platform::RecordWriter& out, const AnalysisRec& rec) {
    // The field count per record comes from Field's size alone, so writer and reader must share
    // it.
    for (const std::string& field : rec.Field) out.VarText(field);
}

void ReadAnalysisRecord(platform::RecordReader& in, AnalysisRec& rec) {
    for (std::string& field : rec.Field) in.VarText(field);
}

bool ReadAnalysisRecords(long fileNumber, long procIdx, common::EnvRec& env, std::vector<AnalysisRec>& recs,
                         const AnalysisRecordProgress& afterRecord) {
    recs.clear();
    std::string path;
    if (!common::FindDataFile(fileNumber, procIdx, 0, "", "", env, path)) return false;
    const std::string bytes = common::ReadFileBytes(path);
    platform::RecordReader in(bytes);
    while (in.remaining() > 0) {
        const std::size_t start = in.position();
        try {
            // The record is read in place into a new element; if the bytes run out partway, that
            // element is removed below.
            ReadAnalysisRecord(in, recs.emplace_back());
        } catch (const std::out_of_range&) {
            recs.pop_back();
            const common::RunState& state = common::State();
            common::WriteErrorLog(state.errorLogOn, state.procedureId, common::log_tag::kWarning, "00",
                                  "分析情報の末尾の不完全なレコードを読み飛ばしました。　" + path + "　" +
                                      std::to_string(recs.size() + 1) + "件目　" +
                                      std::to_string(bytes.size() - start) + "バイト");
            break;
        }
        if (afterRecord) afterRecord(recs.size());
    }
    return true;
}

bool AMNCM50M(common::EnvRec& env) {
    common::ProcedureIdGuard guard("AMNCM50M");
    std::vector<AnalysisRec> recs;
    // The result is ignored: true is returned even when the file is missing.
    ReadAnalysisRecords(kAnalysisInfoFileNumber, 0, env, recs);
    return true;
}

}  // namespace marketdata

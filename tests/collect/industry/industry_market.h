/*
 * Builds code-master records for industries and their member stocks, and writes the code master,
 * the members' daily series and the market calendar into the program folder that `env` points at.
 * A test writes the master with WriteMaster, then the calendar and series files. Those files are
 * found through the same paths that SeriesPath and BuildDataFilePath derive from `env`.
 */
#pragma once
// The code-master records and files that an industry-series build finds in a
// program folder: industries, their member stocks, the members' daily series
// and the market calendar.
#include <initializer_list>
#include <string>

#include "collect/prices/price_row_files.h"
#include "common/files/data_file.h"
#include "marketdata/companies/code_master.h"
#include "marketdata/prices/price_series.h"
#include "tests/support/file_bytes.h"

namespace collect_test {

inline marketdata::CdmRec MarketRecord(const std::string& category, const std::string& code, const std::string& name) {
    marketdata::CdmRec rec;
    // Every record starts from InitCdmRec's defaults; only the key and the name slot are set
    // afterwards.
    marketdata::InitCdmRec(rec, 1);
    rec.Key.Market = "JPN";
    rec.Key.Category = category;
    rec.Key.CorpCode = code;
    rec.InfoText[171 - 133] = name;
    return rec;
}

// A sector ("0050") or research-provider industry ("0060") never built.
inline marketdata::CdmRec IndustryRecord(const std::string& category, const std::string& code,
                                         const std::string& name) {
    marketdata::CdmRec rec = MarketRecord(category, code, name);
    rec.Term[1] = {"1900/01/01", "1900/01/01"};
    return rec;
}

inline marketdata::CdmRec MemberStock(const std::string& code, const std::string& sector, const std::string& research,
                                      const std::string& unitShares) {
    // The name is "銘柄" plus the code, so for stock 2002 the run log names it "銘柄：2002(銘柄2002)".
    marketdata::CdmRec rec = MarketRecord("1000", code, "銘柄" + code);
    rec.Key.IndCode0050 = sector;
    rec.Key.IndCode0060 = research;
    // Unit shares stay text, so a test can pass "" or an oversized number to make the build log
    // the member and leave it out.
    rec.InfoText[139 - 133] = unitShares;
    return rec;
}

inline void WriteMaster(common::EnvRec& env, marketdata::CdmTbl tbl) {
    // The record count passed is the table's size, so every record given is written.
    marketdata::WriteCodeMaster(1, 0, 0, "", "", static_cast<long>(tbl.size()), env, tbl);
}

inline std::string SeriesPath(common::EnvRec& env, const std::string& category, const std::string& code,
                              const std::string& extension) {
    marketdata::Key key;
    key.Market = "JPN";
    key.Category = category;
    key.CorpCode = code;
    // A path is derived from market, category and code, so a stock's series and an industry's
    // series differ only in those two fields and the extension.
    return common::BuildDataFilePath(1014, 0, 0, marketdata::PriceFileNamePart(key, "D"), extension, env);
}

// The daily series of stock `code`, one line a row.
inline void WriteSeries(common::EnvRec& env, const std::string& code, std::initializer_list<const char*> lines) {
    std::string bytes;
    // Every line, the last one included, ends in CRLF.
    for (const char* line : lines) bytes += std::string(line) + "\r\n";
    testsupport::WriteBytes(SeriesPath(env, "1000", code, ".txt"), bytes);
}

inline void WriteCalendar(common::EnvRec& env, const std::string& dates) {
    testsupport::WriteBytes(common::BuildDataFilePath(collect::kCalendarFileNumber, 0, 0, "", "", env), dates);
}

}  // namespace collect_test

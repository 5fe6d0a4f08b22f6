#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "analysis/results/judge_list.h"
#include "analysis/results/kagi_judge_rec.h"
#include "platform/files/record_io.h"

namespace analysis {

// The stored part of a judgement record (kKagiJudgeRecSize bytes); the
// derived list part is neither written nor read.
void WriteJudgeRecord(platform::RecordWriter& out, const KagiJudgeRec& rec);
void ReadJudgeRecord(platform::RecordReader& in, KagiJudgeRec& rec);

// The judgement date of one stored record, read without the rest of it.
double StoredJudgeDate(std::string_view record);

// What the list part of one stored record is derived from, read straight
// from its bytes without the rest of it: the gathering and the tally read
// nothing else of the tens of thousands of records of a market.
void ReadJudgeKeySource(std::string_view record, JudgeKeySource& source);

// Sets the sequence and block numbers in one stored record's bytes, leaving
// every other byte as it stands.
void StoreSortPlace(char* record, std::int32_t sequence, std::int32_t block);

// Sets the sequence number in one stored record's bytes, leaving every other
// byte as it stands.
void StoreSequenceNumber(char* record, std::int32_t sequence);

// The stored parts of `recs`, back to back.
std::string JudgeRecordBytes(std::span<const KagiJudgeRec> recs);

}  // namespace analysis

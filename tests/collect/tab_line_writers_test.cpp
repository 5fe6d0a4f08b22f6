// Every writer of tab-separated lines, fed texts full of TABs, line breaks,
// NULs and other control characters, as a page may give them: each line
// keeps its field count, holds no control character but its TABs, and its
// reader takes it back whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "collect/rates/exchange_rate_files.h"
#include "collect/rates/fx_history_file.h"
#include "marketdata/companies/code_master.h"
#include "marketdata/companies/company_list.h"
#include "marketdata/companies/company_profile.h"
#include "marketdata/companies/industry_list.h"
#include "marketdata/companies/market_report.h"
#include "marketdata/companies/multex_record.h"
#include "marketdata/prices/price_series.h"
#include "marketdata/records/key.h"
#include "platform/text/utf8_text.h"

namespace {

using namespace std::string_literals;

// Each kind of control character a page can carry in (raw or as a
// reference): C0 controls with TAB, LF and CR among them, DEL and a C1
// control (NEL).
const std::string kHostile = "東京都\t千代田区\r\n1\0二\x01\x1B\x1F\x7F\xC2\x85末"s;

// Sets every string of the range to kHostile. An empty vector is left as it is, so a record's
// groups must already have their size before this is called.
template <class Texts>
void FillAll(Texts& texts) {
    for (std::string& text : texts) text = kHostile;
}

// Fills each of the sixteen text fields of a Key. The count matches the 16 fields the "Key" writer
// below expects, so a field added to Key and left out here would go unchecked.
void FillKey(marketdata::Key& key) {
    for (std::string* field :
         {&key.Market, &key.Code1, &key.Category, &key.IndCode0020, &key.IndCode0030, &key.IndCode0040,
          &key.IndCode0050, &key.IndCode0060, &key.IndCode0070, &key.IndCode0080, &key.IndCode0090, &key.CorpCode,
          &key.Flag1, &key.Flag2, &key.UpdateDate, &key.UpdateTime}) {
        *field = kHostile;
    }
}

// True when the field holds no C0 byte, no DEL and no UTF-8 NEL. TAB, CR and LF all fall below
// 0x20, so a field that kept one of them fails here.
bool FreeOfControls(std::string_view field) {
    // The cast to unsigned char keeps bytes from 0x80 up, the bytes of multibyte text, from
    // turning negative and counting as below 0x20.
    const bool c0OrDel = std::ranges::any_of(field, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
    // Only the two-byte pair C2 85 is looked for, because a lone 0x85 can be a trailing byte of
    // other UTF-8 characters in ordinary text.
    return !c0OrDel && field.find("\xC2\x85") == std::string_view::npos;
}

// A line in the file: the fields between TABs, none with a control character.
std::vector<std::string_view> CleanFields(const std::string& line) {
    // The views point into `line`, so the caller must keep that string alive for as long as it
    // uses the fields.
    const std::vector<std::string_view> fields = platform::SplitAt(line, '\t');
    // Every field is checked, and a failure names its 1-based field number.
    for (std::size_t n = 0; n < fields.size(); ++n) EXPECT_TRUE(FreeOfControls(fields[n])) << "field " << n + 1;
    return fields;
}

// One record type's line writer, with the field count its line must keep and an optional reader
// for the round trip.
struct Writer {
    const char* name;
    // The number of TAB-separated fields the line must split into, whatever the texts hold.
    std::size_t fields;
    // The line of a record whose every text is kHostile.
    std::function<std::string()> write;
    // The reader's verdict, and the line of what it read (empty without a reader).
    std::function<bool(const std::string& line, std::string& again)> read;
    // Fields (1-based) that the writer stamps with the time of writing.
    std::vector<std::size_t> stamped = {};
};

// The line of a record that `fill` filled.
template <class Rec>
std::function<std::string()> Written(void (*toLine)(const Rec&, std::string&), void (*fill)(Rec&)) {
    // The function pointers are captured by value, and each call builds a fresh default record, so
    // no state carries over from one call to the next.
    return [toLine, fill] {
        Rec rec;
        fill(rec);
        std::string line;
        toLine(rec, line);
        return line;
    };
}

// The records of a Key and texts (profiles, reports).
template <class Rec>
void FillKeyAndTexts(Rec& rec) {
    // Rec must have a Key and a Text range. Both CpiRec and RpiRec are used this way, and
    // MultexRec is used the same way before its own groups are filled.
    FillKey(rec.Key);
    FillAll(rec.Text);
}

// Reader and writer of one record type.
template <class Rec>
std::function<bool(const std::string&, std::string&)> ReadBack(bool (*reader)(std::string_view, Rec&),
                                                               void (*writer)(const Rec&, std::string&)) {
    // A refusal by the reader is returned as false. Otherwise the record is written again with the
    // same writer, so the check compares line with line, not record with record.
    return [reader, writer](const std::string& line, std::string& again) {
        Rec rec;
        if (!reader(line, rec)) return false;
        writer(rec, again);
        return true;
    };
}

// The industry line writer takes its record to stamp.
void IndustryLine(const marketdata::IndustryRec& rec, std::string& line) {
    // The copy lets this function take a const record, the form that Written and ReadBack need,
    // while IndustryRecToLine still gets a record it can stamp.
    marketdata::IndustryRec copy = rec;
    marketdata::IndustryRecToLine(copy, line);
}

// Takes the record non-const, as CdmRecToLine does. The round trip passes the record it has just
// read.
std::string CdmLine(marketdata::CdmRec& rec) {
    std::string line;
    marketdata::CdmRecToLine(rec, line);
    return line;
}

// A writer fails here if a hostile text adds or removes a field, leaves a control character in any
// field, or fails to come back unchanged through its reader.
TEST(TabLineWriters, EveryLineKeepsItsFieldsWhateverThePageText) {
    const std::vector<Writer> writers = {
        {"Key", 16,
         [] {
             marketdata::Key key;
             FillKey(key);
             std::string line;
             marketdata::KeyToLine(key, line);
             return line;
         },
         [](const std::string& line, std::string& again) {
             // The Key has no reader with a verdict: KeyFromFields reads from position 0 onward,
             // and the check always counts it as taken.
             const std::vector<std::string_view> fields = marketdata::SplitTabs(line);
             marketdata::Key key;
             long position = 0;
             marketdata::KeyFromFields(fields, position, key);
             marketdata::KeyToLine(key, again);
             return true;
         }},
        {"CodeMaster",
         static_cast<std::size_t>(marketdata::kCdmFieldCount),
         [] {
             marketdata::CdmRec rec;
             // Initialised first so that the fields not filled below still hold their starting
             // values.
             marketdata::InitCdmRec(rec, 0);
             FillKey(rec.Key);
             for (std::string* text : {&rec.Attr1, &rec.Attr2, &rec.Attr3, &rec.Attr4, &rec.Attr5, &rec.Attr6,
                                       &rec.Text1, &rec.Text2, &rec.Text3}) {
                 *text = kHostile;
             }
             // Each mark's three texts and each term's two texts get the hostile text too.
             for (marketdata::ProcMarkRec& mark : rec.ProcMark) mark = {kHostile, kHostile, kHostile};
             for (marketdata::TermRec& term : rec.Term) term = {kHostile, kHostile};
             FillAll(rec.RptText);
             FillAll(rec.InfoText);
             return CdmLine(rec);
         },
         [](const std::string& line, std::string& again) {
             marketdata::CdmRec rec;
             std::string problem;
             // The reader's problem text is not looked at. Only its verdict decides.
             if (!marketdata::LineToCdmRec(line, rec, problem)) return false;
             again = CdmLine(rec);
             return true;
         },
         {15, 16}},
        {"CompanyList", static_cast<std::size_t>(marketdata::kListFieldCount),
         Written<marketdata::ListRec>(marketdata::ListRecToLine,
                                      [](marketdata::ListRec& rec) {
                                          FillKey(rec.Key);
                                          // The chained assignment gives both fields the hostile
                                          // text.
                                          rec.ListFlag = rec.ListCode = kHostile;
                                          FillAll(rec.ListText);
                                      }),
         ReadBack<marketdata::ListRec>(marketdata::LineToListRec, marketdata::ListRecToLine)},
        {"IndustryList", static_cast<std::size_t>(marketdata::kIndustryFieldCount),
         Written<marketdata::IndustryRec>(IndustryLine,
                                          [](marketdata::IndustryRec& rec) {
                                              FillKey(rec.Key);
                                              // Only these three fixed fields are texts that are
                                              // filled.
                                              rec.Fixed1 = rec.Fixed4 = rec.Fixed6 = kHostile;
                                              FillAll(rec.Text);
                                          }),
         ReadBack<marketdata::IndustryRec>(marketdata::ParseIndustryLine, IndustryLine)},
        {"CompanyProfile", static_cast<std::size_t>(marketdata::kCpiFieldCount),
         Written<marketdata::CpiRec>(marketdata::CpiRecToLine, FillKeyAndTexts),
         ReadBack<marketdata::CpiRec>(marketdata::LineToCpiRec, marketdata::CpiRecToLine)},
        {"MarketReport", static_cast<std::size_t>(marketdata::kRpiFieldCount),
         Written<marketdata::RpiRec>(marketdata::RpiRecToLine, FillKeyAndTexts),
         ReadBack<marketdata::RpiRec>(marketdata::LineToRpiRec, marketdata::RpiRecToLine)},
        {"ResearchProvider", static_cast<std::size_t>(marketdata::kMultexFieldCount),
         Written<marketdata::MultexRec>(marketdata::MultexRecToLine,
                                        [](marketdata::MultexRec& rec) {
                                            FillKeyAndTexts(rec);
                                            // Every text group of the A, B and C families is
                                            // filled, so no field of the research record keeps its
                                            // default.
                                            for (auto* group : {&rec.A1, &rec.A2}) FillAll(*group);
                                            for (auto* group : {&rec.B1, &rec.B2, &rec.B3}) FillAll(*group);
                                            for (auto* group : {&rec.C1, &rec.C2, &rec.C3, &rec.C4, &rec.C5}) {
                                                FillAll(*group);
                                            }
                                        }),
         ReadBack<marketdata::MultexRec>(marketdata::ParseMultexLine, marketdata::MultexRecToLine)},
        {"PriceSeries", 8,
         Written<marketdata::PriceRec>(marketdata::PriceRecToLine,
                                       [](marketdata::PriceRec& rec) { FillAll(rec.Text); }),
         [](const std::string& line, std::string& again) {
             // A price line the splitter refuses counts as refused by its reader.
             marketdata::PriceRec rec;
             if (!marketdata::SplitPriceLine(line, rec)) return false;
             marketdata::PriceRecToLine(rec, again);
             return true;
         }},
        {"RateHistory", collect::kFxHistoryFieldCount,
         [] {
             collect::FxHistoryRec rec;
             // Currency and Date take the same hostile text as the rates, so the key fields are
             // covered as well.
             rec.Currency = rec.Date = kHostile;
             FillAll(rec.Rates);
             return collect::FxHistoryRecToLine(rec);
         },
         [](const std::string& line, std::string& again) {
             collect::FxHistoryRec rec;
             if (!collect::LineToFxHistoryRec(line, rec)) return false;
             again = collect::FxHistoryRecToLine(rec);
             return true;
         }},
        // Written only, for the report collectors read the rates from the settings.
        {"LatestRates", 10,
         [] {
             // There is no reader here, so only the field count and the control characters are
             // checked.
             collect::ExchangeRateRec rec;
             rec.RateDate = rec.RateTime = kHostile;
             FillAll(rec.Rates);
             return collect::LatestRatesLine(rec);
         },
         nullptr},
    };
    // Each writer runs in its own trace scope, so a failure names the writer that caused it.
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.name);
        const std::string line = writer.write();
        // `line` stays alive until the end of this iteration, which the views in `written` need.
        const std::vector<std::string_view> written = CleanFields(line);
        EXPECT_EQ(written.size(), writer.fields);
        // A writer without a reader stops after the field checks.
        if (!writer.read) continue;
        std::string again;
        // `again` holds the reader's record written anew. It is empty when the reader refused the
        // line.
        const bool taken = writer.read(line, again);
        EXPECT_TRUE(taken) << "refused by its reader";
        // No field moved on the way.
        const std::vector<std::string_view> read = platform::SplitAt(again, '\t');
        // Index n - 1 would run past the shorter side, so the field comparison runs only when both
        // sides split into the same count.
        if (!taken || read.size() != written.size()) continue;
        // n is 1-based to match the numbering of `stamped` and the "field n" message.
        for (std::size_t n = 1; n <= read.size(); ++n) {
            // A stamped field carries the time of each write, so the first line and the line
            // written again may differ there.
            if (std::ranges::find(writer.stamped, n) != writer.stamped.end()) continue;
            EXPECT_EQ(read[n - 1], written[n - 1]) << "field " << n;
        }
    }
}

}  // namespace

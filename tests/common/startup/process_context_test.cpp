/*
 * Checks that SetProcessContext turns a process index and a country index into the shared context
 * in common::State(): process number, name, id, currency, result file number and address
 * templates. It also checks that the number, name and id are copied into the settings. The first
 * test applies a table of pairs in order, so each call overwrites what the previous row left. The
 * second test uses a folder built with the true flag and checks a different profile address and a
 * country that has no row.
 */
#include "common/startup/process_context.h"

#include <gtest/gtest.h>

#include "common/settings/settings.h"
#include "common/state/run_state.h"
#include "tests/support/program_folder.h"

namespace {

// One expected row: the two indexes passed in and the context values they should produce.
struct ContextCase {
    long processIndex;
    long countryIndex;
    // Tens and units follow the two indexes, as the rows show: (4, 2) gives 42, (8, 0) gives 80,
    // (10, 6) gives 106 and (11, 4) gives 114.
    long processNumber;
    const char* processName;
    const char* processId;
    long resultFile;
    const char* currency;
    const char* url1;
    // Only one row sets a second template. The loop never compares it; it is checked once after
    // the loop.
    const char* url2;
};

TEST(ProcessContext, EveryRowOfTheTable) {
    testsupport::ProgramFolder folder;
    // The domestic templates of processes 41, 51 and 61 are built from this setting's value.
    common::WriteSetting("MirControl\\HpGet\\SitePortal", "portal.test");
    const ContextCase cases[] = {
        {1, 1, 11, "株価時系列データ（国内）", "AHPRI000", 0, "JPY", "", ""},
        {2, 3, 23, "罫線・鉤足（米国）", "AKAGI000", 40001, "USD", "", ""},
        {3, 2, 32, "棒足データ（中国）", "ABOAS000", 40001, "CNY", "", ""},
        {4, 1, 41, "企業一覧（国内）", "ALIST000", 1003, "JPY", "http://portal.test/fundamental/?s=@Code@", ""},
        {4, 2, 42, "企業一覧（中国）", "ALIST000", 1004, "CNY", "http://ChinaStock.invalid/data/info.cgi?code=@Code@",
         ""},
        {4, 3, 43, "企業一覧（米国）", "ALIST000", 1006, "USD", "http://UsQuote.invalid/MnQuote/", ""},
        {5, 1, 51, "企業情報（国内）", "ACORP000", 1007, "JPY", "http://portal.test/fundamental/?s=@Code@", ""},
        {5, 2, 52, "企業情報（中国）", "ACORP000", 1008, "CNY", "http://ChinaStock.invalid/data/info.cgi?code=@Code@",
         ""},
        {6, 1, 61, "マーケット速報（国内）", "AREPT000", 1011, "JPY", "http://portal.test/q?s=@Code@&d=t", ""},
        {6, 2, 62, "マーケット速報（中国）", "AREPT000", 1012, "CNY",
         "http://ChinaStock.invalid/data/code.cgi?market=&code=@Code@",
         "http://ChinaStock.invalid/data/zaimu.cgi?market=&code=@Code@"},
        {6, 3, 63, "マーケット速報（米国）", "AREPT000", 1013, "USD", "http://UsPortal.invalid/q?s=@Code@", ""},
        {7, 1, 71, "ロイター業種", "AMLTX000", 1002, "JPY",
         "http://Report.invalid/report/sector33/brand_report/@Code@.html", ""},
        {8, 0, 80, "制御情報（全国）", "ACRCM000", 1002, "ALL",
         "http://Report.invalid/report/sector33/brand_report/@Code@.html", ""},
        {9, 1, 91, "分析データ（国内）", "AMNIG000", 1002, "JPY",
         "http://Report.invalid/report/sector33/brand_report/@Code@.html", ""},
        {10, 6, 106, "銘柄登録（英国）", "AUSCM000", 1002, "GBP",
         "http://Report.invalid/report/sector33/brand_report/@Code@.html", ""},
        {11, 4, 114, "為替情報", "AEXCG000", 1017, "HKD",
         "http://ChinaStock.invalid/exchange/index.cgi?mode=table&type=@Country@&next=@Next@", ""},
        {11, 5, 115, "為替情報", "AEXCG000", 1017, "TWD",
         "http://ChinaStock.invalid/exchange/index.cgi?mode=table&type=@Country@&next=@Next@", ""},
    };
    // Rows are applied in order: a process without addresses keeps the previous ones.
    for (const ContextCase& c : cases) {
        // Each call replaces the context held in the shared state, so a later row can only see
        // what the call left there.
        common::SetProcessContext(c.processIndex, c.countryIndex);
        const common::ProcessContext& context = common::State().context;
        // Failures inside the loop are tagged with the row's process number, so a mismatch names
        // its row.
        SCOPED_TRACE(c.processNumber);
        EXPECT_EQ(context.processNumber, c.processNumber);
        EXPECT_EQ(context.processName, c.processName);
        EXPECT_EQ(context.processId, c.processId);
        EXPECT_EQ(context.currencyCode, c.currency);
        EXPECT_EQ(context.resultFileNumber, c.resultFile);
        EXPECT_EQ(context.urlTemplate1, c.url1);
        // The process number is stored a second time, directly on the run state, and must agree
        // with the context.
        EXPECT_EQ(common::State().processNumber, c.processNumber);
        EXPECT_EQ(common::ReadSetting("MirControl\\Common\\ProcName"), c.processName);
        // ProcFile holds the process number as decimal text; 106 is stored as "106".
        EXPECT_EQ(common::ReadSetting("MirControl\\Common\\ProcFile"), std::to_string(c.processNumber));
        EXPECT_EQ(common::ReadSetting("MirControl\\Common\\ProcId"), c.processId);
    }
    // The loop ended on (11, 5), so (6, 2) is selected again to check that its second template is
    // filled.
    common::SetProcessContext(6, 2);
    EXPECT_EQ(common::State().context.urlTemplate2, "http://ChinaStock.invalid/data/zaimu.cgi?market=&code=@Code@");
}

// In this folder variant, domestic processes 4 and 5 share one profile address instead of the
// setting-based templates.
TEST(ProcessContext, KorvaneProfilePage) {
    testsupport::ProgramFolder folder(true);
    common::SetProcessContext(5, 1);
    EXPECT_EQ(common::State().context.urlTemplate1, "http://Portal.invalid/biz/fundamental/@Code@.html");
    common::SetProcessContext(4, 1);
    EXPECT_EQ(common::State().context.urlTemplate1, "http://Portal.invalid/biz/fundamental/@Code@.html");
    // Country 4 has no entry for process 4. The name is still built, but the result file number is
    // not changed, so 1003 from the (4, 1) call stays.
    common::SetProcessContext(4, 4);
    EXPECT_EQ(common::State().context.processName, "企業一覧（香港）");
    EXPECT_EQ(common::State().context.resultFileNumber, 1003);  // unlisted country: kept from before
}

}  // namespace

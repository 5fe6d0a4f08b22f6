// The company page readers take whatever a site serves: seeded mutations of
// every reader's own pages must be checked and, where a start is found, read
// without a throw or a crash (a start may lie below the last row: the readers
// count their rows from a mark, and a cut page may end before them).
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "collect/company_pages/cn_profile_page.h"
#include "collect/company_pages/cn_quote_page.h"
#include "collect/company_pages/jp_profile_page.h"
#include "collect/company_pages/jp_quote_page.h"
#include "collect/company_pages/research_report_page.h"
#include "collect/company_pages/us_quote_page.h"
#include "marketdata/companies/code_master.h"
#include "marketdata/companies/company_profile.h"
#include "marketdata/companies/market_report.h"
#include "marketdata/companies/multex_record.h"
#include "tests/collect/laid_out_page.h"
#include "tests/collect/page_mutation.h"
#include "tests/support/profile_pages.h"
#include "tests/support/program_folder.h"
#include "tests/support/quote_pages.h"
#include "tests/support/research_pages.h"

namespace {

using collect::PageCellTable;

// Checks the page and reads it from the start found; false when the check found none.
using Reader = std::function<bool(const marketdata::CdmRec&, const PageCellTable&)>;

template <typename Check, typename Parse>
Reader QuoteReader(Check check, Parse parse) {
    return [=](const marketdata::CdmRec& company, const PageCellTable& table) {
        std::int32_t row = 0, col = 0;
        if (check(table, row, col) <= 0) return false;
        marketdata::RpiRec rpi;
        parse(company, rpi, table, row, col);
        return true;
    };
}

struct ReaderCase {
    const char* name;
    std::string page;
    Reader read;
};

std::vector<ReaderCase> Cases() {
    using namespace testsupport;
    return {
        {"jp quote", JapanQuotePage("1301", "極洋"),
         QuoteReader(collect::CheckJapanQuotePage, collect::ParseJapanQuote)},
        {"us quote", UsQuotePage("AAPL", "Apple"), QuoteReader(collect::CheckUsQuotePage, collect::ParseUsQuote)},
        {"cn quote", ChinaQuotePage("0005", "HSBC"),
         QuoteReader(collect::CheckChinaQuotePage, collect::ParseChinaQuote)},
        {"cn financials", ChinaFinancialsPage("0005"),
         QuoteReader(collect::CheckChinaFinancialsPage, collect::ParseChinaFinancials)},
        {"jp profile", JapanProfilePage("1301", "極洋"),
         [](const marketdata::CdmRec& company, const PageCellTable& table) {
             marketdata::CpiRec profile;
             std::int32_t row = 0, col = 0;
             if (collect::CheckJapanProfilePage(table, profile, row, col) <= 0) return false;
             collect::ParseJapanProfile(company, profile, table, row, col);
             return true;
         }},
        {"cn profile", ChinaProfilePage("0005", "HSBC"),
         [](const marketdata::CdmRec& company, const PageCellTable& table) {
             marketdata::CpiRec profile;
             std::int32_t row = 0, col = 0;
             if (collect::CheckChinaProfilePage(table, row, col) <= 0) return false;
             collect::ParseChinaProfile(company, profile, table, row, col);
             return true;
         }},
        {"research report", ResearchReportPage("1301", "極洋"),
         [](const marketdata::CdmRec& company, const PageCellTable& table) {
             std::int32_t row = 0, col = 0;
             if (collect::CheckReportPage(table, row, col) <= 0) return false;
             marketdata::MultexRec rec;
             collect::ParseResearchReportPage(company, table, rec);
             return true;
         }},
    };
}

TEST(PageReadersRobustness, MutatedPagesAreCheckedAndReadWithoutAThrow) {
    testsupport::ProgramFolder folder;
    marketdata::CdmRec company;
    marketdata::InitCdmRec(company, 1);
    std::mt19937 random(20261212);
    for (const ReaderCase& c : Cases()) {
        // The page as served is found, so the mutations start from a read page.
        const collect_test::LaidOutPage served = collect_test::LayOutPage(c.page);
        ASSERT_TRUE(c.read(company, served.text)) << c.name;
        long found = 0;
        for (int round = 0; round < 300; ++round) {
            const collect_test::LaidOutPage page = collect_test::LayOutPage(collect_test::MutatePage(c.page, random));
            bool read = false;
            ASSERT_NO_THROW(read = c.read(company, page.text)) << c.name << ", round " << round;
            found += read ? 1 : 0;
        }
        // Most mutations leave the start in place: the readers were truly exercised.
        EXPECT_GT(found, 30) << c.name;
    }
}

}  // namespace

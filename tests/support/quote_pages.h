#pragma once
// Quote pages of the three markets as their sites lay them out, with values
// derived from the company's code so that a test can predict them. Their
// prices are true ones: the low at or below the open and the trade, the high
// at or above them. Names must hold no blank (the Japanese title is split at
// blanks).
#include <map>
#include <string>

#include "tests/support/page_statement.h"

namespace testsupport {

// The figures a generated page shows, as plain numbers (no commas).
struct QuoteFigures {
    std::string price;
    std::string change;  // signed
    std::string previousClose;
    std::string volume;
    bool missingMarks = false;  // "---" in place of several figures
};

// Page texts by label ("始値", "Day's Range:") in place of the page's own
// values: in the cell below the label on the Japanese portal, right of it on
// the other sites.
using QuoteValues = std::map<std::string, std::string>;
// The key of QuoteValues that sets the China page's quote time, the cell
// above "現在値" ("2024/03/01 16:08:00" unless set).
inline constexpr const char* kChinaQuoteTime = "quote time";

// Codes whose last digit is 9 show "---" for PER, EPS, unit shares and the
// trade ("--- ---", so no price).
QuoteFigures QuoteFiguresOf(const std::string& code);

// A Japanese portal's quote page: the start cell "現在の日時 ... name
// 【market：code】" (plainly "name 第一市場:code"), then rows of labels each
// with its value below. The trade is today at 15:00; the market is "東証1部";
// the fiscal month is March 2024, written "2024年3月", "2024年3月期" or in
// wide digits by turns of the code.
std::string JapanQuotePage(const std::string& code, const std::string& name, const PageStatement& statement = {},
                           const QuoteValues& values = {});
std::string JapanQuoteMissingPage();
// The same page with "---" for every figure (the units kept), as the portal
// shows a stock it has no trade of.
std::string JapanQuoteDashesPage(const std::string& code, const std::string& name);

// A China-stock site's quote page: its title "name(code) 株価" (plainly
// "name 株価"), the breadcrumb "> 中国株・企業情報", the heading "株価速報 name
// code", labels with values to their right, the volume in millions
// ("12.5M"), the market value "1.2B", currency 香港ドル and its yen rate 19.5.
std::string ChinaQuotePage(const std::string& code, const std::string& name, const PageStatement& statement = {},
                           const QuoteValues& values = {});
// Its financials page, titled "財務(code)" (plainly "財務"), its code
// (without the "^" it may be asked with) right of "証券コード", figures in
// millions of 香港ドル; shares issued "<n> 百万株" with tradable A shares
// 60 % and B shares 10 % of them.
std::string ChinaFinancialsPage(const std::string& code, const PageStatement& statement = {});
std::string ChinaQuoteMissingPage();
// The financials page of a stock the site has no financials of.
std::string ChinaNoFinancialsPage(const std::string& code);

// A US portal's quote page: "Finance Search", the name cell left of
// "Edit" ("name (NasdaqGS:code)", plainly "name - NasdaqGS:code"), labels
// with values to their right, the trade dated Mar 1, 2024, market cap "1.2B".
std::string UsQuotePage(const std::string& code, const std::string& name, const PageStatement& statement = {},
                        const QuoteValues& values = {});
std::string UsQuoteMissingPage();

}  // namespace testsupport

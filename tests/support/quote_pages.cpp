/*
 * Builds the HTML of the Japanese, China and US quote pages from figures derived only from the
 * company code, so a test can predict every value. CodeNumber folds the code into a number, and
 * QuoteFiguresOf turns that number into price, change, previous close and volume. Each page
 * function parses those figures back, lays out label and value cells as table rows, lets
 * WithValues overwrite cells beside chosen labels, and wraps the table with Page. The
 * PageStatement decides how the code appears and, through WithAside, what surrounds the table;
 * nothing is kept between calls.
 */
#include "tests/support/quote_pages.h"

#include <algorithm>
#include <string>
#include <vector>

namespace testsupport {

namespace {

using Row = std::vector<std::string>;

// Keeps the running number below 100003 before adding each byte, so the result is never negative
// and stays under 100003 + 256; "AB" gives 65, then 65 * 31 % 100003 + 66 = 2081. An empty code
// gives 0.
long CodeNumber(const std::string& code) {
    long number = 0;
    for (const char c : code) number = number * 31 % 100003 + static_cast<unsigned char>(c);
    return number;
}

// "1234567" as "1,234,567".
std::string Grouped(long value) {
    // Groups the magnitude and puts the sign back in front; commas go in from the right, so
    // "1234567" gets one at 4 and then at 1, and three digits or fewer get none.
    std::string digits = std::to_string(value < 0 ? -value : value);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return (value < 0 ? "-" : "") + digits;
}

// Zero counts as positive, so 0 shows "+0"; negatives keep the minus std::to_string writes.
std::string Signed(long value) { return (value >= 0 ? "+" : "") + std::to_string(value); }

// Cells go in as given, without escaping; rows may differ in length.
std::string Table(const std::vector<Row>& rows) {
    std::string html = "<table>";
    for (const Row& row : rows) {
        html += "<tr>";
        for (const std::string& cell : row) html += "<td>" + cell + "</td>";
        html += "</tr>";
    }
    return html + "</table>";
}

std::string Page(const std::string& title, const std::string& body) {
    return "<html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body>" + body + "</body></html>";
}

// The rows with the texts of `values` in the value cells of their labels:
// below the label, else right of it.
std::vector<Row> WithValues(std::vector<Row> rows, const QuoteValues& values, bool below) {
    // A value is written only where the target cell exists, so a label in the last row (below) or
    // last column (right) takes none. The loop also visits cells it has just rewritten, so a value
    // text equal to another label acts as that label.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const auto value = values.find(rows[r][c]);
            if (value == values.end()) continue;
            const std::size_t row = below ? r + 1 : r;
            const std::size_t col = below ? c : c + 1;
            if (row < rows.size() && col < rows[row].size()) rows[row][col] = value->second;
        }
    }
    return rows;
}

// Only a final '9' counts, so "1239" shows dashes, "1293" does not, and an empty code never does.
bool Missing(const std::string& code) { return !code.empty() && code.back() == '9'; }

// March 2024 as the portal writes a fiscal month, in one of three ways.
std::string FiscalMonth(const std::string& code) {
    const char* const forms[] = {"2024年3月", "2024年3月期", "２０２４年３月"};
    // CodeNumber is never negative, so the index is 0, 1 or 2; code "A" (65) gives 65 % 3 = 2, the
    // wide-digit form.
    return forms[CodeNumber(code) % 3];
}

}  // namespace

QuoteFigures QuoteFiguresOf(const std::string& code) {
    // For code "A" (k = 65): price 1000 + 65 * 3 = 1195, change 65 % 41 - 20 = 4, previous close
    // 1191, volume 66 * 12300 = 811800. Price lies in 1000 to 2497 and change in -20 to 20, so the
    // previous close stays positive.
    const long k = CodeNumber(code);
    const long price = 1000 + k % 500 * 3;
    const long change = k % 41 - 20;
    QuoteFigures figures;
    figures.price = std::to_string(price);
    figures.change = std::to_string(change);
    figures.previousClose = std::to_string(price - change);
    figures.volume = std::to_string((k % 97 + 1) * 12300);
    figures.missingMarks = Missing(code);
    return figures;
}

std::string JapanQuotePage(const std::string& code, const std::string& name, const PageStatement& statement,
                           const QuoteValues& values) {
    const QuoteFigures f = QuoteFiguresOf(code);
    // The figures are parsed back from text so the page shows exactly what QuoteFiguresOf reports;
    // shares issued (1 to 50 million) set the market value as price times that count.
    const long price = std::stol(f.price);
    const long change = std::stol(f.change);
    const long previous = std::stol(f.previousClose);
    const long sharesMillions = CodeNumber(code) % 50 + 1;
    const std::string dash = f.missingMarks ? "---" : "";
    // The rate is integer division: code "A" gives 400 / 1191 = 0, so "+4 (+0.00%)", and it never
    // exceeds 2. The open is previous + 2, the high 15 over the larger of open and trade, the low
    // 10 under the smaller of previous and trade.
    const std::vector<Row> rows{
        {"ホーム", "ファイナンス", "企業情報検索", "新規デザイン作成"},
        {"現在の日時 15:10 " + name + " " +
         statement.Either("【東証1部：" + statement.Code(code) + "】", "第一市場:" + statement.Code(code))},
        {"取引値", "前日比", "前日終値", "出来高", "時価総額"},
        {f.missingMarks ? "--- ---" : "15:00 " + Grouped(price),
         Signed(change) + " (" + Signed(change * 100 / previous) + ".00%)", Grouped(previous),
         Grouped(std::stol(f.volume)), Grouped(price * sharesMillions) + "百万円"},
        {"始値", "高値", "安値", "売気配", "買気配"},
        {Grouped(previous + 2), Grouped(std::max(previous + 2, price) + 15), Grouped(std::min(previous, price) - 10),
         Grouped(price + 1), Grouped(price - 1)},
        {"発行済株式数", "配当利回り", "1株配当", "単元株数", "決算年月"},
        {Grouped(sharesMillions * 1000000) + "株", "1.50%", "30.00円", f.missingMarks ? "---株" : "100株",
         FiscalMonth(code)},
        {"株価収益率", "1株利益", "純資産倍率", "1株株主資本"},
        {f.missingMarks ? "---倍" : "(連) 15.20倍", f.missingMarks ? "---円" : "(連) 81.20円", "(連) 1.20倍",
         "(連) 1,000.50円"},
        {"株主資本比率", "株主資本利益率", "総資産利益率", "調整1株益"},
        {"(連) 40.5%", "(連) 8.2%", "(連) 3.1%", "(連) 80.00円"},
    };
    // Values replace the cells below their labels, as this portal puts each value under its label.
    return Page(name + " - 株価", statement.WithAside(Table(WithValues(rows, values, true))));
}

// Takes no statement: the code always shows as 【東証1部：code】 and the table is not passed through
// WithAside.
std::string JapanQuoteDashesPage(const std::string& code, const std::string& name) {
    const std::vector<Row> rows{
        {"ホーム", "ファイナンス", "企業情報検索", "新規デザイン作成"},
        {"現在の日時 15:10 " + name + " 【東証1部：" + code + "】"},
        {"取引値", "前日比", "前日終値", "出来高", "時価総額"},
        {"--- ---", "--- (---%)", "---", "---", "---百万円"},
        {"始値", "高値", "安値", "売気配", "買気配"},
        {"---", "---", "---", "---", "---"},
        {"発行済株式数", "配当利回り", "1株配当", "単元株数", "決算年月"},
        {"---株", "---%", "---円", "---株", "---"},
        {"株価収益率", "1株利益", "純資産倍率", "1株株主資本"},
        {"---倍", "---円", "---倍", "---円"},
        {"株主資本比率", "株主資本利益率", "総資産利益率", "調整1株益"},
        {"---%", "---%", "---%", "---円"},
    };
    return Page(name + " - 株価", Table(rows));
}

std::string JapanQuoteMissingPage() {
    return Page("検索結果", Table({{"ホーム", "ファイナンス"}, {"一致する銘柄はありません。"}}));
}

std::string ChinaQuotePage(const std::string& code, const std::string& name, const PageStatement& statement,
                           const QuoteValues& values) {
    const QuoteFigures f = QuoteFiguresOf(code);
    const long price = std::stol(f.price);
    const long previous = std::stol(f.previousClose);
    // The quote time comes from the kChinaQuoteTime entry rather than a label cell. Prices get
    // fixed decimals on integer figures; the high is the larger of trade and previous close, and
    // the low is 1 below the smaller.
    const auto time = values.find(kChinaQuoteTime);
    const std::vector<Row> rows{
        {"トップ > 中国株・企業情報", "検索"},
        {"株価速報 " + name + " " + statement.Code(code)},
        {time != values.end() ? time->second : "2024/03/01 16:08:00"},
        {"現在値", f.price + ".40", "前日比", f.change, "騰落率", "0.50%"},
        {"前日終値", f.previousClose + ".40", "出来高", "12.5M", "売買単位", "＊売買数量単位：500株"},
        {"始値", f.previousClose, "高値", std::to_string(std::max(price, previous)) + ".80", "安値",
         std::to_string(std::min(price, previous) - 1) + ".10"},
        {"ＰＥＲ", "15.2", "PER_A", "-", "時価総額", "1.2B"},
        {"取引通貨", "香港ドル", "円換算用のレート：19.5"},
    };
    return Page(name + statement.Either("(" + statement.Code(code) + ")", "") + " 株価",
                statement.WithAside(Table(WithValues(rows, values, false))));
}

std::string ChinaFinancialsPage(const std::string& code, const PageStatement& statement) {
    // Issued shares in millions run 100 to 990 in steps of 10; k = 65 gives 750, A shares 750 * 6
    // / 10 = 450 and B shares 75.
    const long issued = (CodeNumber(code) % 90 + 10) * 10;
    // A leading '^' is dropped before the statement writes the code, so "^600" and "600" give the
    // same page.
    const std::string bare = statement.Code(code.starts_with('^') ? code.substr(1) : code);
    const std::vector<Row> rows{
        {"トップ", "中国株・企業情報", "財務"},
        {"証券コード", bare},
        {"決算年月", "2023年12月期(連結)2023/12/31"},
        {"売上高（百万香港ドル）", "609,015"},
        {"純利益（百万香港ドル）", "115,216"},
        {"１株利益（香港ドル）", "12.14"},
        {"純資産（百万香港ドル）", "808,591"},
        {"１株株主資本（香港ドル）", "85.06"},
        {"ＲＯＥ", "14.25%"},
        {"総資産（百万香港ドル）", "1,577,246"},
        {"配　当（香港ドル）", "3.40"},
        {"発行済み株数：" + Grouped(issued) + " 百万株"},
        {"流通Ａ株：" + Grouped(issued * 6 / 10) + " 百万株"},
        {"流通Ｂ株：" + Grouped(issued / 10) + " 百万株"},
    };
    return Page("財務" + statement.Either("(" + bare + ")", ""), statement.WithAside(Table(rows)));
}

// Strips '^' as ChinaFinancialsPage does, but always titles with the code.
std::string ChinaNoFinancialsPage(const std::string& code) {
    const std::string bare = code.starts_with('^') ? code.substr(1) : code;
    return Page("財務(" + bare + ")", Table({{"トップ", "中国株・企業情報", "財務"}, {"財務データがありません"}}));
}

std::string ChinaQuoteMissingPage() {
    return Page("エラー", Table({{"トップ", "検索"}, {"証券コードに間違いがあります。"}}));
}

std::string UsQuotePage(const std::string& code, const std::string& name, const PageStatement& statement,
                        const QuoteValues& values) {
    const QuoteFigures f = QuoteFiguresOf(code);
    const long price = std::stol(f.price);
    const long previous = std::stol(f.previousClose);
    const long change = std::stol(f.change);
    // Written by magnitude with "Down" or "Up"; zero counts as "Up", and the percentage stays
    // 0.50% whatever the change.
    const std::string move =
        (change < 0 ? "Down " : "Up ") + std::to_string(change < 0 ? -change : change) + ".00 (0.50%)";
    const std::vector<Row> rows{
        {"Finance Search", "Home", "Quotes"},
        {name + statement.Either(" (NasdaqGS:" + statement.Code(code) + ")", " - NasdaqGS:" + statement.Code(code)),
         "Edit"},
        {"Last Trade:", f.price + ".50", "Trade Time:", "Mar 1, 2024"},
        {"Change:", move, "Prev Close:", f.previousClose + ".50"},
        {"Open:", f.previousClose, "Bid:", f.price + ".40 x 100", "Ask:", f.price + ".60 x 200"},
        {"Day's Range:",
         std::to_string(std::min(price, previous)) + " - " + std::to_string(std::max(price, previous)) + ".90",
         "52wk Range:", "120.00 - 1,900.00"},
        {"Volume:", Grouped(std::stol(f.volume)), "Avg Vol (3m):", "50,000,000"},
        {"Market Cap:", "1.2B", "P/E (ttm):", "25.3", "EPS (ttm):", "6.82"},
        {"1y Target Est:", "190.00", "Div & Yield:", "0.96 (0.52%)"},
    };
    // The title uses the raw code whatever the statement; values go right of their labels.
    return Page(code + ": Summary", statement.WithAside(Table(WithValues(rows, values, false))));
}

std::string UsQuoteMissingPage() {
    return Page("Lookup", Table({{"Home", "Invalid Ticker Symbol"}, {"Finance Search"}}));
}

}  // namespace testsupport

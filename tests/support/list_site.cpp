/*
 * Serves industry listings for three countries over a loopback page server. Japanese listings are
 * paginated 20 companies to a page and sent as Shift_JIS; US listings are one UTF-8 page; Chinese
 * listings are one EUC-JP page. The Model keeps industries keyed by country and industry code,
 * each with generated or added companies and flags that make it fail, look busy or answer with
 * another industry. Each route takes the mutex and calls Take, which counts the request and
 * applies those flags before the country's page builder writes the HTML. The setters look an
 * industry up with `map::at`, so AddIndustry must come first; IndustryRows gives code-master rows
 * whose address field points at this server.
 */
#include "tests/support/list_site.h"

#include <iconv.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "common/settings/settings.h"
#include "platform/numbers/number_format.h"
#include "platform/text/cp932.h"
#include "tests/collect/page_server.h"

namespace testsupport {

namespace {

// For example, 45 companies make 3 pages: 20, 20 and 5 rows.
constexpr int kJapanPageSize = 20;

std::string Format(long value, const char* format) {
    return platform::FormatNumber(static_cast<double>(value), format);
}

// UTF-8 text in EUC-JP, as the Chinese-stock site writes its pages.
std::string ToEucJp(const std::string& utf8) {
    iconv_t cd = iconv_open("EUC-JP", "UTF-8");
    std::string in = utf8;
    // Japanese characters take 3 bytes in UTF-8 and 2 in EUC-JP, and ASCII takes 1 in both, so
    // twice the input plus 16 leaves room. The result keeps only the bytes iconv wrote.
    std::string out(utf8.size() * 2 + 16, '\0');
    char* src = in.data();
    char* dst = out.data();
    std::size_t left = in.size();
    std::size_t room = out.size();
    iconv(cd, &src, &left, &dst, &room);
    iconv_close(cd);
    out.resize(out.size() - room);
    return out;
}

std::string Html(const std::string& charset, const std::string& title, const std::string& body) {
    return "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + charset + "\"><title>" +
           title + "</title></head><body>\n" + body + "</body></html>\n";
}

// The ticker of the n-th generated US company: "TA", "TB", ..., "TZ", "TBA", ...
std::string Ticker(long n) {
    // Writes base-26 digits, most significant first. 25 gives "Z" and so "TZ"; 26 gives 0 then 1,
    // so "BA" and "TBA"; 27 gives "TBB".
    std::string letters;
    do {
        letters.insert(letters.begin(), static_cast<char>('A' + n % 26));
        n /= 26;
    } while (n > 0);
    return "T" + letters;
}

}  // namespace

struct ListSite::Model {
    struct Industry {
        std::string name;
        std::vector<ListedCompany> companies;
        // A failing industry is answered with status 500.
        bool failing = false;
        // A busy industry gets the busy page with a normal status and no company table.
        bool busy = false;
        // Counts every request for this industry, including failing and redirected ones.
        int requests = 0;
        long listedCount = -1;  // -1: the count of its companies
        PastLast pastLast = PastLast::kNotFoundText;
        std::string served;                // the industry whose pages its addresses answer with; "" its own
        std::optional<std::string> shown;  // the name its pages show; none its name

        const std::string& Shown() const { return shown ? *shown : name; }
    };
    using Key = std::pair<std::string, std::string>;  // country, industry code

    mutable std::mutex mutex;
    std::map<Key, Industry> industries;
    // One counter per country, shared by all its industries, so generated codes never repeat
    // within a country: the first JPN company is 1301, the third 1303.
    std::map<std::string, long> generated;  // per country

    ListedCompany Generate(const std::string& country) {
        const long n = generated[country]++;
        if (country == "JPN") {
            const std::string code = std::to_string(1301 + n);
            return {country, code, "銘柄" + code + "（株）"};
        }
        if (country == "USA") {
            const std::string ticker = Ticker(n);
            // Every third name holds a pair of parentheses of its own.
            return {country, ticker, "Company " + ticker + (n % 3 == 1 ? " (Holdings) Inc" : " Corp")};
        }
        // Every other country gets six-digit codes counting up from 600000.
        const std::string code = std::to_string(600000 + n);
        return {country, code, "中国企業" + code};
    }

    // Serves the page, or 500 for a failing industry; nullptr when unknown.
    Industry* Take(const std::string& country, const std::string& code, httplib::Response& response) {
        // The caller holds the mutex. The request is counted on the industry asked for before the
        // failing check and the redirect. The redirect is followed one step only, without checking
        // the target's own failing or served fields, and `at` requires the target industry to
        // exist.
        const auto it = industries.find({country, code});
        if (it == industries.end()) {
            response.status = 404;
            return nullptr;
        }
        ++it->second.requests;
        if (it->second.failing) {
            response.status = 500;
            return nullptr;
        }
        if (!it->second.served.empty()) return &industries.at({country, it->second.served});
        return &it->second;
    }

    // The page a site shows while it cannot answer: no table of companies.
    static std::string BusyPage(const std::string& charset) {
        return Html(charset, "混雑中",
                    "<p>ただいまアクセスが集中しております。しばらくしてから再度アクセスしてください。</p>\n");
    }

    // The page, or nothing for a page past the last that the site answers
    // with its status alone.
    std::optional<std::string> JapanPage(const Industry& industry, long page) const {
        if (industry.busy) return BusyPage("Shift_JIS");
        const auto count = static_cast<long>(industry.companies.size());
        // Rounds up; an industry with no companies has 0 pages, so every page number falls past
        // the last.
        const long pages = (count + kJapanPageSize - 1) / kJapanPageSize;
        std::string body = "<table><tr><td>業種別銘柄一覧：" + industry.Shown() + "</td></tr></table>\n";
        if (page < 1 || page > pages) {
            // kNotFoundStatus gives no page, and the route answers 404. Each of the other two
            // choices gives a page with its own not-found wording.
            if (industry.pastLast == PastLast::kNotFoundStatus) return std::nullopt;
            body += industry.pastLast == PastLast::kNotFoundText ? "<p>入力されたページは見つかりません。</p>\n"
                                                                 : "<p>お探しのページは見つかりませんでした。</p>\n";
            return Html("Shift_JIS", industry.Shown(), body);
        }
        body += "<table>\n<tr><th>コード</th><th>銘柄名</th><th>市場</th></tr>\n";
        const long first = (page - 1) * kJapanPageSize;
        const long last = std::min(count, first + kJapanPageSize);
        for (long i = first; i < last; ++i) {
            const ListedCompany& company = industry.companies[static_cast<std::size_t>(i)];
            body += "<tr><td><a href=\"/jp/company/" + company.code + ".html\">" + company.code + "</a></td><td><b>" +
                    company.name + "</b></td><td>" + (company.market.empty() ? "東証プライム" : company.market) +
                    "</td></tr>\n";
            // After the 10th row of a page, when more rows follow, a market heading row is
            // inserted. A 20-row page gets it between rows 10 and 11; a page of exactly 10 rows
            // gets none.
            if (i - first == 9 && i + 1 < last) body += "<tr><td colspan=\"3\">【東証スタンダード】</td></tr>\n";
        }
        body += "</table>\n";
        // The previous and next links are relative file names and appear only when there is more
        // than one page.
        if (pages > 1) {
            body += "<table><tr><td>";
            if (page > 1) body += "<a href=\"p" + std::to_string(page - 1) + ".html\">前へ</a>　";
            if (page < pages) body += "<a href=\"p" + std::to_string(page + 1) + ".html\">次へ</a>";
            body += "</td></tr></table>\n";
        }
        body += std::string("<table><tr><td>") + kBrand + "</td></tr><tr><td>2026</td></tr></table>\n";
        return Html("Shift_JIS", industry.Shown(), body);
    }

    static std::string UsPage(const Industry& industry) {
        if (industry.busy) return BusyPage("utf-8");
        std::string body = "<h1>" + industry.Shown() +
                           "</h1>\n<table>\n<tr><th>#</th><th>Companies</th><th>Market Cap</th></tr>\n"
                           "<tr><td></td><td><a href=\"#listed\">Listed companies</a></td><td></td></tr>\n";
        long n = 0;
        for (const ListedCompany& company : industry.companies) {
            // A company whose name equals its code shows the code alone; otherwise the cell reads
            // "name (code)".
            const std::string cell =
                company.name == company.code ? company.code : company.name + " (" + company.code + ")";
            ++n;
            body += "<tr><td>" + std::to_string(n) + "</td><td><a href=\"/us/company/" + company.code + ".html\">" +
                    cell + "</a></td><td>" + std::to_string(n * 3) + ".5B</td></tr>\n";
        }
        return Html("utf-8", industry.Shown(), body + "</table>\n");
    }

    static std::string ChinaPage(const Industry& industry) {
        // The busy page is converted like a normal page, so the EUC-JP charset it declares matches
        // its bytes.
        if (industry.busy) return ToEucJp(BusyPage("EUC-JP"));
        std::string body = "<p>" + industry.Shown() +
                           "</p>\n<table>\n"
                           "<tr><th>No.</th><th>市場コード</th><th>市場</th><th>銘柄名</th><th>業種</th></tr>\n";
        long n = 0;
        for (const ListedCompany& company : industry.companies) {
            ++n;
            body += "<tr><td>" + std::to_string(n) + "</td><td><a href=\"/cn/company/" + company.code + ".html\">" +
                    company.code + "</a></td><td>" + (company.market.empty() ? "上海Ａ" : company.market) +
                    "</td><td>SH" + company.code + "<br>" + company.name + "</td><td>" + industry.Shown() +
                    "<br>人民元</td></tr>\n";
        }
        body += "</table>\n<p>データ提供：中国株情報テスト</p>\n";
        return ToEucJp(Html("EUC-JP", industry.Shown(), body));
    }
};

ListSite::ListSite()
    : model_(std::make_unique<Model>()), server_(std::make_unique<PageServer>([this](httplib::Server& server) {
          // The first capture is the industry code and the second the page number. The page is
          // converted to CP932 bytes to match the Shift_JIS charset it declares.
          server.Get(R"(/jp/(\w+)/p(\d+)\.html)", [this](const httplib::Request& request, httplib::Response& response) {
              std::lock_guard lock(model_->mutex);
              if (const Model::Industry* industry = model_->Take("JPN", request.matches[1], response)) {
                  const std::optional<std::string> page = model_->JapanPage(*industry, std::stol(request.matches[2]));
                  if (!page) {
                      response.status = 404;
                      return;
                  }
                  response.set_content(platform::ToCp932(*page).bytes, "text/html; charset=Shift_JIS");
              }
          });
          server.Get(R"(/us/(\w+)\.html)", [this](const httplib::Request& request, httplib::Response& response) {
              std::lock_guard lock(model_->mutex);
              if (const Model::Industry* industry = model_->Take("USA", request.matches[1], response)) {
                  response.set_content(Model::UsPage(*industry), "text/html; charset=utf-8");
              }
          });
          server.Get(R"(/cn/(\w+)\.html)", [this](const httplib::Request& request, httplib::Response& response) {
              std::lock_guard lock(model_->mutex);
              if (const Model::Industry* industry = model_->Take("CHN", request.matches[1], response)) {
                  response.set_content(Model::ChinaPage(*industry), "text/html; charset=EUC-JP");
              }
          });
      })) {}

ListSite::~ListSite() = default;

std::string ListSite::HostPort() const { return server_->HostPort(); }

void ListSite::UseBrandSetting() const { common::WriteSetting("MirControl\\HpGet\\ListBrand", kBrand); }

// Replaces any industry under the same key, dropping its flags and request count. The country's
// code counter keeps advancing.
void ListSite::AddIndustry(const std::string& country, const std::string& code, const std::string& name, int count) {
    std::lock_guard lock(model_->mutex);
    Model::Industry industry;
    industry.name = name;
    for (int i = 0; i < count; ++i) industry.companies.push_back(model_->Generate(country));
    model_->industries[{country, code}] = std::move(industry);
}

ListedCompany ListSite::AddCompany(const std::string& country, const std::string& industry, const std::string& code,
                                   const std::string& name, const std::string& market) {
    std::lock_guard lock(model_->mutex);
    // Generate runs even when code and name are given, so the country's counter still advances.
    ListedCompany company = model_->Generate(country);
    if (!code.empty()) company.code = code;
    if (!name.empty()) company.name = name;
    company.market = market;
    model_->industries.at({country, industry}).companies.push_back(company);
    return company;
}

// Changes only the count written by IndustryRows, not the companies served on the pages.
void ListSite::SetListedCount(const std::string& country, const std::string& industry, long count) {
    std::lock_guard lock(model_->mutex);
    model_->industries.at({country, industry}).listedCount = count;
}

// Only Japanese listings are paginated, so this setter applies to JPN industries only.
void ListSite::SetPastLastAnswer(const std::string& industry, PastLast answer) {
    std::lock_guard lock(model_->mutex);
    model_->industries.at({"JPN", industry}).pastLast = answer;
}

void ListSite::SetFailing(const std::string& country, const std::string& industry, bool failing) {
    std::lock_guard lock(model_->mutex);
    model_->industries.at({country, industry}).failing = failing;
}

// `other` must exist by the time a page is requested, because Take follows it with `at`.
void ListSite::ServeOtherIndustry(const std::string& country, const std::string& industry, const std::string& other) {
    std::lock_guard lock(model_->mutex);
    model_->industries.at({country, industry}).served = other;
}

void ListSite::SetShownName(const std::string& country, const std::string& industry, const std::string& shown) {
    std::lock_guard lock(model_->mutex);
    model_->industries.at({country, industry}).shown = shown;
}

// Renames every entry of the code in all of the country's industries; codes of other countries are
// untouched.
void ListSite::Respell(const std::string& country, const std::string& code, const std::string& spelling) {
    std::lock_guard lock(model_->mutex);
    for (auto& [key, industry] : model_->industries) {
        if (key.first != country) continue;
        for (ListedCompany& company : industry.companies) {
            if (company.code == code) company.code = spelling;
        }
    }
}

void ListSite::SetBusy(const std::string& country, const std::string& industry, bool busy) {
    std::lock_guard lock(model_->mutex);
    model_->industries.at({country, industry}).busy = busy;
}

// Rows come out in map order, so industry codes ascend. For Japan the address ends in "/p", and a
// page number and ".html" complete it to match the Japanese route.
std::vector<marketdata::IndustryRec> ListSite::IndustryRows(const std::string& country) const {
    std::lock_guard lock(model_->mutex);
    std::vector<marketdata::IndustryRec> rows;
    for (const auto& [key, industry] : model_->industries) {
        if (key.first != country) continue;
        marketdata::IndustryRec& row = rows.emplace_back();
        marketdata::InitIndustryRec(country, "0001", "0050", "", row);
        row.Key.IndCode0050 = key.second;
        row.Key.CorpCode = key.second;
        row.Key.Flag1 = "1";
        row.Key.Flag2 = "1";
        row.Fixed4 = "0000";
        // Uses the count from SetListedCount when one is set (0 or more), otherwise the real
        // number of companies, as six digits.
        row.Fixed6 = Format(
            industry.listedCount >= 0 ? industry.listedCount : static_cast<long>(industry.companies.size()), "000000");
        row.Text[17] = industry.name;
        row.Text[22] = industry.name;
        const std::string base = server_->Base();
        row.Text[23] = country == "JPN"   ? base + "/jp/" + key.second + "/p"
                       : country == "USA" ? base + "/us/" + key.second + ".html"
                                          : base + "/cn/" + key.second + ".html";
    }
    return rows;
}

// An empty country lists the companies of every country.
std::vector<ListedCompany> ListSite::Listed(const std::string& country) const {
    std::lock_guard lock(model_->mutex);
    std::vector<ListedCompany> listed;
    for (const auto& [key, industry] : model_->industries) {
        if (!country.empty() && key.first != country) continue;
        listed.insert(listed.end(), industry.companies.begin(), industry.companies.end());
    }
    return listed;
}

std::vector<std::string> ListSite::Codes(const std::string& country, const std::string& industry) const {
    std::lock_guard lock(model_->mutex);
    std::vector<std::string> codes;
    for (const ListedCompany& company : model_->industries.at({country, industry}).companies) {
        codes.push_back(company.code);
    }
    return codes;
}

long ListSite::CompanyCount(const std::string& country) const { return static_cast<long>(Listed(country).size()); }

// `at` throws std::out_of_range for an industry never added.
int ListSite::Requests(const std::string& country, const std::string& industry) const {
    std::lock_guard lock(model_->mutex);
    return model_->industries.at({country, industry}).requests;
}

}  // namespace testsupport

/*
 * Serves, over a loopback page server, the Japanese, Chinese and US company pages and the research
 * reports for companies a test adds, and can pass chosen path prefixes on to another host. Each
 * route handler reads its code from the path or a query parameter. It resolves that code through
 * the Model's FindCode, which counts the request, may block it on a hold, and may swap in another
 * company for some page kinds. It then builds the page from the company's statement and values, or
 * serves the site's not-found page. The test thread and the server's handler threads share the
 * Model's maps under its one mutex.
 */
#include "tests/support/company_site.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

#include "common/settings/settings.h"
#include "tests/collect/page_server.h"
#include "tests/support/profile_pages.h"
#include "tests/support/quote_pages.h"
#include "tests/support/research_pages.h"

namespace testsupport {

// State shared by the test thread's setters and the server's handler threads; every field is read
// and written under `mutex`.
struct CompanySite::Model {
    mutable std::mutex mutex;
    std::map<std::string, SiteCompany> byCode;
    // Keyed by the code as asked, before any swap to another company, so unknown codes and
    // wrong-country requests are counted too.
    std::map<std::string, int> requests;
    int total = 0;
    std::condition_variable released;
    std::string held;      // the code whose next request waits
    bool holding = false;  // that request waits now
    // How long the held request may wait; `wait_for` ends at this limit even without Release.
    std::chrono::seconds holdFor{0};
    std::map<std::string, PageStatement> statements;
    std::map<std::string, std::pair<std::string, unsigned>> others;  // code -> the company served, the page kinds
    std::map<std::string, ProfileValues> profileValues;
    std::map<std::string, QuoteValues> quoteValues;

    // The company whose `kind` page answers the request's code parameter
    // `key` in `country`, the request counted.
    const SiteCompany* Find(const httplib::Request& request, const char* key, const std::string& country,
                            unsigned kind) {
        return FindCode(request.get_param_value(key), country, kind);
    }
    // Counting comes first, then the hold, then the swap. Example: with ServeOtherCompany("A",
    // "B", kQuote), a quote request for A adds one to requests["A"] and returns B. A profile
    // request for A tests 1 & 2 == 0 and returns A itself.
    const SiteCompany* FindCode(std::string code, const std::string& country, unsigned kind) {
        std::unique_lock lock(mutex);
        ++total;
        ++requests[code];
        // Clearing `held` before waiting makes only this one request wait; any later request for
        // the code passes straight on. `wait_for` unlocks the mutex while it waits, so setters and
        // other handlers keep running.
        if (!held.empty() && code == held) {
            held.clear();
            holding = true;
            released.wait_for(lock, holdFor, [this] { return !holding; });
            // Reset here as well, for the case where the wait ended on its time limit rather than
            // on Release.
            holding = false;
        }
        if (const auto other = others.find(code); other != others.end() && (other->second.second & kind) != 0) {
            code = other->second.first;
        }
        const auto found = byCode.find(code);
        // The country must match the route's country, so a code added as Chinese and asked for
        // through a Japanese route yields nullptr and the not-found page.
        return found != byCode.end() && found->second.country == country ? &found->second : nullptr;
    }
    // Looked up by the company actually served, so a swapped request shows the other company's
    // statement. A code with no statement set gets a default-constructed one; the two methods
    // below follow the same rule.
    PageStatement StatementOf(const SiteCompany& company) {
        std::lock_guard lock(mutex);
        const auto found = statements.find(company.code);
        return found != statements.end() ? found->second : PageStatement{};
    }
    ProfileValues ProfileValuesOf(const SiteCompany& company) {
        std::lock_guard lock(mutex);
        const auto found = profileValues.find(company.code);
        return found != profileValues.end() ? found->second : ProfileValues{};
    }
    QuoteValues QuoteValuesOf(const SiteCompany& company) {
        std::lock_guard lock(mutex);
        const auto found = quoteValues.find(company.code);
        return found != quoteValues.end() ? found->second : QuoteValues{};
    }
};

namespace {

void Serve(httplib::Response& response, const std::string& page) {
    response.set_content(page, "text/html; charset=UTF-8");
}

// Answers as the site at `hostPort` answers the same request.
void Forward(const std::string& hostPort, const httplib::Request& request, httplib::Response& response) {
    // A fresh client for each forwarded request.
    httplib::Client client("http://" + hostPort);
    // The request's own target: the query as sent, its keys in their order.
    const httplib::Result answer = client.Get(request.target);
    // A failed connection gets no result, and the caller sees 502 instead of a page.
    if (!answer) {
        response.status = 502;
        return;
    }
    response.status = answer->status;
    // The upstream Content-Type is copied so that its charset reaches the caller unchanged.
    response.set_content(answer->body, answer->get_header_value("Content-Type"));
}

}  // namespace

// The route handlers capture `this` and use `model_`, which is declared, and so built, before
// `server_` starts serving.
CompanySite::CompanySite(std::map<std::string, std::string> forwards)
    : model_(std::make_unique<Model>()),
      server_(std::make_unique<PageServer>([this, forwards](httplib::Server& server) {
          // Registered first: the first matching route answers.
          for (const auto& [prefix, hostPort] : forwards) {
              server.Get(prefix + ".*",
                         [target = hostPort](const httplib::Request& request, httplib::Response& response) {
                             Forward(target, request, response);
                         });
          }
          // The code comes from the path capture rather than a query parameter, and only Japanese
          // companies have reports.
          server.Get(R"(/report/sector33/brand_report/(\w+)\.html)",
                     [this](const httplib::Request& request, httplib::Response& response) {
                         const std::string code = request.matches[1];
                         const SiteCompany* c = model_->FindCode(code, "JPN", kResearch);
                         Serve(response, c ? ResearchReportPage(c->code, c->name, model_->StatementOf(*c))
                                           : NoResearchReportPage());
                     });
          server.Get("/fundamental/", [this](const httplib::Request& request, httplib::Response& response) {
              const SiteCompany* c = model_->Find(request, "s", "JPN", kProfile);
              Serve(response,
                    c ? JapanProfilePage(c->code, c->name, model_->StatementOf(*c), model_->ProfileValuesOf(*c))
                      : JapanProfileMissingPage());
          });
          // Japan's quote pages and the US quote pages share this path; only the presence of `d`
          // chooses between them.
          server.Get("/q", [this](const httplib::Request& request, httplib::Response& response) {
              // Japan's quote pages carry "d=t"; the US portal's do not.
              if (request.has_param("d")) {
                  const SiteCompany* c = model_->Find(request, "s", "JPN", kQuote);
                  if (c == nullptr) {
                      Serve(response, JapanQuoteMissingPage());
                  } else {
                      // A company marked kQuoteDashes gets the all-dashes page even when a
                      // statement or values have been set for it.
                      Serve(response,
                            c->pages == SitePages::kQuoteDashes
                                ? JapanQuoteDashesPage(c->code, c->name)
                                : JapanQuotePage(c->code, c->name, model_->StatementOf(*c), model_->QuoteValuesOf(*c)));
                  }
              } else {
                  const SiteCompany* c = model_->Find(request, "s", "USA", kQuote);
                  Serve(response, c ? UsQuotePage(c->code, c->name, model_->StatementOf(*c), model_->QuoteValuesOf(*c))
                                    : UsQuoteMissingPage());
              }
          });
          server.Get("/data/info.cgi", [this](const httplib::Request& request, httplib::Response& response) {
              const SiteCompany* c = model_->Find(request, "code", "CHN", kProfile);
              Serve(response,
                    c ? ChinaProfilePage(c->code, c->name, model_->StatementOf(*c), model_->ProfileValuesOf(*c))
                      : ChinaProfileMissingPage());
          });
          server.Get("/data/code.cgi", [this](const httplib::Request& request, httplib::Response& response) {
              const SiteCompany* c = model_->Find(request, "code", "CHN", kQuote);
              // A company marked kNoQuote is still found, and still counted, but gets the missing
              // page.
              Serve(response, c && c->pages != SitePages::kNoQuote
                                  ? ChinaQuotePage(c->code, c->name, model_->StatementOf(*c), model_->QuoteValuesOf(*c))
                                  : ChinaQuoteMissingPage());
          });
          server.Get("/data/zaimu.cgi", [this](const httplib::Request& request, httplib::Response& response) {
              const SiteCompany* c = model_->Find(request, "code", "CHN", kFinancials);
              if (c == nullptr) {
                  // An unknown code on the financials path is answered with the quote-missing
                  // page.
                  Serve(response, ChinaQuoteMissingPage());
              } else {
                  Serve(response, c->pages == SitePages::kNoFinancials
                                      ? ChinaNoFinancialsPage(c->code)
                                      : ChinaFinancialsPage(c->code, model_->StatementOf(*c)));
              }
          });
      })) {}

// Members are then destroyed in reverse order, so `server_` stops before `model_` goes.
CompanySite::~CompanySite() { Release(); }  // no answer waits while the server stops

// All four settings get the same host:port, so every collector site resolves to this one server.
void CompanySite::UseAsCompanySites() const {
    for (const char* site : {"SitePortal", "SiteChinaStock", "SiteUsPortal", "SiteReport"}) {
        common::WriteSetting(std::string("MirControl\\HpGet\\") + site, server_->HostPort());
    }
}

// `companies_` is read only by the test thread through Companies(). The map copy is what handlers
// read. Adding a code again replaces the map entry but appends a second list entry.
void CompanySite::AddCompany(const SiteCompany& company) {
    companies_.push_back(company);
    std::lock_guard lock(model_->mutex);
    model_->byCode[company.code] = company;
}

void CompanySite::SetStatement(const std::string& code, const PageStatement& statement) {
    std::lock_guard lock(model_->mutex);
    model_->statements[code] = statement;
}

// A later call for the same code replaces the earlier redirection and its page kinds.
void CompanySite::ServeOtherCompany(const std::string& code, const std::string& other, unsigned pages) {
    std::lock_guard lock(model_->mutex);
    model_->others[code] = {other, pages};
}

void CompanySite::SetProfileValues(const std::string& code, const ProfileValues& values) {
    std::lock_guard lock(model_->mutex);
    model_->profileValues[code] = values;
}

void CompanySite::SetQuoteValues(const std::string& code, const QuoteValues& values) {
    std::lock_guard lock(model_->mutex);
    model_->quoteValues[code] = values;
}

// Replaces any hold not yet taken. With `seconds` 0, the held request waits for no time at all.
void CompanySite::HoldNext(const std::string& code, int seconds) {
    std::lock_guard lock(model_->mutex);
    model_->held = code;
    model_->holdFor = std::chrono::seconds(seconds);
}

// Clearing `held` also cancels a hold that no request has reached yet. The notify comes after the
// lock is dropped, so the woken handler can take the mutex at once.
void CompanySite::Release() {
    {
        std::lock_guard lock(model_->mutex);
        model_->held.clear();
        model_->holding = false;
    }
    model_->released.notify_all();
}

// A code never asked for gives 0.
int CompanySite::Requests(const std::string& code) const {
    std::lock_guard lock(model_->mutex);
    const auto found = model_->requests.find(code);
    return found != model_->requests.end() ? found->second : 0;
}

int CompanySite::Requests() const {
    std::lock_guard lock(model_->mutex);
    return model_->total;
}

}  // namespace testsupport

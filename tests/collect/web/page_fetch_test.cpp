// The page fetch against a loopback server: charsets, retries and their log
// lines, redirects, failures, pages cut short, time-outs and dripping sites,
// addresses, and a page that cannot be stored.
#include "collect/web/page_fetch.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "collect/web/html_tag_table.h"
#include "common/files/log_switch_file.h"
#include "common/startup/process_context.h"
#include "common/state/run_state.h"
#include "common/tasks/run_env.h"
#include "common/tasks/waits.h"
#include "platform/http/w3getv.h"
#include "platform/numbers/clock.h"
#include "platform/text/cp932.h"
#include "platform/text/page_charset.h"
#include "tests/collect/page_pages.h"
#include "tests/collect/page_server.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/program_folder.h"
#include "tests/support/trapped.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using collect::FetchRec;
using collect::PageLink;
using collect::PageText;

// Every wait of the retry rule at a hundredth of its length.
constexpr float kWaitScale = 0.01f;

// Each route gives the fetch one kind of answer. `flaky` is shared with the fixture, so its count
// persists across the fetches of one test.
void Routes(httplib::Server& server, std::atomic<int>& flaky) {
    server.Get("/cp932", [](const httplib::Request&, httplib::Response& res) {
        // Shift_JIS is declared only in the Content-Type header.
        res.set_content(testsupport::ToCp932Bytes(testsupport::PricePage("")), "text/html; charset=Shift_JIS");
    });
    server.Get("/utf8", [](const httplib::Request&, httplib::Response& res) {
        // The header names no charset, so UTF-8 is declared only by the page's meta tag.
        res.set_content(
            testsupport::PricePage("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"),
            "text/html");
    });
    server.Get("/eucjp", [](const httplib::Request&, httplib::Response& res) {
        // EUC-JP is declared nowhere, so the charset must be detected from the bytes, and the
        // Charsets case expects "euc-jp" in the log.
        res.set_content(testsupport::ToEucJpBytes(testsupport::PricePage("")), "text/html");
    });
    server.Get("/iso2022jp", [](const httplib::Request&, httplib::Response& res) {
        // Like EUC-JP, ISO-2022-JP is sent without any declaration.
        res.set_content(testsupport::EncodeBytes("ISO-2022-JP", testsupport::PricePage("")), "text/html");
    });
    server.Get("/drip", [](const httplib::Request&, httplib::Response& res) {
        // The provider sends a short piece every 100 ms and never ends the response. It keeps
        // going for as long as sink.write succeeds.
        res.set_chunked_content_provider("text/html", [](std::size_t, httplib::DataSink& sink) {
            std::this_thread::sleep_for(100ms);
            return sink.write("<td>x</td>", 9);
        });
    });
    server.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
        std::string code;
        // The decoded parameter is echoed with < and > turned into references, so that it lands as
        // text in a cell and not as a tag.
        for (const char c : req.get_param_value("s")) code += c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
        // The first cell holds the raw target as it arrived, and the second holds the decoded
        // value of s.
        res.set_content("<td>" + req.target + "</td><td>" + code + "</td>", "text/html; charset=utf-8");
    });
    server.Get("/emoji", [](const httplib::Request&, httplib::Response& res) {
        // The emoji appears both raw and as a reference. ① is in CP932, so only the two emoji
        // become '?'.
        res.set_content("<td>株😀&#128512;①</td>", "text/html; charset=utf-8");
    });
    // The fetch must not follow this redirect. The cases check that /cp932 gets no hit.
    server.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/cp932"); });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server.Get("/error", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
        // The 1.5 s sleep outlasts the limits set in SlowAnswerTimesOut, so the transfer times out
        // before any answer arrives.
        std::this_thread::sleep_for(1500ms);
        res.set_content("late", "text/html");
    });
    server.Get("/flaky", [&flaky](const httplib::Request&, httplib::Response& res) {
        // The first two requests get 500, and the third and later get the page. This is what makes
        // the third attempt succeed.
        if (++flaky <= 2) {
            res.status = 500;
        } else {
            res.set_content("<td>ok</td>", "text/html");
        }
    });
}

// A site on 127.0.0.1 that answers every request with `answer`, byte for
// byte, and closes the connection: answers a page server would not give.
class RawSite {
public:
    explicit RawSite(std::string answer) : answer_(std::move(answer)) {
        // The address is zeroed, so its port is 0 and the kernel picks a free port, which
        // getsockname then reads back.
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        // A failure throws before the thread starts, so Serve never runs without a listening
        // socket.
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(listener_, 8) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("no loopback socket");
        }
        port_ = ntohs(address.sin_port);
        // The thread starts only after port_ is set, so Url() is correct as soon as the
        // constructor returns.
        thread_ = std::thread([this] { Serve(); });
    }
    ~RawSite() {
        // Without this shutdown the accept call would block forever and the join below would never
        // return.
        shutdown(listener_, SHUT_RDWR);  // ends the waiting accept
        thread_.join();
        close(listener_);
    }
    RawSite(const RawSite&) = delete;
    RawSite& operator=(const RawSite&) = delete;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/page"; }

private:
    void Serve() {
        // The loop ends when accept fails. That happens after the shutdown in the destructor.
        for (int connection; (connection = accept(listener_, nullptr, nullptr)) >= 0; close(connection)) {
            std::string request;
            char buffer[4096];
            // Reads until the blank line that ends the request head, or until the client closes or
            // fails. The request itself is never looked at.
            for (ssize_t got; request.find("\r\n\r\n") == std::string::npos &&
                              (got = recv(connection, buffer, sizeof(buffer), 0)) > 0;) {
                request.append(buffer, static_cast<std::size_t>(got));
            }
            for (std::size_t sent = 0; sent < answer_.size();) {
                // MSG_NOSIGNAL keeps a client that has already gone from raising SIGPIPE, which
                // would end the whole process.
                const ssize_t n = send(connection, answer_.data() + sent, answer_.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
        }
    }

    std::string answer_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

class PageFetch : public ::testing::Test {
protected:
    // Sets up the environment, work paths, log switches and process context in this order, then
    // builds the tag table the fetch uses to split pages.
    void SetUp() override {
        common::EnvRec env;
        common::CCENV00M(env);
        common::SetTaskWorkPaths(41, 1, env);
        common::LoadLogSwitches(env);
        common::SetProcessContext(4, 1);
        collect::BuildHtmlTagTable();
        // At 0.01 every retry wait is a hundredth of its length, so the ten-attempt cases finish
        // quickly.
        common::SetWaitScaleForTests(kWaitScale);
    }
    void TearDown() override {
        // Restores the full waits and the default transfer limits, so a case that changed them
        // cannot affect the next one.
        common::SetWaitScaleForTests(1.0f);
        platform::SetW3getvLimitsForTests({});
    }

    // Logs are read as CP932 text. A log that was never written reads as "".
    static std::string Log(const std::string& path) {
        return fs::exists(path) ? platform::FromCp932(testsupport::ReadBytes(path)).text : "";
    }
    static std::string RunLog() { return Log(common::State().runLogPath); }
    static std::string ErrorLog() { return Log(common::State().errorLogPath); }
    // Index 6 is the fetch's own log, the path that follows " -l " in the command line.
    static std::string FetchLog() { return Log(common::State().fetchWorkPaths[6]); }

    // Returns the fetch's result: 200 on success, or the negated status or error once every
    // attempt has failed.
    std::int32_t Fetch12(const std::string& path, const std::string& callerText = "CWUCP00M(1)：") {
        fetch_.Url = server_.Base() + path;
        return collect::CWHTM12M("4", callerText, fetch_, PageText(), PageLink(), false);
    }

    testsupport::ProgramFolder folder_;
    std::atomic<int> flaky_{0};
    // flaky_ is declared before server_, so it is constructed before the server whose route holds
    // a reference to it and destroyed after that server.
    testsupport::PageServer server_{[this](httplib::Server& server) { Routes(server, flaky_); }};
    FetchRec fetch_;
};

class Charsets : public PageFetch, public ::testing::WithParamInterface<const char*> {};

TEST_P(Charsets, PageArrivesInItsCells) {
    ASSERT_EQ(Fetch12(std::string("/") + GetParam()), 200);
    EXPECT_EQ(fetch_.RowCount, 3);  // the closing body and html tags stand below the table
    EXPECT_EQ(fetch_.ColCount, 2);
    EXPECT_EQ(PageText().At(1, 2), "トヨタ自動車");
    EXPECT_EQ(PageLink().At(1, 2), "/q?s=7203");
    EXPECT_EQ(PageText().At(2, 2), "あ<b>");  // references never form a tag
    EXPECT_EQ(fetch_.Title, "株価");          // the head's, which no cell holds
    // Index 5 is the stored page. Whatever charset the page came in, its text is stored as CP932
    // bytes.
    const std::string stored = testsupport::ReadBytes(common::State().fetchWorkPaths[5]);
    EXPECT_NE(stored.find(testsupport::ToCp932Bytes("トヨタ自動車")), std::string::npos);
    // Maps each route to the charset name the fetch log must report for it.
    const std::map<std::string, std::string> charsets{
        {"cp932", "cp932"}, {"utf8", "utf-8"}, {"eucjp", "euc-jp"}, {"iso2022jp", "iso-2022-jp"}};
    EXPECT_NE(FetchLog().find("Charset: " + charsets.at(GetParam()) + "\r\n"), std::string::npos) << FetchLog();
}

INSTANTIATE_TEST_SUITE_P(Pages, Charsets, ::testing::Values("cp932", "utf8", "eucjp", "iso2022jp"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST_F(PageFetch, CharactersOutsideCp932BecomeQuestionMarksAndAreCounted) {
    ASSERT_EQ(Fetch12("/emoji"), 200);
    // Both the raw emoji and &#128512; become '?', while ① maps into CP932 and stays.
    EXPECT_EQ(PageText().At(1, 1), "株??①");
    EXPECT_NE(FetchLog().find("Unmappable: 2"), std::string::npos) << FetchLog();
}

TEST_F(PageFetch, CommandLineNamesTheWorkFilesAndTheAddress) {
    ASSERT_EQ(Fetch12("/utf8"), 200);
    const common::RunState& state = common::State();
    // The work log, page folder, file name and sjis output are passed ahead of the address, which
    // comes last.
    EXPECT_EQ(collect::LastW3getvCommandLine(), " -l " + state.fetchWorkPaths[6] + " -d " + state.fetchedPageFolder +
                                                    " -o " + state.fetchedPageFileName + " -j sjis " + fetch_.Url);
    EXPECT_EQ(state.lastFetchUrl, fetch_.Url);
}

TEST_F(PageFetch, ThirdAttemptSucceedsAndIsLogged) {
    ASSERT_EQ(Fetch12("/flaky"), 200);
    // Three hits: two answers of 500, then the page.
    EXPECT_EQ(server_.Hits("/flaky"), 3);
    EXPECT_EQ(PageText().At(1, 1), "ok");
    // The run-log line names the attempt that succeeded and the status it got.
    EXPECT_NE(RunLog().find("CWHTM12M,20:Info   ,00,4の取得でリトライ成功　3回目　　200    " + fetch_.Url),
              std::string::npos)
        << RunLog();
    EXPECT_EQ(ErrorLog(), "");
}

TEST_F(PageFetch, PageThatAlwaysFailsIsTriedTenTimesAndLogged) {
    // Fills the cells first, so the check below shows that the failure clears them.
    ASSERT_EQ(Fetch12("/utf8"), 200);  // a page whose cells must not survive the failure
    const double start = platform::MonotonicSeconds();
    // A status of 404 on every attempt comes back negated.
    EXPECT_EQ(Fetch12("/missing"), -404);
    // At full scale the waits add up to 11.0 s. Scaled by 0.01 that is 0.11 s, and the 0.95 factor
    // leaves about 5 ms of slack for clock rounding.
    EXPECT_GE(platform::MonotonicSeconds() - start, 11.0 * kWaitScale * 0.95);  // 0.2 s + 0.4 s + ... + 2.0 s
    EXPECT_EQ(server_.Hits("/missing"), 10);
    EXPECT_EQ(fetch_.RowCount, 0);
    EXPECT_EQ(fetch_.ColCount, 0);
    EXPECT_EQ(PageText().RowCount(), 0);
    EXPECT_EQ(PageLink().At(1, 2), "");
    EXPECT_EQ(fetch_.Title, "");
    const std::string errors = ErrorLog();
    // The failure writes three error lines: the message with the result, the URL, and the command
    // line.
    EXPECT_NE(errors.find("CWHTM12M,E0:ErrApl ,01,企業一覧（国内）の収集に失敗しました。　  -404"), std::string::npos)
        << errors;
    EXPECT_NE(errors.find("CWHTM12M,E0:ErrApl ,01,URL:" + fetch_.Url), std::string::npos);
    EXPECT_NE(errors.find("CWHTM12M,E0:ErrApl ,01,Prm:" + collect::LastW3getvCommandLine()), std::string::npos);
}

TEST_F(PageFetch, CancelEndsTheWaitsButNotTheAttempts) {
    common::SetWaitScaleForTests(1.0f);
    // With full-length waits, which total 11 s, finishing under 3 s shows that the cancel cut the
    // waits while all 10 attempts were still made.
    common::State().CancelRequested = true;
    const double start = platform::MonotonicSeconds();
    EXPECT_EQ(Fetch12("/error"), -500);
    EXPECT_LT(platform::MonotonicSeconds() - start, 3.0);
    EXPECT_EQ(server_.Hits("/error"), 10);
}

TEST_F(PageFetch, QuickVariantRetriesWithoutFailureLog) {
    fetch_.Url = server_.Base() + "/error";
    // The quick variant makes the same 10 attempts but writes no error log when they all fail.
    EXPECT_EQ(collect::CWHTM14M("4", "", fetch_, PageText(), PageLink()), -500);
    EXPECT_EQ(server_.Hits("/error"), 10);
    EXPECT_EQ(ErrorLog(), "");
    fetch_.Url = server_.Base() + "/flaky";
    EXPECT_EQ(collect::CWHTM14M("4", "", fetch_, PageText(), PageLink()), 200);
    EXPECT_NE(RunLog().find("CWHTM14M,20:Info   ,00,4の取得でリトライ成功　3回目　　200    "), std::string::npos);
}

TEST_F(PageFetch, RedirectIsNotFollowedAndEndsTheResearchCallerAtOnce) {
    struct Case {
        const char* callerText;
        int attempts;
    };
    int hits = 0;
    // A caller text equal to AMLTX30M in either case stops after one attempt. With the "(1)："
    // suffix it gets all 10 attempts. `hits` keeps the running total across the cases.
    for (const Case& c : {Case{"AMLTX30M", 1}, Case{"amltx30m", 1}, Case{"AMLTX30M(1)：", 10}}) {
        EXPECT_EQ(Fetch12("/redirect", c.callerText), -302) << c.callerText;
        hits += c.attempts;
        EXPECT_EQ(server_.Hits("/redirect"), hits) << c.callerText;
        EXPECT_EQ(server_.Hits("/cp932"), 0);
    }
    // None of the three cases writes an error line under AMLTX30M.
    EXPECT_EQ(ErrorLog().find("AMLTX30M,"), std::string::npos);
}

TEST_F(PageFetch, SlowAnswerTimesOut) {
    // The route sleeps for 1.5 s, so the fetch must give up with these limits well before the
    // answer comes, which the 1.2 s bound checks.
    platform::SetW3getvLimitsForTests({1s, 300ms});
    fetch_.Url = server_.Base() + "/slow";
    const double start = platform::MonotonicSeconds();
    EXPECT_EQ(collect::FetchPageOnce(fetch_, PageText(), PageLink()), -28);  // the time-out of the transfer
    EXPECT_LT(platform::MonotonicSeconds() - start, 1.2);
    EXPECT_EQ(PageText().RowCount(), 0);
}

// A page that ends before its document ends is a failed fetch, whether the
// site closed the connection early or sent a length too short; a whole page
// closed without a length is taken.
TEST_F(PageFetch, PageCutShortIsAFailedFetch) {
    const std::string page = testsupport::PricePage("");
    // Half the page leaves the document without its closing tags.
    const std::string cut = page.substr(0, page.size() / 2);
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n";
    const struct {
        const char* name;
        std::string answer;
        std::int32_t result;
    } cases[] = {
        {"closed early", head + "Connection: close\r\n\r\n" + cut, -18},
        {"length too short", head + "Content-Length: " + std::to_string(cut.size()) + "\r\n\r\n" + page, -18},
        {"whole", head + "Connection: close\r\n\r\n" + page, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own site, which is shut down at the end of the iteration.
        RawSite site(c.answer);
        fetch_.Url = site.Url();
        EXPECT_EQ(collect::FetchPageOnce(fetch_, PageText(), PageLink()), c.result);
        // A taken page fills three rows. A failed fetch leaves no rows.
        EXPECT_EQ(fetch_.RowCount, c.result > 0 ? 3 : 0);
        EXPECT_EQ(FetchLog().find("Error: page cut short") != std::string::npos, c.result < 0) << FetchLog();
    }
}

// A page that cannot be stored here is this machine's failure, not the
// site's: the fetch ends at once with the error for the run, without the
// attempts and the failure lines that blame the site.
TEST_F(PageFetch, PageThatCannotBeStoredIsTheRunsError) {
    std::optional<platform::TrappedError> error;
    {
        // The limit lives in its own scope, so it is lifted before the checks run and before
        // TearDown.
        testsupport::FileSizeLimit limit(100);
        error = testsupport::CaughtError([&] { Fetch12("/utf8"); });
    }
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number(), platform::error_number::kDiskFull);
    // A single hit: a storage failure is not retried.
    EXPECT_EQ(server_.Hits("/utf8"), 1);
    EXPECT_EQ(fetch_.RowCount, 0);
    EXPECT_EQ(ErrorLog(), "");
}

// A site far too slow to go on with fails the attempt long before the total
// time-out.
TEST_F(PageFetch, SiteThatDripsFailsTheAttempt) {
    // The route sends a piece only every 100 ms, so these limits make the attempt fail within 5 s
    // even though one limit is 60 s.
    platform::SetW3getvLimitsForTests({10s, 60s, 1000, 1s});
    fetch_.Url = server_.Base() + "/drip";
    const double start = platform::MonotonicSeconds();
    EXPECT_EQ(collect::FetchPageOnce(fetch_, PageText(), PageLink()), -28);
    EXPECT_LT(platform::MonotonicSeconds() - start, 5.0);
    EXPECT_EQ(PageText().RowCount(), 0);
}

TEST_F(PageFetch, AddressesThatAreRefusedBeforeAnyRequest) {
    // A control byte, a DEL, a TAB, an https or ftp scheme, and an address without a host are each
    // refused with 0 before any request is sent.
    for (const std::string& url :
         {server_.Base() + "/utf8\x01", server_.Base() + "/utf8\x7F", server_.Base() + "/utf8\t",
          std::string("https://127.0.0.1/utf8"), std::string("ftp://127.0.0.1/utf8"), std::string("http://")}) {
        fetch_.Url = url;
        EXPECT_EQ(collect::FetchPageOnce(fetch_, PageText(), PageLink()), 0) << url;
    }
    EXPECT_EQ(server_.Hits("/utf8"), 0);
    EXPECT_NE(FetchLog().find("Error: address refused"), std::string::npos);
}

// A company code with a blank (and other bytes an address cannot carry)
// reaches the site percent-encoded, as the code it is.
TEST_F(PageFetch, UnsafeBytesOfAnAddressAreSentEncoded) {
    // The blank becomes %20, 株 becomes its UTF-8 bytes %E6%A0%AA, and the %41 that is already
    // encoded stays as %41 and is not encoded twice.
    ASSERT_EQ(Fetch12("/echo?s=BRK B\"<>^`{|}\\ 株&p=%41"), 200);
    EXPECT_EQ(server_.Hits("/echo"), 1);
    EXPECT_EQ(PageText().At(1, 1), "/echo?s=BRK%20B%22%3C%3E%5E%60%7B%7C%7D%5C%20%E6%A0%AA&p=%41");
    // The site decodes the parameter back to the exact code that was asked for.
    EXPECT_EQ(PageText().At(1, 2), "BRK B\"<>^`{|}\\ 株");
    EXPECT_EQ(ErrorLog(), "");
}

TEST_F(PageFetch, ClearWebWorkRemovesTheWorkFilesAndTables) {
    ASSERT_EQ(Fetch12("/utf8"), 200);
    const common::RunState& state = common::State();
    ASSERT_TRUE(fs::exists(state.fetchWorkPaths[5]));
    ASSERT_TRUE(fs::exists(state.fetchWorkPaths[6]));
    collect::ClearWebWork();
    // The work paths are numbered from 1, and all six are removed.
    for (std::size_t n = 1; n <= 6; ++n) EXPECT_FALSE(fs::exists(state.fetchWorkPaths[n])) << n;
    // The tag table is emptied as well, so a later fetch needs it built again, which SetUp does.
    EXPECT_TRUE(collect::TagTable().rows.empty());
    EXPECT_EQ(PageText().RowCount(), 0);
    EXPECT_EQ(PageLink().RowCount(), 0);
}

TEST(PageCharset, DeclarationsAndDetection) {
    const std::string page = "<p>株価①</p>";
    const std::string cp932 = testsupport::ToCp932Bytes(page);
    // A quoted Shift_JIS declaration leaves the bytes as they are.
    EXPECT_EQ(platform::PageToCp932(cp932, "text/html; charset=\"Shift_JIS\"").bytes, cp932);
    // With no declaration at all, the charset is detected as cp932.
    EXPECT_EQ(platform::PageToCp932(cp932, "text/html").charset, "cp932");
    // A UTF-8 byte order mark alone is enough to convert the page to CP932.
    EXPECT_EQ(platform::PageToCp932("\xEF\xBB\xBF" + page, "").bytes, cp932);
    EXPECT_EQ(platform::PageToCp932("<meta charset=\"euc-jp\">" + testsupport::ToEucJpBytes("株価"), "").charset,
              "euc-jp");
    // The hex reference &#x41; is rewritten as decimal &#65;. &#0;, the malformed &#12x;, the
    // surrogate and the out-of-range number are left as they stand.
    EXPECT_EQ(platform::PageToCp932("&#x41;&#65;&#0;&#12x;&#xD800;&#99999999;", "").bytes,
              "&#65;&#65;&#0;&#12x;&#xD800;&#99999999;");
    // The charset is found whatever the case of the content type and is returned in lower case.
    EXPECT_EQ(platform::CharsetOfContentType("Text/HTML; Charset=UTF-8"), "utf-8");
}

// The text handed on is what a reader of the stored bytes sees, whether the
// page is stored as it came or changed on the way.
TEST(PageCharset, TextIsTheStoredBytesReadBack) {
    const std::string shiftJis = "text/html; charset=Shift_JIS";
    const struct Case {
        const char* name;
        std::string body;
        std::string contentType;
    } cases[] = {
        {"CP932 as it came", testsupport::ToCp932Bytes("<p>株価①</p>"), shiftJis},
        {"a second code of the same kanji", "<p>\xED\x40</p>", shiftJis},
        {"a byte that starts no character", "<p>\x81\x20\xA0</p>", shiftJis},
        {"a reference to a wave dash", testsupport::ToCp932Bytes("<p>&#x301C;株</p>"), shiftJis},
        {"UTF-8 beyond CP932", "<p>\xF0\x9F\x98\x80 \xE2\x80\x94 \xC3\xA9</p>", "text/html; charset=utf-8"},
        {"broken UTF-8", "<p>\xE6\xA0</p>", "text/html; charset=utf-8"},
    };
    // Whether a page was stored as it came or converted, its text and its count of unreadable
    // bytes must match what FromCp932 gives for the stored bytes.
    for (const Case& c : cases) {
        const platform::PageCp932 page = platform::PageToCp932(c.body, c.contentType);
        const platform::DecodeResult back = platform::FromCp932(page.bytes);
        EXPECT_EQ(page.text, back.text) << c.name;
        EXPECT_EQ(page.unreadable, back.invalid) << c.name;
    }
}

}  // namespace

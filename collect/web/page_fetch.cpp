/*
 * Fetches a page by running W3getv with the task's work files, splits the stored text into HTML
 * items and lays them out into a text table and a link table. CWHTM12M and CWHTM14M repeat single
 * attempts: FetchPageOnce, then FetchAndParsePage, which calls RunW3getv and then LayOut.
 * LastCommandLine is shared state, set by every RunW3getv and read back by the failure log.
 * Parsing relies on the tag table built by BuildHtmlTagTable, and ClearWebWork empties that table
 * again.
 */
#include "collect/web/page_fetch.h"

#include <utility>

#include "collect/web/html_items.h"
#include "collect/web/html_tag_table.h"
#include "collect/web/page_layout.h"
#include "common/files/file_numbers.h"
#include "common/files/file_ops.h"
#include "common/files/text_file_io.h"
#include "common/logs/logs.h"
#include "common/logs/message_box.h"
#include "common/screens/message_style.h"
#include "common/state/procedure_guard.h"
#include "common/state/run_state.h"
#include "common/tasks/waits.h"
#include "platform/http/w3getv.h"
#include "platform/numbers/number_format.h"
#include "platform/text/ascii.h"
#include "platform/text/utf8_text.h"

namespace collect {
namespace {

// CWHTM12M waits 0.2 s, 0.4 s and so on up to 2.0 s, which is 11 s in all when every attempt
// fails; CWHTM14M waits 1 s in all.
constexpr int kAttempts = 10;

// The result of a fetched page too large to parse: the library's result for
// a page it could not store.
constexpr std::int32_t kRefusedPage = 0;

// A function-local static that each RunW3getv overwrites, so it always holds the latest command
// line.
std::string& LastCommandLine() {
    static std::string line;
    return line;
}

const std::string& WorkPath(long fileNumber) {
    // The file number minus kFetchWorkBase gives the slot in fetchWorkPaths.
    return common::State().fetchWorkPaths[static_cast<std::size_t>(fileNumber - common::file_number::kFetchWorkBase)];
}

bool IsResearchCaller(const std::string& callerText) {
    // The size check runs before the upper-casing, so only an 8-character caller text can match,
    // in any letter case.
    if (callerText.size() != 8) return false;
    return platform::AsciiUpperText(callerText) == "AMLTX30M";
}

void LogRetrySuccess(const char* procedureId, const std::string& callerName, int attempt, std::int32_t result,
                     const std::string& url) {
    common::WriteInfoLog(common::LogSwitch(1), procedureId, common::log_tag::kInfo, "00",
                         callerName + "の取得でリトライ成功　" + std::to_string(attempt) + "回目" + "　　" +
                             platform::FormatNumber(static_cast<double>(result), "000") + "    " + url);
}

// The text of the page's first title element, read before the treatment
// drops the document head; "" when the head has none.
std::string PageTitle(const HtmlItems& items) {
    // The '>' gives MatchTagRow the delimiter it needs, so these return the title and body rows.
    const std::int32_t titleRow = MatchTagRow("title>", 0);
    const std::int32_t bodyRow = MatchTagRow("body>", 0);
    if (titleRow == 0) return "";
    // Only opening tags are checked, and the walk stops at the body tag, so a title inside the
    // body is ignored. The text items after the title tag, up to the next tag, are joined together
    // before decoding and trimming.
    for (auto item = items.begin(); item != items.end(); ++item) {
        if (!item->IsTag || item->IsClose) continue;
        if (item->TagIdx == bodyRow) break;
        if (item->TagIdx != titleRow) continue;
        std::string title;
        for (++item; item != items.end() && !item->IsTag; ++item) title += items.Str(*item);
        return platform::TrimBlanks(DecodeNumericRefs(title));
    }
    return "";
}

// The page's items laid out into the tables.
void LayOut(HtmlItems items, FetchRec& fetch, PageCellTable& pageText, PageCellTable& pageLink) {
    // LayoutHtmlItems sets the column and row counts that FillPageCellTables then uses to size
    // both tables.
    fetch.Title = PageTitle(items);
    ResolveTagAttributes(items);
    LayoutHtmlItems(items, fetch.ColCount, fetch.RowCount);
    FillPageCellTables(items, fetch.ColCount, fetch.RowCount, pageText, pageLink);
}

}  // namespace

std::int32_t CWHTM12M(const std::string& callerName, const std::string& callerText, FetchRec& fetch,
                      PageCellTable& pageText, PageCellTable& pageLink, bool failureBox) {
    common::FunctionIdGuard guard("CWHTM12M");
    // The counts are zeroed up front so that a fetch that never succeeds leaves both of them at 0.
    fetch.ColCount = 0;
    fetch.RowCount = 0;
    common::State().lastFetchUrl = fetch.Url;
    std::int32_t result = 0;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        result = FetchPageOnce(fetch, pageText, pageLink);
        // This caller gets a redirect back at once, with no retry, no wait and no log.
        if (result == -302 && IsResearchCaller(callerText)) return result;
        if (result > 0) {
            if (attempt >= 2) LogRetrySuccess("CWHTM12M", callerName, attempt, result, fetch.Url);
            return result;
        }
        // After the n-th failure it waits n/5 s: 0.2 s after the first, 2 s after the tenth.
        common::WaitSeconds(static_cast<float>(attempt) / 5.0f);
    }
    const common::RunState& state = common::State();
    // The message carries the last attempt's result.
    const std::string failure = state.context.processName + "の収集に失敗しました。　" + "  " + std::to_string(result);
    common::WriteErrorLog(state.errorLogOn, "CWHTM12M", common::log_tag::kErrApl, "01", failure);
    common::WriteErrorLog(state.errorLogOn, "CWHTM12M", common::log_tag::kErrApl, "01", "URL:" + fetch.Url);
    common::WriteErrorLog(state.errorLogOn, "CWHTM12M", common::log_tag::kErrApl, "01", "Prm:" + LastCommandLine());
    if (failureBox) common::ShowUrlErrorMessage(failure, common::msg_style::kCritical);
    return result;
}

// The caller text is accepted but not used.
std::int32_t CWHTM14M(const std::string& callerName, const std::string& /*callerText*/, FetchRec& fetch,
                      PageCellTable& pageText, PageCellTable& pageLink) {
    common::FunctionIdGuard guard("CWHTM14M");
    fetch.ColCount = 0;
    fetch.RowCount = 0;
    std::int32_t result = 0;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        result = FetchPageOnce(fetch, pageText, pageLink);
        if (result > 0) {
            if (attempt >= 2) LogRetrySuccess("CWHTM14M", callerName, attempt, result, fetch.Url);
            return result;
        }
        common::WaitSeconds(0.1f);
    }
    return result;
}

std::int32_t FetchPageOnce(FetchRec& fetch, PageCellTable& pageText, PageCellTable& pageLink) {
    // The tables and the title are emptied first, so a failed attempt leaves nothing from an
    // earlier page.
    pageText.Clear();
    pageLink.Clear();
    fetch.Title.clear();
    return FetchAndParsePage(fetch, pageText, pageLink);
}

std::int32_t FetchAndParsePage(FetchRec& fetch, PageCellTable& pageText, PageCellTable& pageLink) {
    platform::StoredPage stored;
    const std::int32_t result = RunW3getv(fetch.Url, &stored);
    if (result > 0) {
        // The page just stored, read as the page file would be.
        common::ReportUnreadableBytes(stored.unreadable, WorkPath(common::file_number::kFetchedPage));
        const std::size_t count = CountHtmlItems(stored.text);
        // The page is checked before it is split. The 0 returned counts as a failure, so CWHTM12M
        // retries even an oversized page ten times.
        if (count > kMaxHtmlItems) {
            const common::RunState& state = common::State();
            common::WriteErrorLog(
                state.errorLogOn, state.functionId, common::log_tag::kErrApl, "02",
                "ページの要素数が上限を超えています。　" + std::to_string(count) + "  URL:" + fetch.Url);
            return kRefusedPage;
        }
        LayOut(SplitHtmlItems(std::move(stored.text), count), fetch, pageText, pageLink);
    }
    return result;
}

// Unlike FetchAndParsePage, this does not check the item count against kMaxHtmlItems.
void ParsePage(std::string page, FetchRec& fetch, PageCellTable& pageText, PageCellTable& pageLink) {
    LayOut(SplitHtmlItems(std::move(page)), fetch, pageText, pageLink);
}

std::int32_t RunW3getv(const std::string& url, platform::StoredPage* page) {
    const common::RunState& state = common::State();
    std::string& line = LastCommandLine();
    // The line is stored in LastCommandLine before the call, so the failure log can report it
    // whatever W3getv returns.
    line = " -l " + WorkPath(common::file_number::kFetchLog) + " -d " + state.fetchedPageFolder + " -o " +
           state.fetchedPageFileName + " -j sjis " + url;
    std::int32_t option = 0;
    return platform::W3getv(line, option, page);
}

const std::string& LastW3getvCommandLine() { return LastCommandLine(); }

void ClearWebWork() {
    // Deletes each work file from kHtmlText through kFetchLog whose path is set. Resetting the tag
    // table means BuildHtmlTagTable must run again before any tag match.
    for (long number = common::file_number::kHtmlText; number <= common::file_number::kFetchLog; ++number) {
        if (!WorkPath(number).empty()) common::CFFIL70M(WorkPath(number));
    }
    TagTable() = HtmlTagTable{};
    PageText().Clear();
    PageLink().Clear();
}

}  // namespace collect

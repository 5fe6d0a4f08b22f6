/*
 * Runs one child task's share of a company-list collection for any country collector described by
 * a ListCollectorKind. Run builds the task's company part file, finished-industries file and
 * paged-industry file, then clears what a failed earlier start left. It then loads the task's
 * unfinished industries and passes each to the kind's collectIndustry. That callback calls back
 * into FetchCompanyTable or ReadCompanyTable and uses the page helpers below. Each industry's
 * outcome becomes a task-detail report: B at start, Z at a normal end, S on cancel and E on a
 * failed fetch. result_ is what Run returns, and only a failed fetch or a page without a table
 * sets it false.
 */
#include "collect/company_lists/list_collector_run.h"

#include "collect/company_lists/list_page_industry.h"
#include "collect/company_lists/list_task_recovery.h"
#include "collect/web/html_tag_table.h"
#include "collect/web/page_stock.h"
#include "common/files/data_file.h"
#include "common/files/file_numbers.h"
#include "common/files/file_ops.h"
#include "common/files/text_file_io.h"
#include "common/files/text_file_write.h"
#include "common/logs/logs.h"
#include "common/logs/message_box.h"
#include "common/settings/settings.h"
#include "common/state/procedure_guard.h"
#include "common/state/run_state.h"
#include "common/tasks/task_files.h"
#include "marketdata/records/key_layout.h"
#include "platform/numbers/date.h"
#include "platform/numbers/number_format.h"
#include "platform/text/utf8_text.h"

namespace collect {

namespace {

// This text goes to both the error log and the message box.
constexpr const char* kNoIndustry = "アプリケーションエラー（業種情報が存在しません）　";

const std::string& ProcessName() { return common::State().context.processName; }

std::string Count3(long value) { return platform::FormatNumber(static_cast<double>(value), "##0"); }

}  // namespace

std::string ListName(const ListCollectorKind& kind) { return std::string(kind.home.name) + "・企業一覧"; }

ListCollectorRun::ListCollectorRun(const ListCollectorKind& kind, common::EnvRec& env, common::MSGRec& msg,
                                   common::TSDRec& task)
    : kind_(kind), env_(env), msg_(msg), task_(task) {}

bool ListCollectorRun::Run() {
    common::ProcedureIdGuard guard(kind_.id);
    common::State().functionId.clear();
    common::WriteProcLog(common::LogSwitch(1), kind_.id, common::log_tag::kStart, "00",
                         ProcessName() + " Start : " + kind_.id);
    BuildHtmlTagTable();
    // This is cleared at each start, so a value left set by an earlier run does not carry over.
    common::State().CancelRequested = false;
    ShowPreparing();

    // The paths are keyed by ProcIdx and TaskSequence, so each task has its own files. They must
    // be set before ClearOutputOfFailedTask, which deletes and trims companyPath_.
    companyPath_ =
        common::BuildDataFilePath(kind_.home.companyListFile, task_.ProcIdx, task_.TaskSequence, "", ".tmp", env_);
    finishedPath_ =
        common::BuildDataFilePath(kind_.home.industryFile, task_.ProcIdx, task_.TaskSequence, "", ".tmp", env_);
    pagedPath_ =
        common::BuildDataFilePath(kind_.home.industryFile, task_.ProcIdx, task_.TaskSequence, "", ".rcv", env_);
    ClearOutputOfFailedTask();

    // A false here covers a task already finished or an industry source with no rows (both handled
    // in LoadIndustries), as well as a cancel or failure (reported in CollectIndustries). Z is
    // therefore written only once.
    if (LoadIndustries() && CollectIndustries()) {
        msg_.lngNumerator = 1;
        msg_.lngDenominator = 1;
        common::ShowProgress(msg_);
        DeletePagedIndustry();
        Report(common::file_number::kEndReport, "Z");
    }

    // This cleanup runs on every path, success or not.
    ClearWebWork();
    common::WriteProcLog(common::LogSwitch(1), kind_.id, common::log_tag::kEnd, "00",
                         ProcessName() + " End   : " + kind_.id);
    return result_;
}

void ListCollectorRun::ShowPreparing() {
    msg_.Caption = ProcessName() + " の収集準備中";
    msg_.LabelText1 = "\r\n\r\n企業一覧（" + std::string(kind_.home.name) + "）の取得準備中";
    msg_.LabelText2.clear();
    msg_.LabelText3.clear();
    msg_.LabelText4.clear();
    msg_.lngNumerator = 1;
    msg_.lngDenominator = 1;
    msg_.DisplayOn = true;
    msg_.ButtonsOn = false;
    common::ShowProgress(msg_);
}

// A task that keeps its finished industries loses nothing when it is
// started again, whoever starts it: they are folded into its list first, and
// the companies already written stay for the merge by key, cut back to whole
// lines so that a line a killed child left half written does not swallow the
// next one. Without such a record a failed task starts from scratch.
void ListCollectorRun::ClearOutputOfFailedTask() {
    if (kind_.recordsFinished) {
        RecoverListTask(kind_.home.industryFile, task_.ProcIdx, task_.TaskSequence, env_, msg_);
    } else if (task_.TaskStatus == "E") {
        common::CFFIL70M(companyPath_);
    }
    common::CutToWholeLines(companyPath_);
}

// A load of the market's industry source, all its industries.
marketdata::IndustryLoadReq ListCollectorRun::IndustrySource() const {
    // ProcIdx, sequence, flag and sort keys are left unset. LoadIndustries adds them to load the
    // task's part, while LoadIndustryNames uses the whole source.
    marketdata::IndustryLoadReq request;
    request.FNameIdx = kind_.home.industryFile;
    request.Concati = kind_.industryNamePart;
    request.MarketFilter = kind_.market;
    request.CategoryFilter = kind_.category;
    return request;
}

bool ListCollectorRun::LoadIndustries() {
    marketdata::IndustryLoadReq request = IndustrySource();
    request.ProcIdx = task_.ProcIdx;
    request.FNameSeq = task_.TaskSequence;
    // Rows flagged 1 are the ones still to collect. RecordFinished rewrites Flag1 to "0" for
    // finished ones.
    request.FlagFilter = "1";
    marketdata::SetKeyLayout3(request.SortKeys);
    if (marketdata::LoadIndustryList(request, env_, industries_)) {
        LoadIndustryNames();
        return true;
    }

    request.FlagFilter.clear();
    std::vector<marketdata::IndustryRec> all;
    if (marketdata::LoadIndustryList(request, env_, all)) {
        // Every industry was finished by an earlier start that ended before
        // its end report: the task is done, not one to start again.
        common::WriteRunLog(common::LogSwitch(1), kind_.id, common::log_tag::kInfo, "00",
                            "収集済みの業種のみです（全業種の収集が完了しています）　");
        // B then Z gives the task a normal start and end although nothing was fetched. Returning
        // false keeps Run from collecting and from reporting Z a second time.
        Report(common::file_number::kRunReport, "B");
        DeletePagedIndustry();
        Report(common::file_number::kEndReport, "Z");
        return false;
    }
    // In this case no end report is written and result_ is left as it was.
    common::WriteErrorLog(common::State().errorLogOn, kind_.id, common::log_tag::kErrApl, "01", kNoIndustry);
    common::ShowAppErrorMessage(kNoIndustry, 16);
    return false;
}

// The names by which a list page says whose list it is: those of the
// market's industry source, the whole of it, not the task's part alone.
void ListCollectorRun::LoadIndustryNames() {
    std::vector<marketdata::IndustryRec> rows;
    // The load's result is ignored, so with no rows the name list stays empty.
    marketdata::LoadIndustryList(IndustrySource(), env_, rows);
    for (const marketdata::IndustryRec& row : rows) industryNames_.push_back(platform::TrimBlanks(row.Text[17]));
}

bool ListCollectorRun::CollectIndustries() {
    Report(common::file_number::kRunReport, "B");
    // The Chinese kind counts industries. The Japanese kind counts pages plus one.
    msg_.lngDenominator = kind_.denominator(industries_);
    const long n = static_cast<long>(industries_.size());
    for (position_ = 1; position_ <= n; ++position_) {
        marketdata::IndustryRec& industry = industries_[static_cast<std::size_t>(position_ - 1)];
        // The percentage uses integer division: position 3 of n = 8 shows "37%". With n = 0 the
        // loop body never runs, so there is no division by zero.
        msg_.Caption = std::to_string(position_ * 100 / n) + "%　" + ProcessName() + " の収集中";
        switch (kind_.collectIndustry(*this, industry)) {
            case IndustryEnd::Finished: RecordFinished(industry); break;
            case IndustryEnd::Cancelled:
                Report(common::file_number::kEndReport, "S");
                DeletePagedIndustry();
                return false;
            // The industry being paged is paged again from its first page at
            // the task's next start: its last page kept would pass it off as
            // one still to collect, whatever industry it was.
            case IndustryEnd::FetchFailed:
                result_ = false;
                Report(common::file_number::kEndReport, "E");
                DeletePagedIndustry();
                return false;
            case IndustryEnd::NoTable:
                result_ = false;
                DeletePagedIndustry();
                return false;
            // The industry is not recorded as finished, so it keeps flag 1 and is collected again
            // at the task's next start.
            case IndustryEnd::OtherIndustry: break;
        }
    }
    return true;
}

void ListCollectorRun::RecordFinished(marketdata::IndustryRec& industry) {
    // A line with flag 0 in the finished file is what RecoverListTask folds into the task's list,
    // which keeps the industry out of the next start's flag-1 load.
    if (!kind_.recordsFinished) return;
    industry.Key.Flag1 = "0";
    std::string line;
    marketdata::IndustryRecToLine(industry, line);
    common::AppendLineToFile(finishedPath_, line);
}

void ListCollectorRun::Report(long fileNumber, const std::string& status) {
    // fileNumber selects the run or the end report. The status goes with detail code S.
    common::SetTaskDetailStatus(fileNumber, "S", status, env_, task_);
}

void ListCollectorRun::DeletePagedIndustry() {
    // Only kinds that record finished industries ever write the .rcv file.
    if (kind_.recordsFinished) common::CFFIL70M(pagedPath_);
}

bool ListCollectorRun::StopRequested() { return common::TaskStopRequested(env_, task_); }

void ListCollectorRun::ShowIndustryProgress(long numerator, const marketdata::IndustryRec& industry, long page) {
    msg_.lngNumerator = numerator;
    msg_.LabelText1 = "\r\n\r\n業種　：　" + industry.Text[17] + "\r\n業種数　" + Count3(position_) + " / " +
                      Count3(static_cast<long>(industries_.size())) +
                      (page > 0 ? "　　処理中ページ　" + Count3(page) : std::string()) + "\r\n\r\n";
    common::ShowProgress(msg_);
}

std::int32_t ListCollectorRun::Fetch(FetchRec& fetch, const std::string& url) {
    fetch.Url = url;
    // This hands CWHTM12M the shared PageText and PageLink tables, the same ones that CellText,
    // CellLink and FindLabelCell read.
    return CWHTM12M("4", "CWUCP00M(1)：", fetch, PageText(), PageLink(), false);
}

IndustryEnd ListCollectorRun::ReadCompanyTable(const marketdata::IndustryRec& industry, const std::string& url,
                                               TableStartFinder findStart, const std::string& label, FetchRec& fetch,
                                               std::int32_t& row, std::int32_t& col) {
    const std::int32_t result = Fetch(fetch, url);
    // Only a kind that pages until not-found treats this as a normal end. A row of 0 tells its
    // caller there is no list.
    if (result == kPageNotFound && kind_.pagesUntilNotFound) {
        row = 0;
        return IndustryEnd::Finished;
    }
    // Any other result below 1 ends the industry as a failed fetch.
    if (result < 1) return IndustryEnd::FetchFailed;
    if (findStart(label, row, col, fetch)) {
        // A row of 0, a page past the last, has no table to check against the industry.
        if (row > 0 && IsAnotherIndustrysPage(industry, fetch, label, row)) return IndustryEnd::OtherIndustry;
        return IndustryEnd::Finished;
    }
    // The URL goes only to the error log. The info log gets the bare message.
    const std::string notFound = ListName(kind_) + "の開始位置が特定出来ません。";
    common::WriteErrorLog(common::State().errorLogOn, kind_.id, common::log_tag::kErrApl, "00",
                          notFound + "    URL=" + fetch.Url);
    common::WriteInfoLog(common::LogSwitch(1), kind_.id, common::log_tag::kWarning, "00", notFound);
    return IndustryEnd::NoTable;
}

// Its companies would be filed under the asked industry's codes, and their
// true lines dropped later as the same companies listed twice. The page
// names its industry in its title and in the heading above the table's
// header, the nearest row above the first company that holds `label`.
bool ListCollectorRun::IsAnotherIndustrysPage(const marketdata::IndustryRec& industry, const FetchRec& fetch,
                                              const std::string& label, std::int32_t row) {
    // The search climbs from the row above the first company toward row 1. If no row holds the
    // label, the heading is taken from row 1.
    std::int32_t header = row - 1;
    const auto holdsLabel = [&](std::int32_t r) {
        for (const PageCellTable::Cell& cell : PageText().CellsOf(r)) {
            if (PageText().Text(cell).find(label) != std::string_view::npos) return true;
        }
        return false;
    };
    while (header > 1 && !holdsLabel(header)) --header;
    const std::string asked = platform::TrimBlanks(industry.Text[17]);
    // The industry is judged from two places: the page title and the heading above the header row.
    const std::string places[] = {fetch.Title, HeadingPlace(PageText(), header).text};
    const std::optional<std::string> other = AnotherIndustryStated(places, asked, industryNames_);
    if (!other) return false;
    common::WriteInfoLog(common::LogSwitch(1), kind_.id, common::log_tag::kWarning, "00",
                         ListName(kind_) + "のページが別の業種です。　業種=<" + asked + ">　ページの業種=<" + *other +
                             ">    URL=" + common::ShownInLog(fetch.Url));
    return true;
}

// This is the single-page path. Progress shows no page number, a stop request is honoured before
// fetching, and the URL is the industry's Text[23].
IndustryEnd ListCollectorRun::FetchCompanyTable(const marketdata::IndustryRec& industry, TableStartFinder findStart,
                                                const std::string& label, FetchRec& fetch, std::int32_t& row,
                                                std::int32_t& col) {
    ShowIndustryProgress(position_, industry, 0);
    if (StopRequested()) return IndustryEnd::Cancelled;
    return ReadCompanyTable(industry, industry.Text[23], findStart, label, fetch, row, col);
}

// The Japanese collector calls this after each page with Fixed4 set to that page's number.
void ListCollectorRun::KeepPagedIndustry(marketdata::IndustryRec& industry) {
    std::string line;
    marketdata::IndustryRecToLine(industry, line);
    common::CFFIL31M(line, pagedPath_);
}

long IndustryCount(std::span<const marketdata::IndustryRec> industries) { return static_cast<long>(industries.size()); }

void StartCompanyRec(const marketdata::IndustryRec& industry, marketdata::ListRec& rec) {
    // The record is reset first, so fields of the previous company cannot leak into this one.
    rec = marketdata::ListRec{};
    marketdata::CopyListRec(industry, rec);
    // The time is read once, so the date and time stamps come from the same instant.
    const platform::DateTime now = platform::Now();
    rec.Key.Category = "1000";
    rec.Key.Flag1 = " ";
    rec.Key.Flag2 = " ";
    rec.Key.UpdateDate = platform::DateText(now.date);
    rec.Key.UpdateTime = platform::TimeText(now.hour, now.minute, now.second);
}

std::string CellText(std::int32_t row, std::int32_t col) { return platform::TrimBlanks(PageText().At(row, col)); }
std::string CellLink(std::int32_t row, std::int32_t col) { return platform::TrimBlanks(PageLink().At(row, col)); }

bool FindLabelCell(const std::string& label, const FetchRec& fetch, std::int32_t& row, std::int32_t& col) {
    for (std::int32_t r = 1; r <= fetch.RowCount; ++r) {
        for (const PageCellTable::Cell& cell : PageText().CellsOf(r)) {
            // A row's scan stops at the first cell beyond ColCount.
            if (cell.col > fetch.ColCount) break;
            // The match is exact after trimming. A cell that only contains the label does not
            // match.
            if (platform::TrimBlanks(PageText().Text(cell)) == label) {
                row = r;
                col = cell.col;
                return true;
            }
        }
    }
    return false;
}

bool AcceptListedCode(const ListCollectorKind& kind, const std::string& code, const std::string& text,
                      const std::string& url) {
    if (kind.codeForm(code)) return true;
    // The log tells an empty code apart from a malformed one.
    common::WriteInfoLog(common::LogSwitch(1), kind.id, common::log_tag::kWarning, "00",
                         ListName(kind) + (code.empty() ? "のコードが無い" : "のコードが不正な") +
                             "企業を読み飛ばしました。　" + common::ShownInLog(text) +
                             "    URL=" + common::ShownInLog(url));
    return false;
}

void AddCompanyLine(std::string& lines, const marketdata::ListRec& rec) {
    std::string line;
    marketdata::ListRecToLine(rec, line);
    // Lines are joined with CRLF and no line ending is added after the last. Two records give
    // "A\r\nB".
    lines += (lines.empty() ? "" : "\r\n") + line;
}

}  // namespace collect

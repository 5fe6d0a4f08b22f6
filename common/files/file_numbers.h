#pragma once

namespace common::file_number {

// The numbers that name the data files: the registry maps each to its folder,
// stem and extension, and every reader and writer names its file by these.
// Files kept one per market are numbered where their market is described.

// Control and user files.
inline constexpr long kCodeMaster = 1;
inline constexpr long kIndustryList = 2;  // the merged industry list
inline constexpr long kRunLog = 3;
inline constexpr long kErrorLog = 4;
inline constexpr long kProcessingControl = 5;
inline constexpr long kPortfolioNames = 7;
inline constexpr long kPortfolioData = 8;
inline constexpr long kPriceBand = 10;
inline constexpr long kChartLines = 11;
inline constexpr long kChartLineRules = 12;
inline constexpr long kNameKey = 51;
inline constexpr long kNameData = 52;

// A split run: its control and detail records and the status files of each
// task (run report, transfer, stop request, end report) and its lock.
inline constexpr long kTaskControl = 100;
inline constexpr long kTaskDetail = 102;
inline constexpr long kRunReport = 111;
inline constexpr long kTransfer = 112;
inline constexpr long kStopRequest = 113;
inline constexpr long kEndReport = 114;
inline constexpr long kTaskLock = 115;
// The status files a process leaves behind, cleared before it runs again.
inline constexpr long kStatusFiles[] = {kRunReport, kTransfer, kStopRequest, kEndReport};

inline constexpr long kDisplayNames = 200;
inline constexpr long kStockRegistration = 1001;

// Collected data.
inline constexpr long kMultex = 1002;
inline constexpr long kPriceSeries = 1014;
inline constexpr long kSplit = 1015;  // rows carrying a split notice
inline constexpr long kExchangeRates = 1017;
inline constexpr long kUserToCodeMaster = 2002;

// The page fetch's work files, kFetchWorkBase + 1 to + 6: their paths are
// kept in a table indexed by number - kFetchWorkBase.
inline constexpr long kFetchWorkBase = 10000;
inline constexpr long kHtmlText = kFetchWorkBase + 1;
inline constexpr long kHtmlHref = kFetchWorkBase + 2;
inline constexpr long kHtmlStructure = kFetchWorkBase + 3;
inline constexpr long kHtmlHtml = kFetchWorkBase + 4;
inline constexpr long kFetchedPage = kFetchWorkBase + 5;
inline constexpr long kFetchLog = kFetchWorkBase + 6;

// System state and screen files.
inline constexpr long kSystemState = 20002;
inline constexpr long kLogSwitches = 20003;
inline constexpr long kCalendar = 20004;
inline constexpr long kSettingsGroup = 20101;
inline constexpr long kDisplayList = 20102;

// The analysis program's files.
inline constexpr long kAnalysisInfo = 30001;
inline constexpr long kAnalysisIndex = 30002;
inline constexpr long kColumnCatalogue = 30003;
inline constexpr long kJudgeResult = 40001;
inline constexpr long kJudgeSummary = 40002;
inline constexpr long kSortLines = 50001;
inline constexpr long kManagementControl = 90001;

}  // namespace common::file_number

#pragma once
#include <string>
#include <vector>

#include "collect/prices/price_request.h"
#include "collect/prices/price_table.h"
#include "collect/web/page_cell_table.h"
#include "collect/web/page_fetch.h"
#include "marketdata/companies/code_master.h"
#include "marketdata/prices/price_series.h"

namespace collect {

// The date of a price-table row as "yyyy/mm/dd", or "" (logged to the error
// log) when it cannot be read. Japanese pages give dates the date parser
// reads, else the first three digit runs are year, month and day; US and
// Chinese pages give "9-Mar-05", other countries "Mar-9-05". A month label
// ("Mar 05", "2005年3月") is the month's first day. A two-digit year is 20yy
// unless that lies after the current year, then 19yy. Full-width digits are
// digits.
std::string AHPJP441(const std::string& country, const std::string& dateText);

// How the folding of a page ended: the whole page was folded in; it ended
// early (the paging stops there); or it is not whole and the stock must not
// be written from it.
enum class PageFold { Whole, EndedEarly, NotWhole };

// Appends the rows of the page, from request.RowIndex to the last row of the
// table, to `rows` (the stock's collected rows, newest first), text columns 0
// to 6, and keeps request.TotalRows equal to rows.size(), PageRows the rows
// this page added and PositionDate the oldest date reached (by a row taken or
// one whose prices cannot be true). A row without a date is passed over, and
// so are a note in the date column above no prices and the table's header
// repeated among its rows. Left out, and still
// counted in PageRows so that they do not make a full page look like the
// last one, are: a price row whose prices cannot be true (HasPossiblePrices:
// logged to the error log with the stock, the date and the page); one dated
// after the run's day or request.ToDate (a run-log warning); and a row of a
// date already collected on this page or the page before, the first read
// staying (the same row is logged as corrected, a different one warned about
// and the duplicate flag HpGet\HpDupSts raised). Full-width digits in a
// date or price cell are digits. Monthly rows of a stock are keyed by the
// month's first day. Rows of dividends ("$") or splits (":") may share a date. A
// date in 1969 or earlier ends the page early. The page is not whole when a
// row of prices has a date that cannot be read (the warning names the rows
// by their place in the table), or when the page cannot be of the candle
// asked (PageCandle: the warning says why). The warnings are written at the
// default log switches.
PageFold AHPJP44M(const marketdata::CdmRec& company, PriceRequest& request, const PriceColumnMap& map,
                  std::vector<marketdata::PriceRec>& rows, const FetchRec& fetch, const PageCellTable& pageText);

}  // namespace collect

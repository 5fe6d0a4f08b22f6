#pragma once
#include <string>

#include "common/logs/progress.h"
#include "common/settings/system_state_file.h"
#include "common/state/env_rec.h"
#include "common/tasks/task_records.h"
#include "marketdata/companies/code_master.h"

namespace collect {

// Collects the price history of one stock for the candle letter `candle`
// ("D", "W" or "M"): reads the series held, asks the source page by page for
// the dates not yet held (as the settings' period mode says), sets dividend
// and split rows apart into the split file, collects the whole history
// again when a new stock split has happened (the files held give way only to
// a recollection that ends with rows), and rewrites the series file whole
// with the moving averages. Rows held that are dated after the run's day are
// dropped, with a warning. Updates the record's price-history term (and, on a
// split or a probe, its stamps and market suffix); the caller writes it back.
// When the rows collected stop short of the series held, the site is asked
// once more for the days between: its rows fill them, and the days it has
// no rows for are merged as its own gap, with a warning that names them.
// Failed when the stock's pages could not be had whole (a page not fetched,
// without its table, of another stock or of another candle, with rows whose
// dates cannot be read, or an answer for the days between that failed or
// stopped short): the stock then keeps its files, and warnings name it, the
// page and why. Whenever nothing is written the term
// is that of the series file held ("1900/01/01" without one; an empty one
// holds no rows). Failed as well, before any page is asked for, when its
// series or split file is there but cannot be read (a folder, a link loop,
// no permission): the error log names the stock, the file and why, and the
// files and the record's term stay as they are. Cancelled when a cancel or a
// stop request came: then nothing of the stock was written and the task is
// marked suspended.
enum class StockEnd { Collected, Failed, Cancelled };
StockEnd AHPJP41M(long processKind, common::EnvRec& env, common::MSGRec& msg, marketdata::CdmRec& company,
                  const common::SystemStateRec& settings, const std::string& candle, common::TSDRec& task);

}  // namespace collect

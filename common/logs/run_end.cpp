/*
 * Ties the end of a run to RunEnd's destructor. The constructor records how many exceptions are in
 * flight, and the destructor compares against that count.
 */
#include "common/logs/run_end.h"

#include <exception>
#include <utility>

#include "common/logs/logs.h"
#include "common/screens/ui_seam.h"

namespace common {

RunEnd::RunEnd(std::string procedureId, std::string processName, std::string form)
    : procedureId_(std::move(procedureId)),
      processName_(std::move(processName)),
      form_(std::move(form)),
      errorsBefore_(std::uncaught_exceptions()) {}

RunEnd::~RunEnd() {
    // A higher count means the scope is being left by an exception, so the normal-end line is
    // skipped.
    if (std::uncaught_exceptions() == errorsBefore_) {
        WriteRunLog(LogSwitch(1), procedureId_, log_tag::kEnd, "00", procedureId_ + " End   : " + processName_);
    }
    Ui().progress->Unload(form_);
}

}  // namespace common

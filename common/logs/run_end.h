#pragma once
#include <string>

namespace common {

// The end of a run that shows its progress on `form`, as its scope is left:
// the form is unloaded on every way out, and the run-log line of the normal
// end ("30:End    ", switch 1) is written on every way but a run-time error.
// That one is the run's abnormal end, whose own line ("99:ABEND  ") the batch
// writes where it traps the error.
class RunEnd {
public:
    RunEnd(std::string procedureId, std::string processName, std::string form);
    ~RunEnd();
    RunEnd(const RunEnd&) = delete;
    RunEnd& operator=(const RunEnd&) = delete;

private:
    std::string procedureId_;
    std::string processName_;
    std::string form_;
    int errorsBefore_;
};

}  // namespace common

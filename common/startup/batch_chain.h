#pragma once

#include <functional>
#include <string>

#include "common/settings/batch_request.h"

namespace common {

// Runs the collection steps that Common\Batch requests, in the chain's fixed
// order, clearing each request as its step ends; a cancel stops the chain
// with the interrupted step still requested (a step that came to its end
// all the same is not run again, nor, when the chain is taken up, one whose
// run came to its end before the program stopped: EnterBatchStep).
void RunCollectionBatch();

// Runs a batch under the run mark `execMark` with the main window hidden:
// `steps` names the step it runs in its argument, so that a run-time error
// is reported as that step's abnormal end (which ends the program and leaves
// the resume offer for the next start). On the orderly way out, a cancel
// included, the mark and the cancel flag are cleared and the window shown.
void RunMarkedBatch(const std::string& execMark, const std::function<void(std::string& stepId)>& steps);

// Stores the request table and forgets the process of the finished step.
void SaveBatchState(const BatchRequestTable& table);

// Sets the process context of a batch step's run (SetProcessContext). True,
// with a run-log line, when that run came to its end in a batch that stopped
// before it could record the step's end: the settings still name the process
// and a step of its run, and its processing-control record reads "Z". The
// batch taken up again then goes on after the step instead of doing the run
// over on the files it made.
bool EnterBatchStep(long processIndex, long countryIndex, const std::string& stepId);

// Offers to resume the interrupted run; true when it was run.
bool ResumeInterruptedRun();

}  // namespace common

/*
 * Starts a labelled progress step and redraws the staged progress.
 */
#include "analysis/run/progress_step.h"

#include "common/files/text_file_io.h"

namespace analysis {

void SetProgressStep(const std::string& label, long stagesDone, long maximum, long& stride, common::MSGRec& msg) {
    msg.LabelText2 = "\r\n\r\n" + label;
    // Added, not set: passing 0 keeps the stage count.
    msg.StagesDone += stagesDone;
    msg.lngDenominator = maximum;
    msg.lngNumerator = 0;
    // A maximum of 0 leaves the caller's stride untouched.
    if (maximum > 0) stride = common::LineProgressStep(maximum);
    common::ShowStagedProgress(msg);
}

}  // namespace analysis

#include "analysis/kagi/judgement_bands.h"

#include "common/logs/logs.h"
#include "common/logs/message_box.h"
#include "common/screens/message_style.h"
#include "common/state/run_state.h"

namespace analysis {

namespace {

constexpr const char* kNoBands = "値幅表を読み込めない為、鉤足判定または鉤足グラフの描画が出来ません。　";

}  // namespace

bool LoadJudgementBands(common::EnvRec& env, const std::string& ownId, const std::string& logCode,
                        std::vector<marketdata::PriceLimitRec>& bands) {
    std::string refusal;
    if (marketdata::CFNHB10M(marketdata::kPriceBandFileNumber, "", env, bands, refusal)) return true;
    common::WriteErrorLog(common::State().errorLogOn, ownId, common::log_tag::kErrApl, logCode, kNoBands);
    // The user's own file is at fault, which they can mend: no apology for
    // an error of the program.
    common::ShowMessage(std::string(kNoBands) + "\r\n\r\n" + refusal, common::msg_style::kCritical);
    return false;
}

}  // namespace analysis

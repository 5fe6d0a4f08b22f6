/*
 * Builds the four step labels for a collection run: three name the current process, and the last
 * names the code master update.
 */
#include "collect/child/collection_steps.h"

#include "common/state/run_state.h"

namespace collect {

std::vector<std::string> CollectionStepLines() {
    const std::string& name = common::State().context.processName;
    return {name + " の収集準備", name + " の収集", name + " の収集後処理", std::string("コードマスター") + " の更新"};
}

}  // namespace collect

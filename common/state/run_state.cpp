/*
 * One RunState for the whole process, created on the first call and shared by every caller.
 */
#include "common/state/run_state.h"

namespace common {

RunState& State() {
    static RunState state;
    return state;
}

}  // namespace common

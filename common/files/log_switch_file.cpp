/*
 * Fills the run state's log switches from the log switch file, whose path the file registry
 * builds. Switch n is on when byte 10·(n−1)+9 of the file's first 330 bytes holds that switch's
 * own letter. A missing file turns on switch 1 alone.
 */
#include "common/files/log_switch_file.h"

#include <cstddef>
#include <fstream>
#include <string>
#include <string_view>

#include "common/files/file_numbers.h"
#include "common/files/file_registry.h"
#include "common/state/run_state.h"

namespace common {

namespace {

// The letter that turns switch n on, n = 1..17.
constexpr std::string_view kSwitchOnLetters = "ZCB5DNOGXZHMLZ9HW";
constexpr std::size_t kSwitchFileSize = 330;

}  // namespace

void LoadLogSwitches(EnvRec& env) {
    RunState& state = State();
    state.logSwitch.fill(false);
    const std::string path = CFFIL02M({file_number::kLogSwitches, 0, 0, "", CFFIL03M(file_number::kSystemState)}, env);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        state.logSwitch[1] = true;
        return;
    }
    std::string bytes(kSwitchFileSize, ' ');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    for (std::size_t n = 1; n <= kSwitchOnLetters.size(); ++n) {
        // Switch 1 sits at byte 9 and switch 17 at byte 169. A position past the end of a short
        // file leaves its switch off.
        const std::size_t at = 10 * (n - 1) + 9;
        state.logSwitch[n] = at < bytes.size() && bytes[at] == kSwitchOnLetters[n - 1];
    }
}

}  // namespace common

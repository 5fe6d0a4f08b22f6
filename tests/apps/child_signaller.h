#pragma once
// Signals child copies of this process at a chosen moment, from a thread of
// its own, for the end-to-end runs: kills one mid-task, or freezes them.
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/apps/judgement_installation.h"

namespace e2e {

// Sends `signal` once to every live child whose task sequence (its fourth
// command-line word) `chosen` accepts, as soon as `when` holds and one such
// child lives.
class ChildSignaller {
public:
    ChildSignaller(int signal, std::function<bool()> when, std::function<bool(const std::string& sequence)> chosen)
        : thread_([this, signal, when = std::move(when), chosen = std::move(chosen)] { Watch(signal, when, chosen); }) {
    }
    ~ChildSignaller() {
        stop_ = true;
        thread_.join();
    }
    ChildSignaller(const ChildSignaller&) = delete;
    ChildSignaller& operator=(const ChildSignaller&) = delete;
    bool signalled() const { return signalled_; }
    // The children signalled; empty until `signalled()`.
    std::vector<pid_t> pids() const { return signalled_ ? pids_ : std::vector<pid_t>{}; }

private:
    void Watch(int signal, const std::function<bool()>& when, const std::function<bool(const std::string&)>& chosen) {
        while (!stop_) {
            if (when()) {
                for (const auto& [pid, words] : judgement_e2e::Children()) {
                    if (words.size() == 4 && chosen(words[3]) && kill(pid, signal) == 0) pids_.push_back(pid);
                }
                if (!pids_.empty()) {
                    signalled_ = true;
                    return;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::atomic<bool> stop_{false};
    std::atomic<bool> signalled_{false};
    std::vector<pid_t> pids_;
    std::thread thread_;
};

}  // namespace e2e

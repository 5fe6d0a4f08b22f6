/*
 * Answers message boxes from a script file instead of a user. The constructor reads the script
 * once into a list of non-blank answers. Each Show call logs the box, then takes the next answer
 * in order and returns it only when the box's style offers that button; otherwise it returns the
 * style's default button. Once the answers run out, every box gets its default.
 * ScriptedPresenterFromEnvironment builds one only when MIR_MSGBOX_SCRIPT names a script, with
 * MIR_MSGBOX_LOG as an optional log file.
 */
#include "common/screens/scripted_presenter.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <utility>

#include "common/screens/message_buttons.h"

namespace common {

namespace {

// Blanks, tabs and carriage returns are removed anywhere in a line, so " Y es\r" becomes "Yes",
// and lines left empty are skipped. A script that cannot be opened gives no answers.
std::vector<std::string> ReadAnswers(const std::filesystem::path& script) {
    std::vector<std::string> answers;
    std::ifstream in(script);
    std::string line;
    while (std::getline(in, line)) {
        line.erase(std::remove_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == ' ' || c == '\t'; }),
                   line.end());
        if (!line.empty()) {
            answers.push_back(line);
        }
    }
    return answers;
}

}  // namespace

ScriptedPresenter::ScriptedPresenter(const std::filesystem::path& script, std::filesystem::path log)
    : answers_(ReadAnswers(script)), log_(std::move(log)) {}

int ScriptedPresenter::Show(const std::string& text, int style, const std::string&) {
    AppendBoxLog(log_, style, text);
    int answer = DefaultButtonOfStyle(style);
    if (next_ < answers_.size()) {
        // The answer is used up even when the style refuses it, so each script line always lines
        // up with one box in order.
        const int scripted = ButtonFromName(answers_[next_++]);
        const std::vector<int> offered = ButtonsOfStyle(style);
        if (std::find(offered.begin(), offered.end(), scripted) != offered.end()) {
            answer = scripted;
        }
    }
    return answer;
}

// Carriage returns and line feeds become the two characters \r and \n, so each box stays on one
// log line: style 1 with text "a" newline "b" gives "1", a tab, then "a\nb".
std::string ScriptLogLine(int style, const std::string& text) {
    std::string line = std::to_string(style) + '\t';
    for (char c : text) {
        if (c == '\r') {
            line += "\\r";
        } else if (c == '\n') {
            line += "\\n";
        } else {
            line += c;
        }
    }
    return line;
}

void AppendBoxLog(const std::filesystem::path& log, int style, const std::string& text) {
    // An empty path means no log is kept.
    if (log.empty()) return;
    // Append mode keeps the earlier boxes, and binary mode writes each line end as a single '\n'.
    std::ofstream out(log, std::ios::binary | std::ios::app);
    out << ScriptLogLine(style, text) << '\n';
}

std::shared_ptr<MessagePresenter> ScriptedPresenterFromEnvironment() {
    const char* script = std::getenv("MIR_MSGBOX_SCRIPT");
    if (script == nullptr || *script == '\0') {
        return nullptr;
    }
    return std::make_shared<ScriptedPresenter>(script, BoxLogFromEnvironment());
}

std::filesystem::path BoxLogFromEnvironment() {
    const char* log = std::getenv("MIR_MSGBOX_LOG");
    // An unset variable gives an empty path, which AppendBoxLog treats as no log.
    return log != nullptr ? log : "";
}

}  // namespace common

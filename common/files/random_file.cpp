/*
 * Builds a 1000-character random text and writes it with CFFIL31M. A TrappedError is logged, shown
 * to the user, and ends the program.
 */
#include "common/files/random_file.h"

#include <filesystem>
#include <random>
#include <string>

#include "common/files/text_file_write.h"
#include "common/logs/logs.h"
#include "common/logs/message_box.h"
#include "common/screens/ui_seam.h"
#include "platform/text/ascii.h"
#include "platform/trapped_error.h"

namespace common {

void CCRND000() {
    try {
        std::mt19937 random(std::random_device{}());
        std::uniform_real_distribution<double> uniform(0.0, 1.0);
        std::string text;
        // A value of 1 is never a letter or digit, so the first character drawn is never rejected
        // as a repeat.
        char previous = 1;
        while (text.size() < 1000) {
            // uniform gives values in [0, 1), so codes run from 48 to 122, that is '0' to 'z'. The
            // punctuation between them is drawn and skipped.
            const char c = static_cast<char>(static_cast<int>(uniform(random) * 75 + 48));
            const bool usable = platform::IsAsciiAlnum(c);
            if (!usable || c == previous) continue;
            text += c;
            previous = c;
        }
        CFFIL31M(text, (std::filesystem::current_path() / "Rnd.txt").string());
    } catch (const platform::TrappedError& error) {
        LogVbError("ＶＢエラーを検出しました。　", 16, "CCRND000", error);
        ShowVbErrorMessage("ＶＢエラーを検出しました。　", 16, error);
        EndProgram();
    }
}

}  // namespace common

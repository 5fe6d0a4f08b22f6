/*
 * Runs CCRND000 with the program folder as the current directory and checks the Rnd.txt it writes:
 * 1000 ASCII letters and digits plus CRLF, with no character equal to the one before it.
 */
#include "common/files/random_file.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "tests/support/file_bytes.h"
#include "tests/support/program_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(RandomFile, RandomText) {
    testsupport::ProgramFolder folder;
    // The old directory is restored before any assertion can return early.
    const fs::path saved = fs::current_path();
    fs::current_path(folder.root());
    common::CCRND000();
    fs::current_path(saved);
    std::string text = testsupport::ReadBytes(folder.root() / "Rnd.txt");
    ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
    text.resize(text.size() - 2);
    ASSERT_EQ(text.size(), 1000u);
    for (std::size_t i = 0; i < text.size(); ++i) {
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(text[i]))) << i;
        if (i > 0) {
            EXPECT_NE(text[i], text[i - 1]) << i;
        }
    }
}

}  // namespace

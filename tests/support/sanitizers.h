#pragma once
// Whether the test runs in the sanitizer build (scripts/test-sanitizers.sh),
// whose allocator, shadow memory and checks change what a process costs.
#include <gtest/gtest.h>

namespace testsupport {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnderSanitizers = true;
#else
inline constexpr bool kUnderSanitizers = false;
#endif

}  // namespace testsupport

// Skips the rest of the test in the sanitizer build, saying why.
#define MIR_SKIP_UNDER_SANITIZERS(why) \
    if (testsupport::kUnderSanitizers) GTEST_SKIP() << "skipped under the sanitizers: " << why

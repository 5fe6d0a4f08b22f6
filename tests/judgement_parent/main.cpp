// A stand-in for Korvane's interactive copy in crash trials: it runs the
// requested judgement in the program folder it lies in, with the real Korvane
// beside it as the child copies, unattended. A run left by a killed copy is
// taken up where it stopped, as a user's next start would.
#include "tests/judgement_parent/unattended_judgement.h"

int main() {
    testsupport::RunUnattendedJudgement();
    return 0;
}

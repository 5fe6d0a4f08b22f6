#pragma once

namespace common {

// Writes 1000 random letters and digits, no two neighbours equal, to Rnd.txt
// in the current folder.
void CCRND000();

}  // namespace common

#pragma once

#include "common/state/env_rec.h"

namespace common {

// A copy of each group of the user's choices is kept in the DispData folder,
// one file per group ("DspSave" "No" + group "00" + ".dat"), so that they
// survive a re-initialised store. Groups:
//   1 Kesen, 2 KsnSum, 3 KsnMng, 4 HpGet, 5 KsnGrh,
//   6 Common (the program's MultiTask or MultiTaskKsn, ListMax), 7 Help.
// A line is the settings path with "\" turned into "_", "=", the value.

// Writes the group's file whole from the store, values trimmed, keeping in
// mind what it wrote (WriteOwnEditedFile). A group number outside 1..7 is an
// application error that ends the program. A file that cannot be written is
// reported in the error log and in a warning box, and the caller goes on; a
// file the import of this run refused is left as it is, for the user to mend.
void ExportSettingsGroup(int group, EnvRec& env);

// Writes the values of the group's file back into the store, in file order,
// leaving the file as it is; false, and nothing written, when there is
// nothing at the file's path, or when the file is refused (ReadOwnEditedFile:
// a folder, a link loop, no permission, a size far beyond a group file's, or
// in neither CP932 nor UTF-8), which a warning box names. A line holding a
// character no Japanese text holds, or one CP932 cannot hold, is refused
// alone, named in a warning box that also says that the file is not
// rewritten until it is saved again, so that the changes made meanwhile are
// not kept in it. Every key the file names is written, also one the group
// does not export; a line without "=" or whose path has fewer than three
// parts is skipped with a warning in the error log. Everything after the
// first "=" is the value; blanks around the key and the value are left out.
// A control character of a line is written as a blank
// (platform/text/field_text.h), with a warning that names the file and the
// line. Blank lines are skipped.
bool ImportSettingsGroup(int group, EnvRec& env);

// Exports the collection program's groups 4 and 6.
void ExportCollectorSettings(EnvRec& env);

}  // namespace common

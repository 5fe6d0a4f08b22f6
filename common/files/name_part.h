#pragma once
#include <string>
#include <string_view>

namespace common {

// Whether a text from outside (a company code of a page or of a hand-edited
// file) can stand as one part of a data file's name and as one value of a
// page address: it is not empty, "." or "..", and holds no "/", "\", NUL or
// other control character, nor "?", "#", "&", "=", "%" or "+", which end or
// split a value of an address. A text that cannot is refused, never changed
// into one that can: two codes would then name the same file.
bool IsSafeNamePart(std::string_view text);

// Raises error 52 (a bad file name), naming the text and `source`, when
// IsSafeNamePart refuses it: the makers of names and addresses build none of
// such a text. Their callers pass its company over before, as a failed one.
void RequireSafeNamePart(std::string_view text, const std::string& source);

}  // namespace common

#pragma once
#include <string_view>

namespace platform {

// A text file that a user may edit keeps the CP932 the program writes, or an
// editor may have saved it in UTF-8, as editors on Linux do. Many short CP932
// texts are also valid UTF-8 byte by byte (ﾍｱ, bytes CD B1; 鬘連, bytes E9 A1
// 98 41), and so is much UTF-8 Japanese as CP932 (名前, E5 90 8D E5 89 8D,
// reads as 蜷榊燕), so which one a file is in is decided by this rule:
//
// 1. A file that starts with the UTF-8 mark is UTF-8; it is in neither
//    encoding when the rest is not valid UTF-8.
// 2. A file of ASCII alone is CP932 (it reads alike both ways).
// 3. A file valid in one encoding only is in that one; valid in neither, in
//    neither.
// 4. A file valid in both is UTF-8. The program knows the files it wrote by
//    what it remembers of them and reads those as CP932 without asking this
//    rule, so a file that comes here was last saved by a person's editor,
//    which on this system saves UTF-8. A CP932 file the program wrote and no
//    longer remembers mostly reads as UTF-8 with characters CP932 cannot
//    hold, and is then refused rather than changed.
enum class EditedTextEncoding { kCp932, kUtf8, kNeither };

inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The encoding of a whole file's bytes, its UTF-8 mark included, by the rule above.
EditedTextEncoding GuessEditedTextEncoding(std::string_view bytes);

// True when the UTF-8 text holds a character that no Japanese text holds,
// which an editor never writes: one of the private-use areas, where CP932's
// user-defined characters and another encoding's bytes read as CP932 land,
// or a code point Unicode sets aside as no character at all.
bool HoldsNoTextCharacter(std::string_view utf8);

}  // namespace platform

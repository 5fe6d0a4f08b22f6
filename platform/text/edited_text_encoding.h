#pragma once
#include <string_view>

namespace platform {

// A text file that a user may edit keeps the CP932 the program writes, or an
// editor may have saved it in UTF-8, as editors on Linux do. Many short CP932
// texts are also valid UTF-8 byte by byte (ﾍｱ, bytes CD B1; 鬘連, bytes E9 A1
// 98 41), and so is much UTF-8 Japanese as CP932 (日本, E6 97 A5 E6 9C AC,
// reads as a rare kanji, ･, another and ｬ), so which one a file is in is
// decided by this rule:
//
// 1. A file that starts with the UTF-8 mark is UTF-8; it is in neither
//    encoding when the rest is not valid UTF-8.
// 2. A file of ASCII alone is CP932 (it reads alike both ways).
// 3. A file valid in one encoding only is in that one; valid in neither, in
//    neither.
// 4. A file valid in both is CP932 unless its CP932 reading is no text the
//    program would have written:
//    a. its bytes are not the ones the program writes for the characters
//       they read as (the program writes the IBM form of the NEC-selected
//       extensions, and the JIS form of NEC row 13's duplicates); or
//    b. its UTF-8 reading looks more like Japanese text than its CP932
//       reading does, by a score over each reading's characters: kana 2,
//       kanji of the first level and the punctuation of Japanese text 1,
//       every other character 0, and a character CP932 cannot hold (which
//       the program would then write as "?") -1. UTF-8 Japanese read as CP932
//       gives mostly second-level kanji and half-width katakana, which score
//       nothing; CP932 that the program wrote and that reads as UTF-8 gives
//       Latin, Greek or Korean letters, or as many kanji as it held. A tie is
//       CP932.
enum class EditedTextEncoding { kCp932, kUtf8, kNeither };

inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The encoding of a whole file's bytes, its UTF-8 mark included, by the rule above.
EditedTextEncoding GuessEditedTextEncoding(std::string_view bytes);

// How much the CP932 bytes look like Japanese text: the score of rule 4b, "?"
// counting as any other ASCII character. Bytes that are not CP932 count as
// single bytes.
long JapaneseTextScore(std::string_view cp932);

// True when the UTF-8 text holds a character that no Japanese text holds,
// which an editor never writes: one of the private-use areas, where CP932's
// user-defined characters and another encoding's bytes read as CP932 land,
// or a code point Unicode sets aside as no character at all.
bool HoldsNoTextCharacter(std::string_view utf8);

}  // namespace platform

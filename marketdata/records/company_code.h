#pragma once
#include <string>
#include <string_view>

#include "marketdata/records/key.h"

namespace marketdata {

// The forms of the company codes of each market. A code names the company's
// files and fills the addresses of its pages: a page that offers a code of
// another form offers no company, whatever it says.

// Japan: the four-character securities code, of digits ("7203") or, as
// codes are issued since 2024, with capitals second and fourth ("130A").
bool IsJapaneseStockCode(std::string_view code);

// United States: a ticker of capital letters (digits after the first), with
// its share class after a "." or "-" ("BRK.B", "BF-B"), or an index led by
// "^" ("^ZCI"); ten characters at most.
bool IsUsTicker(std::string_view code);

// A ticker as a US list gives it, in the spelling it is kept in: its share
// class after "-", whether the list writes ".", "-" or "/" ("BF/B" is kept
// as "BF-B"), as the portal's price and quote addresses take it.
std::string ListedUsTicker(std::string_view code);

// China: the six digits of Shanghai and Shenzhen ("600000") or the four or
// five of Hong Kong ("0700", "00700"), led by "^" where the site marks it so
// ("^00700").
bool IsChineseStockCode(std::string_view code);

// The code in a page cell's text: without the blanks around it, the
// ideographic and the no-break space among them, and in half-width
// characters (common::ToNarrow).
std::string TrimCodeText(std::string_view cell);

// Whether the key's code can name the company's files and fill the addresses
// of its pages (common::IsSafeNamePart of the trimmed code): a code that a
// list of another day, a hand-edited file or an older program wrote into the
// code master may not.
bool HasSafeCode(const Key& key);

// HasSafeCode; when the code cannot, one warning of the run log under
// `procedureId` names the company, which its caller then passes over as one
// that failed.
bool AcceptStockCode(const std::string& procedureId, const Key& key);

// common::RequireSafeNamePart of the key's trimmed code.
void RequireSafeCode(const Key& key, const std::string& source);

}  // namespace marketdata

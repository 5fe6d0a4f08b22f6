#pragma once
#include "common/files/tab_line_sort.h"

namespace marketdata {

// The fixed key layouts of the master and list files: the (column, length)
// of Key fields in the key line, which sort and merge their lines.

// Market, category, company code: the code master and its part lists, the
// industry list, company profiles, every master merge.
void SetKeyLayout3(common::SortKeyRec& keys);
// Market, category, level-"0060" industry code, company code.
void SetKeyLayout4(common::SortKeyRec& keys);
// Market, category, industry codes of levels "0040", "0050" and "0060",
// company code.
void SetKeyLayout6(common::SortKeyRec& keys);

}  // namespace marketdata

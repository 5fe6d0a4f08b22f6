/*
 * Builds the sort and merge key layouts of the master and list files from Key field places. Each
 * layout lists its fields in priority order, and each field becomes a start column and length in
 * the key line. A compile-time check ties the merge's keep-flag column to Flag2's column.
 */
#include "marketdata/records/key_layout.h"

#include <initializer_list>

#include "common/files/master_merge.h"
#include "marketdata/records/key.h"

namespace marketdata {

namespace {

// The merge that honours the keep flag reads it at its column of the key line.
static_assert(KeyLineColumn(kPlaceFlag2) == common::kKeepFlagColumn);

void SetLayout(common::SortKeyRec& keys, std::initializer_list<KeyPlace> places) {
    // Reset first, so no key from an earlier layout remains in the record.
    keys = common::SortKeyRec{};
    for (const KeyPlace place : places) {
        // Entries are 1-based: KeyCount is raised before use, so the first place goes to index 1.
        const auto j = static_cast<std::size_t>(++keys.KeyCount);
        // Each earlier field adds its width plus one TAB: Category starts at 1 + (3 + 1) + (4 + 1)
        // = 10.
        keys.KeyStart[j] = static_cast<long>(KeyLineColumn(place));
        keys.KeyLength[j] = static_cast<long>(kKeyFieldWidths[place - 1]);
    }
}

}  // namespace

void SetKeyLayout3(common::SortKeyRec& keys) { SetLayout(keys, {kPlaceMarket, kPlaceCategory, kPlaceCorpCode}); }

void SetKeyLayout4(common::SortKeyRec& keys) {
    SetLayout(keys, {kPlaceMarket, kPlaceCategory, kPlaceIndCode0060, kPlaceCorpCode});
}

void SetKeyLayout6(common::SortKeyRec& keys) {
    SetLayout(keys,
              {kPlaceMarket, kPlaceCategory, kPlaceIndCode0040, kPlaceIndCode0050, kPlaceIndCode0060, kPlaceCorpCode});
}

}  // namespace marketdata

/*
 * Gives, as indices, the order a key layout would sort the lines into, leaving the lines in place.
 */
#include "marketdata/records/line_order.h"

#include <numeric>

namespace marketdata {

std::vector<std::size_t> SortedLineOrder(const std::vector<std::string>& lines, const common::SortKeyRec& keys) {
    if (keys.KeyCount >= 1) return common::SortedLineIndices(lines, keys, "SortedLineOrder");
    std::vector<std::size_t> order(lines.size());
    // No key: file order 0, 1, 2, ...
    std::iota(order.begin(), order.end(), std::size_t{0});
    return order;
}

}  // namespace marketdata

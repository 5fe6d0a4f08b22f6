#pragma once

namespace collect {

// Sets every code-master record's price-history stamp and dates from the
// daily series file held for it: stamp "1" with the first and last date of
// the series, or "9" with no dates when there is none. A record whose series
// is there but cannot be read (a folder, a link loop) keeps its stamp and
// dates, and the error log names the stock, the file and why.
void AHPJP50M();

}  // namespace collect

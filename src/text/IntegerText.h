#pragma once
// Numbers typed into edit boxes (counts, intervals, time-outs) as the client reads them.
#include <string_view>

namespace orvane {

// Optional blanks, an optional sign, then decimal digits; anything else ends the number and no
// digits read as 0, so an empty or non-numeric box reads as 0. The client's integers are 32-bit:
// larger values saturate at the limits of int.
int readInteger(std::string_view text);

} // namespace orvane

// The one byte range a request's Range header may ask for.
#pragma once

#include <cstddef>
#include <string_view>

namespace tidewell::service {

// What to answer a GET of `length` bytes with: the whole content (no Range
// header, one that cannot be read, or several ranges, which are never
// served: a list of overlapping ranges can ask for the file many times
// over), one range (206), or 416 when the range starts past the end.
struct RangeAnswer {
  enum Kind { whole, part, unsatisfiable } kind = whole;
  size_t first = 0;  // first byte of a part
  size_t last = 0;   // last byte of a part, inclusive
};

RangeAnswer answer_for_range(std::string_view range_header, size_t length);

}  // namespace tidewell::service

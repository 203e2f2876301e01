// How a request's head frames its body, read strictly. cpp-httplib takes a
// Content-Length by its numeric prefix ("7800000x" as 7,800,000), reads
// "chunked" in any case, and reads a body of any other transfer coding until
// the connection ends: each a body whose size the limits would not see
// before reading it. So only a plain decimal length or plain chunked passes.
#pragma once

#include <httplib.h>

#include <cstddef>

namespace tidewell::service {

struct BodyFraming {
  enum class Kind {
    none,       // no body
    length,     // Content-Length: `length` bytes (SIZE_MAX past what a size holds)
    chunked,    // Transfer-Encoding: chunked, in any case
    malformed,  // anything else: refused unread
  };
  Kind kind = Kind::none;
  size_t length = 0;
};

// Every Content-Length must be the same run of decimal digits; a
// Transfer-Encoding must be the one header, saying only "chunked", and comes
// without a Content-Length (a parser and a proxy could read two bodies).
BodyFraming body_framing(const httplib::Headers& headers);

}  // namespace tidewell::service

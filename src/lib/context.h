#pragma once
// The application context: everything compiled in, checked once at start.
#include "src/platform/app.h"

namespace tidewell {

// Assembles the configuration and the embedded front end. Throws
// std::logic_error on a broken compiled-in value.
platform::Context build_context();

}  // namespace tidewell

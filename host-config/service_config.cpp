// Compiled once per executable with its own TIDEWELL_SERVICE_URL, so a test
// build can point its policy at a test service without touching the host code.
#include "host-config/config.h"

#ifndef TIDEWELL_SERVICE_URL
#error "TIDEWELL_SERVICE_URL must be defined by the build"
#endif

namespace tidewell::config {

const std::string_view kServiceUrl = TIDEWELL_SERVICE_URL;
const std::string_view kServiceOrigin = TIDEWELL_SERVICE_ORIGIN;
const std::string_view kContentSecurityPolicy =
    "default-src 'self'; img-src 'self' data:; style-src 'self' 'unsafe-inline'; connect-src 'self' " TIDEWELL_SERVICE_ORIGIN
    "; frame-src 'none'; base-uri 'none'; form-action 'none'";

}  // namespace tidewell::config

#pragma once
// The host's whole configuration, compiled in. Nothing here is read from a
// file or the environment, and nothing changes at run time.
#include <string_view>

namespace tidewell::config {

// Identity
inline constexpr std::string_view kProductName = "Tidewell";
inline constexpr std::string_view kVersion = "1.0.1";
inline constexpr std::string_view kIdentifier = "com.harlune.tidewell";
inline constexpr std::string_view kPackageDescription = "Tidewell — Windows / Android client";
inline constexpr std::string_view kPackageName = "tidewell";

// The page origin. Storage is kept per origin, so this must never change.
inline constexpr std::string_view kScheme = "tidewell";
inline constexpr std::string_view kPageOrigin = "tidewell://localhost";

struct WindowConfig {
  std::string_view label;
  std::string_view url;
  std::string_view title;
  int width;
  int height;
  int min_width;
  int min_height;
  bool centered;
  bool visible;
};

// The only window. No maximum size; the system places it.
inline constexpr WindowConfig kMainWindow{
    .label = "main",
    .url = "index.html",
    .title = "潮井 Tidewell",
    .width = 1100,
    .height = 760,
    .min_width = 380,
    .min_height = 600,
    .centered = false,
    .visible = false,
};

// Set by the build (TIDEWELL_SERVICE_URL); see service_config.cpp.
extern const std::string_view kServiceUrl;
extern const std::string_view kServiceOrigin;
// The content security policy as configured, before the page's script hashes
// are added when an HTML answer is served.
extern const std::string_view kContentSecurityPolicy;

}  // namespace tidewell::config

/*
 * Maps an embedded file's name to a content type by checking its ending against a fixed table in
 * order; the first ending that matches wins, and a name matching none gets the generic binary
 * type.
 */
#include "src/serve/content_type.h"

#include <array>
#include <utility>

namespace tidewell::serve {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kTypes{{
    {".html", "text/html"},
    {".js", "text/javascript"},
    {".css", "text/css"},
    {".json", "application/json"},
    {".map", "application/json"},
    {".svg", "image/svg+xml"},
    {".png", "image/png"},
    {".webp", "image/webp"},
    {".ico", "image/x-icon"},
    {".woff2", "font/woff2"},
    {".woff", "font/woff"},
    {".txt", "text/plain"},
    {".wasm", "application/wasm"},
}};

}  // namespace

std::string_view content_type_for(std::string_view path) {
  for (const auto& [ending, type] : kTypes) {
    // The match is case-sensitive, so "index.HTML" falls through to the binary type.
    if (path.ends_with(ending)) return type;
  }
  return "application/octet-stream";
}

}  // namespace tidewell::serve

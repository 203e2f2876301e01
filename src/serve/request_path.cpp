/*
 * Turns a requested address into an embedded file in two steps: request_path cuts, trims and
 * percent-decodes the address into a path, and find_file looks that path up under several
 * spellings before falling back to the page.
 */
#include "src/serve/request_path.h"

#include <optional>

namespace tidewell::serve {
namespace {

// The value 0 to 15 of one hex digit of either case, or nullopt for any other character.
std::optional<int> hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// A "%" that does not start two hex digits stays as it is.
std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // `i + 2 < text.size()` needs both digits to exist; in "a%4" the "%" sits at 1 and 1 + 2 is
    // not below 3, so it is copied as is.
    if (text[i] == '%' && i + 2 < text.size()) {
      const auto high = hex_value(text[i + 1]);
      const auto low = hex_value(text[i + 2]);
      if (high && low) {
        // Example: "%2F" gives 2 * 16 + 15 = 47, a "/", and i then skips both digits.
        out += static_cast<char>(*high * 16 + *low);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace

std::string request_path(std::string_view url, std::string_view page_origin) {
  url = url.substr(0, url.find_first_of("?#"));
  // An address outside page_origin gives an empty path, which ends up as index.html.
  std::string_view path = url.starts_with(page_origin) ? url.substr(page_origin.size()) : "";
  if (path.ends_with('/')) path.remove_suffix(1);
  std::string decoded = percent_decode(path);
  if (decoded.empty()) return "index.html";
  if (decoded.starts_with('/')) decoded.erase(0, 1);
  return decoded;
}

const EmbeddedFile* find_file(const EmbeddedTable& table, std::string_view path) {
  // Every lookup below, the fallback included, uses a key with a leading "/", so one is put back.
  const std::string key = "/" + std::string(path);
  for (const std::string& candidate : {key, key + ".html", key + "/index.html"}) {
    if (const EmbeddedFile* file = table.find(candidate)) return file;
  }
  return table.find("/index.html");
}

}  // namespace tidewell::serve

/*
 * Finds the bodies of inline script elements by scanning the text, without building a document
 * tree, and turns a script into a content-security-policy hash source. inline_scripts searches
 * case-insensitively for "<script" and rejects longer tag names. It passes the rest of the tag to
 * read_open_tag to learn where the tag ends and whether it has a src attribute, then takes
 * everything up to the next "</script" as the body. The returned views point into the caller's
 * html and are valid only while that buffer lives.
 */
#include "tools/embed/inline_scripts.h"

#include <glib.h>

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace tidewell::embed {
namespace {

// Lowers ASCII only; every other byte, including UTF-8 bytes, passes through unchanged.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Tag and attribute names are case-insensitive; `needle` is lower case.
std::size_t find_ci(std::string_view text, std::string_view needle, std::size_t from) {
  // The bound stops before a match could run past the end; an empty needle matches at `from`
  // whenever `from` is within the text.
  for (std::size_t i = from; i + needle.size() <= text.size(); ++i) {
    std::size_t j = 0;
    while (j < needle.size() && lower(text[i + j]) == needle[j]) ++j;
    if (j == needle.size()) return i;
  }
  return std::string_view::npos;
}

// end stays npos when the input ends before a closing ">" outside quotes.
struct OpenTag {
  bool has_src = false;
  std::size_t end = std::string_view::npos;  // just past the closing ">"
};

// Reads the attributes of a tag whose name ends at `i`. Quoted values may
// hold ">", so the tag ends at the first ">" outside quotes.
OpenTag read_open_tag(std::string_view html, std::size_t i) {
  OpenTag tag;
  while (i < html.size()) {
    while (i < html.size() && (is_space(html[i]) || html[i] == '/')) ++i;
    if (i >= html.size()) break;
    if (html[i] == '>') {
      tag.end = i + 1;
      return tag;
    }
    const std::size_t name_start = i;
    while (i < html.size() && !is_space(html[i]) && html[i] != '=' && html[i] != '>' &&
           html[i] != '/') {
      ++i;
    }
    const std::string_view name = html.substr(name_start, i - name_start);
    // Exactly three characters are compared, so SRC and Src count but srcset does not.
    if (name.size() == 3 && find_ci(name, "src", 0) == 0) tag.has_src = true;
    while (i < html.size() && is_space(html[i])) ++i;
    if (i < html.size() && html[i] == '=') {
      ++i;
      while (i < html.size() && is_space(html[i])) ++i;
      // A quoted value skips to its matching quote, so a ">" inside it does not end the tag; an
      // unclosed quote consumes the rest of the input and leaves end at npos.
      if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
        const std::size_t close = html.find(html[i], i + 1);
        i = close == std::string_view::npos ? html.size() : close + 1;
      } else {
        while (i < html.size() && !is_space(html[i]) && html[i] != '>') ++i;
      }
    }
  }
  return tag;
}

}  // namespace

std::vector<std::string_view> inline_scripts(std::string_view html) {
  constexpr std::string_view kOpen = "<script";
  constexpr std::string_view kClose = "</script";
  std::vector<std::string_view> scripts;
  std::size_t pos = 0;
  while ((pos = find_ci(html, kOpen, pos)) != std::string_view::npos) {
    const std::size_t name_end = pos + kOpen.size();
    // "<scripts>" or "<script-x>" is some other element.
    if (name_end < html.size() && !is_space(html[name_end]) && html[name_end] != '/' &&
        html[name_end] != '>') {
      // Resumes the search after the name of this element that is not a script.
      pos = name_end;
      continue;
    }
    const OpenTag tag = read_open_tag(html, name_end);
    // An opening tag with no end stops the whole scan, so no later scripts are returned.
    if (tag.end == std::string_view::npos) break;
    std::size_t close = find_ci(html, kClose, tag.end);
    // A script with no closing tag runs to the end of the page.
    if (close == std::string_view::npos) close = html.size();
    // Scripts with src are left out, but the scan still moves past their bodies.
    if (!tag.has_src) scripts.push_back(html.substr(tag.end, close - tag.end));
    // Resuming at the closing tag means "<script" text inside a body is never taken for a new
    // element.
    pos = close;
  }
  return scripts;
}

std::string csp_sha256(std::string_view script) {
  const std::unique_ptr<GChecksum, decltype(&g_checksum_free)> checksum(
      g_checksum_new(G_CHECKSUM_SHA256), &g_checksum_free);
  g_checksum_update(checksum.get(), reinterpret_cast<const guchar*>(script.data()),
                    static_cast<gssize>(script.size()));
  std::array<guint8, 32> digest{};
  gsize size = digest.size();
  g_checksum_get_digest(checksum.get(), digest.data(), &size);
  // Rejects a digest shorter than the 32 bytes SHA-256 produces.
  if (size != digest.size()) throw std::runtime_error("unexpected SHA-256 digest size");
  const std::unique_ptr<gchar, decltype(&g_free)> base64(g_base64_encode(digest.data(), size),
                                                          &g_free);
  // The 32-byte digest gives 44 Base64 characters, so every result is 54 characters long including
  // the quotes and prefix.
  return "'sha256-" + std::string(base64.get()) + "'";
}

}  // namespace tidewell::embed

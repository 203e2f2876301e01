#include "src/bridge/url_allow_list.h"

#include <algorithm>

#include "host-config/links.h"

namespace tidewell::bridge {

bool glob_match(std::string_view pattern, std::string_view text) {
  // Greedy match with one backtrack point: linear in practice and never
  // exponential, whatever the address.
  std::size_t p = 0, t = 0;
  std::size_t star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<std::string> opener_allow_list() {
  std::vector<std::string> patterns;
  patterns.push_back("https://" + std::string(config::kSiteHost) + "/*");
  // Exactly the mailbox: a star would admit "support@tidewell.app.example",
  // "support@tidewell.app,someone@else" or any header after it.
  patterns.push_back("mailto:" + std::string(config::kSupportAddress));
  for (const auto& site : config::kHolidaySourceSites) patterns.push_back("https://" + std::string(site.host) + "/*");
  return patterns;
}

namespace {

// Whether a mail link's query ("subject=..&body=..") has no other field.
bool only_subject_and_body(std::string_view query) {
  for (;;) {
    const std::size_t end = std::min(query.find('&'), query.size());
    const std::string_view field = query.substr(0, end);
    if (!field.starts_with("subject=") && !field.starts_with("body=")) return false;
    if (end == query.size()) return true;
    query.remove_prefix(end + 1);
  }
}

// A pattern's star would take anything after an admitted prefix; the system's
// handler may read a space, a line break or a ";" there as the start of
// something else (a second address, a header, a parameter of the scheme).
// Addresses the program builds percent-encode all of these.
bool plain_address(std::string_view url) {
  return std::ranges::none_of(url, [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f || c == ';';
  });
}

}  // namespace

bool url_admitted(std::string_view url, std::span<const std::string> allow_list) {
  if (!plain_address(url)) return false;
  if (url.starts_with("mailto:")) {
    const std::size_t query = url.find('?');
    if (url.find('#') != std::string_view::npos) return false;
    if (query != std::string_view::npos) {
      if (!only_subject_and_body(url.substr(query + 1))) return false;
      url = url.substr(0, query);
    }
  }
  return std::ranges::any_of(allow_list, [&](const std::string& pattern) { return glob_match(pattern, url); });
}

std::string not_allowed_to_open(std::string_view url) { return "Not allowed to open url " + std::string(url); }

}  // namespace tidewell::bridge

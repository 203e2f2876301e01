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
  patterns.push_back("mailto:" + std::string(config::kSupportAddress) + "*");
  for (const auto& site : config::kHolidaySourceSites) patterns.push_back("https://" + std::string(site.host) + "/*");
  return patterns;
}

bool url_admitted(std::string_view url, std::span<const std::string> allow_list) {
  return std::ranges::any_of(allow_list, [&](const std::string& pattern) { return glob_match(pattern, url); });
}

std::string not_allowed_to_open(std::string_view url) { return "Not allowed to open url " + std::string(url); }

}  // namespace tidewell::bridge

#pragma once
// The content security policy of an HTML answer: the configured policy with
// the page's nonces and inline-script hashes admitted.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tidewell::serve {

struct PolicySources {
  std::span<const std::uint64_t> script_nonces;
  std::span<const std::uint64_t> style_nonces;
  std::span<const std::string_view> global_script_hashes;
  std::span<const std::string_view> page_script_hashes;
};

// For "script-src" and then "style-src", when there is something to admit:
// the directive is created if missing, gets "'self'" if it lacks it, then
// "'nonce-<n>'" for each nonce and then the hashes (global before the page's).
// With nothing to admit the configured text comes back unchanged.
std::string page_policy(std::string_view configured, const PolicySources& sources);

}  // namespace tidewell::serve

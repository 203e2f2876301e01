/*
 * Tests page_policy, which adds nonces and hash sources to a configured Content-Security-Policy.
 * Each case gives the configured text, script nonces, style nonces, global hashes and page hashes,
 * along with the exact text expected. The cases fix the rules. Nothing is added when there is
 * nothing to admit. A missing directive is appended with "'self'" first, and an existing one gains
 * "'self'" only if it lacks it. Script sources come in the order nonces, then global hashes, then
 * page hashes, and a new script directive comes before a new style one.
 */
#include "src/serve/page_policy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tidewell::serve {
namespace {

// Nonces are written as 'nonce-N' with N in decimal, for example 7 becomes 'nonce-7'.
TEST(PagePolicy, AdmitsNoncesAndHashes) {
  struct Case {
    std::string_view name;
    std::string_view configured;
    std::vector<std::uint64_t> script_nonces;
    std::vector<std::uint64_t> style_nonces;
    std::vector<std::string_view> global_hashes;
    std::vector<std::string_view> page_hashes;
    std::string_view expected;
  };
  // The first case keeps the odd spacing around ";" because text with nothing to add is returned
  // unchanged.
  const Case cases[] = {
      {"nothing to admit keeps the text as it stands", "default-src 'self' ;  img-src *", {}, {}, {}, {},
       "default-src 'self' ;  img-src *"},
      {"a missing script directive is created at the end", "default-src 'self'; style-src 'self'", {}, {}, {},
       {"'sha256-p'"}, "default-src 'self'; style-src 'self'; script-src 'self' 'sha256-p'"},
      {"'self' is added after what the directive holds", "script-src https://cdn.example", {}, {}, {},
       {"'sha256-p'"}, "script-src https://cdn.example 'self' 'sha256-p'"},
      {"'self' is not repeated", "script-src 'self' blob:", {}, {}, {}, {"'sha256-p'"},
       "script-src 'self' blob: 'sha256-p'"},
      {"nonces, then global hashes, then the page's", "default-src 'self'", {7, 8}, {}, {"'sha256-g'"},
       {"'sha256-p'"}, "default-src 'self'; script-src 'self' 'nonce-7' 'nonce-8' 'sha256-g' 'sha256-p'"},
      {"style nonces touch only the style directive",
       "default-src 'self'; style-src 'self' 'unsafe-inline'; connect-src 'self'", {}, {42}, {}, {},
       "default-src 'self'; style-src 'self' 'unsafe-inline' 'nonce-42'; connect-src 'self'"},
      {"script directive first, then the style directive", "default-src 'self'", {1}, {2}, {}, {},
       "default-src 'self'; script-src 'self' 'nonce-1'; style-src 'self' 'nonce-2'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The designated initialisers must follow the order in which the options struct declares its
    // fields.
    EXPECT_EQ(page_policy(c.configured, {.script_nonces = c.script_nonces,
                                         .style_nonces = c.style_nonces,
                                         .global_script_hashes = c.global_hashes,
                                         .page_script_hashes = c.page_hashes}),
              c.expected);
  }
}

}  // namespace
}  // namespace tidewell::serve

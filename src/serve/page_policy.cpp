/*
 * Builds the policy text for one page answer. The configured policy is split into directives at
 * semicolons and into words at whitespace. The answer's nonces and script hashes are then added to
 * script-src and style-src, and the directives are joined again with "; " between them. Directive
 * names are compared exactly, so a name written in other case counts as absent.
 */
#include "src/serve/page_policy.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace tidewell::serve {
namespace {

struct Directive {
  std::string name;
  std::vector<std::string> sources;
};

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::vector<std::string> split_words(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && is_space(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !is_space(text[i])) ++i;
    // A run of whitespace yields no empty word, so "a  b " gives just a and b.
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

std::vector<Directive> parse(std::string_view policy) {
  std::vector<Directive> directives;
  while (!policy.empty()) {
    // find gives npos when no semicolon is left, and the min turns that into the segment's full
    // length.
    const std::size_t end = std::min(policy.find(';'), policy.size());
    std::vector<std::string> words = split_words(policy.substr(0, end));
    // A blank segment, such as the gap in "a;;b", becomes no directive.
    if (!words.empty()) {
      std::string name = std::move(words.front());
      words.erase(words.begin());
      directives.push_back({std::move(name), std::move(words)});
    }
    // Drops the segment and its semicolon. For "a b;c" this removes 4 characters and leaves "c",
    // whose end of 1 removes just 1, since the min keeps the removal from running past the end.
    policy.remove_prefix(std::min(end + 1, policy.size()));
  }
  return directives;
}

std::string serialize(const std::vector<Directive>& directives) {
  std::string out;
  for (const Directive& directive : directives) {
    if (!out.empty()) out += "; ";
    out += directive.name;
    for (const std::string& source : directive.sources) out += " " + source;
  }
  return out;
}

void admit(std::vector<Directive>& directives, std::string_view name,
           const std::vector<std::string>& sources) {
  // A directive with nothing to admit is left as configured, without 'self' added.
  if (sources.empty()) return;
  // Only the first directive with the name is extended.
  auto directive = std::find_if(directives.begin(), directives.end(),
                                [&](const Directive& d) { return d.name == name; });
  if (directive == directives.end()) {
    directives.push_back({std::string(name), {}});
    directive = std::prev(directives.end());
  }
  auto add = [&](const std::string& source) {
    auto& list = directive->sources;
    if (std::find(list.begin(), list.end(), source) == list.end()) list.push_back(source);
  };
  // 'self' comes first, and each source is added only once, even when the configured list already
  // has it.
  add("'self'");
  for (const std::string& source : sources) add(source);
}

std::vector<std::string> nonce_sources(std::span<const std::uint64_t> nonces) {
  std::vector<std::string> sources;
  for (const std::uint64_t nonce : nonces) sources.push_back("'nonce-" + std::to_string(nonce) + "'");
  return sources;
}

}  // namespace

std::string page_policy(std::string_view configured, const PolicySources& sources) {
  std::vector<std::string> script = nonce_sources(sources.script_nonces);
  script.insert(script.end(), sources.global_script_hashes.begin(), sources.global_script_hashes.end());
  script.insert(script.end(), sources.page_script_hashes.begin(), sources.page_script_hashes.end());
  const std::vector<std::string> style = nonce_sources(sources.style_nonces);
  // With nothing to admit, the text comes back verbatim rather than reparsed, so its spacing and
  // empty segments stay.
  if (script.empty() && style.empty()) return std::string(configured);

  std::vector<Directive> directives = parse(configured);
  admit(directives, "script-src", script);
  admit(directives, "style-src", style);
  return serialize(directives);
}

}  // namespace tidewell::serve

// JSON from outside the service, parsed only when its nesting is shallow.
// nlohmann::json copies, compares and dumps a value recursively, so a body of
// a hundred thousand nested arrays would overflow a worker thread's stack
// long after it parsed; the depth is counted on the text before parsing.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tidewell::service {

// Deepest nesting of arrays and objects any request may carry. The deepest
// body the program sends (a sync push) nests four levels.
inline constexpr size_t kMaxJsonDepth = 32;

// Whether the arrays and objects of `text` nest at most `max_depth` deep,
// brackets inside strings not counted. Linear and without recursion.
bool nesting_within(std::string_view text, size_t max_depth);

// About what nlohmann::json takes in memory per value: the value itself
// with its share of the array or object holding it. An object member takes
// a tree node with its key besides; a string, its heap block.
inline constexpr size_t kParsedBytesPerValue = 48;
inline constexpr size_t kParsedBytesPerKey = 64;
inline constexpr size_t kParsedBytesPerString = 32;

// The memory that parsing `text` would take, estimated from its values,
// keys and the bytes of their strings (a body of "[0,0,…]" takes about
// twenty times its own size, one of long strings about its own); nothing
// when the text is no JSON. Counted in one pass that builds nothing.
std::optional<size_t> parsed_size(std::string_view text);

// The body as JSON: a discarded value when it is no JSON, nothing at all
// when it nests deeper than kMaxJsonDepth (never parsed).
std::optional<nlohmann::json> parse_bounded_json(std::string_view text);

}  // namespace tidewell::service

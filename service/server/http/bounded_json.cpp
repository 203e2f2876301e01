/*
 * Runs two checks on request text before it becomes JSON. One is a single scan for nesting depth
 * that keeps track of strings and escapes. The other is a SAX pass that adds up estimated parse
 * memory without building any value. parse_bounded_json lets nlohmann parse only after the depth
 * check passes.
 */
#include "service/server/http/bounded_json.hpp"

namespace tidewell::service {

bool nesting_within(std::string_view text, size_t max_depth) {
  size_t depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (const char c : text) {
    if (in_string) {
      // An escaped quote keeps the scan inside the string, so the bracket in "a\"[" is not
      // counted.
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > max_depth) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return true;
}

namespace {

// Counts what a parse would build, keeping nothing.
class SizeCount final : public nlohmann::json_sax<nlohmann::json> {
 public:
  size_t bytes = 0;

  bool null() override { return value(); }
  bool boolean(bool) override { return value(); }
  bool number_integer(number_integer_t) override { return value(); }
  bool number_unsigned(number_unsigned_t) override { return value(); }
  bool number_float(number_float_t, const string_t&) override { return value(); }
  // A string value costs the per-value and per-string amounts plus its length. "[0,0]" comes to 48
  // × 3 = 144 bytes, about 29 times its 5 characters.
  bool string(string_t& text) override { return value() && add(kParsedBytesPerString + text.size()); }
  bool binary(binary_t& data) override { return value() && add(data.size()); }
  bool start_object(std::size_t) override { return value(); }
  bool key(string_t& text) override { return add(kParsedBytesPerKey + text.size()); }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return value(); }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  bool value() { return add(kParsedBytesPerValue); }
  bool add(size_t n) {
    bytes += n;
    return true;
  }
};

}  // namespace

std::optional<size_t> parsed_size(std::string_view text) {
  SizeCount count;
  // Strict mode refuses text after the value, and a parse error ends the count through
  // parse_error.
  if (!nlohmann::json::sax_parse(text, &count, nlohmann::json::input_format_t::json, true, false)) return std::nullopt;
  return count.bytes;
}

std::optional<nlohmann::json> parse_bounded_json(std::string_view text) {
  if (!nesting_within(text, kMaxJsonDepth)) return std::nullopt;
  return nlohmann::json::parse(text, nullptr, false);
}

}  // namespace tidewell::service

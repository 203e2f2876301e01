/*
 * Sorts a request head into no body, a length, chunked or malformed. Only one Transfer-Encoding
 * saying chunked, or Content-Length headers that are all plain decimal and agree, pass.
 */
#include "service/server/http/body_framing.hpp"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "service/server/http/decimal_number.hpp"

namespace tidewell::service {
namespace {

// This is an exact match ignoring case: "Chunked" passes, while "gzip, chunked" and "chunked;x" do
// not.
bool is_chunked(std::string_view coding) {
  constexpr std::string_view kChunked = "chunked";
  return coding.size() == kChunked.size() &&
         std::equal(coding.begin(), coding.end(), kChunked.begin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// A length of digits alone; one too large for a size is SIZE_MAX (too
// large to take, not unreadable).
std::optional<size_t> plain_length(std::string_view text) {
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return decimal_number(text).value_or(SIZE_MAX);
}

}  // namespace

BodyFraming body_framing(const httplib::Headers& headers) {
  constexpr BodyFraming kMalformed{BodyFraming::Kind::malformed};
  const auto codings = headers.equal_range("Transfer-Encoding");
  const auto lengths = headers.equal_range("Content-Length");
  const bool has_length = lengths.first != lengths.second;
  if (codings.first != codings.second) {
    // A second Transfer-Encoding header, or any Content-Length beside it, makes the head
    // malformed.
    if (std::next(codings.first) != codings.second || has_length || !is_chunked(codings.first->second))
      return kMalformed;
    return {BodyFraming::Kind::chunked};
  }
  if (!has_length) return {};
  std::optional<size_t> length;
  for (auto it = lengths.first; it != lengths.second; ++it) {
    const auto value = plain_length(it->second);
    // Repeated lengths are compared by value: "10" and "010" agree, "10" and "11" do not, and
    // "+10" or "" fails at once.
    if (!value || (length && *length != *value)) return kMalformed;
    length = value;
  }
  return {BodyFraming::Kind::length, *length};
}

}  // namespace tidewell::service

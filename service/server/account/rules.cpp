/*
 * Checks what a user types: an e-mail address is trimmed, validated and lower-cased, and a
 * password is refused when short, on a fixed list of common ones, or holding the address's name.
 * Password length counts code points; other sizes count bytes.
 */
#include "service/server/account/rules.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace tidewell::service::account {
namespace {

constexpr size_t kMinPasswordLength = 10;
constexpr size_t kMaxEmailLength = 254;
// A name this short would turn away too many passwords by chance.
constexpr size_t kMinEmailNameToCheck = 3;

// Passwords of ten characters or more that lists of leaked passwords put at
// the top; compared in lower case.
constexpr std::array<std::string_view, 24> kCommonPasswords{
    "1234567890", "12345678910", "123456789a", "0987654321", "1111111111", "0000000000",
    "1q2w3e4r5t", "qwertyuiop", "password12", "password123", "password1234", "passw0rd123",
    "iloveyou12", "iloveyou123", "abcdefghij", "abc1234567", "qwerty1234", "qwerty12345",
    "1qaz2wsx3edc", "letmein123", "welcome123", "football123", "monkey1234", "dragon1234"};

std::string lower_ascii(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

bool is_blank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

// Counts each byte that is not a UTF-8 continuation byte (10xxxxxx): "é" is C3 A9 and counts once.
size_t code_points(std::string_view text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(),
                                           [](unsigned char c) { return (c & 0xC0) != 0x80; }));
}

std::optional<std::string> normalized_email(std::string_view typed) {
  while (!typed.empty() && is_blank(typed.front())) typed.remove_prefix(1);
  while (!typed.empty() && is_blank(typed.back())) typed.remove_suffix(1);
  // The 254-byte limit counts the trimmed text.
  if (typed.empty() || typed.size() > kMaxEmailLength) return std::nullopt;
  const size_t at = typed.find('@');
  // Exactly one "@", not first; one at the end leaves an empty domain, which the dot test rejects.
  if (at == std::string_view::npos || at == 0 || typed.find('@', at + 1) != std::string_view::npos) return std::nullopt;
  const std::string_view domain = typed.substr(at + 1);
  const size_t dot = domain.find('.');
  if (dot == std::string_view::npos || dot == 0 || domain.back() == '.') return std::nullopt;
  for (unsigned char c : typed)
    if (is_blank(c) || c < 0x20 || c == 0x7F) return std::nullopt;
  return lower_ascii(typed);
}

std::optional<std::string> password_problem(std::string_view password, std::string_view email) {
  if (code_points(password) < kMinPasswordLength) return "password_too_short";
  const std::string lower = lower_ascii(password);
  // "QwertyUiop" matches "qwertyuiop" here.
  if (std::find(kCommonPasswords.begin(), kCommonPasswords.end(), lower) != kCommonPasswords.end())
    return "password_common";
  const std::string name = lower_ascii(email.substr(0, email.find('@')));
  if (name.size() >= kMinEmailNameToCheck && lower.find(name) != std::string::npos) return "password_contains_email";
  return std::nullopt;
}

}  // namespace tidewell::service::account

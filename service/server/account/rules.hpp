// The account service's checks of what a user types: the e-mail address and
// a new password. Each failure is the error code that the answer carries.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tidewell::service::account {

// The address trimmed and in lower case, or nothing when it is no address
// (one "@", a dot in the domain, no blanks, at most 254 bytes).
std::optional<std::string> normalized_email(std::string_view typed);

// Nothing when the password may be used, else "password_too_short" (under 10
// characters), "password_common" or "password_contains_email" (holds the
// address's name before the "@", in any case).
std::optional<std::string> password_problem(std::string_view password, std::string_view email);

// Unicode code points of UTF-8 text.
size_t code_points(std::string_view text);

}  // namespace tidewell::service::account

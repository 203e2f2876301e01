// What the account store keeps instead of secrets: Argon2id password hashes,
// SHA-256 hashes of sign-in tokens and salted hashes of mailed codes. A copy
// of the database file gives nothing that signs in.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tidewell::service::account {

// libsodium must be initialised once before any other call; throws when it
// cannot be.
void init_secrets();

// Argon2id with libsodium's interactive limits, in its self-describing text
// form. Nothing when the memory cannot be had.
std::optional<std::string> hash_password(std::string_view password);
bool password_matches(const std::string& stored_hash, std::string_view password);

// 256 random bits as 64 hex digits: what the device holds.
std::string new_token();
// SHA-256 of the text, as 64 hex digits: what the store keeps of a token.
std::string sha256_hex(std::string_view text);

// Six random decimal digits (uniform, leading zeros kept).
std::string new_code();
// 16 random bytes as hex, mixed into a code's hash.
std::string new_salt();
std::string code_hash(std::string_view salt, std::string_view code);
// Compares two hashes in constant time.
bool same_hash(std::string_view a, std::string_view b);

}  // namespace tidewell::service::account

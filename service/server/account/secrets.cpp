/*
 * Turns libsodium into the store's secret helpers: Argon2id password strings, random tokens, salts
 * and six-digit codes, SHA-256 hex digests and constant-time hash comparison; init_secrets must
 * run first.
 */
#include "service/server/account/secrets.hpp"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace tidewell::service::account {
namespace {

std::string to_hex(const unsigned char* bytes, size_t size) {
  // sodium_bin2hex writes a closing NUL, so 2n+1 chars are reserved and the NUL is popped.
  std::string hex(size * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes, size);
  hex.pop_back();
  return hex;
}

std::string random_hex(size_t bytes) {
  std::vector<unsigned char> buffer(bytes);
  randombytes_buf(buffer.data(), buffer.size());
  std::string hex = to_hex(buffer.data(), buffer.size());
  // The raw random bytes are wiped once copied as hex.
  sodium_memzero(buffer.data(), buffer.size());
  return hex;
}

}  // namespace

void init_secrets() {
  // sodium_init returns 1 when already started, so repeated calls do not throw.
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

std::optional<std::string> hash_password(std::string_view password) {
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    return std::nullopt;
  return std::string(out);
}

bool password_matches(const std::string& stored_hash, std::string_view password) {
  return crypto_pwhash_str_verify(stored_hash.c_str(), password.data(), password.size()) == 0;
}

std::string new_token() { return random_hex(32); }

std::string sha256_hex(std::string_view text) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  return to_hex(digest, sizeof digest);
}

std::string new_code() {
  std::string code = std::to_string(randombytes_uniform(1'000'000));
  // Uniform over 0..999999 without modulo bias; 4217 is padded to "004217".
  return std::string(6 - code.size(), '0') + code;
}

std::string new_salt() { return random_hex(16); }

std::string code_hash(std::string_view salt, std::string_view code) {
  return sha256_hex(std::string(salt) + ":" + std::string(code));
}

bool same_hash(std::string_view a, std::string_view b) {
  // Only the bytes go through sodium_memcmp; the lengths are compared openly.
  return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace tidewell::service::account

// Sync records at rest: each record's fields sealed with XChaCha20-Poly1305
// (libsodium) under the service's key, bound to the record's account, kind
// and id, so a sealed value neither reads nor moves to another row without
// the key. The key lives in a file beside the database, never inside it.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tidewell::service::account {

class RecordCipher {
 public:
  // A fresh random key that lives as long as the process (no database file).
  static RecordCipher random();
  // The key in `file` (32 bytes). When the file is missing and `may_create`,
  // a new random key is written there first, readable by the owner only
  // (mode 0600). Throws std::runtime_error when the key cannot be had, and
  // when the file is no regular file or other users may read or change it.
  static RecordCipher from_file(const std::filesystem::path& file, bool may_create);

  RecordCipher(const RecordCipher&) = delete;
  RecordCipher& operator=(const RecordCipher&) = delete;
  RecordCipher(RecordCipher&& other) noexcept;
  RecordCipher& operator=(RecordCipher&&) = delete;
  ~RecordCipher();

  // Nonce followed by the ciphertext and its tag.
  std::string seal(std::string_view plain, std::string_view row) const;
  // Nothing when the bytes were not sealed under this key for this row.
  std::optional<std::string> open(std::string_view sealed, std::string_view row) const;

  static constexpr size_t kKeyBytes = 32;

 private:
  RecordCipher() = default;
  std::array<unsigned char, kKeyBytes> key_{};
};

}  // namespace tidewell::service::account

#include "service/server/account/record_cipher.hpp"

#include "service/server/account/private_database.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace tidewell::service::account {
namespace {

constexpr size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
static_assert(RecordCipher::kKeyBytes == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& what) {
  throw std::runtime_error("the key file " + file.string() + " " + what);
}

// Closes the descriptor when it goes out of scope.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

bool write_all(int fd, const unsigned char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The key opens every record: like an ssh private key, it is taken only from
// a plain file of the service's own user that no other user may read or
// change. Checked on the descriptor, so a symbolic link is judged by the
// file it leads to. Its owner matters where the service runs as root, which
// opens any file: another user's key is theirs to read and to replace.
void refuse_unless_private(const std::filesystem::path& file, int fd) {
  struct stat info{};
  if (::fstat(fd, &info) != 0) fail(file, std::string("cannot be read: ") + std::strerror(errno));
  if (!S_ISREG(info.st_mode)) fail(file, "is not a regular file; give --key the path of a 32-byte key file");
  const uid_t user = ::geteuid();
  if (info.st_uid != user) {
    fail(file, "belongs to another user (uid " + std::to_string(info.st_uid) +
                   "); make it readable by the service's user only: chown " + std::to_string(user) + " " +
                   file.string() + " && chmod 600 " + file.string());
  }
  if ((info.st_mode & 077) != 0) {
    fail(file, "is open to other users (mode " + mode_text(info.st_mode) +
                   "); make it readable by the service's user only: chmod 600 " + file.string());
  }
}

}  // namespace

RecordCipher RecordCipher::random() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
  RecordCipher cipher;
  crypto_aead_xchacha20poly1305_ietf_keygen(cipher.key_.data());
  return cipher;
}

RecordCipher RecordCipher::from_file(const std::filesystem::path& file, bool may_create) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
  RecordCipher cipher;
  // O_NONBLOCK: opening a FIFO waits for a writer otherwise; what is opened
  // is checked before a byte is read.
  Descriptor in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (in.fd < 0 && errno == ENOENT && may_create) {
    // O_EXCL: a key that appeared meanwhile is never overwritten.
    Descriptor out{::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)};
    if (out.fd < 0) fail(file, std::string("cannot be created: ") + std::strerror(errno));
    crypto_aead_xchacha20poly1305_ietf_keygen(cipher.key_.data());
    if (::fchmod(out.fd, 0600) != 0 || !write_all(out.fd, cipher.key_.data(), kKeyBytes) || ::fsync(out.fd) != 0) {
      const std::string why = std::strerror(errno);
      ::unlink(file.c_str());
      fail(file, "cannot be written: " + why);
    }
    return cipher;
  }
  if (in.fd < 0) fail(file, std::string("cannot be read: ") + std::strerror(errno));
  refuse_unless_private(file, in.fd);
  std::array<unsigned char, kKeyBytes + 1> bytes{};
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(in.fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(file, std::string("cannot be read: ") + std::strerror(errno));
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  if (got != kKeyBytes) fail(file, "is no key (it must hold exactly 32 bytes)");
  std::memcpy(cipher.key_.data(), bytes.data(), kKeyBytes);
  sodium_memzero(bytes.data(), bytes.size());
  return cipher;
}

RecordCipher::RecordCipher(RecordCipher&& other) noexcept : key_(other.key_) {
  sodium_memzero(other.key_.data(), other.key_.size());
}

RecordCipher::~RecordCipher() { sodium_memzero(key_.data(), key_.size()); }

std::string RecordCipher::seal(std::string_view plain, std::string_view row) const {
  std::string sealed(kNonceBytes + plain.size() + kTagBytes, '\0');
  auto* out = reinterpret_cast<unsigned char*>(sealed.data());
  randombytes_buf(out, kNonceBytes);
  unsigned long long length = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(out + kNonceBytes, &length,
                                             reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
                                             reinterpret_cast<const unsigned char*>(row.data()), row.size(), nullptr,
                                             out, key_.data());
  sealed.resize(kNonceBytes + length);
  return sealed;
}

std::optional<std::string> RecordCipher::open(std::string_view sealed, std::string_view row) const {
  if (sealed.size() < kNonceBytes + kTagBytes) return std::nullopt;
  const auto* in = reinterpret_cast<const unsigned char*>(sealed.data());
  std::string plain(sealed.size() - kNonceBytes - kTagBytes, '\0');
  unsigned long long length = 0;
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plain.data()), &length, nullptr,
                                                 in + kNonceBytes, sealed.size() - kNonceBytes,
                                                 reinterpret_cast<const unsigned char*>(row.data()), row.size(), in,
                                                 key_.data()) != 0)
    return std::nullopt;
  plain.resize(length);
  return plain;
}

}  // namespace tidewell::service::account

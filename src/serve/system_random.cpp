#include "src/serve/system_random.h"

#include <sys/random.h>

#include <cerrno>
#include <system_error>

namespace tidewell::serve {

void fill_system_random(std::span<std::uint8_t> out) {
  std::size_t filled = 0;
  while (filled < out.size()) {
    const ssize_t got = getrandom(out.data() + filled, out.size() - filled, 0);
    if (got < 0) {
      // A signal may interrupt the wait for an unseeded pool.
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "getrandom");
    }
    filled += static_cast<std::size_t>(got);
  }
}

}  // namespace tidewell::serve

/*
 * Draws random nonces and writes one fresh number into a page in place of each placeholder,
 * handing back the numbers so the caller can admit them in its policy.
 */
#include "src/serve/nonce.h"

#include <array>
#include <cstring>

#include "src/serve/system_random.h"

namespace tidewell::serve {

std::uint64_t draw_nonce() {
  std::array<std::uint8_t, sizeof(std::uint64_t)> bytes{};
  fill_system_random(bytes);
  std::uint64_t value = 0;
  // The bytes are copied in machine order, which leaves a random value equally random.
  std::memcpy(&value, bytes.data(), bytes.size());
  return value;
}

std::vector<std::uint64_t> fill_nonces(std::string& page, std::string_view placeholder,
                                       const std::function<std::uint64_t()>& draw) {
  std::vector<std::uint64_t> nonces;
  std::size_t pos = 0;
  while ((pos = page.find(placeholder, pos)) != std::string::npos) {
    nonces.push_back(draw());
    const std::string number = std::to_string(nonces.back());
    page.replace(pos, placeholder.size(), number);
    // Resumes after the inserted digits, so they are never searched again.
    pos += number.size();
  }
  return nonces;
}

}  // namespace tidewell::serve

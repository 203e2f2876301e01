/*
 * Draws kBridgeKeyBytes bytes from the system random source and returns them Z85-encoded as text.
 */
#include "src/bridge/bridge_key.h"

#include <array>
#include <cstdint>

#include "src/bridge/z85.h"
#include "src/serve/system_random.h"

namespace tidewell::bridge {

std::string draw_bridge_key() {
  std::array<std::uint8_t, kBridgeKeyBytes> bytes{};
  serve::fill_system_random(bytes);
  return z85_encode(bytes);
}

}  // namespace tidewell::bridge

/*
 * Checks z85_encode against fixed byte-to-text pairs, including empty input, and checks that it
 * throws std::invalid_argument when the length is not a multiple of four. Also checks that
 * draw_bridge_key returns 20 characters, all from the alphabet below, and a different value on a
 * second call.
 */
#include "src/bridge/z85.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "src/bridge/bridge_key.h"

namespace tidewell::bridge {
namespace {

// Holds 85 characters; find returns npos for any character outside them, which the key test uses
// as its membership check.
constexpr std::string_view kZ85Alphabet =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";

TEST(Z85, EncodesKnownVectors) {
  const std::pair<std::vector<std::uint8_t>, std::string_view> cases[] = {
      {{0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B}, "HelloWorld"},
      {{0, 0, 0, 0}, "00000"},
      {{0xFF, 0xFF, 0xFF, 0xFF}, "%nSc0"},
      {{}, ""},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(z85_encode(bytes), text);
}

TEST(Z85, RefusesLengthsThatAreNotWholeGroups) {
  // Each size leaves a remainder when divided by four, so none splits into whole four-byte groups.
  for (const std::size_t size : {1u, 2u, 3u, 5u, 15u}) {
    const std::vector<std::uint8_t> bytes(size);
    EXPECT_THROW(z85_encode(bytes), std::invalid_argument) << size;
  }
}

TEST(BridgeKey, IsTwentyZ85CharactersDrawnAfresh) {
  const std::string key = draw_bridge_key();
  ASSERT_EQ(key.size(), 20u);
  for (const char c : key) EXPECT_NE(kZ85Alphabet.find(c), std::string_view::npos) << c;
  // Two draws that came out equal would mean the key is not drawn afresh on each call.
  EXPECT_NE(draw_bridge_key(), key);
}

}  // namespace
}  // namespace tidewell::bridge

#pragma once
// Writing a file whole or not at all: the bytes go to a new file beside the
// target, are flushed to disk, and only then is the new file renamed over the
// target's name. A full disk or any other failure on the way removes the new
// file and leaves whatever stood at the name as it was.
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tidewell::platform {

// What the write replaces at the name in the folder.
struct Replacing {
  mode_t mode = 0;  // the old file's permissions, which the new one keeps
};

// Writes `bytes` as `name` in the folder open as `folder`. With `replacing`,
// the new file takes the place of the one there; without, nothing may stand
// at the name. The failure is an errno value.
std::optional<int> write_whole(int folder, const std::string& name, std::optional<Replacing> replacing,
                               std::span<const std::uint8_t> bytes);

}  // namespace tidewell::platform

#include "src/bridge/file_scope.h"

#include <system_error>

namespace tidewell::bridge {
namespace {

// A save dialog picks a file that may not exist yet: its folder is resolved
// and the rest is normalised as written.
std::filesystem::path canonical_form(const std::filesystem::path& path, std::error_code& error) {
  return std::filesystem::weakly_canonical(path, error);
}

}  // namespace

void FileScope::admit(const std::filesystem::path& picked) {
  std::error_code error;
  auto canonical = canonical_form(picked, error);
  if (!error) admitted_.insert(std::move(canonical));
}

std::variant<std::filesystem::path, ForbiddenPath> FileScope::check(std::string_view path) const {
  const std::filesystem::path asked(path);
  if (asked.is_absolute()) {
    std::error_code error;
    auto canonical = canonical_form(asked, error);
    if (!error && admitted_.contains(canonical)) return canonical;
  }
  return ForbiddenPath{"forbidden path: " + std::string(path)};
}

}  // namespace tidewell::bridge

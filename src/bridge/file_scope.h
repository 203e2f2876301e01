#pragma once
// The paths the file commands may touch: each file the user picked in an open
// or save dialog, until the program ends. Paths are compared in canonical form
// (symbolic links resolved, "." and ".." removed), so no other spelling of a
// path and no link can reach outside what was picked.
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace tidewell::bridge {

struct ForbiddenPath {
  std::string text;  // "forbidden path: " and the path as asked
};

class FileScope {
 public:
  void admit(const std::filesystem::path& picked);
  // The canonical path to use, or the refusal.
  std::variant<std::filesystem::path, ForbiddenPath> check(std::string_view path) const;

 private:
  std::set<std::filesystem::path> admitted_;
};

}  // namespace tidewell::bridge

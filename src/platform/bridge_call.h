#pragma once
// One call over the command bridge and its answer.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace tidewell::platform {

struct BridgeCall {
  std::string command;
  nlohmann::json args = nlohmann::json::object();
  // The byte-carrying calls: the bytes, and their arguments as headers (names
  // in lower case).
  std::optional<std::vector<std::uint8_t>> body;
  std::map<std::string, std::string> headers;
};

struct CallError {
  std::string text;
};
using CallOutcome = std::variant<nlohmann::json, CallError>;

// Answers a call. Called exactly once, on the main thread.
using CallReply = std::function<void(CallOutcome)>;

}  // namespace tidewell::platform

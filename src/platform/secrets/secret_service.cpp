#include "src/platform/secrets/secret_service.h"

#include <nlohmann/json.hpp>

namespace tidewell::platform {

std::string secret_store_unavailable(const std::string& why) { return "secret store unavailable: " + why; }

void SecretService::handle_command(App&, std::string_view command, BridgeCall call, CallReply reply) {
  answer(command, call.args, std::move(reply));
}

void SecretService::answer(std::string_view command, const nlohmann::json& args, CallReply reply) {
  auto done = [reply](std::optional<std::string> error) {
    if (error) return reply(CallError{secret_store_unavailable(*error)});
    reply(nlohmann::json(nullptr));
  };
  if (command == "get") {
    return store_->lookup([reply](std::optional<std::string> token, std::optional<std::string> error) {
      if (error) return reply(CallError{secret_store_unavailable(*error)});
      reply(token ? nlohmann::json(*token) : nlohmann::json(nullptr));
    });
  }
  if (command == "set") {
    // Every argument is read before anything changes.
    const auto token = args.find("token");
    if (token == args.end() || !token->is_string() || token->get_ref<const std::string&>().empty())
      return reply(CallError{"invalid args `token` for command `set`: not a text"});
    return store_->store(token->get<std::string>(), done);
  }
  if (command == "delete") return store_->clear(done);
  reply(CallError{command_not_found("plugin:secret|" + std::string(command))});
}

}  // namespace tidewell::platform

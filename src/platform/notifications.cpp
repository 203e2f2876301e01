/*
 * Answers the page's notification commands. Both permission queries are granted at once. "notify"
 * needs a text title inside an `options` object and takes an optional body. It escapes both and
 * hands them to the sink, whose callback turns a failure's text into a CallError and success into
 * null.
 */
#include "src/platform/notifications.h"

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tidewell::platform {
namespace {

// Nullopt when the field is missing or is not a string, so a title of 5 counts as absent.
std::optional<std::string> text_field(const nlohmann::json& object, const char* name) {
  const auto found = object.find(name);
  if (found == object.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

// Notification servers may read the body, and some the title, as markup: a
// reminder called "<b>Tom & Jerry</b>" must show as typed.
std::string markup_escaped(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  // Only the three markup characters are replaced, so "Tom & Jerry" becomes "Tom &amp; Jerry" and
  // every other byte, UTF-8 included, passes unchanged.
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

}  // namespace

void NotificationService::handle_command(App&, std::string_view command, BridgeCall call, CallReply reply) {
  answer(command, call.args, std::move(reply));
}

void NotificationService::answer(std::string_view command, const nlohmann::json& args, CallReply reply) {
  if (command == "is_permission_granted") return reply(nlohmann::json(true));
  if (command == "request_permission") return reply(nlohmann::json("granted"));
  // Any other command is refused with its full name, for example "plugin:notification|close".
  if (command != "notify") return reply(CallError{command_not_found("plugin:notification|" + std::string(command))});

  const auto options = args.find("options");
  std::optional<std::string> title;
  if (options != args.end() && options->is_object()) title = text_field(*options, "title");
  // A title can only be set when `options` is an object, so reading the body below from *options
  // is reached only for an object.
  if (!title) return reply(CallError{"invalid args `options` for command `notify`: a title is required"});
  // A missing or non-text body shows as empty.
  std::string body = markup_escaped(text_field(*options, "body").value_or(""));
  sink_->show(markup_escaped(*title), std::move(body), [reply = std::move(reply)](std::optional<std::string> error) {
    if (error) return reply(CallError{*error});
    reply(nlohmann::json(nullptr));
  });
}

}  // namespace tidewell::platform

#pragma once
// The account's sign-in token in the desktop's secret store:
// "plugin:secret|get" (the token or null), "plugin:secret|set" {token} and
// "plugin:secret|delete". The store is asynchronous: an unlock prompt of the
// keyring never blocks the main thread, and each reply comes when the store
// has answered.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "src/platform/app.h"

namespace tidewell::platform {

class SecretStore {
 public:
  virtual ~SecretStore() = default;
  // Each calls `done` exactly once, on the main thread, with nullopt for the
  // error on success or the store's own text.
  using Found = std::function<void(std::optional<std::string> token, std::optional<std::string> error)>;
  using Done = std::function<void(std::optional<std::string> error)>;
  virtual void lookup(Found done) = 0;
  virtual void store(const std::string& token, Done done) = 0;
  virtual void clear(Done done) = 0;
};

class SecretService final : public Service {
 public:
  explicit SecretService(std::unique_ptr<SecretStore> store) : store_(std::move(store)) {}
  std::string_view name() const override { return "secret-store"; }
  void initialise(App&) override {}
  std::string_view command_family() const override { return "secret"; }
  void handle_command(App& app, std::string_view command, BridgeCall call, CallReply reply) override;
  // The same, without an application.
  void answer(std::string_view command, const nlohmann::json& args, CallReply reply);

 private:
  std::unique_ptr<SecretStore> store_;
};

// The refusal when the store fails: "secret store unavailable: " and its text.
std::string secret_store_unavailable(const std::string& why);

// The freedesktop Secret Service through libsecret; the item is filed under
// the application identifier.
std::unique_ptr<SecretStore> make_libsecret_store(std::string identifier);

}  // namespace tidewell::platform

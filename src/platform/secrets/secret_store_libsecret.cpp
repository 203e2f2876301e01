// The sign-in token in the freedesktop Secret Service (gnome-keyring, KWallet)
// through libsecret's asynchronous calls, whose callbacks run on the main
// thread's loop.
#include <libsecret/secret.h>

#include "src/platform/gobject_ptr.h"
#include "src/platform/secrets/secret_service.h"

namespace tidewell::platform {
namespace {

// These fixed attribute and value strings name the one item that lookup, store and clear all work
// on, so there is a single token per schema.
constexpr const char* kItemAttribute = "item";
constexpr const char* kItemValue = "sign-in-token";

// Boxes a callback on the heap so it can travel through libsecret's gpointer. Each static on_*
// handler takes it back into a unique_ptr.
template <typename Callback>
struct Pending {
  Callback done;
};

class LibsecretStore final : public SecretStore {
 public:
  // The schema name is the identifier plus ".Account", for example "org.example.App" →
  // "org.example.App.Account". The attribute list ends with a null name.
  explicit LibsecretStore(std::string identifier)
      : schema_name_(std::move(identifier) + ".Account"),
        label_("Tidewell sign-in"),
        schema_{schema_name_.c_str(),
                SECRET_SCHEMA_NONE,
                {{kItemAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr} {}

  void lookup(Found done) override {
    // The trailing nullptr ends the attribute/value pairs.
    secret_password_lookup(&schema_, nullptr, on_lookup, new Pending<Found>{std::move(done)}, kItemAttribute,
                           kItemValue, nullptr);
  }

  void store(const std::string& token, Done done) override {
    // libsecret updates an existing item whose attributes match instead of adding a second one, so
    // a repeated "set" replaces the token.
    secret_password_store(&schema_, SECRET_COLLECTION_DEFAULT, label_.c_str(), token.c_str(), nullptr, on_stored,
                          new Pending<Done>{std::move(done)}, kItemAttribute, kItemValue, nullptr);
  }

  void clear(Done done) override {
    secret_password_clear(&schema_, nullptr, on_cleared, new Pending<Done>{std::move(done)}, kItemAttribute,
                          kItemValue, nullptr);
  }

 private:
  static void on_lookup(GObject*, GAsyncResult* result, gpointer data) {
    // Owning the box here frees it on every return path below.
    std::unique_ptr<Pending<Found>> pending(static_cast<Pending<Found>*>(data));
    GError* raw = nullptr;
    gchar* found = secret_password_lookup_finish(result, &raw);
    // An error is checked before the result, because a failed lookup also returns null.
    if (raw) {
      GErrorPtr error(raw);
      return pending->done(std::nullopt, error_text(error.get()));
    }
    // No item and no error means there is no stored token, which the service answers with null.
    if (!found) return pending->done(std::nullopt, std::nullopt);
    std::string token(found);
    secret_password_free(found);  // wipes the copy in memory
    pending->done(std::move(token), std::nullopt);
  }

  static void on_stored(GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Pending<Done>> pending(static_cast<Pending<Done>*>(data));
    GError* raw = nullptr;
    if (secret_password_store_finish(result, &raw)) return pending->done(std::nullopt);
    GErrorPtr error(raw);
    pending->done(error_text(error.get()));
  }

  static void on_cleared(GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Pending<Done>> pending(static_cast<Pending<Done>*>(data));
    GError* raw = nullptr;
    secret_password_clear_finish(result, &raw);  // false without an error: there was no item
    if (!raw) return pending->done(std::nullopt);
    GErrorPtr error(raw);
    pending->done(error_text(error.get()));
  }

  // Members are initialised in declaration order, so schema_name_ exists before schema_ keeps a
  // pointer to its text.
  std::string schema_name_;
  std::string label_;
  SecretSchema schema_;
};

}  // namespace

std::unique_ptr<SecretStore> make_libsecret_store(std::string identifier) {
  return std::make_unique<LibsecretStore>(std::move(identifier));
}

}  // namespace tidewell::platform

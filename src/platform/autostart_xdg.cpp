// Start-with-the-system entries as XDG autostart files. The entry is
// "<name>.desktop"; the system's "switched off" mark in it,
// X-GNOME-Autostart-enabled=false, is what the approval record stands for.
#include <glib.h>
#include <glib/gstdio.h>

#include <cerrno>
#include <cstring>

#include "src/platform/autostart.h"
#include "src/platform/gobject_ptr.h"

namespace tidewell::platform {
namespace {

// Entries go in the desktop-entry group, the one group the Type, Name and Exec keys are written to
// and read from.
constexpr const char* kGroup = G_KEY_FILE_DESKTOP_GROUP;
// Read as false, this key marks the entry switched off; absent, unreadable or true counts as
// approved.
constexpr const char* kEnabledKey = "X-GNOME-Autostart-enabled";

struct KeyFileFree {
  void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
using KeyFilePtr = std::unique_ptr<GKeyFile, KeyFileFree>;

// EROFS counts as AccessDenied with EACCES and EPERM, so Autostart::enable retries a failed
// machine-wide write under the user root.
StoreError::Kind kind_of_errno(int code) {
  if (code == EACCES || code == EPERM || code == EROFS) return StoreError::Kind::AccessDenied;
  if (code == ENOENT || code == ENOTDIR) return StoreError::Kind::NotFound;
  return StoreError::Kind::Other;
}

StoreError error_of(const GError* error) {
  StoreError::Kind kind = StoreError::Kind::Other;
  // Only file errors get a specific kind; a key-file parse error, or no error at all, stays Other.
  if (error && error->domain == G_FILE_ERROR) {
    if (error->code == G_FILE_ERROR_ACCES || error->code == G_FILE_ERROR_PERM || error->code == G_FILE_ERROR_ROFS)
      kind = StoreError::Kind::AccessDenied;
    else if (error->code == G_FILE_ERROR_NOENT || error->code == G_FILE_ERROR_NOTDIR)
      kind = StoreError::Kind::NotFound;
  }
  return {kind, error_text(error)};
}

// "%" starts a field code in Exec; a literal one is doubled.
std::string exec_value(std::string_view command) {
  // For example, the command run --level=50% becomes run --level=50%%.
  std::string value;
  for (char c : command) {
    if (c == '%') value += '%';
    value += c;
  }
  return value;
}

// Each root is one directory; an entry is the file <dir>/<name>.desktop, so the two roots are read
// and written the same way.
class XdgAutostartStore final : public AutostartStore {
 public:
  XdgAutostartStore(std::string machine_dir, std::string user_dir)
      : machine_dir_(std::move(machine_dir)), user_dir_(std::move(user_dir)) {}

  // A fresh key file replaces any existing entry, dropping comments and an earlier switched-off
  // key, so the entry counts as approved until write_approval changes it.
  StoreResult write_entry(AutostartRoot root, std::string_view name, std::string_view command) override {
    if (g_mkdir_with_parents(dir(root).c_str(), 0755) != 0) {
      // errno is kept before the message is built, since the string operations may change it.
      const int code = errno;
      return StoreError{kind_of_errno(code), "cannot create " + dir(root) + ": " + std::strerror(code)};
    }
    KeyFilePtr file(g_key_file_new());
    g_key_file_set_string(file.get(), kGroup, G_KEY_FILE_DESKTOP_KEY_TYPE, G_KEY_FILE_DESKTOP_TYPE_APPLICATION);
    g_key_file_set_string(file.get(), kGroup, G_KEY_FILE_DESKTOP_KEY_NAME, std::string(name).c_str());
    g_key_file_set_string(file.get(), kGroup, G_KEY_FILE_DESKTOP_KEY_EXEC, exec_value(command).c_str());
    return save(file.get(), path(root, name));
  }

  StoreResult write_approval(AutostartRoot root, std::string_view name, std::span<const std::uint8_t> data) override {
    // The approval lives inside the entry file, so without an entry this returns NotFound, which
    // Autostart::write_under takes as a root that keeps no approvals.
    auto file = load(path(root, name));
    if (auto* error = std::get_if<StoreError>(&file)) return *error;
    GKeyFile* entry = std::get<KeyFilePtr>(file).get();
    // kApprovedEntry has zero last bytes and so removes the key, leaving the entry enabled.
    if (approval_switched_off(data))
      g_key_file_set_boolean(entry, kGroup, kEnabledKey, FALSE);
    else
      g_key_file_remove_key(entry, kGroup, kEnabledKey, nullptr);
    return save(entry, path(root, name));
  }

  StoreResult delete_entry(AutostartRoot root, std::string_view name) override {
    const std::string file = path(root, name);
    // A missing file gives ENOENT and so NotFound, which Autostart::disable passes over for both
    // roots.
    if (g_unlink(file.c_str()) == 0) return std::nullopt;
    const int code = errno;
    return StoreError{kind_of_errno(code), "cannot remove " + file + ": " + std::strerror(code)};
  }

  std::variant<std::string, NotText, StoreError> read_entry(AutostartRoot root, std::string_view name) override {
    auto file = load(path(root, name));
    if (auto* error = std::get_if<StoreError>(&file)) return *error;
    GCharPtr exec(
        g_key_file_get_string(std::get<KeyFilePtr>(file).get(), kGroup, G_KEY_FILE_DESKTOP_KEY_EXEC, nullptr));
    // An entry without a string Exec key is NotText, which is_enabled reports as an error rather
    // than as not registered.
    if (!exec) return NotText{};
    return std::string(exec.get());
  }

  std::variant<std::vector<std::uint8_t>, StoreError> read_approval(AutostartRoot root,
                                                                    std::string_view name) override {
    auto file = load(path(root, name));
    if (auto* error = std::get_if<StoreError>(&file)) return *error;
    GKeyFile* entry = std::get<KeyFilePtr>(file).get();
    GError* raw = nullptr;
    const bool enabled = g_key_file_get_boolean(entry, kGroup, kEnabledKey, &raw);
    GErrorPtr error(raw);
    // A missing or non-boolean key sets the error and counts as approved, like true.
    if (error || enabled) return std::vector<std::uint8_t>(kApprovedEntry.begin(), kApprovedEntry.end());
    // Switched off: a record whose last 8 bytes are not zero.
    std::vector<std::uint8_t> off(kApprovedEntry.begin(), kApprovedEntry.end());
    // Index 4 lies within the last 8 of the 12 bytes, so approval_switched_off sees a non-zero
    // byte; it does not read byte 0.
    off[0] = 3;
    off[4] = 1;
    return off;
  }

 private:
  const std::string& dir(AutostartRoot root) const { return root == AutostartRoot::Machine ? machine_dir_ : user_dir_; }
  std::string path(AutostartRoot root, std::string_view name) const {
    return dir(root) + "/" + std::string(name) + ".desktop";
  }

  static std::variant<KeyFilePtr, StoreError> load(const std::string& path) {
    KeyFilePtr file(g_key_file_new());
    GError* raw = nullptr;
    // Comments are kept so that write_approval, which saves the loaded file back, leaves them in
    // place.
    if (!g_key_file_load_from_file(file.get(), path.c_str(), G_KEY_FILE_KEEP_COMMENTS, &raw)) {
      GErrorPtr error(raw);
      return error_of(error.get());
    }
    return file;
  }

  static StoreResult save(GKeyFile* file, const std::string& path) {
    GError* raw = nullptr;
    if (g_key_file_save_to_file(file, path.c_str(), &raw)) return std::nullopt;
    GErrorPtr error(raw);
    return error_of(error.get());
  }

  std::string machine_dir_;
  std::string user_dir_;
};

// initialise must run before any command: store_ and autostart_ are empty until then, and
// autostart_ holds a reference into *store_, so store_ must not be replaced afterwards.
class XdgAutostartService final : public AutostartService {
 public:
  explicit XdgAutostartService(std::vector<std::string> args) : args_(std::move(args)) {}
  std::string_view name() const override { return "autostart"; }

  void initialise(App&) override {
    const gchar* const* system_dirs = g_get_system_config_dirs();
    // With no system config directories the machine root falls back to /etc/xdg; either way
    // entries go to its autostart subdirectory.
    const std::string machine = system_dirs && system_dirs[0] ? system_dirs[0] : "/etc/xdg";
    store_ = make_xdg_autostart_store(machine + "/autostart", std::string(g_get_user_config_dir()) + "/autostart");
    GCharPtr program(g_file_read_link("/proc/self/exe", nullptr));
    autostart_.emplace(*store_, std::string(config::kProductName),
                       autostart_command(program ? program.get() : "", args_));
  }

  std::optional<std::string> enable() override { return autostart_->enable(); }
  std::optional<std::string> disable() override { return autostart_->disable(); }
  std::variant<bool, std::string> is_enabled() override { return autostart_->is_enabled(); }

 private:
  std::vector<std::string> args_;
  std::unique_ptr<AutostartStore> store_;
  std::optional<Autostart> autostart_;
};

}  // namespace

std::unique_ptr<AutostartStore> make_xdg_autostart_store(std::string machine_dir, std::string user_dir) {
  return std::make_unique<XdgAutostartStore>(std::move(machine_dir), std::move(user_dir));
}

std::unique_ptr<AutostartService> make_autostart_service(std::vector<std::string> args) {
  return std::make_unique<XdgAutostartService>(std::move(args));
}

}  // namespace tidewell::platform

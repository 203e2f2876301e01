#pragma once
// The platform layer as the host sees it: register services and handlers on a
// Builder, build the App from the application context, run the event loop.
// Everything GTK/WebKit stays behind this header.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "host-config/config.h"
#include "src/bridge/admission.h"
#include "src/bridge/event_listeners.h"
#include "src/platform/bridge_call.h"
#include "src/platform/image.h"
#include "src/platform/tray.h"
#include "src/serve/embedded_files.h"

typedef struct _GtkWindow GtkWindow;
typedef struct _WebKitWebView WebKitWebView;

namespace tidewell::platform {

class App;

// The main window as the handlers see it. Every operation is best effort: the
// windowing system gives no failure back, and callers go on regardless.
class MainWindow {
 public:
  virtual ~MainWindow() = default;
  virtual std::string_view label() const = 0;
  virtual void show() = 0;
  virtual void unminimize() = 0;
  virtual void set_focus() = 0;
  virtual void hide() = 0;
  virtual void set_icon(const RgbaImage& icon) = 0;
};

// What the compiled-in configuration and the embedded files give the platform.
struct Context {
  const config::WindowConfig* main_window = nullptr;
  std::string_view identifier;
  std::string_view content_security_policy;
  std::string_view page_origin;
  const serve::EmbeddedTable* files = nullptr;
};

enum class WindowEventKind { CloseRequested, Focused, Unfocused, Resized };

struct WindowEvent {
  std::string_view label;  // the window's label, "main"
  WindowEventKind kind;
};

// A host command's outcome: not one of the host's commands, a null reply, or
// a rejection with a text.
struct NotHandled {};
struct NullReply {};
struct Rejection {
  std::string text;
};
using CommandResult = std::variant<NotHandled, NullReply, Rejection>;
using CommandHandler = std::function<CommandResult(App&, std::string_view name, const nlohmann::json& args)>;

// The rejection for a command that no handler takes.
std::string command_not_found(std::string_view name);

using WindowEventHandler = std::function<void(App&, const WindowEvent&)>;
// Runs once the main window exists; throws on failure.
using SetupHook = std::function<void(App&)>;

// A platform service. initialise() runs while the application is built, in
// registration order, before any window exists; it throws on failure.
class Service {
 public:
  virtual ~Service() = default;
  virtual std::string_view name() const = 0;
  virtual void initialise(App& app) = 0;

  // The family of service commands it answers ("fs" for "plugin:fs|stat"), or
  // empty for none.
  virtual std::string_view command_family() const { return {}; }
  // One command of its family that the permission set admitted. The default
  // knows none.
  virtual void handle_command(App& app, std::string_view command, BridgeCall call, CallReply reply);
};

// The windowing layer found no display to open: a matter of how the program
// was started (no desktop session, a display that is gone), not a fault in it.
struct DisplayUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Builder {
 public:
  explicit Builder(std::string bridge_key, std::vector<std::string> args);

  Builder& service(std::unique_ptr<Service> service);
  Builder& on_command(CommandHandler handler);
  Builder& on_window_event(WindowEventHandler handler);
  Builder& setup(SetupHook hook);

  // Starts the windowing layer and initialises the services in the order they
  // were registered. Throws DisplayUnavailable when there is no display,
  // std::runtime_error when anything else cannot start.
  std::unique_ptr<App> build(const Context& context) &&;

 private:
  friend class App;
  std::string bridge_key_;
  std::vector<std::string> args_;
  std::vector<std::unique_ptr<Service>> services_;
  CommandHandler command_handler_;
  WindowEventHandler window_event_handler_;
  SetupHook setup_hook_;
};

class App {
  struct Token {
    explicit Token() = default;
  };

 public:
  // Only a Builder makes an App (it holds the Token).
  App(Token, Builder&& builder, const Context& context);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Creates the main window hidden, starts loading the page, runs the setup
  // hook, then runs the event loop. Never returns.
  [[noreturn]] void run();

  std::span<const std::string> args() const { return builder_.args_; }
  const Context& context() const { return context_; }

  // The window with its web view, or nullptr before it exists.
  MainWindow* main_window() const;
  WebKitWebView* web_view() const;

  // Sends an event to every subscription of the page ("plugin:event|listen"):
  // each subscribed callback receives {event, id, payload}. Nothing happens
  // when there is none; failures are not reported.
  void emit(std::string_view event, const nlohmann::json& payload);

  // A call that came over the bridge: admitted or refused, then routed to the
  // host's command handler, the built-in "app" and "event" families or the
  // service of its family. `reply` runs once, on the main thread.
  void handle_call(BridgeCall call, const bridge::Caller& caller, CallReply reply);

  // The registered service of type T, or nullptr.
  template <typename T>
  T* service() const {
    for (const auto& service : builder_.services_)
      if (auto* found = dynamic_cast<T*>(service.get())) return found;
    return nullptr;
  }

  // Trays live as long as the application.
  Tray& add_tray(TrayOptions options);
  std::span<const std::unique_ptr<Tray>> trays() const { return trays_; }

  // Application state, one value per type: the first one put stays.
  template <typename T>
  bool manage(T value) {
    return managed_.try_emplace(typeid(T), std::make_shared<T>(std::move(value))).second;
  }
  template <typename T>
  T* state() const {
    auto found = managed_.find(typeid(T));
    return found == managed_.end() ? nullptr : static_cast<T*>(found->second.get());
  }

  // Ends the event loop and the process with the given code.
  [[noreturn]] void exit(int code);

 private:
  friend class Builder;
  void create_main_window();
  void dispatch_window_event(WindowEventKind kind);
  // Hands an address the view may not show to the opener service.
  void open_outside(const std::string& url);
  CallOutcome handle_builtin(std::string_view family, std::string_view command, const nlohmann::json& args);

  Builder builder_;
  Context context_;
  struct Window;
  std::unique_ptr<Window> window_;
  std::vector<std::unique_ptr<Tray>> trays_;
  std::map<std::type_index, std::shared_ptr<void>> managed_;
  bridge::EventListeners listeners_;
};

}  // namespace tidewell::platform

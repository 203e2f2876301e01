#pragma once
// The platform layer as the host sees it: register services and handlers on a
// Builder, build the App from the application context, run the event loop.
// Everything GTK/WebKit stays behind this header.
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "host-config/config.h"
#include "src/serve/embedded_files.h"

typedef struct _GtkWindow GtkWindow;
typedef struct _WebKitWebView WebKitWebView;

namespace tidewell::platform {

class App;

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

// Answers a host command: nullopt on success, else the error's text.
using CommandHandler =
    std::function<std::optional<std::string>(App&, std::string_view name, const nlohmann::json& args)>;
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
};

class Builder {
 public:
  explicit Builder(std::string bridge_key, std::vector<std::string> args);

  Builder& service(std::unique_ptr<Service> service);
  Builder& on_command(CommandHandler handler);
  Builder& on_window_event(WindowEventHandler handler);
  Builder& setup(SetupHook hook);

  // Starts the windowing layer and initialises the services in the order they
  // were registered. Throws std::runtime_error when either cannot start.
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

  GtkWindow* main_window() const;
  WebKitWebView* web_view() const;
  void show_main_window();
  void hide_main_window();

  // Ends the process with the given code.
  [[noreturn]] void exit(int code);

 private:
  friend class Builder;
  void create_main_window();
  void dispatch_window_event(WindowEventKind kind);

  Builder builder_;
  Context context_;
  struct Window;
  std::unique_ptr<Window> window_;
};

}  // namespace tidewell::platform

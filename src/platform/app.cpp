/*
 * Runs the GTK application. Builder collects the services, the command, window-event and setup
 * handlers, and the bridge key; build starts GTK and initialises every service; run creates the
 * window with its web view and bridge transport, calls the setup hook and enters the GTK main
 * loop. Each page call arrives at handle_call, which routes it to the host command handler, to the
 * built-in app and event families, or to the service that owns its family. App::emit sends events
 * back to subscribed page callbacks as script.
 */
#include "src/platform/app.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "src/bridge/navigation.h"
#include "src/bridge/page_script.h"
#include "src/platform/bridge_transport.h"
#include "src/platform/gobject_ptr.h"
#include "src/platform/web_view.h"

namespace tidewell::platform {

// The shortest time between two reloads after the web process ended.
constexpr gint64 kRecoveryIntervalUs = 10 * G_USEC_PER_SEC;

// The concrete main window. It holds the GTK window, its web view, the page source the scheme
// handler reads and the bridge transport, plus the state the crash-recovery handler keeps.
struct App::Window final : MainWindow {
  std::string_view window_label;
  GtkWindow* window = nullptr;  // owned by GTK's toplevel list
  WebKitWebView* view = nullptr;
  SchemeSource page_source;  // the scheme handler reads it for every request
  std::unique_ptr<BridgeTransport> bridge;
  // Set once the first load commits; until then, a web process that ends aborts the program
  // instead of reloading the page.
  bool page_started = false;
  gint64 last_recovery = 0;  // monotonic µs of the last reload after a web process ended

  std::string_view label() const override { return window_label; }
  void show() override { gtk_widget_show(GTK_WIDGET(window)); }
  void unminimize() override { gtk_window_deiconify(window); }
  void set_focus() override { gtk_window_present(window); }
  void hide() override { gtk_widget_hide(GTK_WIDGET(window)); }
  void set_icon(const RgbaImage& icon) override {
    // The pixels are copied into GBytes and wrapped as an 8-bit RGB pixbuf with alpha and a row
    // stride of width times 4, for example 1024 bytes per row for a 256-pixel icon.
    GBytesPtr bytes(g_bytes_new(icon.pixels.data(), icon.pixels.size()));
    auto pixbuf = adopt(
        gdk_pixbuf_new_from_bytes(bytes.get(), GDK_COLORSPACE_RGB, TRUE, 8, icon.width, icon.height, icon.width * 4));
    gtk_window_set_icon(window, pixbuf.get());
  }
};

std::string command_not_found(std::string_view name) { return "Command " + std::string(name) + " not found"; }

// The default for services that take no commands: every call is answered as not found.
void Service::handle_command(App&, std::string_view, BridgeCall call, CallReply reply) {
  reply(CallError{command_not_found(call.command)});
}

Builder::Builder(std::string bridge_key, std::vector<std::string> args)
    : bridge_key_(std::move(bridge_key)), args_(std::move(args)) {}

// The setters return *this so the calls chain, as run chains them; a second on_command,
// on_window_event or setup call replaces the first.
Builder& Builder::service(std::unique_ptr<Service> service) {
  services_.push_back(std::move(service));
  return *this;
}
Builder& Builder::on_command(CommandHandler handler) {
  command_handler_ = std::move(handler);
  return *this;
}
Builder& Builder::on_window_event(WindowEventHandler handler) {
  window_event_handler_ = std::move(handler);
  return *this;
}
Builder& Builder::setup(SetupHook hook) {
  setup_hook_ = std::move(hook);
  return *this;
}

// Consumes the builder and moves it into the App, so the builder cannot be used afterwards.
std::unique_ptr<App> Builder::build(const Context& context) && {
  // The window's class (X11 WM_CLASS, the Wayland app id) is the identifier,
  // which names the desktop entry too, so docks group the window under the
  // entry and show its icon. The program name must be set before GTK starts;
  // the class after, since starting derives a capitalised one from the name.
  const std::string identifier(context.identifier);
  g_set_prgname(identifier.c_str());

  // GTK consumes its own options (--display and the like) from the arguments.
  std::vector<char*> argv;
  // argv points into the strings of args_, so args_ must not change until GTK has parsed them.
  for (auto& arg : args_) argv.push_back(arg.data());
  int argc = static_cast<int>(argv.size());
  char** argv_ptr = argv.data();
  // On failure, the display named by --display, or else $DISPLAY, goes into the DisplayUnavailable
  // message, which run turns into exit status 1.
  if (!gtk_init_check(&argc, &argv_ptr)) {
    const char* name = gdk_get_display_arg_name();
    if (!name) name = g_getenv("DISPLAY");
    throw DisplayUnavailable(std::string("cannot open the display") + (name ? std::string(" ") + name : ""));
  }
  gdk_set_program_class(identifier.c_str());
  // args_ is replaced by what GTK left, with GTK's own options removed.
  args_.assign(argv_ptr, argv_ptr + argc);

  auto app = std::make_unique<App>(App::Token{}, std::move(*this), context);
  // Services are initialised in registration order, before any window exists; run creates the
  // window later.
  for (auto& service : app->builder_.services_) service->initialise(*app);
  return app;
}

App::App(Token, Builder&& builder, const Context& context)
    : builder_(std::move(builder)), context_(context), window_(std::make_unique<Window>()) {}

App::~App() = default;

// Null until create_main_window has made both the window and the view.
MainWindow* App::main_window() const { return window_->window && window_->view ? window_.get() : nullptr; }
WebKitWebView* App::web_view() const { return window_->view; }

// The payload is serialised once, and one script per listener of the event is concatenated, so a
// single evaluation reaches them all; with no view or no listener, nothing is sent.
void App::emit(std::string_view event, const nlohmann::json& payload) {
  if (!window_->view) return;
  const std::string payload_json = payload.dump();
  std::string script;
  for (const auto& listener : listeners_.of(event))
    script += bridge::deliver_event_script(listener.handler, event, listener.id, payload_json);
  if (script.empty()) return;
  webkit_web_view_evaluate_javascript(window_->view, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                      nullptr, nullptr, nullptr, nullptr);
}

// bridge::admit first sorts the call, using the caller, into refused, host command or service
// command; the text of a refusal goes straight back.
void App::handle_call(BridgeCall call, const bridge::Caller& caller, CallReply reply) {
  const auto admission = bridge::admit(call.command, caller);
  if (const auto* refused = std::get_if<bridge::Refused>(&admission)) return reply(CallError{refused->text});

  if (std::holds_alternative<bridge::HostCommand>(admission)) {
    // A missing host handler counts as NotHandled, so the page sees "Command ... not found"; a
    // success always replies null.
    CommandResult result =
        builder_.command_handler_ ? builder_.command_handler_(*this, call.command, call.args) : NotHandled{};
    if (std::holds_alternative<NotHandled>(result)) return reply(CallError{command_not_found(call.command)});
    if (const auto* rejection = std::get_if<Rejection>(&result)) return reply(CallError{rejection->text});
    return reply(nlohmann::json(nullptr));
  }

  // The views point into call.command, which moves on below.
  const auto admitted = std::get<bridge::ServiceCommand>(admission);
  const std::string family(admitted.family), command(admitted.command);
  // "app" and "event" are answered here and never reach a service with that family name.
  if (family == "app" || family == "event") return reply(handle_builtin(family, command, call.args));
  // The first service whose family matches takes the call; a later service with the same family is
  // never asked.
  for (const auto& service : builder_.services_)
    if (service->command_family() == family) return service->handle_command(*this, command, std::move(call), reply);
  reply(CallError{command_not_found(call.command)});
}

// name is used only in the not-found text: family "app" with command "x" gives "Command
// plugin:app|x not found".
CallOutcome App::handle_builtin(std::string_view family, std::string_view command, const nlohmann::json& args) {
  const std::string name = "plugin:" + std::string(family) + "|" + std::string(command);
  if (family == "app" && command == "version") return nlohmann::json(config::kVersion);
  if (family == "event" && command == "listen") {
    const auto event = args.find("event");
    const auto handler = args.find("handler");
    if (event == args.end() || !event->is_string() || !bridge::valid_event_name(event->get<std::string>()))
      return CallError{"invalid args `event` for command `listen`: not a valid event name"};
    // is_number_unsigned rejects negative and floating-point values, so a callback id is always a
    // non-negative integer.
    if (handler == args.end() || !handler->is_number_unsigned())
      return CallError{"invalid args `handler` for command `listen`: not a callback id"};
    // The reply is the id that listeners_.listen returns, which the page later passes to unlisten
    // as "eventId".
    return nlohmann::json(listeners_.listen(event->get<std::string>(), handler->get<std::uint64_t>()));
  }
  if (family == "event" && command == "unlisten") {
    const auto event = args.find("event");
    const auto id = args.find("eventId");
    if (event == args.end() || !event->is_string())
      return CallError{"invalid args `event` for command `unlisten`: not a text"};
    if (id == args.end() || !id->is_number_unsigned())
      return CallError{"invalid args `eventId` for command `unlisten`: not an event id"};
    listeners_.unlisten(event->get<std::string>(), id->get<std::uint64_t>());
    return nlohmann::json(nullptr);
  }
  return CallError{command_not_found(name)};
}

// Trays are held by unique_ptr, so the returned reference stays valid as more trays are added.
Tray& App::add_tray(TrayOptions options) { return *trays_.emplace_back(std::make_unique<Tray>(std::move(options))); }

// The bus connection and the windows go with the process; nothing is saved.
void App::exit(int code) { std::exit(code); }

void App::dispatch_window_event(WindowEventKind kind) {
  // Every event carries the configured main window label; nothing happens when no handler was set.
  if (builder_.window_event_handler_) builder_.window_event_handler_(*this, {context_.main_window->label, kind});
}

// Builds the GTK toplevel from the window config, creates the web view over the embedded files,
// attaches the bridge transport and the signal handlers, then loads the start page. Everything it
// makes is kept in window_.
void App::create_main_window() {
  const config::WindowConfig& config = *context_.main_window;
  GtkWidget* widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  auto* window = GTK_WINDOW(widget);
  window_->window = window;
  window_->window_label = config.label;
  gtk_window_set_title(window, std::string(config.title).c_str());
  gtk_window_set_default_size(window, config.width, config.height);
  GdkGeometry limits{};
  limits.min_width = config.min_width;
  limits.min_height = config.min_height;
  gtk_window_set_geometry_hints(window, nullptr, &limits, GDK_HINT_MIN_SIZE);
  if (config.centered) gtk_window_set_position(window, GTK_WIN_POS_CENTER);

  // page_source lives in window_, whose address stays fixed, so the web view can keep a pointer to
  // it.
  window_->page_source = {context_.files, context_.content_security_policy, context_.page_origin};
  WebKitWebView* view = create_web_view({
      .identifier = context_.identifier,
      .scheme = config::kScheme,
      .source = &window_->page_source,
  });
  window_->view = view;
  // The transport calls back into handle_call through this; it lives inside window_, which the App
  // owns, so it never outlives the App.
  window_->bridge = std::make_unique<BridgeTransport>(
      view, BridgeOptions{
                .key = builder_.bridge_key_,
                .origin = std::string(context_.page_origin),
                .window_label = std::string(config.label),
                .on_call = [this](BridgeCall call, const bridge::Caller& caller,
                                  CallReply reply) { handle_call(std::move(call), caller, std::move(reply)); },
            });
  // A page that goes away takes its subscriptions with it.
  g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer self) {
                     // Subscriptions are cleared at every load start, reloads included, so ids
                     // from an old page never receive events.
                     if (event == WEBKIT_LOAD_STARTED) static_cast<App*>(self)->listeners_.clear();
                   }),
                   this);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  gtk_widget_show(GTK_WIDGET(view));

  // What a close leads to is left entirely to the window-event handler.
  g_signal_connect(widget, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                     static_cast<App*>(self)->dispatch_window_event(WindowEventKind::CloseRequested);
                     return TRUE;  // the close button never destroys the window
                   }),
                   this);
  g_signal_connect(widget, "focus-in-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                     static_cast<App*>(self)->dispatch_window_event(WindowEventKind::Focused);
                     // Returning FALSE lets GTK's own focus handling run as well.
                     return FALSE;
                   }),
                   this);
  g_signal_connect(widget, "focus-out-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                     static_cast<App*>(self)->dispatch_window_event(WindowEventKind::Unfocused);
                     return FALSE;
                   }),
                   this);

  // Navigation stays on the program's own pages; see bridge/navigation.h.
  g_signal_connect(view, "decide-policy",
                   G_CALLBACK(+[](WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                  gpointer self) -> gboolean {
                     // Other decisions, such as responses, get the default handling.
                     if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
                         type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
                       return FALSE;
                     auto* app = static_cast<App*>(self);
                     WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
                         WEBKIT_NAVIGATION_POLICY_DECISION(decision));
                     const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
                     // A request with no URI becomes an empty address for navigation_for to judge.
                     const std::string address = uri ? uri : "";
                     const auto verdict = bridge::navigation_for(address, app->context_.page_origin);
                     // The program opens no second window, even of its own pages.
                     if (verdict == bridge::Navigation::stay && type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION)
                       return FALSE;
                     // Everything else is ignored in the view: new-window actions, even to the
                     // program's own pages, and addresses that leave the origin. Only those that
                     // navigation_for marks for the opener are passed on.
                     webkit_policy_decision_ignore(decision);
                     if (verdict == bridge::Navigation::hand_to_opener) app->open_outside(address);
                     return TRUE;
                   }),
                   this);

  // A web process that dies before the page has started means the engine
  // cannot run here at all: that is a start-up failure, not a page crash.
  g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer window) {
                     if (event == WEBKIT_LOAD_COMMITTED) static_cast<Window*>(window)->page_started = true;
                   }),
                   window_.get());
  // One that dies later (a crash, or the system ending it for memory) would
  // leave a frozen window: the page is loaded again, at most once in a while,
  // so a process that cannot live does not reload in a loop.
  g_signal_connect(view, "web-process-terminated",
                   G_CALLBACK(+[](WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer data) {
                     auto* window = static_cast<Window*>(data);
                     // A web process that ends before any commit means the engine is taken to be
                     // unusable, and the program aborts.
                     if (!window->page_started) {
                       std::fputs("Could not start the web view: its web process ended during start-up\n", stderr);
                       std::abort();
                     }
                     // A termination requested through the API is not treated as a crash.
                     if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
                     const gint64 now = g_get_monotonic_time();
                     // A crash 4 s after the last reload is left alone, while one 12 s after
                     // reloads again; the first crash always reloads, because last_recovery starts
                     // at 0.
                     if (window->last_recovery != 0 && now - window->last_recovery < kRecoveryIntervalUs) {
                       std::fputs("The web process ended again at once; the page is not loaded again\n", stderr);
                       return;
                     }
                     window->last_recovery = now;
                     std::fputs("The web process ended; loading the page again\n", stderr);
                     webkit_web_view_reload(view);
                   }),
                   window_.get());

  const std::string url = std::string(context_.page_origin) + "/" + std::string(config.url);
  webkit_web_view_load_uri(view, url.c_str());
}

// Through the opener service, as the page's own open_url call goes, so the
// same allow-list and refusal apply.
void App::open_outside(const std::string& url) {
  // Every service of the "opener" family gets the call; each error is only printed to stderr.
  for (const auto& service : builder_.services_) {
    if (service->command_family() != "opener") continue;
    BridgeCall call;
    call.command = "plugin:opener|open_url";
    call.args = {{"url", url}};
    service->handle_command(*this, "open_url", std::move(call), [](CallOutcome outcome) {
      if (const auto* error = std::get_if<CallError>(&outcome)) std::fprintf(stderr, "%s\n", error->text.c_str());
    });
  }
}

// The window is created before the setup hook runs, so the hook can find it through main_window.
void App::run() {
  create_main_window();
  if (builder_.setup_hook_) {
    try {
      builder_.setup_hook_(*this);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "Failed to setup app: error encountered during setup hook: %s\n", e.what());
      // A setup hook that throws aborts the program without entering the main loop.
      std::abort();
    }
  }
  // A polite end from the session or a terminal ends the program as Quit does.
  for (int signal : {SIGTERM, SIGINT}) {
    // The signal source calls exit, which does not return, so the program ends inside the handler.
    g_unix_signal_add(signal, +[](gpointer self) -> gboolean { static_cast<App*>(self)->exit(0); }, this);
  }
  // The exit(0) after the loop ends the process, so run never returns to its caller.
  gtk_main();
  exit(0);
}

}  // namespace tidewell::platform

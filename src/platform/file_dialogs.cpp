/*
 * Shows native open and save dialogs without blocking the main loop. handle_command validates the
 * options, builds a modal GtkFileChooserNative over the web view's toplevel, and passes a heap
 * PendingDialog (the dialog, the file-access service and the reply) to the "response" signal.
 * on_response takes that object back, admits an accepted path into the file-access scope, and
 * answers with the path, or with null on cancel.
 */
#include "src/platform/file_dialogs.h"

#include <gtk/gtk.h>

#include <nlohmann/json.hpp>

#include "src/platform/file_access.h"
#include "src/platform/gobject_ptr.h"

namespace tidewell::platform {
namespace {

// Owning the dialog here keeps the chooser alive until its response. files is null when the app
// has no FileAccessService.
struct PendingDialog {
  GObjectPtr<GtkFileChooserNative> dialog;
  FileAccessService* files;
  CallReply reply;
};

// Each object entry becomes one filter; {"name":"Images","extensions":["png","jpg"]} adds the
// patterns *.png and *.jpg. Entries that are not objects, and extensions that are not strings, are
// skipped.
void add_filters(GtkFileChooser* chooser, const nlohmann::json& options) {
  const auto filters = options.find("filters");
  if (filters == options.end() || !filters->is_array()) return;
  for (const auto& entry : *filters) {
    if (!entry.is_object()) continue;
    GtkFileFilter* filter = gtk_file_filter_new();  // the chooser takes the floating reference
    if (const auto name = entry.find("name"); name != entry.end() && name->is_string())
      gtk_file_filter_set_name(filter, name->get<std::string>().c_str());
    if (const auto extensions = entry.find("extensions"); extensions != entry.end() && extensions->is_array())
      for (const auto& extension : *extensions)
        if (extension.is_string()) gtk_file_filter_add_pattern(filter, ("*." + extension.get<std::string>()).c_str());
    gtk_file_chooser_add_filter(chooser, filter);
  }
}

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  // Takes back the object released in handle_command; it is freed, with its dialog reference, on
  // every return. Disconnecting first keeps a second response from reaching freed data.
  std::unique_ptr<PendingDialog> pending(static_cast<PendingDialog*>(data));
  g_signal_handlers_disconnect_by_data(dialog, data);
  // A cancelled or closed dialog answers null, not an error.
  if (response != GTK_RESPONSE_ACCEPT) return pending->reply(nlohmann::json(nullptr));
  GCharPtr path(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog)));
  if (!path) return pending->reply(nlohmann::json(nullptr));
  // The path is admitted before the reply, so a file call the page makes on receiving it passes
  // the scope check.
  if (pending->files) pending->files->scope().admit(path.get());
  pending->reply(nlohmann::json(std::string(path.get())));
}

}  // namespace

void FileDialogService::handle_command(App& app, std::string_view command, BridgeCall call, CallReply reply) {
  const bool save = command == "save";
  if (!save && command != "open") return reply(CallError{command_not_found(call.command)});
  const auto found = call.args.find("options");
  const nlohmann::json options = found != call.args.end() && found->is_object() ? *found : nlohmann::json::object();
  // Picking several files or a folder is refused before any dialog is built.
  if (options.value("multiple", false) || options.value("directory", false))
    return reply(CallError{"only a single file can be picked"});

  // With no web view, the parent stays null and the dialog has no parent window.
  GtkWindow* parent = nullptr;
  if (GtkWidget* view = app.web_view() ? GTK_WIDGET(app.web_view()) : nullptr)
    parent = GTK_WINDOW(gtk_widget_get_toplevel(view));
  auto dialog = adopt(gtk_file_chooser_native_new(nullptr, parent,
                                                  save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN,
                                                  nullptr, nullptr));
  auto* chooser = GTK_FILE_CHOOSER(dialog.get());
  if (save) {
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    if (const auto name = options.find("defaultPath"); name != options.end() && name->is_string())
      gtk_file_chooser_set_current_name(chooser, name->get<std::string>().c_str());
  }
  add_filters(chooser, options);

  GtkNativeDialog* native = GTK_NATIVE_DIALOG(dialog.get());
  auto pending = std::make_unique<PendingDialog>(
      PendingDialog{std::move(dialog), app.service<FileAccessService>(), std::move(reply)});
  g_signal_connect(native, "response", G_CALLBACK(on_response), pending.get());
  gtk_native_dialog_set_modal(native, TRUE);
  gtk_native_dialog_show(native);  // returns at once; the answer comes with "response"
  // Released only after show; from here on, on_response owns the object.
  pending.release();
}

}  // namespace tidewell::platform

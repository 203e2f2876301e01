#include "src/platform/web_view.h"

#include <webkit2/webkit2.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "src/platform/gobject_ptr.h"
#include "src/platform/locale_languages.h"

namespace tidewell::platform {
namespace {

std::string user_folder(const gchar* base, std::string_view identifier) {
  GCharPtr path(g_build_filename(base, std::string(identifier).c_str(), nullptr));
  return path.get();
}

// Whether the machine has a GPU the engine could composite on: a DRM render
// node. Without one, GL is software (llvmpipe) and compositing only costs:
// measured here under Xvfb, turning it off saved about 110 MB of resident
// memory (551 → 438 MB for window and engine) and about 0.5 s to a labelled
// calendar grid. With a render node the engine's own choice stays.
bool has_gpu_render_node() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

void set_languages(WebKitWebContext* context) {
  std::vector<std::string> tags = preferred_languages();
  // The C locale is untranslated English; left alone, the engine would report
  // "C", which no language tag parser accepts.
  if (tags.empty()) tags.emplace_back("en-US");
  std::vector<const gchar*> list;
  for (const auto& tag : tags) list.push_back(tag.c_str());
  list.push_back(nullptr);
  webkit_web_context_set_preferred_languages(context, list.data());
}

}  // namespace

WebKitWebView* create_web_view(const WebViewOptions& options) {
  // Not incognito: local storage and IndexedDB must survive restarts.
  const std::string data = user_folder(g_get_user_data_dir(), options.identifier);
  const std::string cache = user_folder(g_get_user_cache_dir(), options.identifier);
  auto manager = adopt(webkit_website_data_manager_new("base-data-directory", data.c_str(),
                                                       "base-cache-directory", cache.c_str(), nullptr));
  auto context = adopt(webkit_web_context_new_with_website_data_manager(manager.get()));
  register_page_scheme(context.get(), options.scheme, *options.source);
  set_languages(context.get());

  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context.get(), nullptr));
  if (!has_gpu_render_node()) {
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  return view;
}

}  // namespace tidewell::platform

#pragma once
// WebKitGTK does not take the page's languages from the process locale, so the
// host hands it the user's languages itself; navigator.language then follows
// the system language like it does in every other browser engine.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tidewell::platform {

// POSIX locale names as GLib lists them ("zh_TW.UTF-8", "zh_TW", "zh", "C")
// → BCP 47 tags in the same order of preference ("zh-TW", "zh"), without
// encodings, modifiers, duplicates or the C/POSIX pseudo-locales.
std::vector<std::string> language_tags_from_locale_names(std::span<const std::string_view> names);

// The same for the current process (g_get_language_names).
std::vector<std::string> preferred_languages();

}  // namespace tidewell::platform

/*
 * Turns GLib's list of locale names into language tags, keeping their order. Names with an
 * encoding or modifier, "C", "POSIX" and repeats are skipped, and underscores become dashes. For
 * example, "de_DE.UTF-8", "de_DE", "de", "C" gives "de-DE", "de".
 */
#include "src/platform/locale_languages.h"

#include <glib.h>

#include <algorithm>

namespace tidewell::platform {

std::vector<std::string> language_tags_from_locale_names(std::span<const std::string_view> names) {
  std::vector<std::string> tags;
  for (std::string_view name : names) {
    // An entry with an encoding or a modifier repeats one without it.
    if (name.empty() || name.find_first_of(".@") != std::string_view::npos) continue;
    if (name == "C" || name == "POSIX") continue;
    std::string tag(name);
    std::replace(tag.begin(), tag.end(), '_', '-');
    // A linear search keeps the first position of each tag.
    if (std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(std::move(tag));
  }
  return tags;
}

std::vector<std::string> preferred_languages() {
  std::vector<std::string_view> names;
  for (const gchar* const* name = g_get_language_names(); *name; ++name) names.emplace_back(*name);
  return language_tags_from_locale_names(names);
}

}  // namespace tidewell::platform

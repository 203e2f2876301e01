/*
 * Decides whether a web view navigation stays, goes to the system opener or is refused: own pages
 * first, then four outside schemes by prefix, everything else refused.
 */
#include "src/bridge/navigation.h"

#include <array>

#include "src/bridge/own_page.h"

namespace tidewell::bridge {

Navigation navigation_for(std::string_view uri, std::string_view origin) {
  if (is_own_page(uri, origin)) return Navigation::stay;
  static constexpr std::array<std::string_view, 4> kOutside = {"http:", "https:", "mailto:", "tel:"};
  for (std::string_view scheme : kOutside)
    if (uri.starts_with(scheme)) return Navigation::hand_to_opener;
  return Navigation::refuse;
}

}  // namespace tidewell::bridge

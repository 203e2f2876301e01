#pragma once
// Where the web view may go: the program's own pages only. Outside web, mail
// and telephone addresses go to the system's handler (under the opener's
// allow-list) instead, so the window never shows a page it cannot leave.
#include <string_view>

namespace tidewell::bridge {

enum class Navigation { stay, hand_to_opener, refuse };

Navigation navigation_for(std::string_view uri, std::string_view origin);

}  // namespace tidewell::bridge

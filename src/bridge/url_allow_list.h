#pragma once
// The opener's allow-list: whole-address patterns in which "*" stands for any
// run of characters, "/" included.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tidewell::bridge {

bool glob_match(std::string_view pattern, std::string_view text);

// The web site, the support mailbox, then each region's holiday source site,
// in the order of host-config/links.h.
std::vector<std::string> opener_allow_list();

// Whether the list admits `url`. No address with a space, a control
// character (line breaks included) or a ";" is admitted. A "mailto:" address is matched without its
// query, and only when that query names nothing but a subject and a body:
// any other field (another recipient, a header, an attachment) refuses it.
bool url_admitted(std::string_view url, std::span<const std::string> allow_list);

std::string not_allowed_to_open(std::string_view url);

}  // namespace tidewell::bridge

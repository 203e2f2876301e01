#pragma once
// The program's own pages are the ones served on its private origin; the
// bridge and the page scripts go into those and no other.
#include <string>
#include <string_view>

namespace tidewell::bridge {

// Whether `uri` is a page of `origin` ("tidewell://localhost"): the origin
// itself or anything under its root, never a host that merely starts alike.
bool is_own_page(std::string_view uri, std::string_view origin);

// The web view's pattern for user scripts that go into `origin`'s pages only.
std::string own_page_pattern(std::string_view origin);

}  // namespace tidewell::bridge

#pragma once
#include <string_view>

namespace tidewell::serve {

// The content type of an embedded file, from the end of its name;
// "application/octet-stream" for a name it does not know.
std::string_view content_type_for(std::string_view path);

}  // namespace tidewell::serve

#pragma once
// The inline scripts of an HTML page and their hashes in the form the content
// security policy admits them.
#include <string>
#include <string_view>
#include <vector>

namespace tidewell::embed {

// The text of each <script> element without a "src" attribute, in page order.
std::vector<std::string_view> inline_scripts(std::string_view html);

// "'sha256-" + Base64 of the SHA-256 digest of `script` + "'".
std::string csp_sha256(std::string_view script);

}  // namespace tidewell::embed

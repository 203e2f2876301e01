#pragma once
// From the address the web view asks for to the embedded file that answers it.
#include <string>
#include <string_view>

#include "src/serve/embedded_files.h"

namespace tidewell::serve {

// The path an address names, without its leading "/": query and fragment cut
// off, only addresses of `page_origin` count, one trailing "/" dropped, then
// percent-decoded. The origin itself names "index.html".
std::string request_path(std::string_view url, std::string_view page_origin);

// The first of `path`, `path`.html, `path`/index.html and index.html that the
// table holds, or nullptr when it holds none of them. Since the page always
// exists, any route of the page answers with it.
const EmbeddedFile* find_file(const EmbeddedTable& table, std::string_view path);

}  // namespace tidewell::serve

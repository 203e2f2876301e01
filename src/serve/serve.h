#pragma once
// Answers the web view's requests on the page's private scheme from the
// embedded files.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/serve/embedded_files.h"

namespace tidewell::serve {

struct Response {
  int status = 200;
  std::string content_type;
  // Besides the content type: "Access-Control-Allow-Origin" always, and
  // "Content-Security-Policy" on HTML pages.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

// One request for `url`. Every address of `page_origin` is answered with a
// file (an unknown route gets the page); the file is unpacked afresh each
// time. HTML pages carry `configured_policy` extended by their nonces and
// inline-script hashes. Never throws: a missing file or a failure to unpack
// is a 500 answer whose body is the error's text.
Response serve_request(const EmbeddedTable& table, std::string_view url,
                       std::string_view configured_policy, std::string_view page_origin);

}  // namespace tidewell::serve

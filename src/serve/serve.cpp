/*
 * Answers one web-view request from the embedded table. The address becomes a file, the file is
 * unpacked, and an HTML file gets fresh nonces in its placeholders plus a policy header built from
 * them. Any exception along the way becomes a 500 text answer. The origin header is added last, so
 * success and failure answers both carry it.
 */
#include "src/serve/serve.h"

#include <exception>
#include <stdexcept>

#include "src/serve/content_type.h"
#include "src/serve/nonce.h"
#include "src/serve/page_policy.h"
#include "src/serve/request_path.h"
#include "src/serve/unpack.h"

namespace tidewell::serve {
namespace {

constexpr std::string_view kAllowOrigin = "Access-Control-Allow-Origin";
constexpr std::string_view kPolicy = "Content-Security-Policy";

// The answer before the origin header that every answer carries.
Response answer(const EmbeddedTable& table, std::string_view url,
                std::string_view configured_policy, std::string_view page_origin) {
  const std::string path = request_path(url, page_origin);
  const EmbeddedFile* file = find_file(table, path);
  // Null means even "/index.html" is absent; serve_request turns this throw into a 500.
  if (file == nullptr) throw std::runtime_error("no embedded file for \"" + path + "\"");

  Response response;
  response.body = unpack(file->brotli);
  response.content_type = content_type_for(file->path);
  if (file->path.ends_with(".html")) {
    // Nonces are drawn for each answer, scripts before styles, and what fill_nonces returns is
    // what page_policy admits.
    const auto script_nonces = fill_nonces(response.body, kScriptNoncePlaceholder, draw_nonce);
    const auto style_nonces = fill_nonces(response.body, kStyleNoncePlaceholder, draw_nonce);
    response.headers.emplace_back(
        kPolicy, page_policy(configured_policy, {.script_nonces = script_nonces,
                                                 .style_nonces = style_nonces,
                                                 .global_script_hashes = table.global_script_hashes(),
                                                 .page_script_hashes = file->script_hashes}));
  }
  return response;
}

}  // namespace

Response serve_request(const EmbeddedTable& table, std::string_view url,
                       std::string_view configured_policy, std::string_view page_origin) {
  Response response;
  try {
    response = answer(table, url, configured_policy, page_origin);
  } catch (const std::exception& error) {
    // Whatever answer() had built is discarded; the body is the exception's text.
    response = {.status = 500, .content_type = "text/plain", .headers = {}, .body = error.what()};
  }
  // After the try, so that both the normal and the 500 answer get it.
  response.headers.emplace_back(kAllowOrigin, page_origin);
  return response;
}

}  // namespace tidewell::serve

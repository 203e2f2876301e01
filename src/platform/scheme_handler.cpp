/*
 * Serves the embedded front end to WebKit on a custom URI scheme. Each request's URI goes to
 * serve::serve_request together with the policy and origin from a SchemeSource. The returned
 * status, content type, headers and body are copied into a WebKit response. register_page_scheme
 * installs the handler and marks the scheme as secure and CORS-enabled.
 */
#include "src/platform/scheme_handler.h"

#include <gio/gio.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <string>

#include "src/platform/gobject_ptr.h"
#include "src/serve/serve.h"

namespace tidewell::platform {
namespace {

void answer(WebKitURISchemeRequest* request, gpointer user_data) {
  // user_data is the SchemeSource passed at registration. It is never copied, which is why it must
  // outlive the context.
  const auto& source = *static_cast<const SchemeSource*>(user_data);
  serve::Response response = serve::serve_request(
      *source.files, webkit_uri_scheme_request_get_uri(request), source.content_security_policy, source.page_origin);

  const gsize length = response.body.size();
  // g_bytes_new copies the body, so the stream no longer depends on `response` once this function
  // returns.
  GBytes* bytes = g_bytes_new(response.body.data(), length);
  auto stream = adopt(g_memory_input_stream_new_from_bytes(bytes));
  // The stream holds its own reference to the bytes, so this one can be dropped at once.
  g_bytes_unref(bytes);

  // The length is the body's byte count, so WebKit knows the size before it reads the stream.
  auto reply = adopt(webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(length)));
  webkit_uri_scheme_response_set_status(reply.get(), static_cast<guint>(response.status), nullptr);
  webkit_uri_scheme_response_set_content_type(reply.get(), response.content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : response.headers) soup_message_headers_append(headers, name.c_str(), value.c_str());
  webkit_uri_scheme_response_set_http_headers(reply.get(), headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, reply.get());
}

}  // namespace

void register_page_scheme(WebKitWebContext* context, std::string_view scheme, const SchemeSource& source) {
  const std::string name(scheme);
  // WebKit only carries a gpointer, hence the const_cast. No destroy notify is given, so nothing
  // frees the source.
  webkit_web_context_register_uri_scheme(context, name.c_str(), answer, const_cast<SchemeSource*>(&source), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, name.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, name.c_str());
}

}  // namespace tidewell::platform

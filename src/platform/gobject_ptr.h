#pragma once
// Owning handles for GLib objects, so every reference we take is released on
// every path.
#include <glib-object.h>

#include <memory>
#include <string>

namespace tidewell::platform {

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};

// A reference to a GObject of type T that this handle owns.
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Takes over a reference the caller already owns (a "transfer full" result).
template <typename T>
GObjectPtr<T> adopt(T* object) {
  return GObjectPtr<T>(object);
}

struct GBytesUnref {
  void operator()(GBytes* bytes) const { g_bytes_unref(bytes); }
};
using GBytesPtr = std::unique_ptr<GBytes, GBytesUnref>;

struct GErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

struct GFree {
  void operator()(gpointer p) const { g_free(p); }
};
using GCharPtr = std::unique_ptr<gchar, GFree>;
using GBytePtr = std::unique_ptr<guchar, GFree>;

inline std::string error_text(const GError* error) { return error ? error->message : "unknown error"; }

}  // namespace tidewell::platform

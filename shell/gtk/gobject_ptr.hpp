#pragma once

#include <glib-object.h>

#include <memory>

// Owning pointers for GLib's reference-counted and allocated objects.
namespace shell::gtk {

template <auto Free>
struct FreeWith {
  template <class T>
  void operator()(T* pointer) const noexcept {
    Free(pointer);
  }
};

template <class T>
using GObjectPtr = std::unique_ptr<T, FreeWith<g_object_unref>>;

using GCharPtr = std::unique_ptr<gchar, FreeWith<g_free>>;
using GErrorPtr = std::unique_ptr<GError, FreeWith<g_error_free>>;
using GBytesPtr = std::unique_ptr<GBytes, FreeWith<g_bytes_unref>>;
using GSourcePtr = std::unique_ptr<GSource, FreeWith<g_source_unref>>;
using GListPtr = std::unique_ptr<GList, FreeWith<g_list_free>>;

// A new reference to an object that someone else owns.
template <class T>
GObjectPtr<T> add_ref(T* object) {
  return GObjectPtr<T>(static_cast<T*>(g_object_ref(object)));
}

// Ownership of an object created with a floating reference.
template <class T>
GObjectPtr<T> sink(T* object) {
  return GObjectPtr<T>(static_cast<T*>(g_object_ref_sink(object)));
}

}  // namespace shell::gtk

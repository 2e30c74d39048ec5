#pragma once

#include <stdlib.h>

#include <fstream>
#include <optional>
#include <string>

#include "files.hpp"

// For tests of the compositing choice: a device folder of the test's own and
// the user's WEBKIT_DISABLE_COMPOSITING_MODE.
namespace test {

// A fresh folder in place of the devices' one. A regular file that opens for
// reading and writing stands in for a render node: that is all that is asked
// of one.
class DeviceFolder : public TempFolder {
 public:
  void add_node(const char* name) const { std::ofstream(path() / name) << ""; }
};

// WEBKIT_DISABLE_COMPOSITING_MODE as a test needs it, restored afterwards.
class CompositingVariable {
 public:
  static constexpr const char* kName = "WEBKIT_DISABLE_COMPOSITING_MODE";

  explicit CompositingVariable(const std::optional<std::string>& value) : old_(current()) {
    set(value);
  }
  CompositingVariable(const CompositingVariable&) = delete;
  CompositingVariable& operator=(const CompositingVariable&) = delete;
  ~CompositingVariable() { set(old_); }

  static std::optional<std::string> current() {
    const char* value = getenv(kName);
    return value ? std::optional<std::string>(value) : std::nullopt;
  }

 private:
  static void set(const std::optional<std::string>& value) {
    if (value) {
      setenv(kName, value->c_str(), 1);
    } else {
      unsetenv(kName);
    }
  }
  std::optional<std::string> old_;
};

}  // namespace test

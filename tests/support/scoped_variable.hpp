/*
 * Changes an environment variable and restores what it found on destruction, unsetting the
 * variable if it was unset before. Objects for the same variable must go in reverse order of their
 * creation. The environment is shared by the whole process, so other threads see the change too.
 */
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>

namespace test {

// An environment variable set, or unset, for the lifetime of the object.
class ScopedVariable {
 public:
  ScopedVariable(std::string name, const std::optional<std::string>& value)
      : name_(std::move(name)), old_(current(name_)) {
    set(value);
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;
  ~ScopedVariable() { set(old_); }

 private:
  static std::optional<std::string> current(const std::string& name) {
    const char* value = getenv(name.c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
  }
  void set(const std::optional<std::string>& value) const {
    if (value) {
      setenv(name_.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }

  // Must stay declared before old_, whose initialiser reads it.
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace test

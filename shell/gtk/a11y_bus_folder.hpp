#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace shell::gtk {

// The private folder in the user's runtime folder that holds the socket of
// the web processes' accessibility bus proxy. It is made, and the web
// processes are told its address, before GTK starts any thread: WebKit reads
// the variable once, and setting one while other threads may read the
// environment is a data race. It goes with the object; one that a killed
// program left behind goes at the next start, once its owner is gone.
class A11yBusFolder {
 public:
  // None where the web processes' bus is already chosen, accessibility is
  // turned off, or no folder can be made. `program` names the folders.
  static std::unique_ptr<A11yBusFolder> prepare(std::string_view program);

  A11yBusFolder(const A11yBusFolder&) = delete;
  A11yBusFolder& operator=(const A11yBusFolder&) = delete;
  ~A11yBusFolder();

  const std::string& path() const { return path_; }
  std::string socket() const { return path_ + "/bus"; }

 private:
  explicit A11yBusFolder(std::string path) : path_(std::move(path)) {}

  std::string path_;
};

}  // namespace shell::gtk

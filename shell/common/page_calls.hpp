#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "common/page_recovery.hpp"
#include "shell/dialog.hpp"
#include "shell/invocation.hpp"

namespace shell::detail {

// What the script bridge of every window needs from the application. Called on
// the main thread.
class PageCalls {
 public:
  virtual ~PageCalls() = default;

  // The scripts that go into every document of the application's pages
  // before the page's own, in this order.
  virtual std::span<const std::string_view> document_scripts() const = 0;

  // One call that the page of the window labelled `window` made while it
  // showed `page_url`: `message` is the JSON text of the message that the
  // bridge's script posted, `reply` carries the answer back from any thread.
  // Nothing escapes it: whatever a command's handler throws becomes the
  // call's answer, so a platform's bridge catches nothing.
  virtual void receive(std::string_view window, std::string_view page_url, std::string_view message,
                       std::unique_ptr<ReplyChannel> reply) noexcept = 0;

  // The web process that showed the window's page ended unexpectedly: what
  // the platform does next.
  virtual PageEnd page_ended(std::string_view window) = 0;

  // The documents that the program was started with. A platform whose
  // application runs once for its user hands them to the instance already
  // running, if there is one, and then ends without a window.
  virtual std::span<const FileLocation> documents_at_start() const = 0;

  // A document that the desktop handed the running application (the file
  // manager's open request, a later start given a file). Whether the host
  // took it: then the platform hands the event kDocumentHandedOverEvent to
  // the page of the window that it brings forward for it.
  virtual bool hand_over_document(FileLocation document) = 0;
};

}  // namespace shell::detail

#pragma once

#include <webkit2/webkit2.h>

#include <memory>

#include "gtk/gobject_ptr.hpp"
#include "gtk/main_loop.hpp"
#include "shell/invocation.hpp"

namespace shell::gtk {

// Answers one script message: the answer may come from any thread and is
// delivered from the main loop, which alone touches the WebKit objects.
class ScriptReplyChannel final : public ReplyChannel {
 public:
  // Takes references to `reply` and to the context in which the message was
  // received; called on the main thread.
  ScriptReplyChannel(WebKitScriptMessageReply* reply, JSCContext* context, MainLoopQueue queue);
  ~ScriptReplyChannel() override;

  void resolve(Json result) override;
  void reject(Json error) override;

 private:
  struct Target;
  std::unique_ptr<Target> target_;
  MainLoopQueue queue_;
};

}  // namespace shell::gtk

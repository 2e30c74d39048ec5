/*
 * Carries one answer from whichever thread gives it to the main loop. The target holds the
 * references an answer needs, and resolving, rejecting or destroying the channel moves it into the
 * posted work. An empty target therefore marks a channel that is already used up, and later
 * answers do nothing.
 */
#include "gtk/reply_channel.hpp"

#include <string>

#include "common/reply_text.hpp"

namespace shell::gtk {
namespace {

using ReplyPtr =
    std::unique_ptr<WebKitScriptMessageReply, FreeWith<webkit_script_message_reply_unref>>;

}  // namespace

struct ScriptReplyChannel::Target {
  ReplyPtr reply;
  GObjectPtr<JSCContext> context;
};

ScriptReplyChannel::ScriptReplyChannel(WebKitScriptMessageReply* reply, JSCContext* context,
                                       MainLoopQueue queue)
    : target_(std::make_unique<Target>(ReplyPtr(webkit_script_message_reply_ref(reply)),
                                       add_ref(context))),
      queue_(std::move(queue)) {}

ScriptReplyChannel::~ScriptReplyChannel() {
  // Unanswered, the references still have to be dropped on the main thread.
  if (target_) queue_.post([target = std::move(target_)] {});
}

void ScriptReplyChannel::resolve(Json result) {
  if (!target_) return;
  // The JSON becomes text on the calling thread; the JavaScript value is made only in the posted
  // work.
  queue_.post([target = std::move(target_), text = detail::reply_text(result)] {
    GObjectPtr<JSCValue> value(jsc_value_new_from_json(target->context.get(), text.c_str()));
    webkit_script_message_reply_return_value(target->reply.get(), value.get());
  });
}

void ScriptReplyChannel::reject(Json error) {
  if (!target_) return;
  queue_.post([target = std::move(target_), text = detail::reply_text(error)] {
    webkit_script_message_reply_return_error_message(target->reply.get(), text.c_str());
  });
}

}  // namespace shell::gtk

/*
 * Shows message, question and file panels for two kinds of caller. Page commands validate their
 * arguments, pass the panel a callback that settles the call, and return without waiting; save()
 * and open() instead block a worker thread while PanelWaits has the main thread show the panel.
 * Both ways claim the parent window before anything is shown, so a second panel for a claimed
 * window is refused. initialise() has to run before the first panel, and shutdown() closes open
 * panels before it releases the waiting workers.
 */
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "common/bridge_script.hpp"
#include "common/facility_dispatch.hpp"
#include "common/handle_access.hpp"
#include "common/panel_claims.hpp"
#include "common/panel_host.hpp"
#include "shell/dialog.hpp"

namespace shell {
namespace {

using detail::PanelHost;

// Lets worker threads wait for panels, which open on the main thread. Shared
// with the work queued for the main thread, which may run after the facility
// is gone.
class PanelWaits : public std::enable_shared_from_this<PanelWaits> {
 public:
  // Made on the main thread.
  explicit PanelWaits(PanelHost& host) : host_(host) {}

  // Opens a panel through `show` on the main thread and blocks the calling
  // worker until the panel has answered; once the application quits, an error
  // instead. `panel` names the panel in those errors: "save panel".
  template <class Answer>
  Answer wait(std::string_view panel,
              UniqueFunction<void(PanelHost&, UniqueFunction<void(Answer)>)> show) {
    if (std::this_thread::get_id() == main_thread_) {
      // The panel needs the main loop that this thread would block.
      return std::unexpected(
          Error{"The " + std::string(panel) + " cannot be waited for on the main thread"});
    }
    // Shared because the queued work and the panel's callback can outlive this call, which returns
    // early when the application quits. The outer optional means "not answered yet", which an
    // Answer, itself possibly an error, could not express.
    auto answer = std::make_shared<std::optional<Answer>>();
    // Held from the test of `ended_` until the wait releases it, so neither end() nor an answer
    // can slip in between and have its notification lost.
    std::unique_lock lock(mutex_);
    if (ended_) return std::unexpected(Error{"The application is quitting"});
    host_.post_to_main_thread([weak = weak_from_this(), show = std::move(show), answer]() mutable {
      // Queued before the application quit but reached only while it ends:
      // the worker has been told already, and a panel now would outlive it.
      const auto waits = weak.lock();
      // has_ended() lets go of the mutex before `show` runs, so a panel that answers at once can
      // lock it again in the callback below.
      if (!waits || waits->has_ended()) return;
      // The callback owns `waits`, so the mutex and the condition variable still exist when an
      // answer arrives after the facility is gone.
      show(waits->host_, [waits, answer](Answer result) {
        {
          std::lock_guard lock(waits->mutex_);
          *answer = std::move(result);
        }
        // Workers waiting for different panels share this condition variable, so all are woken and
        // each looks at its own answer; waking just one could pick the wrong worker.
        waits->answered_.notify_all();
      });
    });
    answered_.wait(lock, [&] { return answer->has_value() || ended_; });
    // Tests the answer rather than `ended_`: a panel that answered just before the end still gets
    // its answer through, even if both are set when the worker wakes.
    if (!answer->has_value()) {
      return std::unexpected(
          Error{"The application quit before the " + std::string(panel) + " was answered"});
    }
    return std::move(**answer);
  }

  // No worker waits any more, nor will one start to.
  void end() {
    {
      // Set under the mutex, so a worker that has just found its condition false cannot fall
      // asleep after the notification and miss it.
      std::lock_guard lock(mutex_);
      ended_ = true;
    }
    answered_.notify_all();
  }

 private:
  // Locks the mutex itself, which is not recursive, so it must not be called with the mutex held.
  bool has_ended() {
    std::lock_guard lock(mutex_);
    return ended_;
  }

  PanelHost& host_;
  const std::thread::id main_thread_ = std::this_thread::get_id();
  // Guards `ended_` and the answers that workers wait for.
  std::mutex mutex_;
  std::condition_variable answered_;
  bool ended_ = false;
};

// A missing key, or arguments that are no object, give an empty text, so callers cannot tell
// missing from empty. A key that is present with null is an error, unlike in optional_button().
Result<std::string> optional_text(const Json& args, const char* key) {
  if (!args.is_object() || !args.contains(key)) return std::string();
  if (!args[key].is_string()) {
    return std::unexpected(Error{std::string("The argument \"") + key + "\" must be a text"});
  }
  return args[key].get<std::string>();
}

// Tells three cases apart: an error, no button named (missing or null), and a valid index. With
// two buttons, 0 and 1 pass, while 2, -1 and 1.0 are refused.
Result<std::optional<std::size_t>> optional_button(const Json& args, const char* key,
                                                   std::size_t count) {
  if (!args.is_object() || !args.contains(key) || args[key].is_null()) return std::nullopt;
  const auto& value = args[key];
  if (!value.is_number_unsigned() || value.get<std::size_t>() >= count) {
    return std::unexpected(
        Error{std::string("The argument \"") + key + "\" must be the index of one of the buttons"});
  }
  return value.get<std::size_t>();
}

Result<detail::Question> read_question(const Json& args) {
  detail::Question question;
  auto text = optional_text(args, "text");
  if (!text) return std::unexpected(text.error());
  auto secondary = optional_text(args, "secondaryText");
  if (!secondary) return std::unexpected(secondary.error());
  question.text = std::move(*text);
  question.secondary_text = std::move(*secondary);
  // value() throws on anything but an object, so other arguments are turned into null here, which
  // the array check then refuses.
  const Json buttons = args.is_object() ? args.value("buttons", Json()) : Json();
  const auto is_text = [](const Json& label) { return label.is_string(); };
  if (!buttons.is_array() || buttons.empty() || !std::ranges::all_of(buttons, is_text)) {
    return std::unexpected(Error{"The argument \"buttons\" must be a list of one or more texts"});
  }
  for (const auto& label : buttons) question.buttons.push_back(label.get<std::string>());
  const auto count = question.buttons.size();
  // Runs after the labels are read, because each index is checked against their number. Each key
  // is paired with the field it fills, and the first bad one ends the reading.
  for (auto [key, field] : {std::pair{"defaultButton", &question.default_button},
                            std::pair{"cancelButton", &question.cancel_button},
                            std::pair{"destructiveButton", &question.destructive_button}}) {
    auto button = optional_button(args, key, count);
    if (!button) return std::unexpected(button.error());
    *field = *button;
  }
  return question;
}

class StandardDialogFacility final : public DialogFacility {
 public:
  // Also runs after an explicit shutdown(); the second pass finds no host and merely sets the end
  // flag again.
  ~StandardDialogFacility() override { shutdown(); }

  // Has to run on the main thread, since PanelWaits remembers the thread that makes it as the one
  // that must never wait.
  Result<void> initialise(const AppHandle& app) override {
    host_ = detail::HandleAccess::services(app).panel_host();
    if (!host_) return std::unexpected(Error{"it needs the platform's panels"});
    waits_ = std::make_shared<PanelWaits>(*host_);
    return {};
  }

  void shutdown() override {
    // Open panels answer that the application quit; then no worker waits
    // any more for a panel that has not even opened.
    if (host_) host_->close_panels();
    // `waits_` is kept, not reset, so a save() or open() that comes later is told that the
    // application is quitting and never reaches the host.
    if (waits_) waits_->end();
    host_ = nullptr;
  }

  std::string_view page_script() const override { return page_script_; }

  std::span<const PageCommand> page_commands() const override { return kCommands.commands(); }

  Handled handle(Invocation invocation) override {
    return detail::dispatch(kCommands, *this, std::move(invocation));
  }

  Result<std::optional<FileLocation>> save(SaveRequest request) override {
    return wait_for_file_panel("save panel", std::move(request), &PanelHost::show_save_panel);
  }

  Result<std::optional<FileLocation>> open(OpenRequest request) override {
    return wait_for_file_panel("open panel", std::move(request), &PanelHost::show_open_panel);
  }

 private:
  static const detail::MemberTable<StandardDialogFacility, 3> kCommands;

  // The host's member that shows one kind of file panel; passing it as a value lets save() and
  // open() share the waiting code.
  template <class Request>
  using ShowFilePanel = void (PanelHost::*)(const std::optional<std::string>&, const Request&,
                                            UniqueFunction<void(detail::FileAnswer)>);

  // Called on a worker thread. The claim is taken before `request` is moved into the closure, and
  // as a local it lasts until wait() returns, whether with an answer or an error.
  template <class Request>
  detail::FileAnswer wait_for_file_panel(std::string_view panel, Request request,
                                         ShowFilePanel<Request> show) {
    if (!waits_) return std::unexpected(Error{"The dialog facility is not running"});
    // Held until the panel has answered.
    const auto claim = claims_->claim(request.parent_window);
    if (!claim) return std::unexpected(detail::another_panel_open());
    // The closure runs on the main thread, so the host's windows are looked up there and not on
    // the worker.
    return waits_->wait<detail::FileAnswer>(
        panel, [request = std::move(request), show](PanelHost& host, auto done) mutable {
          (host.*show)(detail::parent_window(host.windows(), request.parent_window), request,
                       std::move(done));
        });
  }

  std::optional<std::string> parent() const {
    return detail::parent_window(host_->windows(), std::nullopt);
  }

  void message(Invocation invocation) {
    auto text = optional_text(invocation.args, "text");
    if (!text) {
      std::move(invocation.responder).reject(text.error().message);
      return;
    }
    // One choice of window, both held and shown on.
    const auto window = parent();
    auto claim = claims_->claim(window);
    if (!claim) return std::move(invocation.responder).reject(detail::another_panel_open().message);
    // The callback owns both the claim and the responder, so the window stays claimed for as long
    // as the panel holds the callback, long after this method has returned.
    host_->show_message_panel(
        window, *text,
        [claim = std::move(claim), responder = std::move(invocation.responder)]() mutable {
          std::move(responder).resolve(nullptr);
        });
  }

  void ask(Invocation invocation) {
    auto question = read_question(invocation.args);
    if (!question) {
      std::move(invocation.responder).reject(question.error().message);
      return;
    }
    // Modal for the window that asks, which shows one panel at a time.
    const auto window = detail::parent_window(host_->windows(), invocation.access.window_label);
    auto claim = claims_->claim(window);
    if (!claim) return std::move(invocation.responder).reject(detail::another_panel_open().message);
    host_->show_question_panel(
        window, *question,
        [claim = std::move(claim),
         responder = std::move(invocation.responder)](detail::QuestionAnswer answer) mutable {
          // Tests whether there is an answer, not its value, so an answer of 0 is still resolved
          // as 0; null is left for a panel that ended without one.
          if (answer) return std::move(responder).resolve(*answer);
          std::move(responder).resolve(nullptr);
        });
  }

  // Only asks for a place and writes no file. The page receives the path as text, null when no
  // location was chosen, or a rejection when the panel failed or the location is not a local file.
  void save_from_page(Invocation invocation) {
    auto file_name = optional_text(invocation.args, "fileName");
    auto title = optional_text(invocation.args, "title");
    for (const auto* checked : {&file_name, &title}) {
      if (!*checked) {
        std::move(invocation.responder).reject(checked->error().message);
        return;
      }
    }
    const auto window = parent();
    auto claim = claims_->claim(window);
    if (!claim) return std::move(invocation.responder).reject(detail::another_panel_open().message);
    SaveRequest request;
    // Empty texts leave the request's fields as they were, so an empty argument counts the same as
    // a missing one.
    if (!file_name->empty()) request.file_name = *file_name;
    if (!title->empty()) request.title = *title;
    host_->show_save_panel(window, request,
                           [claim = std::move(claim), responder = std::move(invocation.responder)](
                               detail::FileAnswer answer) mutable {
                             if (!answer)
                               return std::move(responder).reject(answer.error().message);
                             // The outer test above was for failure; this inner one is for a panel
                             // that ended normally but without a location.
                             if (!*answer) return std::move(responder).resolve(nullptr);
                             auto path = (*answer)->to_path();
                             if (!path) return std::move(responder).reject(path.error().message);
                             std::move(responder).resolve(path->string());
                           });
  }

  PanelHost* host_ = nullptr;  // null before initialise() and after shutdown()
  // Null until initialise(). Work queued for the main thread holds it weakly, so that work does
  // nothing once the facility is gone.
  std::shared_ptr<PanelWaits> waits_;
  const std::shared_ptr<detail::PanelClaims> claims_ = std::make_shared<detail::PanelClaims>();
  // page_script() returns a view of this text, so it must stay unchanged while the facility lives.
  const std::string page_script_ = detail::shell_script("dialog.js");
};

// The page's "save" goes to save_from_page(), because save() itself blocks its caller and serves
// worker threads.
constexpr detail::MemberTable<StandardDialogFacility, 3> StandardDialogFacility::kCommands({
    {{"message"}, &StandardDialogFacility::message},
    {{"save"}, &StandardDialogFacility::save_from_page},
    {{"ask"}, &StandardDialogFacility::ask},
});

}  // namespace

std::unique_ptr<DialogFacility> make_dialog_facility() {
  return std::make_unique<StandardDialogFacility>();
}

}  // namespace shell

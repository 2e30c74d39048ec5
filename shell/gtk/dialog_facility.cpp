#include <condition_variable>
#include <list>
#include <mutex>

#include "gtk/app_window.hpp"
#include "gtk/dialog_panels.hpp"
#include "gtk/gtk_core.hpp"
#include "gtk/main_loop.hpp"
#include "shell/dialog.hpp"

namespace shell {
namespace {

constexpr PageCommand kCommands[] = {{"message"}, {"save"}};

constexpr std::string_view kPageScript = R"js((function () {
  'use strict';
  const host = window.__HOST__;
  if (!host) {
    return;
  }

  function message(text) {
    return host.core.invoke('dialog.message', { text: String(text) });
  }

  function save(options) {
    return host.core.invoke('dialog.save', options === undefined ? {} : options);
  }

  host.dialog = Object.freeze({ message: message, save: save });
})();
)js";

// What the facility shares with work that it has queued for the main loop,
// which may run after the facility is gone.
struct DialogState {
  gtk::GtkCore* core = nullptr;
  // Guards `ended` and the answers that workers wait for.
  std::mutex mutex;
  std::condition_variable answered;
  bool ended = false;
  // Main thread only.
  std::list<std::unique_ptr<gtk::Panel>> panels;

  bool has_ended() {
    std::lock_guard lock(mutex);
    return ended;
  }

  // The window that a panel belongs to: the one named, else "main", else the
  // first open window, else none.
  GtkWindow* parent(const std::optional<std::string>& label) const {
    if (label) {
      auto* window = core->find_window(*label);
      return window ? window->window() : nullptr;
    }
    if (auto* main = core->find_window("main")) return main->window();
    for (const auto& window : core->windows()) {
      if (window->is_open()) return window->window();
    }
    return nullptr;
  }

  template <class P, class... Args>
  void open(Args&&... args) {
    // Answered panels are dropped here, not from their own signal handlers.
    panels.remove_if([](const auto& panel) { return panel->answered(); });
    panels.push_back(std::make_unique<P>(std::forward<Args>(args)...));
  }
};

Result<std::string> optional_text(const Json& args, const char* key) {
  if (!args.is_object() || !args.contains(key)) return std::string();
  if (!args[key].is_string()) {
    return std::unexpected(Error{std::string("The argument \"") + key + "\" must be a text"});
  }
  return args[key].get<std::string>();
}

class GtkDialogFacility final : public DialogFacility {
 public:
  GtkDialogFacility() : state_(std::make_shared<DialogState>()) {}
  ~GtkDialogFacility() override { shutdown(); }

  Result<void> initialise(const AppHandle& app, const Json&) override {
    state_->core = dynamic_cast<gtk::GtkCore*>(&app.core());
    if (!state_->core) return std::unexpected(Error{"it needs the GTK application"});
    return {};
  }

  void shutdown() override {
    // Open panels answer that the application quit; then no worker waits
    // any more for a panel that has not even opened.
    state_->panels.clear();
    {
      std::lock_guard lock(state_->mutex);
      state_->ended = true;
    }
    state_->answered.notify_all();
  }

  std::string_view page_script() const override { return kPageScript; }

  std::span<const PageCommand> page_commands() const override { return kCommands; }

  Handled handle(Invocation& invocation) override {
    if (invocation.command == "dialog.message") {
      message(invocation);
    } else if (invocation.command == "dialog.save") {
      save_from_page(invocation);
    } else {
      return Handled::no;
    }
    return Handled::yes;
  }

  Result<std::optional<FileLocation>> save(SaveRequest request) override {
    if (!state_->core) return std::unexpected(Error{"The dialog facility is not running"});
    if (state_->core->on_main_thread()) {
      // The panel needs the main loop that this thread would block.
      return std::unexpected(Error{"The save panel cannot be waited for on the main thread"});
    }
    auto answer = std::make_shared<std::optional<gtk::SaveAnswer>>();
    std::unique_lock lock(state_->mutex);
    if (state_->ended) return std::unexpected(Error{"The application is quitting"});
    gtk::post_to_main_loop([weak = std::weak_ptr(state_), request = std::move(request), answer] {
      // Queued before the application quit but reached only while it ends:
      // the worker has been told already, and a panel now would outlive it.
      const auto state = weak.lock();
      if (!state || state->has_ended()) return;
      auto give = [state, answer](gtk::SaveAnswer result) {
        {
          std::lock_guard lock(state->mutex);
          *answer = std::move(result);
        }
        state->answered.notify_all();
      };
      state->open<gtk::SavePanel>(state->parent(request.parent_window), request, std::move(give));
    });
    state_->answered.wait(lock, [&] { return answer->has_value() || state_->ended; });
    if (!answer->has_value()) {
      return std::unexpected(Error{"The application quit before the save panel was answered"});
    }
    return std::move(**answer);
  }

 private:
  void message(Invocation& invocation) {
    auto text = optional_text(invocation.args, "text");
    if (!text) {
      std::move(invocation.responder).reject(text.error().message);
      return;
    }
    state_->open<gtk::MessagePanel>(state_->parent(std::nullopt), *text,
                                    [responder = std::move(invocation.responder)]() mutable {
                                      std::move(responder).resolve(nullptr);
                                    });
  }

  void save_from_page(Invocation& invocation) {
    auto file_name = optional_text(invocation.args, "fileName");
    auto title = optional_text(invocation.args, "title");
    for (const auto* checked : {&file_name, &title}) {
      if (!*checked) {
        std::move(invocation.responder).reject(checked->error().message);
        return;
      }
    }
    SaveRequest request;
    if (!file_name->empty()) request.file_name = *file_name;
    if (!title->empty()) request.title = *title;
    state_->open<gtk::SavePanel>(
        state_->parent(std::nullopt), request,
        [responder = std::move(invocation.responder)](gtk::SaveAnswer answer) mutable {
          if (!answer) return std::move(responder).reject(answer.error().message);
          if (!*answer) return std::move(responder).resolve(nullptr);
          auto path = (*answer)->to_path();
          if (!path) return std::move(responder).reject(path.error().message);
          std::move(responder).resolve(path->string());
        });
  }

  std::shared_ptr<DialogState> state_;
};

}  // namespace

std::unique_ptr<DialogFacility> make_dialog_facility() {
  return std::make_unique<GtkDialogFacility>();
}

}  // namespace shell

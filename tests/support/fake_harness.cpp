/*
 * Drives an application on the fake platform from the test's thread. A page call goes from
 * invoke() through post() to the platform as JSON text. Its reply comes back through a
 * QueuedChannel, which puts the answer on the main queue instead of storing it directly. The
 * answer therefore becomes visible only when run_until() turns that queue, and answer_of(),
 * wait_for_panel() and call() are all built on it.
 */
#include "fake_harness.hpp"

#include <algorithm>

#include "common/app_impl.hpp"

namespace test {
namespace {

// Delivers the answer on the main thread, as a platform's channel must.
class QueuedChannel final : public shell::ReplyChannel {
 public:
  QueuedChannel(std::shared_ptr<MainQueue> queue, std::shared_ptr<Answers> answers)
      : queue_(std::move(queue)), answers_(std::move(answers)) {}
  void resolve(shell::Json result) override { deliver(resolved(std::move(result))); }
  void reject(shell::Json error) override { deliver(rejected(std::move(error))); }

 private:
  void deliver(Answer answer) {
    // The work holds its own reference to the list and nothing of the channel, so the channel may
    // be gone by the time it runs. It is mutable because it moves the captured answer out.
    queue_->post([answers = answers_, answer = std::move(answer)]() mutable {
      answers->add(std::move(answer));
    });
  }

  std::shared_ptr<MainQueue> queue_;
  std::shared_ptr<Answers> answers_;
};

}  // namespace

FakeHarness::FakeHarness(shell::App app) : app_(std::move(app)) {}

FakeHarness::~FakeHarness() { finish(); }

shell::Result<std::unique_ptr<FakeHarness>> FakeHarness::start(shell::AppBuilder builder,
                                                               const shell::Settings& settings,
                                                               const shell::AssetSet& assets) {
  auto app = std::move(builder).build(settings, assets);
  if (!app) return std::unexpected(app.error());
  // The constructor is private, out of reach of std::make_unique.
  std::unique_ptr<FakeHarness> harness(new FakeHarness(std::move(*app)));
  // run() is not called; this does the part of it that matters to a test, opening the windows.
  harness->platform().open_start_windows();
  return harness;
}

shell::AppHandle FakeHarness::handle() const {
  return shell::detail::AppAccess::impl(app_).handle();
}

// The build links one platform layer, the fake, which made the application's.
FakePlatform& FakeHarness::platform() const {
  return static_cast<FakePlatform&>(shell::detail::AppAccess::impl(app_).platform());
}

std::shared_ptr<Answers> FakeHarness::post(std::string_view window, std::string_view message) {
  // A new list for each message, so its first entry can only be the answer to this one;
  // answer_of() relies on that.
  auto answers = std::make_shared<Answers>();
  // For a label that the settings do not have, page_url() is empty and the message is passed on
  // with an empty address. Even a call answered during this line leaves the list empty until the
  // queue is turned.
  platform().post_message(window, platform().page_url(window), message,
                          std::make_unique<QueuedChannel>(platform().queue(), answers));
  return answers;
}

std::shared_ptr<Answers> FakeHarness::invoke(const std::string& command, const shell::Json& args,
                                             std::string_view window) {
  return post(window, shell::Json{{"command", command}, {"args", args}}.dump());
}

bool FakeHarness::run_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // Tested before the first turn, so a condition that already holds runs no queued work, and a
  // zero timeout still gets one test.
  bool met = done();
  while (!met && std::chrono::steady_clock::now() < deadline) {
    // Waits at most 20 ms for work, so a change made by another thread without posting is still
    // noticed soon. The timeout can be overrun by one such turn and the work it runs.
    platform().queue()->run_pending(std::chrono::milliseconds(20));
    met = done();
  }
  return met;
}

std::optional<Answer> FakeHarness::answer_of(const std::shared_ptr<Answers>& answers) {
  if (!run_until([&] { return !answers->now().empty(); })) return std::nullopt;
  return answers->now().front();
}

std::optional<ShownPanel> FakeHarness::wait_for_panel() {
  if (!run_until([&] { return !platform().shown_panels().empty(); })) return std::nullopt;
  // A copy of the oldest panel; the panel itself stays listed until the test answers it.
  return platform().shown_panels().front();
}

void FakeHarness::finish() { shell::detail::AppAccess::impl(app_).finish(); }

shell::Result<shell::Json> FakeHarness::call(std::string_view window, const std::string& command,
                                             const shell::Json& args) {
  const auto answer = answer_of(invoke(command, args, window));
  if (!answer) return std::unexpected(shell::Error{"The call was not answered in time"});
  // A rejected call is still a successful Result: resolving with 3 gives {"ok": 3}, rejecting with
  // "no" gives {"error": "no"}. Only a call without an answer in time becomes an error.
  return shell::Json{{answer->resolved ? "ok" : "error", answer->value}};
}

bool FakeHarness::is_open(std::string_view label) const {
  const auto open = platform().open_windows();
  return std::ranges::find(open, label) != open.end();
}

std::vector<Panel> FakeHarness::panels() const {
  std::vector<Panel> panels;
  for (const auto& shown : platform().shown_panels()) {
    Panel& panel = panels.emplace_back();
    // The size already includes the new entry, so ids start at 1. They are positions, not lasting
    // names: once the oldest panel is answered, the one that was 2 becomes 1.
    panel.id = panels.size();
    panel.shown = true;
    panel.modal = shown.parent.has_value();
    panel.window = shown.parent.value_or("");
    // Generic over the request, because save and open panels share the title, folder and filters
    // but have different types.
    const auto file_panel = [&](Panel::Kind kind, const auto& request) {
      panel.kind = kind;
      panel.title = request.title.value_or("");
      if (request.directory) panel.folder = request.directory->string();
      for (const auto& filter : request.filters) {
        panel.filters.push_back({filter.name, filter.extensions});
      }
    };
    switch (shown.kind) {
      case ShownPanel::Kind::save:
        file_panel(Panel::Kind::save, shown.save);
        panel.name = shown.save.file_name.value_or("");
        break;
      case ShownPanel::Kind::open:
        file_panel(Panel::Kind::open, shown.open);
        break;
      case ShownPanel::Kind::message:
        panel.kind = Panel::Kind::message;
        panel.text = shown.text;
        break;
      case ShownPanel::Kind::question:
        // Questions are reported as messages too; what sets them apart is the secondary text and
        // the buttons, which a plain message leaves empty.
        panel.kind = Panel::Kind::message;
        panel.text = shown.question.text;
        panel.secondary_text = shown.question.secondary_text;
        for (const auto& label : shown.question.buttons) panel.buttons.push_back({.label = label});
        break;
    }
  }
  return panels;
}

}  // namespace test

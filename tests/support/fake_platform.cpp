/*
 * Keeps what a desktop would show as plain data and lets the test play the user. The show
 * functions append a panel together with its callback; the answer functions take the oldest one
 * off and run that callback on the caller's thread. Work for the main thread may be posted from
 * any thread but runs only inside run_pending(). make_platform() at the end is how a build gets
 * this platform.
 */
#include "fake_platform.hpp"

#include <algorithm>

#include "common/app_url.hpp"

namespace test {

void MainQueue::post(shell::UniqueFunction<void()> work) {
  {
    std::lock_guard lock(mutex_);
    // Tested under the same lock as the insertion, so nothing can slip in after close() has
    // emptied the queue.
    if (closed_) return;
    work_.push_back(std::move(work));
  }
  posted_.notify_all();
}

void MainQueue::run_pending(std::chrono::milliseconds wait) {
  std::deque<shell::UniqueFunction<void()>> due;
  {
    std::unique_lock lock(mutex_);
    posted_.wait_for(lock, wait, [&] { return !work_.empty(); });
    // Takes the whole batch and runs it without the lock, so that work can post more without
    // deadlock. What it posts waits for the next call.
    due.swap(work_);
  }
  for (auto& work : due) work();
}

void MainQueue::close() {
  // Declared before the lock and so destroyed after it: the discarded work is destroyed with the
  // mutex free, and a destructor that posts again does not deadlock.
  std::deque<shell::UniqueFunction<void()>> dropped;
  std::lock_guard lock(mutex_);
  closed_ = true;
  dropped.swap(work_);
}

// Keeps references to both arguments, and open_ later views labels inside the settings, so both
// must outlive the platform.
FakePlatform::FakePlatform(const shell::Settings& settings, shell::detail::PageCalls& calls)
    : settings_(settings), calls_(calls) {}

shell::Result<void> FakePlatform::install(const shell::menu::Menu& menu) {
  menu_ = menu;
  return {};
}

int FakePlatform::run() {
  open_start_windows();
  return 0;
}

void FakePlatform::close() {
  open_.clear();
  // One last turn without waiting, for work posted before the end. Anything that this work posts
  // in turn is discarded by the next line.
  queue_->run_pending(std::chrono::milliseconds(0));
  queue_->close();
}

void FakePlatform::post_to_main_thread(shell::UniqueFunction<void()> work) {
  queue_->post(std::move(work));
}

void FakePlatform::show_save_panel(const std::optional<std::string>& parent,
                                   const shell::SaveRequest& request,
                                   shell::UniqueFunction<void(shell::detail::FileAnswer)> done) {
  // The empty braces fill the fields of the other kinds of panel. Exactly one of the three answer
  // pointers is set, here the file one, and the answer functions tell the kind by it.
  panels_.push_back({{ShownPanel::Kind::save, parent, request, {}, {}, {}},
                     std::make_unique<shell::detail::FilePanelAnswer>(std::move(done)),
                     nullptr,
                     nullptr});
}

void FakePlatform::show_open_panel(const std::optional<std::string>& parent,
                                   const shell::OpenRequest& request,
                                   shell::UniqueFunction<void(shell::detail::FileAnswer)> done) {
  panels_.push_back({{ShownPanel::Kind::open, parent, {}, request, {}, {}},
                     std::make_unique<shell::detail::FilePanelAnswer>(std::move(done)),
                     nullptr,
                     nullptr});
}

void FakePlatform::show_message_panel(const std::optional<std::string>& parent,
                                      const std::string& text, shell::UniqueFunction<void()> done) {
  panels_.push_back({{ShownPanel::Kind::message, parent, {}, {}, text, {}},
                     nullptr,
                     std::make_unique<shell::detail::MessagePanelAnswer>(std::move(done)),
                     nullptr});
}

void FakePlatform::show_question_panel(
    const std::optional<std::string>& parent, const shell::detail::Question& question,
    shell::UniqueFunction<void(shell::detail::QuestionAnswer)> done) {
  panels_.push_back({{ShownPanel::Kind::question, parent, {}, {}, {}, question},
                     nullptr,
                     nullptr,
                     std::make_unique<shell::detail::QuestionPanelAnswer>(std::move(done))});
}

void FakePlatform::close_panels() {
  // As the desktop's do: an open question answers its cancel button.
  for (auto& panel : panels_) {
    // A callback may show another panel meanwhile: appending to a std::list leaves this loop
    // valid, and the new panel is reached too. File and message panels are given no answer here.
    if (panel.question) panel.question->give(panel.shown.question.cancel_button);
  }
  panels_.clear();
}

// A label that is not open changes nothing.
void FakePlatform::close_window(std::string_view label) { std::erase(open_, label); }

void FakePlatform::open_start_windows() {
  for (const auto& window : settings_.windows) {
    // Skips windows already open, so calling this again, as run() would after the harness has
    // started, lists none twice. A window closed in between is opened again.
    if (window.create_at_start && std::ranges::find(open_, window.label) == open_.end())
      open_.push_back(window.label);
  }
}

void FakePlatform::post_message(std::string_view window, std::string_view page_url,
                                std::string_view message,
                                std::unique_ptr<shell::ReplyChannel> reply) {
  calls_.receive(window, page_url, message, std::move(reply));
}

std::string FakePlatform::page_url(std::string_view window) const {
  // Searches the settings, not the open windows, so a closed window still has its address.
  const auto found = std::ranges::find(settings_.windows, window, &shell::WindowSettings::label);
  return found == settings_.windows.end() ? std::string() : shell::detail::app_url(found->url);
}

std::vector<ShownPanel> FakePlatform::shown_panels() const {
  std::vector<ShownPanel> shown;
  // Copies only the description, since the answer objects beside it have a single owner.
  for (const auto& panel : panels_) shown.push_back(panel.shown);
  return shown;
}

bool FakePlatform::answer_file_panel(shell::detail::FileAnswer answer) {
  // Looks at the oldest panel alone: with a question in front and a file panel behind it, this
  // returns false and leaves both in place.
  if (panels_.empty() || !panels_.front().file) return false;
  // Taken off the list first: the answer may show the next panel.
  auto panel = std::move(panels_.front());
  panels_.pop_front();
  panel.file->give(std::move(answer));
  return true;
}

bool FakePlatform::answer_question_panel(shell::detail::QuestionAnswer answer) {
  if (panels_.empty() || !panels_.front().question) return false;
  auto panel = std::move(panels_.front());
  panels_.pop_front();
  panel.question->give(answer);
  return true;
}

bool FakePlatform::answer_message_panel() {
  if (panels_.empty() || !panels_.front().message) return false;
  auto panel = std::move(panels_.front());
  panels_.pop_front();
  panel.message->give();
  return true;
}

}  // namespace test

namespace shell::detail {

Result<std::unique_ptr<Platform>> make_platform(const Settings& settings, const AssetSet&,
                                                PageCalls& calls) {
  // The assets are ignored because the fake never loads a page.
  return std::make_unique<test::FakePlatform>(settings, calls);
}

}  // namespace shell::detail

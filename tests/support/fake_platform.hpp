#pragma once

// A platform layer with no desktop behind it, for tests of everything above
// the platform: windows are labels, the main thread is the test's, turned by
// run_pending(), and every panel waits for the test to answer it.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/panel_answer.hpp"
#include "common/platform.hpp"

namespace test {

// A panel as the dialog facility asked for it.
struct ShownPanel {
  enum class Kind { save, open, message, question };
  Kind kind;
  std::optional<std::string> parent;  // the label of the window it is modal for
  shell::SaveRequest save;            // of a save panel
  shell::OpenRequest open;            // of an open panel
  std::string text;                   // of a message panel
  shell::detail::Question question;   // of a question panel
};

// The main thread's queue. It outlives the platform in whatever still posts
// to it (the reply channels of tasks that run on); once closed, it drops
// what it is given.
class MainQueue {
 public:
  // Any thread.
  void post(shell::UniqueFunction<void()> work);
  // The test's thread: runs what was posted so far, waiting up to `wait` for
  // the first when there is none.
  void run_pending(std::chrono::milliseconds wait);
  void close();

 private:
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<shell::UniqueFunction<void()>> work_;
  bool closed_ = false;
};

class FakePlatform final : public shell::detail::Platform,
                           public shell::detail::PanelHost,
                           public shell::detail::WindowLookup {
 public:
  FakePlatform(const shell::Settings& settings, shell::detail::PageCalls& calls);

  shell::Result<void> prepare(const shell::ProductInfo&) override { return {}; }
  shell::Result<void> install(const shell::menu::Menu& menu) override;
  // Opens the windows and returns at once: tests turn the queue themselves.
  int run() override;
  void close() override;
  shell::detail::PanelHost& panels() override { return *this; }

  void post_to_main_thread(shell::UniqueFunction<void()> work) override;
  const shell::detail::WindowLookup& windows() const override { return *this; }
  void show_save_panel(const std::optional<std::string>& parent, const shell::SaveRequest& request,
                       shell::UniqueFunction<void(shell::detail::FileAnswer)> done) override;
  void show_open_panel(const std::optional<std::string>& parent, const shell::OpenRequest& request,
                       shell::UniqueFunction<void(shell::detail::FileAnswer)> done) override;
  void show_message_panel(const std::optional<std::string>& parent, const std::string& text,
                          shell::UniqueFunction<void()> done) override;
  void show_question_panel(
      const std::optional<std::string>& parent, const shell::detail::Question& question,
      shell::UniqueFunction<void(shell::detail::QuestionAnswer)> done) override;
  void close_window(std::string_view label) override;
  void close_panels() override;

  std::vector<std::string_view> open_windows() const override { return open_; }

  // Opens the windows that the settings open at start, as activation does.
  void open_start_windows();
  const std::shared_ptr<MainQueue>& queue() const { return queue_; }
  const std::optional<shell::menu::Menu>& menu() const { return menu_; }
  // The page of an open window hands the bridge a message, as the platform's
  // bridge does: the JSON text of a call, with the page's address.
  void post_message(std::string_view window, std::string_view page_url, std::string_view message,
                    std::unique_ptr<shell::ReplyChannel> reply);
  std::string page_url(std::string_view window) const;

  // The panels shown and not answered yet, oldest first.
  std::vector<ShownPanel> shown_panels() const;
  // Answers the oldest panel still shown; false when there is none.
  bool answer_file_panel(shell::detail::FileAnswer answer);
  bool answer_message_panel();
  bool answer_question_panel(shell::detail::QuestionAnswer answer);

 private:
  struct Open {
    ShownPanel shown;
    std::unique_ptr<shell::detail::FilePanelAnswer> file;
    std::unique_ptr<shell::detail::MessagePanelAnswer> message;
    std::unique_ptr<shell::detail::QuestionPanelAnswer> question;
  };

  const shell::Settings& settings_;
  shell::detail::PageCalls& calls_;
  std::shared_ptr<MainQueue> queue_ = std::make_shared<MainQueue>();
  std::optional<shell::menu::Menu> menu_;
  std::vector<std::string_view> open_;
  std::list<Open> panels_;
};

}  // namespace test

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/dialog.hpp"
#include "shell/error.hpp"
#include "shell/unique_function.hpp"

namespace shell::detail {

// The application's windows, as the rules that pick one see them.
class WindowLookup {
 public:
  virtual ~WindowLookup() = default;
  // The labels of the open windows, in the order in which they were opened.
  virtual std::vector<std::string_view> open_windows() const = 0;
};

// The window that a panel belongs to: the one named when a label is given
// (none when it is not open), else "main", else the first open window, else
// none.
std::optional<std::string> parent_window(const WindowLookup& windows,
                                         const std::optional<std::string>& label);

// A file panel's answer: the chosen location, or none when the user
// cancelled.
using FileAnswer = Result<std::optional<FileLocation>>;

// The answer of a panel that was closed before the user answered it.
Error panel_closed_unanswered();

// What the question panel asks: a text, a secondary text under it, and the
// buttons in the order in which they are shown. The indices name buttons.
struct Question {
  std::string text;
  std::string secondary_text;
  std::vector<std::string> buttons;
  std::optional<std::size_t> default_button;
  // What Escape or closing the panel answers; without one, no button.
  std::optional<std::size_t> cancel_button;
  // The button whose action cannot be undone, shown as such.
  std::optional<std::size_t> destructive_button;
};

// The button chosen, or none when the panel was dismissed without a cancel
// button.
using QuestionAnswer = std::optional<std::size_t>;

// The platform's native panels, its windows and its main thread, for the
// shell's facilities. Panels are titled with the application's name.
// A panel's `done` is called exactly once, on the main thread: with the user's
// answer, or with panel_closed_unanswered() when close_panels() comes first.
class PanelHost {
 public:
  virtual ~PanelHost() = default;

  // Any thread. `work` runs on the main thread from its event loop, never on
  // the calling thread.
  virtual void post_to_main_thread(UniqueFunction<void()> work) = 0;

  virtual const WindowLookup& windows() const = 0;

  // Main thread. `parent`: the label of the window that the panel is modal
  // for, or none. The save panel asks before it replaces an existing file;
  // the open panel offers existing files only, one to choose.
  virtual void show_save_panel(const std::optional<std::string>& parent, const SaveRequest& request,
                               UniqueFunction<void(FileAnswer)> done) = 0;
  virtual void show_open_panel(const std::optional<std::string>& parent, const OpenRequest& request,
                               UniqueFunction<void(FileAnswer)> done) = 0;
  virtual void show_message_panel(const std::optional<std::string>& parent, const std::string& text,
                                  UniqueFunction<void()> done) = 0;
  // A question is answered once, also when close_panels() comes first (with
  // its cancel button).
  virtual void show_question_panel(const std::optional<std::string>& parent,
                                   const Question& question,
                                   UniqueFunction<void(QuestionAnswer)> done) = 0;

  // Main thread. Closes the window with this label without asking its page
  // first; nothing happens when it is not open.
  virtual void close_window(std::string_view label) = 0;

  // Main thread. Closes every open panel; open file panels answer
  // panel_closed_unanswered().
  virtual void close_panels() = 0;
};

}  // namespace shell::detail

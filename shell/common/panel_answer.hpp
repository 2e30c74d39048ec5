#pragma once

#include <tuple>
#include <type_traits>
#include <utility>

#include "common/panel_host.hpp"
#include "shell/unique_function.hpp"

namespace shell::detail {

// A panel's answer, which reaches its caller exactly once: the first one
// given goes through, later ones go nowhere. A file panel let go before it
// was answered (closed at quit) answers panel_closed_unanswered(); a message
// panel answers nothing then, and what its callback held goes with it.
template <class... Answer>
class PanelAnswer {
 public:
  explicit PanelAnswer(UniqueFunction<void(Answer...)> done) : done_(std::move(done)) {}
  PanelAnswer(const PanelAnswer&) = delete;
  PanelAnswer& operator=(const PanelAnswer&) = delete;
  ~PanelAnswer() {
    if constexpr (std::is_same_v<std::tuple<Answer...>, std::tuple<FileAnswer>>) {
      give(std::unexpected(panel_closed_unanswered()));
    }
  }

  bool given() const { return !done_; }

  void give(Answer... answer) {
    if (auto done = std::exchange(done_, nullptr)) done(std::move(answer)...);
  }

 private:
  UniqueFunction<void(Answer...)> done_;
};

using FilePanelAnswer = PanelAnswer<FileAnswer>;
using MessagePanelAnswer = PanelAnswer<>;
using QuestionPanelAnswer = PanelAnswer<QuestionAnswer>;

}  // namespace shell::detail

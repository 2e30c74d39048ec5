#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "shell/facility.hpp"

namespace shell {

// A command and what takes its calls.
template <class Handler>
struct TableRow {
  PageCommand command;
  Handler handler;
};

// The commands of a facility, or the host's, each written once with its
// handler: the names that the grants and the router see are read from the
// same rows that handle() looks its handler up in.
template <class Handler, std::size_t N>
class CommandTable {
 public:
  consteval explicit CommandTable(const TableRow<Handler> (&rows)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
      for (std::size_t j = 0; j < i; ++j) {
        // Not a constant expression: a name given twice stops the build.
        if (rows[i].command.name == rows[j].command.name) throw "a command is named twice";
      }
      rows_[i] = rows[i];
      commands_[i] = rows[i].command;
    }
  }

  constexpr std::span<const PageCommand, N> commands() const { return commands_; }

  // The handler of the command of exactly this name, byte for byte; null for
  // any other.
  constexpr const Handler* find(std::string_view name) const {
    for (const auto& row : rows_) {
      if (row.command.name == name) return &row.handler;
    }
    return nullptr;
  }

 private:
  std::array<TableRow<Handler>, N> rows_{};
  std::array<PageCommand, N> commands_{};
};

// command_table<Handler>({{{"name"}, handler}, ...}): the table of these rows.
template <class Handler, std::size_t N>
consteval CommandTable<Handler, N> command_table(const TableRow<Handler> (&rows)[N]) {
  return CommandTable<Handler, N>(rows);
}

}  // namespace shell

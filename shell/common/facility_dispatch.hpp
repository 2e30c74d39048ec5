#pragma once

#include <utility>

#include "shell/command_table.hpp"

namespace shell::detail {

// A facility's commands, each taken by a member of the facility.
template <class Self, std::size_t N>
using MemberTable = CommandTable<void (Self::*)(Invocation), N>;

// A facility's handle(): the call goes to its row's member of `self`; a name
// that no row holds is left unhandled.
template <class Self, std::size_t N>
Handled dispatch(const MemberTable<Self, N>& table, Self& self, Invocation invocation) {
  const auto* handler = table.find(facility_command_name(invocation.command));
  if (!handler) return Handled::no;
  (self.**handler)(std::move(invocation));
  return Handled::yes;
}

}  // namespace shell::detail

#pragma once

#include <string_view>
#include <utility>

#include "shell/command_table.hpp"

namespace shell::detail {

// A facility's commands, each taken by a member of the facility.
template <class Self, std::size_t N>
using MemberTable = CommandTable<void (Self::*)(Invocation), N>;

// The command's own name in a facility's call "<facility>.<name>".
constexpr std::string_view facility_command_name(std::string_view called) {
  const auto dot = called.find('.');
  return dot == std::string_view::npos ? std::string_view{} : called.substr(dot + 1);
}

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

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shell::detail {

// The percent-decoded form of `text`, or nothing when it is not valid
// percent-encoding or decodes to a NUL byte, which no file name holds.
std::optional<std::string> percent_decode(std::string_view text);

}  // namespace shell::detail

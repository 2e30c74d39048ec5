#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// `bytes` as UTF-8 text, each invalid byte sequence (each maximal part of an
// ill-formed sequence) replaced by U+FFFD.
std::string utf8_text(std::string_view bytes);

// Where `bytes` first stops being well-formed UTF-8 (an overlong form, a
// surrogate, a value past U+10FFFF, a cut-off sequence): the offset of the
// first byte of that sequence; nothing for UTF-8 throughout.
std::optional<std::size_t> first_invalid_utf8(std::string_view bytes);

}  // namespace host

#pragma once

#include <string>
#include <string_view>

namespace host {

// `bytes` as UTF-8 text, each invalid byte sequence (each maximal part of an
// ill-formed sequence) replaced by U+FFFD.
std::string utf8_text(std::string_view bytes);

// Whether `bytes` is well-formed UTF-8 throughout: no overlong forms,
// surrogates, values past U+10FFFF or cut-off sequences.
bool is_utf8(std::string_view bytes);

}  // namespace host

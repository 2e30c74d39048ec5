/*
 * Turns a path's bytes into valid UTF-8. The first byte of a sequence fixes its length and the
 * range of its second byte; the loop then takes bytes while they fit, and copies a complete
 * sequence or puts one replacement character for a broken one.
 */
#include "path_text.hpp"

#include <string_view>

namespace host {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

struct Lead {
  std::size_t length;             // bytes in the whole sequence
  unsigned char second_low = 0;   // range of the second byte, which rules out
  unsigned char second_high = 0;  // overlong forms, surrogates and values past U+10FFFF
};

Lead lead_of(unsigned char byte) {
  if (byte < 0x80) return {1};
  if (byte >= 0xC2 && byte <= 0xDF) return {2, 0x80, 0xBF};
  if (byte == 0xE0) return {3, 0xA0, 0xBF};
  // Tested before the wider range below, which contains 0xED and would let surrogates through.
  if (byte == 0xED) return {3, 0x80, 0x9F};
  if (byte >= 0xE1 && byte <= 0xEF) return {3, 0x80, 0xBF};
  if (byte == 0xF0) return {4, 0x90, 0xBF};
  if (byte >= 0xF1 && byte <= 0xF3) return {4, 0x80, 0xBF};
  if (byte == 0xF4) return {4, 0x80, 0x8F};
  // Length 0 marks a byte that cannot start a sequence, such as 0x80 or 0xFF.
  return {0};
}

}  // namespace

std::string path_text(const std::filesystem::path& path) {
  const std::string_view bytes = path.native();
  std::string text;
  text.reserve(bytes.size());
  std::size_t at = 0;
  while (at < bytes.size()) {
    const Lead lead = lead_of(static_cast<unsigned char>(bytes[at]));
    std::size_t end = at + 1;
    for (std::size_t i = 1; i < lead.length && end < bytes.size(); ++i, ++end) {
      const auto byte = static_cast<unsigned char>(bytes[end]);
      const unsigned char low = i == 1 ? lead.second_low : 0x80;
      const unsigned char high = i == 1 ? lead.second_high : 0xBF;
      // The byte that does not fit is left for the next round: E2 82 41 gives one U+FFFD, then
      // "A".
      if (byte < low || byte > high) break;
    }
    if (lead.length != 0 && end - at == lead.length) {
      text.append(bytes.substr(at, lead.length));
    } else {
      text.append(kReplacement);
    }
    at = end;
  }
  return text;
}

}  // namespace host

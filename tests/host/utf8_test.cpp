/*
 * Checks how bytes that may not be UTF-8 become text, and where the first fault in them is found.
 * One table feeds both tests: path_text() must turn the bytes into the expected text, and
 * first_invalid_utf8() must report nothing exactly when the two are equal. A new row is thus
 * checked both ways.
 */
#include "utf8.hpp"
#include "path_text.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "files.hpp"

namespace host {
namespace {

using test::PrintTo;

// A macro, so that it joins with neighbouring literals. Keeping the pieces apart also ends the hex
// escape, which would otherwise swallow a following letter such as b.
#define FFFD "\xEF\xBF\xBD"

struct TextCase {
  const char* name;
  std::string bytes;
  std::string text;
};

const TextCase kTextCases[] = {
    {"empty", "", ""},
    {"ascii", "/home/admin/global-config.tlxc", "/home/admin/global-config.tlxc"},
    {"valid_multibyte", "/tmp/B\xC3\xBCro \xE2\x9C\x93 \xF0\x9D\x84\x9E.plist",
     "/tmp/B\xC3\xBCro \xE2\x9C\x93 \xF0\x9D\x84\x9E.plist"},
    {"lone_continuation_byte", "a\x80z", "a" FFFD "z"},
    {"byte_that_never_starts_a_character", "a\xFFz", "a" FFFD "z"},
    {"truncated_sequence_is_one_replacement", "a\xE2\x82z", "a" FFFD "z"},
    {"truncated_at_end", "a\xF0\x9F\x98", "a" FFFD},
    {"overlong_form_byte_by_byte", "\xC0\xAF", FFFD FFFD},
    {"surrogate_byte_by_byte", "\xED\xA0\x80", FFFD FFFD FFFD},
    {"beyond_last_code_point", "\xF4\x90\x80\x80", FFFD FFFD FFFD FFFD},
    {"valid_after_invalid", "\xE2\x9C\xE2\x9C\x93", FFFD "\xE2\x9C\x93"},
    {"replacement_character_itself", "a" FFFD "z", "a" FFFD "z"},
    {"last_code_point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
};

class Utf8 : public testing::TestWithParam<TextCase> {};

TEST_P(Utf8, PathTextKeepsValidUtf8AndReplacesEachInvalidSequence) {
  EXPECT_EQ(path_text(std::filesystem::path(GetParam().bytes)), GetParam().text);
}

// The first invalid byte is where the replaced text first differs.
TEST_P(Utf8, OnlyTextThatNeedsNoReplacementIsUtf8) {
  const std::string& bytes = GetParam().bytes;
  const std::string& text = GetParam().text;
  const auto invalid = first_invalid_utf8(bytes);
  if (bytes == text) {
    EXPECT_FALSE(invalid.has_value());
  } else {
    ASSERT_TRUE(invalid.has_value());
    // For a, 80, z the text is a, EF, BF, BD, z, so both first differ at index 1. This needs an
    // invalid sequence that does not itself begin with EF, which holds for each row.
    EXPECT_EQ(*invalid, std::mismatch(bytes.begin(), bytes.end(), text.begin(), text.end()).first -
                            bytes.begin());
  }
}

// gtest accepts letters, digits and underscores in these names, and each must be unique.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8, testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace host

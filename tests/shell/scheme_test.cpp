/*
 * Checks that decode_request_path decodes the escapes in a request path once and gives no value
 * for a broken escape or NUL.
 */
#include <gtest/gtest.h>

#include <string>

#include "gtk/scheme_handler.hpp"

namespace {

TEST(RequestPath, IsPercentDecoded) {
  // An escaped slash comes out as a plain one, so "/a%2Fb" and "/a/b" name the same path after
  // decoding.
  const std::pair<const char*, const char*> cases[] = {
      {"/assets/with%20space.txt", "/assets/with space.txt"},
      {"/%C3%BC.txt", "/\xc3\xbc.txt"},
      {"/%2541.txt", "/%41.txt"},
      {"/a%2Fb", "/a/b"},
      {"/plain.js", "/plain.js"},
      {"", ""},
  };
  for (const auto& [path, decoded] : cases) {
    EXPECT_EQ(shell::gtk::decode_request_path(path), decoded) << path;
  }
  for (const char* invalid : {"/%zz", "/%0", "/a%00b"}) {
    EXPECT_EQ(shell::gtk::decode_request_path(invalid), std::nullopt) << invalid;
  }
}

}  // namespace

/*
 * Checks that percent_decode turns each valid escape into its byte in a single pass, and gives no
 * value at all when one escape is broken or stands for NUL.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "common/percent_decoding.hpp"

namespace {

using shell::detail::percent_decode;

TEST(PercentDecoding, DecodesEveryEscapeOnce) {
  // In "/%2541.txt" the "%25" becomes "%" and the "41" after it stays text; a second pass would
  // wrongly make it "A".
  const std::pair<const char*, const char*> cases[] = {
      {"/assets/with%20space.txt", "/assets/with space.txt"},
      {"/%C3%BC.txt", "/\xc3\xbc.txt"},
      {"/%c3%bc.txt", "/\xc3\xbc.txt"},
      {"/%2541.txt", "/%41.txt"},
      {"/a%2Fb", "/a/b"},
      {"/plain.js", "/plain.js"},
      {"", ""},
  };
  for (const auto& [text, decoded] : cases) {
    EXPECT_EQ(percent_decode(text), decoded) << text;
  }
}

TEST(PercentDecoding, RefusesBrokenEscapesAndNul) {
  for (const char* invalid : {"/%zz", "/%0", "/%", "/a%00b", "/%g1", "%1"}) {
    EXPECT_EQ(percent_decode(invalid), std::nullopt) << invalid;
  }
}

}  // namespace

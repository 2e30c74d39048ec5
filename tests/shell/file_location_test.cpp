/*
 * Checks the way between file URIs and local paths in shell::FileLocation: decoding a URI,
 * encoding a path and reading it back, and refusing what is not a local file. An empty host and
 * localhost both count as local, and the scheme may be in capitals.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "shell/dialog.hpp"

namespace {

TEST(FileLocation, LocalUrisBecomePaths) {
  const std::pair<const char*, const char*> cases[] = {
      {"file:///tmp/a%20b%C3%BC.tlxc", "/tmp/a b\xc3\xbc.tlxc"},
      {"file://localhost/tmp/x.plist", "/tmp/x.plist"},
      {"FILE:///tmp/%25.tlxc", "/tmp/%.tlxc"},
      {"file:///", "/"},
  };
  for (const auto& [uri, expected] : cases) {
    const auto path = shell::FileLocation(uri).to_path();
    ASSERT_TRUE(path) << path.error().message;
    EXPECT_EQ(path->string(), expected) << uri;
  }
}

// Bytes with a meaning in a URI, such as % ? # and ;, are escaped, while - _ . ~ stay as they are.
TEST(FileLocation, APathBecomesAUriThatGivesItBack) {
  const std::pair<const char*, const char*> cases[] = {
      {"/home/ada/corp.tlxc", "file:///home/ada/corp.tlxc"},
      {"/tmp/a b\xc3\xbc.tlxc", "file:///tmp/a%20b%C3%BC.tlxc"},
      {"/tmp/%?#;.plist", "file:///tmp/%25%3F%23%3B.plist"},
      {"/tmp/-_.~x", "file:///tmp/-_.~x"},
  };
  for (const auto& [path, uri] : cases) {
    const auto location = shell::FileLocation::of_path(path);
    EXPECT_EQ(location.uri(), uri);
    const auto back = location.to_path();
    ASSERT_TRUE(back) << back.error().message;
    EXPECT_EQ(back->string(), path);
  }
}

// Some of these are file URIs too: another host, no // after the scheme, an escaped zero byte, a
// broken escape, a query or a fragment each rule them out.
TEST(FileLocation, OtherLocationsAreRefusedWithAClearText) {
  for (const char* uri :
       {"https://example.com/config.tlxc", "sftp://host/config.tlxc", "file://host/config.tlxc",
        "file:", "file:/tmp/x", "file:///tmp/a%00b", "file:///tmp/a%zz", "file:///tmp/a?b",
        "file:///tmp/a#b", "/tmp/config.tlxc", ""}) {
    const auto path = shell::FileLocation(uri).to_path();
    ASSERT_FALSE(path) << uri;
    EXPECT_EQ(path.error().message,
              std::string("The chosen location ") + uri + " is not a local file");
  }
}

}  // namespace

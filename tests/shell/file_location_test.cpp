#include <gtest/gtest.h>

#include "shell/dialog.hpp"

namespace {

TEST(FileLocation, LocalUrisBecomePaths) {
  const auto path = shell::FileLocation("file:///tmp/a%20b%C3%BC.tlxc").to_path();
  ASSERT_TRUE(path) << path.error().message;
  EXPECT_EQ(path->string(), "/tmp/a b\xc3\xbc.tlxc");
}

TEST(FileLocation, OtherLocationsAreRefusedWithAClearText) {
  for (const char* uri : {"https://example.com/config.tlxc", "sftp://host/config.tlxc"}) {
    const auto path = shell::FileLocation(uri).to_path();
    ASSERT_FALSE(path) << uri;
    EXPECT_EQ(path.error().message,
              std::string("The chosen location ") + uri + " is not a local file");
  }
}

}  // namespace

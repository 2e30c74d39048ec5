/*
 * Compares the page packed into the host with the UI folder on disk, first as two sets of keys and
 * then byte for byte.
 */
#include <gtest/gtest.h>

#include <set>

#include "page.hpp"
#include "tree.hpp"

namespace {

TEST(HostPage, EveryFileOfTheUiFolderIsPackedByteForByte) {
  const auto files = test::read_tree(GCW_UI_DIR);
  ASSERT_TRUE(files.contains("/index.html"));
  std::set<std::string> packed;
  for (const auto& entry : host::kPage.entries()) packed.emplace(entry.key);
  std::set<std::string> on_disk;
  for (const auto& [key, bytes] : files) on_disk.insert(key);
  // Comparing sets catches leftover packed files as well as missing ones.
  EXPECT_EQ(packed, on_disk);
  for (const auto& [key, bytes] : files) {
    EXPECT_EQ(host::kPage.get(key), bytes) << key;
  }
}

}  // namespace

/*
 * Checks that the packed fixture page holds the same keys and bytes as the files read by
 * read_tree, that its table is sorted by key, and that a lookup takes its key literally, without
 * decoding or tidying it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "fixture_page.hpp"
#include "shell/assets.hpp"
#include "tree.hpp"

namespace {

using test::kFixturePage;

TEST(PackedAssets, EveryFileComesBackByteForByteUnderItsKey) {
  const auto files = test::read_tree(GCW_FIXTURE_PAGE);
  std::set<std::string> packed_keys;
  for (const auto& entry : kFixturePage.entries()) packed_keys.emplace(entry.key);
  std::set<std::string> file_keys;
  for (const auto& [key, bytes] : files) file_keys.insert(key);
  // Comparing the whole sets also finds a packed entry that has no file, which the loop over the
  // files below would miss.
  EXPECT_EQ(packed_keys, file_keys);
  for (const auto& [key, bytes] : files) {
    const auto unpacked = kFixturePage.get(key);
    ASSERT_TRUE(unpacked) << key;
    EXPECT_EQ(*unpacked, bytes) << key;
  }
}

TEST(PackedAssets, TableIsInKeyOrder) {
  EXPECT_TRUE(std::ranges::is_sorted(kFixturePage.entries(), {}, &shell::PackedAsset::key));
}

TEST(PackedAssets, KeysMatchExactly) {
  for (const char* key : {"/INDEX.HTML", "index.html", "/index.html/", "/assets", "/assets/", "",
                          "/", "/assets/with%20space.txt", "/deep/er/../er/nested.txt"}) {
    EXPECT_FALSE(kFixturePage.get(key)) << key;
  }
  EXPECT_TRUE(kFixturePage.get("/assets/with space.txt"));
  EXPECT_TRUE(kFixturePage.get("/\xc3\xbc.txt"));
  // An empty file is found and has no bytes, which is different from the empty optional for a
  // missing key.
  EXPECT_EQ(kFixturePage.get("/empty.txt"), std::vector<std::uint8_t>{});
}

TEST(PackedAssets, EntriesAreCompressed) {
  const auto& entries = kFixturePage.entries();
  const auto page = std::ranges::find(entries, "/index.html", &shell::PackedAsset::key);
  ASSERT_NE(page, entries.end());
  EXPECT_LT(page->compressed.size(), page->size);
}

}  // namespace

/*
 * Tests the build tool that turns a directory of files and a PNG icon into C++ source. The
 * directory tests build a small tree on disk and look at the packed entries or the error text; the
 * generator tests pass values made in memory and search the produced source for the parts that
 * matter. Results carry either a value or an error, so each test asserts which one it got before
 * reading it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "icon.hpp"
#include "pack.hpp"

namespace {

namespace fs = std::filesystem;

class PackerTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders.
    root_ = fs::temp_directory_path() / ("gcw-packer-" + std::to_string(::getpid()));
    fs::create_directories(root_ / "b");
  }
  void TearDown() override { fs::remove_all(root_); }
  void write(const fs::path& relative, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // anything reads it.
    std::ofstream(root_ / relative, std::ios::binary) << text;
  }
  fs::path root_;
};

TEST_F(PackerTest, PacksEveryFileUnderItsKeyInKeyOrder) {
  write("z.txt", "z");
  write("b/a.txt", "a");
  write("B.txt", "capital");
  const auto files = packer::pack_directory(root_);
  ASSERT_TRUE(files) << files.error();
  std::vector<std::string> keys;
  for (const auto& file : *files) keys.push_back(file.key);
  // Keys are ordered by byte value, so the capital B (0x42) comes before the small b (0x62),
  // whatever the locale.
  EXPECT_EQ(keys, (std::vector<std::string>{"/B.txt", "/b/a.txt", "/z.txt"}));
  EXPECT_EQ((*files)[0].size, 7u);
}

TEST_F(PackerTest, RefusesWhatIsNotAFile) {
  write("page.html", "<p>");
  // A pipe is neither a directory to descend into nor a file to read, and opening it could wait
  // for a writer.
  ASSERT_EQ(::mkfifo((root_ / "pipe").c_str(), 0600), 0);
  const auto files = packer::pack_directory(root_);
  ASSERT_FALSE(files);
  EXPECT_NE(files.error().find("pipe is not a regular file"), std::string::npos) << files.error();
}

TEST_F(PackerTest, RefusesAMissingDirectory) {
  const auto files = packer::pack_directory(root_ / "missing");
  ASSERT_FALSE(files);
  EXPECT_NE(files.error().find("is not a directory"), std::string::npos) << files.error();
}

TEST(PackerSource, EscapesKeysAndDefinesTheSymbol) {
  // The size 9 differs from the two data bytes on purpose of the check below: the entry must carry
  // the given size. The two bytes of ü come out as the octal escapes \303\274.
  const std::vector<packer::PackedFile> files = {{"/a \"b\"\\\xc3\xbc.txt", {0x01, 0x02}, 9}};
  const auto source = packer::generate_source(files, "one::two::kSet");
  EXPECT_NE(source.find(R"("/a \"b\"\\\303\274.txt", kData0, 9)"), std::string::npos) << source;
  EXPECT_NE(source.find("namespace one::two {"), std::string::npos);
  EXPECT_NE(source.find("constinit const shell::AssetSet kSet{kEntries};"), std::string::npos);
}

TEST_F(PackerTest, RefusesAnIconThatIsNotAWholePng) {
  write("text.png", "<p>");
  // A PNG signature and the start of its header, then nothing.
  write("cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16));
  for (const char* name : {"text.png", "cut.png", "missing.png"}) {
    const auto image = packer::decode_png(root_ / name);
    ASSERT_FALSE(image) << name;
    EXPECT_NE(image.error().find(std::string(name) + " is not a readable PNG image: "),
              std::string::npos)
        << image.error();
  }
}

TEST(PackerIcon, DefinesTheIconOverItsPixels) {
  // Two pixels by one at four bytes each make the eight bytes listed.
  const packer::Image image{2, 1, {1, 2, 3, 4, 5, 6, 7, 255}};
  const auto header = packer::generate_icon_header(image, "one::kIcon");
  EXPECT_NE(header.find("namespace one {"), std::string::npos) << header;
  EXPECT_NE(
      header.find("kIconPixels[] = {\n    0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xff,\n};"),
      std::string::npos)
      << header;
  EXPECT_NE(header.find("inline constexpr shell::Image kIcon{kIconPixels, 2, 1};"),
            std::string::npos);
}

}  // namespace

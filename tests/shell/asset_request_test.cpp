#include <gtest/gtest.h>

#include <string>

#include "common/asset_request.hpp"
#include "common/content_type.hpp"
#include "fixture_page.hpp"
#include "tree.hpp"

namespace {

using shell::detail::answer_asset_request;
using test::kFixturePage;

std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

const std::vector<std::uint8_t> kPng = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0};

TEST(AssetRequest, RootAndIndexAnswerTheEntryDocument) {
  const auto files = test::read_tree(GCW_FIXTURE_PAGE);
  for (const char* path : {"", "/", "/index.html"}) {
    const auto answer = answer_asset_request(kFixturePage, path, {});
    EXPECT_EQ(answer.status, 200) << path;
    EXPECT_EQ(answer.content_type, "text/html") << path;
    EXPECT_EQ(answer.body, files.at("/index.html")) << path;
  }
}

TEST(AssetRequest, FilesAreServedUnchangedWithTheirTypes) {
  const auto files = test::read_tree(GCW_FIXTURE_PAGE);
  const std::pair<const char*, const char*> cases[] = {
      {"/assets/app.js", "text/javascript"},
      {"/assets/styles.css", "text/css"},
      {"/assets/bg.png", "image/png"},
      {"/assets/with space.txt", "application/octet-stream"},
  };
  for (const auto& [path, type] : cases) {
    const auto answer = answer_asset_request(kFixturePage, path, {});
    EXPECT_EQ(answer.status, 200) << path;
    EXPECT_EQ(answer.content_type, type) << path;
    EXPECT_EQ(answer.body, files.at(path)) << path;
    EXPECT_TRUE(answer.headers.empty()) << path;
  }
}

TEST(AssetRequest, APathWithoutAFileIsNotFound) {
  for (const char* path : {"/nope.html", "/assets", "/assets/", "/INDEX.HTML", "//index.html"}) {
    const auto answer = answer_asset_request(kFixturePage, path, {});
    EXPECT_EQ(answer.status, 404) << path;
    EXPECT_EQ(answer.content_type, "text/plain") << path;
    EXPECT_EQ(answer.body, bytes(std::string("Not found: ") + path));
  }
}

TEST(AssetRequest, AConfiguredPolicyGoesOnEveryAnswer) {
  shell::SecuritySettings security;
  security.content_security_policy = "default-src 'self'";
  for (const char* path : {"/", "/nope"}) {
    const auto answer = answer_asset_request(kFixturePage, path, security);
    ASSERT_EQ(answer.headers.size(), 1u);
    EXPECT_EQ(answer.headers[0].first, "Content-Security-Policy");
    EXPECT_EQ(answer.headers[0].second, "default-src 'self'");
  }
}

TEST(ContentType, PngByItsSignatureTextByItsExtension) {
  const auto text = bytes("body {}");
  struct Case {
    const char* key;
    const std::vector<std::uint8_t>& data;
    const char* type;
  };
  const Case cases[] = {
      {"/a.html", text, "text/html"},
      {"/A.HTML", text, "text/html"},
      {"/a.css", text, "text/css"},
      {"/a.js", text, "text/javascript"},
      {"/picture.bin", kPng, "image/png"},
      {"/misnamed.js", kPng, "image/png"},
      {"/fake.png", text, "application/octet-stream"},
      {"/a.json", text, "application/octet-stream"},
      {"/html", text, "application/octet-stream"},
  };
  for (const auto& [key, data, type] : cases) {
    EXPECT_EQ(shell::detail::content_type(key, data), type) << key;
  }
}

}  // namespace

/*
 * Checks how requests for the packed fixture page are answered, first by path alone and then by a
 * whole URL whose path is still percent-encoded. The expected bodies come from read_tree, so the
 * packed page is compared with the fixture's files and not with copies kept in the test. The last
 * test checks how a content type is chosen from a file's key and its bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/asset_request.hpp"
#include "common/content_type.hpp"
#include "common/percent_decoding.hpp"
#include "fixture_page.hpp"
#include "tree.hpp"

namespace {

using shell::detail::answer_asset_request;
using test::kFixturePage;

std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

// The eight bytes of the PNG signature and two more. No image follows, so the signature alone must
// be enough for image/png.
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
    // With default settings no policy is configured, so there is no header to send.
    EXPECT_TRUE(answer.headers.empty()) << path;
  }
}

TEST(AssetRequest, APathWithoutAFileIsNotFound) {
  // Folders have no entry of their own, case counts, and a doubled slash is not folded into one.
  for (const char* path : {"/nope.html", "/assets", "/assets/", "/INDEX.HTML", "//index.html"}) {
    const auto answer = answer_asset_request(kFixturePage, path, {});
    EXPECT_EQ(answer.status, 404) << path;
    EXPECT_EQ(answer.content_type, "text/plain") << path;
    EXPECT_EQ(answer.body, bytes(std::string("Not found: ") + path));
  }
}

TEST(AppRequest, IsAnsweredByItsDecodedPathOnTheApplicationsHostOnly) {
  const auto files = test::read_tree(GCW_FIXTURE_PAGE);
  // The URL supplies the host and `path` the file, still encoded. The host must match as a whole:
  // "app.example" is refused although it begins with "app".
  const struct {
    const char* url;
    const char* path;
    int status;
    const char* body;  // for a file not found
  } cases[] = {
      {"gcw://app/assets/with%20space.txt", "/assets/with%20space.txt", 200, nullptr},
      {"gcw://app", "", 200, nullptr},
      {"gcw://app/", "/", 200, nullptr},
      {"gcw://app/%C3%BC.txt", "/%C3%BC.txt", 200, nullptr},
      {"gcw://other/index.html", "/index.html", 404, "Not found: /index.html"},
      {"gcw://app.example/index.html", "/index.html", 404, "Not found: /index.html"},
      {"gcw://app/index%zz.html", "/index%zz.html", 404, "Not found: /index%zz.html"},
      {"gcw://app/a%00b", "/a%00b", 404, "Not found: /a%00b"},
  };
  for (const auto& [url, path, status, body] : cases) {
    const auto answer = shell::detail::answer_app_request(kFixturePage, url, path, {});
    EXPECT_EQ(answer.status, status) << url;
    if (body) {
      EXPECT_EQ(answer.reason, "Not Found") << url;
      EXPECT_EQ(answer.body, bytes(body)) << url;
    } else {
      EXPECT_EQ(answer.reason, "") << url;
      const auto decoded = shell::detail::percent_decode(path);
      ASSERT_TRUE(decoded) << url;
      // The paths "" and "/" decode to at most one character and stand for the index. A longer one
      // is itself the key: "/assets/with%20space.txt" becomes "/assets/with space.txt".
      EXPECT_EQ(answer.body, files.at(decoded->size() > 1 ? *decoded : "/index.html")) << url;
    }
  }
}

TEST(AssetRequest, AConfiguredPolicyGoesOnEveryAnswer) {
  shell::SecuritySettings security;
  security.content_security_policy = "default-src 'self'";
  // One path is found and one is not, so the header is checked on a 404 as well.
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
  // The signature goes before the extension: PNG bytes named .js are image/png, but text named
  // .png is not. The extension's case does not matter, and "/html" has none because it has no dot.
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

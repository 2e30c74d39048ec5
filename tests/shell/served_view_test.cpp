/*
 * Loads the fixture page through the harness and checks what arrives over its gcw scheme. The
 * harness records address, type, status and header names of each response, while scripts run in
 * the page fetch the same addresses to see bodies and failures. File bytes are compared with those
 * read from the fixture directory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "fixture_page.hpp"
#include "fixture_settings.hpp"
#include "page_calls.hpp"
#include "tree.hpp"

namespace {

using shell::Json;

// Header names are compared without regard to case, as HTTP treats them. The parameters are
// unsigned char because std::tolower is undefined for negative values other than EOF.
bool same_name(std::string_view a, std::string_view b) {
  return std::ranges::equal(
      a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

TEST(Served, ThePageArrivesWithItsTypesAndBytesAndNoPolicy) {
  auto harness =
      test::Harness::start(shell::AppBuilder(), test::kFixtureWithoutGrants, test::kFixturePage);
  ASSERT_TRUE(harness) << harness.error().message;
  auto& h = **harness;
  // Keyed by path with a leading slash, the same form as the keys in the table below.
  const auto files = test::read_tree(GCW_FIXTURE_PAGE);
  const std::pair<const char*, const char*> expected[] = {
      {"/index.html", "text/html"},
      {"/assets/styles.css", "text/css"},
      {"/assets/probe.js", "text/javascript"},
      {"/assets/app.js", "text/javascript"},
      {"/assets/bg.png", "image/png"},  // reached through the style sheet's "bg.png"
  };
  // Style sheet, scripts and image are requested while the page loads, so this waits for at least
  // five responses. They are then looked up by address, since their order is not fixed.
  ASSERT_TRUE(h.run_until([&] { return h.served("main").size() >= std::size(expected); }));
  const auto& served = h.served("main");
  for (const auto& [key, type] : expected) {
    const auto uri = std::string("gcw://app") + key;
    const auto found = std::ranges::find(served, uri, &test::Served::uri);
    ASSERT_NE(found, served.end()) << uri;
    EXPECT_EQ(found->mime_type, type) << uri;
    EXPECT_EQ(found->status, 200u) << uri;
    // Dumping the address as JSON yields a quoted script string. The bytes come back as an array
    // of numbers, as JSON has no type for raw bytes.
    const auto bytes = h.run_script(
        "main", "const response = await fetch(" + Json(uri).dump() + ");" +
                    "return Array.from(new Uint8Array(await response.arrayBuffer()));");
    ASSERT_TRUE(bytes) << bytes.error().message;
    EXPECT_EQ(bytes->get<std::vector<std::uint8_t>>(), files.at(key)) << uri;
    for (const auto& header : found->header_names) {
      EXPECT_FALSE(same_name(header, "Content-Security-Policy")) << uri;
    }
  }
  // The page's own script ran: no policy stands in its way.
  EXPECT_EQ(h.run_script("main", "return typeof window.pageState;"), "object");
}

TEST(Served, PathsAreDecodedAndAMissingFileIsNotFound) {
  auto harness =
      test::Harness::start(shell::AppBuilder(), test::kFixtureWithoutGrants, test::kFixturePage);
  ASSERT_TRUE(harness) << harness.error().message;
  // The relative paths resolve against the page's own address. A fetch does not throw on 404, so
  // the status can be read for missing files as well; for the root and the folder the body is left
  // out.
  const auto fetched = (*harness)->run_script("main", R"js(
    const read = async (path) => {
      const response = await fetch(path);
      return [response.status, await response.text()];
    };
    return {
      space: await read('assets/with%20space.txt'),
      umlaut: await read('%C3%BC.txt'),
      nested: await read('deep/er/nested.txt'),
      root: (await read('gcw://app/'))[0],
      missing: await read('assets/missing.js'),
      folder: (await read('assets/'))[0],
    };
  )js");
  ASSERT_TRUE(fetched) << fetched.error().message;
  // Each inner pair becomes a JSON array that matches [status, text]. The root is answered with
  // 200 but the folder with 404, and the text for a missing file names its full path from the
  // root.
  EXPECT_EQ(*fetched, (Json{
                          {"space", {200, "a file whose name has a space\n"}},
                          {"umlaut", {200, "\u00fc\n"}},
                          {"nested", {200, "three directories down\n"}},
                          {"root", 200},
                          {"missing", {404, "Not found: /assets/missing.js"}},
                          {"folder", 404},
                      }));
}

}  // namespace

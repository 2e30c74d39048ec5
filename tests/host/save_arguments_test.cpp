/*
 * Passes JSON arguments to read_save_arguments and compares either the fields it read or the exact
 * text of its error. One table covers content, name and folder; a second test covers the optional
 * extension and ownerOnly keys. The order of checks is part of the contract: content is judged
 * before defaultName, and defaultName before defaultFolder, so arguments with several faults give
 * one predictable message.
 */
#include "save_arguments.hpp"

#include <gtest/gtest.h>

#include "files.hpp"

namespace host {
namespace {

using test::PrintTo;

using nlohmann::json;

// The expected Result holds either the fields or an error, so that accepted and refused arguments
// share one table.
struct ArgumentsCase {
  const char* name;
  json args;
  Result<SaveArguments> expected;
};

// The helpers return std::unexpected, which converts to the Result of whichever case uses them.
// They spell out the messages in full, so a change of wording in the reader shows up here.
std::unexpected<shell::Error> missing(const char* key) {
  return failure("missing argument \"" + std::string(key) + "\" of command \"save_config\"");
}

std::unexpected<shell::Error> not_text(const char* key) {
  return failure("invalid argument \"" + std::string(key) +
                 "\" of command \"save_config\": expected a string");
}

std::unexpected<shell::Error> bad_folder(const char* why) {
  return failure("invalid argument \"defaultFolder\" of command \"save_config\": " +
                 std::string(why));
}

// Content and name are valid here, which leaves the folder as the only possible cause of an error.
json with_folder(json folder) {
  return {{"content", "x"}, {"defaultName", "a.plist"}, {"defaultFolder", std::move(folder)}};
}

// Names are cut after the last slash or backslash: "a\b/c.plist" gives "c.plist", and "configs/"
// gives an empty name, which is accepted. An empty folder is refused because it is not absolute,
// and a null folder is refused although an absent one is fine. Strings with a NUL are built with
// an explicit length, since the plain constructor would stop at it: "a.tlxc", the NUL and ".sh"
// make 6 + 1 + 3 = 10. A NUL is refused in a name or folder but kept in content.
const ArgumentsCase kArgumentsCases[] = {
    {"both_texts",
     {{"content", "{\n  \"a\": 1\n}"}, {"defaultName", "global-config.tlxc"}},
     SaveArguments{"{\n  \"a\": 1\n}", "global-config.tlxc", std::nullopt}},
    {"empty_texts_and_other_keys_ignored",
     {{"content", ""}, {"defaultName", ""}, {"title", 7}, {"Content", nullptr}},
     SaveArguments{"", "", std::nullopt}},
    {"content_missing", {{"defaultName", "a.plist"}}, missing("content")},
    {"content_key_is_case_sensitive",
     {{"Content", "x"}, {"defaultName", "a.plist"}},
     missing("content")},
    {"default_name_missing", {{"content", "x"}}, missing("defaultName")},
    {"content_number", {{"content", 1}, {"defaultName", "a.plist"}}, not_text("content")},
    {"content_null", {{"content", nullptr}, {"defaultName", "a.plist"}}, not_text("content")},
    {"content_object", {{"content", {{"a", 1}}}, {"defaultName", "a.plist"}}, not_text("content")},
    {"content_array",
     {{"content", json::array({"x"})}, {"defaultName", "a.plist"}},
     not_text("content")},
    {"content_bool", {{"content", true}, {"defaultName", "a.plist"}}, not_text("content")},
    {"default_name_number", {{"content", "x"}, {"defaultName", 3}}, not_text("defaultName")},
    {"default_name_null", {{"content", "x"}, {"defaultName", nullptr}}, not_text("defaultName")},
    {"content_fails_before_default_name",
     {{"content", 1}, {"defaultName", nullptr}},
     not_text("content")},
    {"missing_content_reported_before_bad_default_name",
     {{"defaultName", false}},
     missing("content")},
    {"default_name_climbing_out_keeps_its_last_component",
     {{"content", "x"}, {"defaultName", "../../../x.txt"}},
     SaveArguments{"x", "x.txt", std::nullopt}},
    {"default_name_absolute_keeps_its_last_component",
     {{"content", "x"}, {"defaultName", "/home/admin/.profile"}},
     SaveArguments{"x", ".profile", std::nullopt}},
    {"default_name_with_backslashes_keeps_its_last_component",
     {{"content", "x"}, {"defaultName", "..\\..\\global-config.tlxc"}},
     SaveArguments{"x", "global-config.tlxc", std::nullopt}},
    {"default_name_with_both_slashes_keeps_its_last_component",
     {{"content", "x"}, {"defaultName", "a\\b/c.plist"}},
     SaveArguments{"x", "c.plist", std::nullopt}},
    {"default_name_ending_in_a_slash_is_empty",
     {{"content", "x"}, {"defaultName", "configs/"}},
     SaveArguments{"x", "", std::nullopt}},
    {"default_name_with_nul",
     {{"content", "x"}, {"defaultName", std::string("a.tlxc\0.sh", 10)}},
     failure("invalid argument \"defaultName\" of command \"save_config\": a file name "
             "cannot hold a NUL character")},
    {"content_with_nul_is_kept",
     {{"content", std::string("a\0b", 3)}, {"defaultName", "a.plist"}},
     SaveArguments{std::string("a\0b", 3), "a.plist", std::nullopt}},
    {"default_folder", with_folder("/home/admin/VPN configs"),
     SaveArguments{"x", "a.plist", "/home/admin/VPN configs"}},
    {"default_folder_root", with_folder("/"), SaveArguments{"x", "a.plist", "/"}},
    {"default_folder_number", with_folder(1), not_text("defaultFolder")},
    {"default_folder_null", with_folder(nullptr), not_text("defaultFolder")},
    {"default_folder_with_nul", with_folder(std::string("/tmp\0/etc", 9)),
     bad_folder("a folder path cannot hold a NUL character")},
    {"default_folder_relative", with_folder("configs"), bad_folder("expected an absolute path")},
    {"default_folder_empty", with_folder(""), bad_folder("expected an absolute path")},
    {"default_name_fails_before_default_folder",
     {{"content", "x"}, {"defaultName", 2}, {"defaultFolder", 3}},
     not_text("defaultName")},
    {"args_null", nullptr,
     failure("invalid arguments of command \"save_config\": expected an object")},
    {"args_array", json::array({"content", "defaultName"}),
     failure("invalid arguments of command \"save_config\": expected an object")},
};

class ReadSaveArguments : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(ReadSaveArguments, ReadsTheTextsAndTheFolderOrNamesTheFirstBadKey) {
  const ArgumentsCase& test = GetParam();
  const auto read = read_save_arguments("save_config", test.args);
  // Must stop the test on a mismatch, because the branches below read the value or the error of
  // both results on the strength of this check.
  ASSERT_EQ(read.has_value(), test.expected.has_value())
      << (read ? "read" : read.error().message) << " for " << test.args;
  // Only these three fields are compared; the type and the owner flag have their own test below.
  if (read) {
    EXPECT_EQ(read->content, test.expected->content);
    EXPECT_EQ(read->default_name, test.expected->default_name);
    EXPECT_EQ(read->default_folder, test.expected->default_folder);
  } else {
    EXPECT_EQ(read.error().message, test.expected.error().message);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadSaveArguments, testing::ValuesIn(kArgumentsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The parameterized suite is registered as "Cases/ReadSaveArguments", so this plain test can carry
// the same name without mixing two fixture classes in one suite.
TEST(ReadSaveArguments, ReadsTheDocumentsTypeAndWhetherItIsForItsOwnerAlone) {
  struct Case {
    json extra;
    // On success, the filter name of the document's type, if it has one, and whether the file is
    // for its owner alone.
    Result<std::pair<std::optional<std::string_view>, bool>> expected;
  };
  const auto invalid = [](const char* key, const char* why) {
    return failure("invalid argument \"" + std::string(key) +
                   "\" of command \"save_config\": " + why);
  };
  // The extension is matched exactly, so ".tlxc", "TLXC" and the empty string are refused, and
  // null fails earlier as not being a string. ownerOnly takes a JSON boolean alone: neither 1 nor
  // "yes" counts as true. With both keys absent the result is no type and false.
  for (const auto& [extra, expected] : {
           Case{json::object(), std::pair{std::nullopt, false}},
           Case{{{"extension", "tlxc"}}, std::pair{"Global config (*.tlxc)", false}},
           Case{{{"extension", "plist"}, {"ownerOnly", true}},
                std::pair{"Managed app configuration (*.plist)", true}},
           Case{{{"ownerOnly", false}}, std::pair{std::nullopt, false}},
           Case{{{"extension", ".tlxc"}}, invalid("extension", "expected \"tlxc\" or \"plist\"")},
           Case{{{"extension", "TLXC"}}, invalid("extension", "expected \"tlxc\" or \"plist\"")},
           Case{{{"extension", ""}}, invalid("extension", "expected \"tlxc\" or \"plist\"")},
           Case{{{"extension", nullptr}}, not_text("extension")},
           Case{{{"ownerOnly", 1}}, invalid("ownerOnly", "expected true or false")},
           Case{{{"ownerOnly", "yes"}}, invalid("ownerOnly", "expected true or false")},
       }) {
    json args = {{"content", "x"}, {"defaultName", "a"}};
    // Merges the case's keys into arguments that are valid on their own, so an error can only come
    // from the added keys.
    args.update(extra);
    const auto read = read_save_arguments("save_config", args);
    ASSERT_EQ(read.has_value(), expected.has_value())
        << (read ? "read" : read.error().message) << args;
    if (!read) {
      EXPECT_EQ(read.error().message, expected.error().message);
      continue;
    }
    // The type is optional and is compared through its filter name, with no type standing as
    // nullopt on both sides.
    const auto filter = read->type ? std::optional(read->type->filter_name) : std::nullopt;
    EXPECT_EQ(filter, expected->first) << args;
    EXPECT_EQ(read->owner_only, expected->second) << args;
  }
}

}  // namespace
}  // namespace host

// GTK's save panel and a proposed name that is not UTF-8: left as shown, it
// stands for the file itself, which the panel asks about before replacing.
#include <gtest/gtest.h>

#include <string>

#include "files.hpp"
#include "fixture_page.hpp"
#include "fixture_settings.hpp"
#include "gtk_harness.hpp"
#include "page_calls.hpp"
#include "shell/dialog.hpp"

namespace {

namespace fs = std::filesystem;

constexpr const char* kName = "caf\xE9.tlxc";

// A path's bytes as JSON can carry them.
std::string as_hex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const unsigned char byte : bytes) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

// "save" proposes kName in the folder named by its argument.
shell::Handled save(shell::Invocation invocation) {
  if (invocation.command != "save") return shell::Handled::no;
  shell::run_as_task(std::move(invocation), [](shell::Invocation inv) {
    shell::SaveRequest request;
    request.file_name = kName;
    request.directory = inv.args.at("folder").get<std::string>();
    request.default_extension = "tlxc";
    const auto location = inv.app.facility<shell::DialogFacility>()->save(std::move(request));
    if (!location || !*location) return std::move(inv.responder).resolve(nullptr);
    auto path = (*location)->to_path();
    std::move(inv.responder).resolve(path ? as_hex(path->native()) : "no path");
  });
  return shell::Handled::yes;
}

constexpr shell::PageCommand kCommands[] = {{"save"}};

TEST(SavePanelName, AProposedNameThatIsNotUtf8IsTheFileWritten) {
  test::TempFolder folder;
  test::write_file(folder.path() / kName, "{}");
  shell::AppBuilder builder;
  builder.register_facility(shell::make_dialog_facility()).command_handler(kCommands, save);
  auto started =
      test::GtkHarness::start(std::move(builder), test::kFixtureSettings, test::kFixturePage);
  ASSERT_TRUE(started) << started.error().message;
  auto& h = **started;

  test::start_call(h, "__HOST__.core.invoke('save', { folder: " +
                          shell::Json(folder.path().native()).dump() + " })");
  auto* window = h.wait_for_toplevel([](GtkWindow* w) { return GTK_IS_FILE_CHOOSER_DIALOG(w); });
  ASSERT_TRUE(window);
  h.run_for(test::kPanelSettles);
  gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_ACCEPT);
  // The question about replacing it shows: the file exists under that name.
  auto* question = h.wait_for_toplevel([](GtkWindow* w) { return GTK_IS_MESSAGE_DIALOG(w); });
  ASSERT_TRUE(question);
  gtk_dialog_response(GTK_DIALOG(question), GTK_RESPONSE_ACCEPT);
  EXPECT_EQ(test::call_outcome(h), test::ok(as_hex((folder.path() / kName).native())));
}

}  // namespace

#include "command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using host::PrintAndExit;
using host::RunWizard;

host::CommandLine read(std::vector<const char*> args) {
  return host::read_command_line(args, "/home/ada/configs");
}

TEST(CommandLine, HelpAndVersionArePrintedOnStandardOutput) {
  for (const auto& args : {std::vector{"--help"}, std::vector{"corp.tlxc", "--help"},
                           std::vector{"--help", "--bogus"}}) {
    const auto line = read(args);
    EXPECT_TRUE(std::holds_alternative<PrintAndExit>(line)) << args.back();
  }
  const auto help = std::get<PrintAndExit>(read({"--help"}));
  EXPECT_TRUE(help.text.starts_with("Usage: global-config-wizard [FILE]\n")) << help.text;
  EXPECT_NE(help.text.find("--version"), std::string::npos);
  EXPECT_FALSE(help.to_error_stream);
  EXPECT_EQ(help.status, 0);

  const auto version = std::get<PrintAndExit>(read({"--version"}));
  EXPECT_EQ(version.text, "global-config-wizard 0.1.0\n");
  EXPECT_FALSE(version.to_error_stream);
  EXPECT_EQ(version.status, 0);
}

TEST(CommandLine, WhatCannotBeReadEndsWithTheUsageOnStandardErrorAndStatus2) {
  struct Case {
    std::vector<const char*> args;
    std::string problem;
  };
  for (const auto& [args, problem] : {
           Case{{"--bogus"}, "unknown option --bogus"},
           Case{{"-h"}, "unknown option -h"},
           Case{{"-"}, "unknown option -"},
           Case{{"--help=all"}, "unknown option --help=all"},
           Case{{"-psn"}, "unknown option -psn"},
           Case{{"a.tlxc", "b.tlxc"}, "one file at most"},
           Case{{""}, "the file name is empty"},
       }) {
    const auto misuse = std::get<PrintAndExit>(read(args));
    EXPECT_EQ(misuse.text, "global-config-wizard: " + problem + "\n" +
                               std::get<PrintAndExit>(read({"--help"})).text);
    EXPECT_TRUE(misuse.to_error_stream);
    EXPECT_EQ(misuse.status, 2);
  }
}

TEST(CommandLine, OneFileIsTakenFromTheFolderAtStart) {
  struct Case {
    std::vector<const char*> args;
    std::optional<fs::path> file;
  };
  for (const auto& [args, file] : {
           Case{{}, std::nullopt},
           Case{{"corp.tlxc"}, "/home/ada/configs/corp.tlxc"},
           Case{{"../old/ios.plist"}, "/home/ada/configs/../old/ios.plist"},
           Case{{"/srv/corp.tlxc"}, "/srv/corp.tlxc"},
           Case{{"--", "--help"}, "/home/ada/configs/--help"},
           Case{{"--", "-"}, "/home/ada/configs/-"},
           // The process serial number that an older macOS adds to a Finder
           // launch.
           Case{{"-psn_0_4711"}, std::nullopt},
           Case{{"-psn_0_4711", "corp.tlxc"}, "/home/ada/configs/corp.tlxc"},
           Case{{"--", "-psn_0_4711"}, "/home/ada/configs/-psn_0_4711"},
       }) {
    const auto line = read(args);
    const auto* run = std::get_if<RunWizard>(&line);
    ASSERT_NE(run, nullptr) << (args.empty() ? "" : args.back());
    EXPECT_EQ(run->file, file);
  }
}

}  // namespace

/*
 * Checks how host::read_command_line turns an argument list into one alternative of
 * host::CommandLine: text to print with an exit status, a wizard run, a check of files or a
 * conversion. The tests pass their arguments through read(), which fixes the starting folder, and
 * then inspect the alternative that came back. Wrong use of the wizard is compared with the text
 * that --help itself returns, so most of the usage wording is not repeated here.
 */
#include "command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using host::CheckFiles;
using host::ConvertFile;
using host::PrintAndExit;
using host::RunWizard;

// The list holds no program name, only what follows it. The fixed folder gives relative names a
// known absolute path, wherever the test itself runs.
host::CommandLine read(std::vector<const char*> args) {
  return host::read_command_line(args, "/home/ada/configs");
}

TEST(CommandLine, HelpAndVersionArePrintedOnStandardOutput) {
  // --help wins wherever it stands: after a file name, and also ahead of an option that is refused
  // on its own.
  for (const auto& args : {std::vector{"--help"}, std::vector{"corp.tlxc", "--help"},
                           std::vector{"--help", "--bogus"}}) {
    const auto line = read(args);
    EXPECT_TRUE(std::holds_alternative<PrintAndExit>(line)) << args.back();
  }
  // std::get throws when the variant holds another alternative, so an answer of the wrong kind
  // fails the test here instead of being read as text.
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
  // Each entry spells out Case because a bare braced list gives the loop no element type to
  // deduce.
  for (const auto& [args, problem] : {
           // A flag takes no value, so --help=all is unknown as a whole. -psn is refused too,
           // although the longer -psn_0_4711 is dropped silently in the file test below.
           Case{{"--bogus"}, "unknown option --bogus"},
           Case{{"-h"}, "unknown option -h"},
           Case{{"-"}, "unknown option -"},
           Case{{"--help=all"}, "unknown option --help=all"},
           Case{{"-psn"}, "unknown option -psn"},
           Case{{"a.tlxc", "b.tlxc"}, "one file at most"},
           Case{{""}, "the file name is empty"},
       }) {
    const auto misuse = std::get<PrintAndExit>(read(args));
    // The problem line comes first and the whole help follows it: "global-config-wizard: unknown
    // option --bogus", then "Usage: global-config-wizard [FILE]" and the rest.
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
           // A relative name is joined to the folder and an absolute one replaces it. Paths
           // compare element by element, so "../old/ios.plist" must keep its ".." unresolved.
           // After "--" even "-" and "--help" are file names.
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
    // The first case has no arguments, and back() on an empty vector is undefined, hence the
    // guard.
    ASSERT_NE(run, nullptr) << (args.empty() ? "" : args.back());
    EXPECT_EQ(run->file, file);
  }
}

TEST(CommandLine, CheckTakesItsOptionsAnywhereAndKeepsTheFilesAsGiven) {
  struct Case {
    std::vector<const char*> args;
    // Plain strings, since the names are not joined to the starting folder as the wizard's file
    // is.
    std::vector<std::string> files;
    std::optional<std::string> os;
    bool json;
  };
  // An option's value may follow as the next argument or after "=". "-" is accepted as a name
  // here, while the wizard refuses it without "--". Behind "--", "--json" is a file, so json stays
  // false.
  for (const auto& [args, files, os, json] : {
           Case{{"--check", "a.tlxc"}, {"a.tlxc"}, std::nullopt, false},
           Case{{"a.tlxc", "--check", "../b.plist"}, {"a.tlxc", "../b.plist"}, std::nullopt, false},
           Case{{"--check", "--os", "ios", "--json", "a.tlxc"}, {"a.tlxc"}, "ios", true},
           Case{{"--check", "a.tlxc", "--os=macos"}, {"a.tlxc"}, "macos", false},
           Case{{"--check", "--", "--json", "-"}, {"--json", "-"}, std::nullopt, false},
           Case{{"--check", "-"}, {"-"}, std::nullopt, false},
       }) {
    const auto line = read(args);
    const auto* check = std::get_if<CheckFiles>(&line);
    ASSERT_NE(check, nullptr) << args.back();
    EXPECT_EQ(check->files, files);
    EXPECT_EQ(check->os, os);
    EXPECT_EQ(check->json, json);
  }
}

TEST(CommandLine, ConvertTakesOneFileAPlatformAndAnOutput) {
  struct Case {
    std::vector<const char*> args;
    std::string file;
    std::string to;
    std::optional<std::string> output;
  };
  // Options may stand before or after the file. In the last case "--" turns "--output" into the
  // file's name, so no output is set.
  for (const auto& [args, file, to, output] : {
           Case{{"--convert", "a.tlxc", "--to", "ios"}, "a.tlxc", "ios", std::nullopt},
           Case{{"--to=windows", "--convert", "a.plist", "--output", "b.tlxc"},
                "a.plist",
                "windows",
                "b.tlxc"},
           Case{
               {"--convert", "--to", "macos", "--", "--output"}, "--output", "macos", std::nullopt},
       }) {
    const auto line = read(args);
    const auto* convert = std::get_if<ConvertFile>(&line);
    ASSERT_NE(convert, nullptr) << args.back();
    EXPECT_EQ(convert->file, file);
    EXPECT_EQ(convert->to, to);
    EXPECT_EQ(convert->output, output);
  }
}

TEST(CommandLine, ACommandsMisuseIsOneLineAndAPointerToTheHelp) {
  struct Case {
    std::vector<const char*> args;
    std::string said;
  };
  // Each command knows only its own options: --to is unknown to --check, and --json to --convert.
  // Platform names are case-sensitive, so "IOS" is refused. "--output=" does give a value, but an
  // empty one, which has its own message.
  for (const auto& [args, said] : {
           Case{{"--check"}, "--check: no FILE to check"},
           Case{{"--check", "--json"}, "--check: no FILE to check"},
           Case{{"--check", "--os", "android", "a.tlxc"},
                "--check: --os takes windows, macos or ios, not \"android\""},
           Case{{"--check", "a.tlxc", "--os"}, "--check: --os needs a value"},
           Case{{"--check", "--to", "ios", "a.tlxc"}, "--check: unknown option --to"},
           Case{{"--check", ""}, "--check: a file name is empty"},
           Case{{"--convert", "a.tlxc"}, "--convert: --to is missing: windows, macos or ios"},
           Case{{"--convert", "--to", "ios"}, "--convert: no FILE to convert"},
           Case{{"--convert", "a.tlxc", "b.tlxc", "--to", "ios"}, "--convert: one FILE at a time"},
           Case{{"--convert", "a.tlxc", "--to", "IOS"},
                "--convert: --to takes windows, macos or ios, not \"IOS\""},
           Case{{"--convert", "a.tlxc", "--to", "ios", "--json"},
                "--convert: unknown option --json"},
           Case{{"--convert", "a.tlxc", "--to", "ios", "--output="},
                "--convert: the --output name is empty"},
       }) {
    const auto misuse = std::get<PrintAndExit>(read(args));
    // Here no colon follows the program's name, because the command comes next:
    // "global-config-wizard --check: no FILE to check". The pointer line replaces the full usage.
    EXPECT_EQ(misuse.text,
              "global-config-wizard " + said + "\nTry 'global-config-wizard --help' for more.\n");
    EXPECT_TRUE(misuse.to_error_stream);
    EXPECT_EQ(misuse.status, 2);
  }
  // Neither command owns this mistake, so the message carries the program's name alone, with its
  // colon. Only the beginning of the text is pinned.
  const auto both = std::get<PrintAndExit>(read({"--check", "a.tlxc", "--convert"}));
  EXPECT_TRUE(
      both.text.starts_with("global-config-wizard: --check and --convert do not go together\n"));
  EXPECT_EQ(both.status, 2);
}

TEST(CommandLine, ACommandsHelpIsTheHelpAndNamesItsExitStatuses) {
  const auto help = std::get<PrintAndExit>(read({"--help"}));
  // Help takes precedence over a command's own mistakes: the first list lacks a FILE and the
  // second has an unknown option, yet both give status 0.
  for (const auto& args :
       {std::vector{"--check", "--help"}, std::vector{"--convert", "--bogus", "--help"}}) {
    const auto line = std::get<PrintAndExit>(read(args));
    EXPECT_EQ(line.text, help.text);
    EXPECT_EQ(line.status, 0);
  }
  for (const auto* named :
       {"--check [--os windows|macos|ios] [--json] FILE...",
        "--convert FILE --to windows|macos|ios [--output OUT]", "exit status is 0"}) {
    EXPECT_NE(help.text.find(named), std::string::npos) << named;
  }
}

}  // namespace

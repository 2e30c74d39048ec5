/*
 * Packs small pages from a temporary folder into single HTML texts and compares the result or the
 * error. Each test first writes the scripts, style sheets and images, then builds an index.html
 * around a body that names them and hands it to the packer. The cases cover placement and order,
 * escaping, data URLs and refusals.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "single_page.hpp"

namespace {

namespace fs = std::filesystem;

// Gives each test a fresh folder with the page in its "page" subfolder, so that a file beside that
// subfolder exists yet lies outside the page.
class PackerSinglePage : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders.
    root_ = fs::temp_directory_path() / ("gcw-single-page-" + std::to_string(::getpid()));
    fs::create_directories(root_ / "page" / "assets" / "img");
  }
  void TearDown() override { fs::remove_all(root_); }
  // The stream creates no folders, so a path must lie in one that SetUp made. Binary mode keeps
  // the bytes as given, NUL included.
  void write(const fs::path& relative, const std::string& text) {
    std::ofstream(root_ / "page" / relative, std::ios::binary) << text;
  }
  // Overwrites index.html on each call while the other files stay, so one test can pack many pages
  // in turn.
  std::expected<std::string, std::string> page(const std::string& body) {
    write("index.html", "<!DOCTYPE html>\n<head>\n" + body + "\n</head>\n");
    return packer::single_page(root_ / "page" / "index.html");
  }
  fs::path root_;
};

// z.js comes before a.js in the page, so sorting by name would show. The script inside the HTML
// comment has no file: following it would fail the packing instead of leaving the comment as it
// was.
TEST_F(PackerSinglePage, WritesEachScriptAndTheStyleSheetInPlaceInThePageOrder) {
  write("assets/z.js", "var z = 1;\n");
  write("assets/a.js", "var a = 2;\n");
  write("assets/s.css", "p { color: red; }\n");
  const auto html = page(
      "<link rel=\"stylesheet\" href=\"assets/s.css\">\n"
      "<!-- <script src=\"assets/missing.js\"></script> -->\n"
      "<script src=\"assets/z.js\"></script>\n"
      "<p>text</p>\n"
      "<script src='assets/a.js'></script>");
  ASSERT_TRUE(html) << html.error();
  EXPECT_EQ(*html,
            "<!DOCTYPE html>\n<head>\n"
            "<style>\np { color: red; }\n</style>\n"
            "<!-- <script src=\"assets/missing.js\"></script> -->\n"
            "<script>\nvar z = 1;\n</script>\n"
            "<p>text</p>\n"
            "<script>\nvar a = 2;\n</script>\n"
            "</head>\n");
}

TEST_F(PackerSinglePage, EscapesWhatWouldEndAnElementEarly) {
  struct Case {
    const char* file;
    std::string text;
    std::string written;
  };
  // Only "</script" in either case and "<!--" change: their "<" becomes \x3C, which means the same
  // character in a string and in a regular expression with the u flag, where "\<" would be a
  // syntax error. The last case has look-alikes that must stay as they are.
  const std::vector<Case> cases = {
      {"assets/end.js", "'</script>' + \"</SCRIPT \"", "'\\x3C/script>' + \"\\x3C/SCRIPT \""},
      {"assets/comment.js", "if (s.startsWith('<!--')) x = /<!--/u;",
       "if (s.startsWith('\\x3C!--')) x = /\\x3C!--/u;"},
      {"assets/plain.js", "a < b && '<script>' && '< /script'",
       "a < b && '<script>' && '< /script'"},
  };
  for (const auto& c : cases) {
    write(c.file, c.text);
    const auto html = page(std::string("<script src=\"") + c.file + "\"></script>");
    ASSERT_TRUE(html) << html.error();
    EXPECT_NE(html->find("<script>\n" + c.written + "</script>"), std::string::npos)
        << c.file << ":\n"
        << *html;
  }
  // In CSS the slash is escaped instead: "<\/" in a string still reads as "</", but no longer
  // closes the style element.
  write("assets/s.css", "/* </style> */ p::after { content: \"</STYLE\"; }");
  const auto html = page("<link rel=\"stylesheet\" href=\"assets/s.css\">");
  ASSERT_TRUE(html) << html.error();
  EXPECT_NE(html->find("<style>\n/* <\\/style> */ p::after { content: \"<\\/STYLE\"; }</style>"),
            std::string::npos)
      << *html;
}

TEST_F(PackerSinglePage, WritesTheFilesThatTheStyleSheetNamesAsDataUrls) {
  // Three lengths, for each way that base64 pads its last group.
  write("assets/img/three.png", "abc");
  // Three bytes fill a base64 group and give YWJj, four leave one over and end in "==", five leave
  // two over and end in "=".
  write("assets/four.png", "abcd");
  write("assets/five.svg", "abcde");
  // Paths start from the style sheet's folder, so img/three.png is assets/img/three.png. Quotes
  // and spaces around a path are kept, and a data URL already there is left alone.
  write("assets/s.css",
        "a { background: url('img/three.png'); }\n"
        "b { background: url( \"four.png\" ); }\n"
        "c { background: url(five.svg), url(data:image/gif;base64,R0lG); }\n");
  const auto html = page("<link rel=\"stylesheet\" href=\"assets/s.css\">");
  ASSERT_TRUE(html) << html.error();
  EXPECT_NE(html->find("a { background: url('data:image/png;base64,YWJj'); }\n"
                       "b { background: url( \"data:image/png;base64,YWJjZA==\" ); }\n"
                       "c { background: url(data:image/svg+xml;base64,YWJjZGU=), "
                       "url(data:image/gif;base64,R0lG); }\n"),
            std::string::npos)
      << *html;
}

TEST_F(PackerSinglePage, RefusesWhatCannotBeWrittenIntoThePageNamingTheFile) {
  // All the files are written first, but each page below names only one, so a bad file affects no
  // other case.
  write("assets/ok.js", "var ok;");
  // The length 12 counts the NUL; without it the text would stop there.
  write("assets/nul.js", std::string("var a = '\0';", 12));
  write("assets/missing-image.css", "p { background: url('gone.png'); }");
  write("assets/text.css", "p { background: url('notes.txt'); }");
  write("assets/notes.txt", "notes");
  write("assets/import.css", "@import 'other.css';");
  write("assets/outside.css", "p { background: url('../../bg.png'); }");
  // This lands beside the page folder. The file exists, so the refusals of paths to it come from
  // where it lies, not from a failed read.
  write("../bg.png", "png");
  struct Case {
    std::string body;
    std::string error;
  };
  const std::string page_dir = (root_ / "page").string();
  // Each error is a part of the message. Where a style sheet names the bad file, the sheet comes
  // first and then the file, so both can be found. The icon and image cases name a file this test
  // never writes, yet expect an error about the element.
  const std::vector<Case> cases = {
      {"<script src=\"assets/gone.js\"></script>", "cannot read " + page_dir + "/assets/gone.js"},
      {"<script src=\"assets/nul.js\"></script>", page_dir + "/assets/nul.js holds a NUL byte"},
      {"<script src=\"https://example.net/a.js\"></script>",
       "\"https://example.net/a.js\" is no file"},
      {"<script src=\"//example.net/a.js\"></script>", "\"//example.net/a.js\" is no file"},
      {"<script src=\"../bg.png\"></script>", "\"../bg.png\" is no file"},
      {"<script src=\"assets/ok.js\" defer></script>",
       "has attributes that an inline script lacks"},
      {"<link rel=\"stylesheet\" href=\"assets/missing-image.css\">",
       page_dir + "/assets/missing-image.css: cannot read " + page_dir + "/assets/gone.png"},
      {"<link rel=\"stylesheet\" href=\"assets/text.css\">",
       page_dir + "/assets/text.css: " + page_dir + "/assets/notes.txt is of no type"},
      {"<link rel=\"stylesheet\" href=\"assets/import.css\">",
       page_dir + "/assets/import.css: @import cannot be written into the page"},
      {"<link rel=\"stylesheet\" href=\"assets/outside.css\">",
       page_dir + "/assets/outside.css: \"../../bg.png\" is no file"},
      {"<link rel=\"icon\" href=\"assets/four.png\">", "a <link> that is not a style sheet"},
      {"<img src=\"assets/four.png\">", "<img src> would load a file"},
  };
  for (const auto& c : cases) {
    const auto html = page(c.body);
    ASSERT_FALSE(html) << c.body;
    EXPECT_TRUE(html.error().starts_with(page_dir + "/index.html: ")) << html.error();
    EXPECT_NE(html.error().find(c.error), std::string::npos) << c.body << ": " << html.error();
  }
}

}  // namespace

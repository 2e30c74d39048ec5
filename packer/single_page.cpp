/*
 * Writes an HTML page and the local scripts and style sheets it names into one text, or tells why
 * that cannot be done. single_page() walks from one '<' to the next, reads start tags with
 * start_tag() and replaces those of scripts and style sheets, copying the text between unchanged.
 * referenced() confines names to the page's folder, and inlined_style() turns the files that a
 * sheet names into data: URLs. The first refusal ends the work with no partial page.
 */
#include "single_page.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "files.hpp"

namespace packer {
namespace {

namespace fs = std::filesystem;
using Text = std::expected<std::string, std::string>;

// The cast is needed: std::tolower is undefined for a negative char, which a byte past 0x7F is
// where char is signed.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// The whitespace of HTML and CSS, whatever the locale; std::isspace would also take a vertical
// tab.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Only the text is lowered, so `prefix` must come in lower case. An `at` beyond the end counts as
// nothing left, which lets callers pass at + 1 unchecked.
bool starts_with_nocase(std::string_view text, std::size_t at, std::string_view prefix) {
  if (text.size() - std::min(at, text.size()) < prefix.size()) return false;
  return std::ranges::equal(text.substr(at, prefix.size()), prefix,
                            [](char a, char b) { return lower(a) == b; });
}

std::size_t find_nocase(std::string_view text, std::string_view needle, std::size_t from) {
  for (std::size_t at = from; at < text.size(); ++at) {
    if (starts_with_nocase(text, at, needle)) return at;
  }
  return std::string_view::npos;
}

// A file named by a page or a style sheet: relative, in `root` or below it,
// and nothing that a browser would fetch from elsewhere or read otherwise.
std::expected<fs::path, std::string> referenced(const fs::path& root, const fs::path& folder,
                                                std::string_view reference) {
  // A colon could begin a scheme, '?' and '#' begin a query or fragment and '%' an escape, so the
  // name would no longer be just a file's path.
  const bool plain = !reference.empty() && reference.front() != '/' &&
                     reference.find_first_of(":?#%\\") == std::string_view::npos;
  // Judged by the path's text alone, without the disk. With root "site" and folder "site/css",
  // "../img/a.png" becomes "site/img/a.png" and lies inside; "../../x" becomes "x", which is
  // "../x" from the root and is refused.
  const auto path = (folder / reference).lexically_normal();
  const auto inside = path.lexically_relative(root);
  if (!plain || inside.empty() || *inside.begin() == "..")
    return std::unexpected("\"" + std::string(reference) + "\" is no file of " + root.string());
  return path;
}

Text read_text(const fs::path& path) {
  auto bytes = read_bytes(path);
  if (!bytes) return std::unexpected(bytes.error());
  std::string text(bytes->begin(), bytes->end());
  // HTML reads a NUL in a script or style sheet as another character.
  if (text.find('\0') != std::string::npos)
    return std::unexpected(path.string() + " holds a NUL byte");
  return text;
}

// Three bytes make 24 bits and four digits; a short last group is filled with zero bits and '='.
// The single byte 0x4D gives the group 0x4D0000 with n = 1: digits 19 and 16, then two '=', so
// "TQ==".
std::string base64(std::span<const std::uint8_t> bytes) {
  static constexpr std::string_view kDigits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 3; ++k) group = group << 8 | (k < n ? bytes[i + k] : 0);
    for (std::size_t k = 0; k < 4; ++k) out += k <= n ? kDigits[group >> (18 - 6 * k) & 0x3f] : '=';
  }
  return out;
}

std::optional<std::string_view> media_type(const fs::path& path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kTypes{{
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".webp", "image/webp"},
      {".svg", "image/svg+xml"},
      {".woff", "font/woff"},
      {".woff2", "font/woff2"},
  }};
  std::string extension = path.extension().string();
  std::ranges::transform(extension, extension.begin(), lower);
  const auto found =
      std::ranges::find(kTypes, extension, &std::pair<std::string_view, std::string_view>::first);
  if (found == kTypes.end()) return std::nullopt;
  return found->second;
}

Text data_url(const fs::path& path) {
  const auto type = media_type(path);
  if (!type) return std::unexpected(path.string() + " is of no type that a data: URL is made for");
  auto bytes = read_bytes(path);
  if (!bytes) return std::unexpected(bytes.error());
  return "data:" + std::string(*type) + ";base64," + base64(*bytes);
}

// A script's text as the content of its element. `<` before "/script" or
// "!--", in any case, becomes the escape \x3C, which stands for `<` wherever
// such a text can be in a script (a string, a template, a regular expression;
// in a comment it changes nothing), so that only the element's own end tag
// ends it and the parser never enters its escaped states.
std::string escaped_script(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const bool ends = text[at] == '<' && (starts_with_nocase(text, at + 1, "/script") ||
                                          starts_with_nocase(text, at + 1, "!--"));
    out += ends ? std::string_view("\\x3C") : text.substr(at, 1);
  }
  return out;
}

// A style sheet's text as the content of a <style> element: each file that
// it names by url() as a data: URL, "</style" escaped as CSS reads it.
Text inlined_style(const fs::path& root, const fs::path& sheet) {
  auto text = read_text(sheet);
  if (!text) return text;
  const auto refused = [&](const std::string& why) {
    return std::unexpected(sheet.string() + ": " + why);
  };
  // Searched in the raw text, so the word is refused in a comment too.
  if (find_nocase(*text, "@import", 0) != std::string::npos)
    return refused("@import cannot be written into the page");
  std::string out;
  // How much of the sheet has gone to `out`. The search goes on from here, so a data: URL is not
  // searched itself.
  std::size_t copied = 0;
  for (std::size_t at = find_nocase(*text, "url(", 0); at != std::string::npos;
       at = find_nocase(*text, "url(", copied)) {
    std::size_t start = at + 4;
    while (start < text->size() && is_space((*text)[start])) ++start;
    const char quote = start < text->size() && ((*text)[start] == '\'' || (*text)[start] == '"')
                           ? (*text)[start]
                           : '\0';
    if (quote) ++start;
    const std::size_t end = text->find(quote ? quote : ')', start);
    if (end == std::string::npos) return refused("a url( is not closed");
    const std::string_view name = std::string_view(*text).substr(start, end - start);
    // For url("a.png") at offset 0, start is 5 and end is 10: the text up to the opening quote is
    // copied, the name replaced, and the closing quote and parenthesis follow with the next piece.
    out += text->substr(copied, start - copied);
    copied = end;
    if (starts_with_nocase(name, 0, "data:")) {
      out += name;
      continue;
    }
    // Names count from the sheet's own folder, as in a browser, yet may not leave the page's.
    auto file = referenced(root, sheet.parent_path(), name);
    if (!file) return refused(file.error());
    auto url = data_url(*file);
    if (!url) return refused(url.error());
    out += *url;
  }
  out += text->substr(copied);
  std::string escaped;
  for (std::size_t at = 0; at < out.size(); ++at) {
    escaped += out[at];
    // The backslash lands between '<' and '/': CSS reads an escaped slash as a slash, while HTML
    // sees no end tag.
    if (out[at] == '<' && starts_with_nocase(out, at + 1, "/style")) escaped += '\\';
  }
  return escaped;
}

// An attribute without a value holds an empty string; `end` counts from the start of the page.
struct Tag {
  std::string name;                               // lower case
  std::map<std::string, std::string> attributes;  // names in lower case
  std::size_t end = 0;                            // just after its '>'
};

// The start tag at `at` (its '<'), or nothing when the text ends first.
std::optional<Tag> start_tag(std::string_view html, std::size_t at) {
  Tag tag;
  std::size_t i = at + 1;
  const auto name = [&] {
    std::string word;
    while (i < html.size() && !is_space(html[i]) && html[i] != '>' && html[i] != '/' &&
           html[i] != '=')
      word += lower(html[i++]);
    return word;
  };
  const auto skip_spaces = [&] {
    while (i < html.size() && (is_space(html[i]) || html[i] == '/')) ++i;
  };
  tag.name = name();
  for (skip_spaces(); i < html.size() && html[i] != '>'; skip_spaces()) {
    std::string attribute = name();
    std::string value;
    while (i < html.size() && is_space(html[i])) ++i;
    if (i < html.size() && html[i] == '=') {
      ++i;
      while (i < html.size() && is_space(html[i])) ++i;
      const char quote = i < html.size() && (html[i] == '"' || html[i] == '\'') ? html[i] : '\0';
      if (quote) ++i;
      // An unquoted value runs to whitespace or '>', so src=js/a.js keeps its slash; a quoted one
      // may hold both.
      while (i < html.size() && (quote ? html[i] != quote : !is_space(html[i]) && html[i] != '>'))
        value += html[i++];
      if (quote) ++i;
    }
    if (attribute.empty()) {
      ++i;  // a stray character, never an attribute
      continue;
    }
    // emplace keeps the first of repeated attributes, as HTML does.
    tag.attributes.emplace(std::move(attribute), std::move(value));
  }
  // An unclosed quote leaves `i` one past the end, hence >= and not ==.
  if (i >= html.size()) return std::nullopt;
  tag.end = i + 1;
  return tag;
}

// Attributes by which an element would load a file of its own.
constexpr std::array<std::string_view, 6> kLoading{"src",    "href", "srcset",
                                                   "poster", "data", "background"};

}  // namespace

std::expected<std::string, std::string> single_page(const fs::path& index) {
  const auto html_text = read_text(index);
  if (!html_text) return html_text;
  const std::string_view html = *html_text;
  // Normalised because referenced() compares it with normalised paths.
  const auto root = index.parent_path().lexically_normal();
  const auto refused = [&](const std::string& why) {
    return std::unexpected(index.string() + ": " + why);
  };
  std::string out;
  std::size_t copied = 0;
  // Gives the offset after the next `end`, which must be in lower case, or the page's length,
  // which stops the walk.
  const auto skip_to = [&](std::string_view end, std::size_t from) {
    const auto found = find_nocase(html, end, from);
    return found == std::string_view::npos ? html.size() : found + end.size();
  };
  for (std::size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at)) {
    if (html.substr(at, 4) == "<!--") {
      at = skip_to("-->", at + 4);
      continue;
    }
    if (at + 1 >= html.size() || !std::isalpha(static_cast<unsigned char>(html[at + 1]))) {
      at = skip_to(">", at + 1);
      continue;
    }
    const auto tag = start_tag(html, at);
    if (!tag) return refused("a tag is not closed");
    const auto src = tag->attributes.find("src");
    if (tag->name == "script" && src != tag->attributes.end()) {
      // The tag is written anew as a bare <script>, so another attribute, such as type or defer,
      // would be lost.
      if (tag->attributes.size() != 1)
        return refused("<script src=\"" + src->second +
                       "\"> has attributes that an inline script lacks");
      if (!starts_with_nocase(html, tag->end, "</script>"))
        return refused("<script src=\"" + src->second + "\"> holds text");
      auto file = referenced(root, root, src->second);
      if (!file) return refused(file.error());
      auto script = read_text(*file);
      if (!script) return refused(script.error());
      out += std::string(html.substr(copied, at - copied)) + "<script>\n" +
             escaped_script(*script) + "</script>";
      // For <script src="a.js"></script> at offset 0, tag->end is 19 and both become 28. The walk
      // reads the original page, so the script just written is not searched for tags.
      at = copied = tag->end + std::string_view("</script>").size();
      continue;
    }
    if (tag->name == "link") {
      const auto rel = tag->attributes.find("rel");
      const auto href = tag->attributes.find("href");
      if (rel == tag->attributes.end() || rel->second != "stylesheet" ||
          href == tag->attributes.end())
        return refused("a <link> that is not a style sheet cannot be written into the page");
      auto file = referenced(root, root, href->second);
      if (!file) return refused(file.error());
      auto style = inlined_style(root, *file);
      if (!style) return refused(style.error());
      out += std::string(html.substr(copied, at - copied)) + "<style>\n" + *style + "</style>";
      // A <link> has no end tag, so copying goes on right after it.
      at = copied = tag->end;
      continue;
    }
    // Goes by attribute name whatever the element: <a href="b.html"> is refused too, while <a
    // href="#top"> stays, as it points into the page.
    for (const auto attribute : kLoading) {
      const auto found = tag->attributes.find(std::string(attribute));
      if (found != tag->attributes.end() && !found->second.starts_with('#'))
        return refused("<" + tag->name + " " + std::string(attribute) +
                       "> would load a file that is not written into the page");
    }
    // The content of these two is raw text, where the '<' of a<b opens no tag, so the walk jumps
    // to their end tag.
    at = tag->name == "script" || tag->name == "style" ? skip_to("</" + tag->name, tag->end)
                                                       : tag->end;
  }
  out += html.substr(copied);
  return out;
}

}  // namespace packer

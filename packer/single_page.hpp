#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace packer {

// The page at `index` as one self-contained HTML text: each script that it
// names by `src` and each style sheet that it links written in place of the
// reference, in the page's order, and each file that a style sheet names by
// `url()` as a `data:` URL. Every file named must lie in the folder of
// `index` or below it. A text that a browser would end early (a script's
// "</script" or "<!--", a style sheet's "</style") is escaped; what cannot be
// written safely (a reference to another site, a file of no known type, a
// style sheet's @import, a NUL byte, an element that would load a file not
// named above) is an error naming the file.
std::expected<std::string, std::string> single_page(const std::filesystem::path& index);

}  // namespace packer

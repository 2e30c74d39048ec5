// Review in the host as it ships, with texts that read differently from what
// they are: the view draws the document with exactly the pixels of the same
// lines holding the marks alone, none of the characters; drawn as plain
// text, the same document would look otherwise.
#include <cairo.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "gtk/gobject_ptr.hpp"
#include "wizard.hpp"

namespace {

using CairoSurfacePtr =
    std::unique_ptr<cairo_surface_t, shell::gtk::FreeWith<cairo_surface_destroy>>;

constexpr auto kName = "Office \u202Eexe.ppa\u202C";
constexpr auto kUrl = "https://good.example\u202E/evil.example";

// The element's box within its padding, away from the rounded corners, which
// blend with what lies behind them.
constexpr auto kBox =
    "await new Promise((shown) => requestAnimationFrame(() => requestAnimationFrame(shown)));\n"
    "const box = document.querySelector('pre.output').getBoundingClientRect();\n"
    "return [box.left + 12, box.top + 12, box.width - 24, box.height - 24].map(Math.round);";

// In place of each mark, the same mark without the character inside it.
constexpr auto kMarksWritten = R"js(
const output = document.querySelector('pre.output');
output.replaceChildren(...Array.from(output.childNodes, (node) => {
  if (node.nodeType === Node.TEXT_NODE) return node.cloneNode();
  const mark = document.createElement('span');
  mark.className = node.className;
  mark.dataset.mark = node.dataset.mark;
  return mark;
}));
)js";

constexpr auto kPlainText =
    "const output = document.querySelector('pre.output');\n"
    "output.textContent = output.textContent;";

class Marks : public test::Wizard {
 public:
  // The pixels that the view draws of the document element.
  std::vector<unsigned char> drawn() {
    const auto box = script(kBox);
    struct Outcome {
      bool done = false;
      CairoSurfacePtr surface;
    } outcome;
    webkit_web_view_get_snapshot(
        harness().web_view("main"), WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE,
        nullptr,
        [](GObject* view, GAsyncResult* result, gpointer data) {
          auto& outcome = *static_cast<Outcome*>(data);
          outcome.surface.reset(
              webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(view), result, nullptr));
          outcome.done = true;
        },
        &outcome);
    test::GtkHarness::loop_until([&] { return outcome.done; });
    if (!outcome.surface) throw std::runtime_error("no snapshot of the view");
    auto* surface = outcome.surface.get();
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int left = box[0], top = box[1], width = box[2], height = box[3];
    if (left < 0 || top < 0 || left + width > cairo_image_surface_get_width(surface) ||
        top + height > cairo_image_surface_get_height(surface)) {
      throw std::runtime_error("the document element is not all in view");
    }
    std::vector<unsigned char> pixels;
    for (int row = top; row < top + height; ++row) {
      const unsigned char* line = data + static_cast<std::ptrdiff_t>(row) * stride + left * 4;
      pixels.insert(pixels.end(), line, line + static_cast<std::ptrdiff_t>(width) * 4);
    }
    return pixels;
  }
};

TEST(MarksEndToEnd, ReviewDrawsAReorderingTextAsItsMarksAlone) {
  for (const char* os : {"Windows", "iOS"}) {
    SCOPED_TRACE(os);
    Marks wizard;
    wizard.enter(os, {{"URL / SiteTag", kUrl},
                      {"Profile name", kName},
                      {"Path or https link to your .tlx file", "/p.tlx"}});
    const std::string document = wizard.review();
    EXPECT_NE(document.find(kName), std::string::npos) << document;
    EXPECT_NE(document.find(kUrl), std::string::npos) << document;
    EXPECT_EQ(wizard.script("return document.querySelectorAll('pre.output .text-mark').length;"),
              3);

    const auto shown = wizard.drawn();
    wizard.script(kMarksWritten);
    const auto marks_alone = wizard.drawn();
    EXPECT_TRUE(shown == marks_alone) << "Review draws the lines as their marks alone";
    wizard.script(kPlainText);
    EXPECT_FALSE(wizard.drawn() == marks_alone) << "plain text would be drawn otherwise";
  }
}

}  // namespace

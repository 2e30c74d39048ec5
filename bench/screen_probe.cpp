// The eyes and hands of bench/run on an X display: it plays a person's
// pointer and keys through XTest and reports every change of the screen's
// pixels, so that a measurement ends at the frame a person sees rather than
// at a moment the page believes it was drawn.
//
// Commands on standard input, one a line:
//   move X Y     the pointer to root coordinates X, Y
//   click X Y    the pointer there, then the first button pressed and released
//   key NAME     the key of keysym NAME (e.g. w, BackSpace) pressed and released
// Reports on standard output, times in CLOCK_MONOTONIC nanoseconds:
//   ready                    watching; commands are taken from now on
//   input T                  T: just before the input was sent
//   frame T CHANGED ACCENT   the pixels changed: T when the drawing was reported,
//                            CHANGED the number of pixels unlike the last frame,
//                            ACCENT the number of pixels of the page's accent
//                            colour #ea7600
// It ends when standard input ends.
//
// The X server reports drawing through DAMAGE; each report is followed by a
// read of the whole screen through MIT-SHM, which is compared with the last
// one. Drawing that changes nothing (a repaint of the same frame) is not a
// frame.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr std::uint32_t kAccent = 0xea7600;
constexpr std::uint32_t kColour = 0xffffff;

long long now() {
  timespec time{};
  clock_gettime(CLOCK_MONOTONIC, &time);
  return time.tv_sec * 1'000'000'000LL + time.tv_nsec;
}

struct CloseDisplay {
  void operator()(Display* display) const noexcept { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, CloseDisplay>;

// One image of the whole screen in shared memory.
class ScreenImage {
 public:
  ScreenImage(Display* display, int screen) : display_(display) {
    image_ = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen),
                             ZPixmap, nullptr, &segment_, DisplayWidth(display, screen),
                             DisplayHeight(display, screen));
    if (!image_) return;
    segment_.shmid =
        shmget(IPC_PRIVATE, static_cast<size_t>(image_->bytes_per_line) * image_->height,
               IPC_CREAT | 0600);
    if (segment_.shmid < 0) return;
    void* address = shmat(segment_.shmid, nullptr, 0);
    // Removed now, so that it goes with the last detach even if we are killed.
    shmctl(segment_.shmid, IPC_RMID, nullptr);
    if (address == reinterpret_cast<void*>(-1)) return;
    segment_.shmaddr = image_->data = static_cast<char*>(address);
    segment_.readOnly = False;
    attached_ = XShmAttach(display, &segment_);
    XSync(display, False);
  }
  ScreenImage(const ScreenImage&) = delete;
  ScreenImage& operator=(const ScreenImage&) = delete;
  ~ScreenImage() {
    if (attached_) XShmDetach(display_, &segment_);
    if (image_ && image_->data) shmdt(image_->data);
    if (image_) {
      image_->data = nullptr;
      XDestroyImage(image_);
    }
  }

  bool usable() const { return attached_ && image_->bits_per_pixel == 32; }
  bool read(Window root) { return XShmGetImage(display_, root, image_, 0, 0, AllPlanes); }
  const std::uint32_t* pixels() const { return reinterpret_cast<std::uint32_t*>(image_->data); }
  size_t count() const { return static_cast<size_t>(image_->bytes_per_line / 4) * image_->height; }

 private:
  Display* display_;
  XImage* image_ = nullptr;
  XShmSegmentInfo segment_{};
  bool attached_ = false;
};

class Probe {
 public:
  explicit Probe(Display* display)
      : display_(display),
        screen_(DefaultScreen(display)),
        root_(RootWindow(display, screen_)),
        images_{std::make_unique<ScreenImage>(display, screen_),
                std::make_unique<ScreenImage>(display, screen_)} {}

  bool start(int damage_event_base) {
    if (!images_[0]->usable() || !images_[1]->usable() || !images_[0]->read(root_)) return false;
    damage_event_ = damage_event_base + XDamageNotify;
    damage_ = XDamageCreate(display_, root_, XDamageReportNonEmpty);
    move(0, 0);  // no hover effect where the page will be
    XSync(display_, False);
    return true;
  }

  // Runs until standard input ends; false if the screen could not be read.
  bool run() {
    std::string pending;
    pollfd watched[] = {{STDIN_FILENO, POLLIN, 0}, {ConnectionNumber(display_), POLLIN, 0}};
    std::puts("ready");
    std::fflush(stdout);
    while (true) {
      while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == damage_event_ && !on_damage()) return false;
      }
      if (poll(watched, 2, -1) < 0) continue;
      if (watched[0].revents) {
        char chunk[256];
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (got <= 0) return true;
        pending.append(chunk, static_cast<size_t>(got));
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
          command(pending.substr(0, end));
          pending.erase(0, end + 1);
        }
      }
    }
  }

 private:
  bool on_damage() {
    const long long reported = now();
    // Cleared before the read: drawing that comes after it reports again.
    XDamageSubtract(display_, damage_, None, None);
    if (!images_[1]->read(root_)) return false;
    const std::uint32_t* before = images_[0]->pixels();
    const std::uint32_t* after = images_[1]->pixels();
    const size_t count = images_[0]->count();
    if (std::memcmp(before, after, count * sizeof *before) != 0) {
      size_t changed = 0, accent = 0;
      for (size_t i = 0; i < count; ++i) {
        changed += ((before[i] ^ after[i]) & kColour) != 0;
        accent += (after[i] & kColour) == kAccent;
      }
      std::printf("frame %lld %zu %zu\n", reported, changed, accent);
      std::fflush(stdout);
      std::swap(images_[0], images_[1]);
    }
    return true;
  }

  void command(const std::string& line) {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    if (verb == "move" || verb == "click") {
      int x = 0, y = 0;
      if (!(words >> x >> y)) return complain(line);
      move(x, y);
      if (verb == "click") {
        // The motion is sent first, so that the time is that of the press.
        XSync(display_, False);
        const long long sent = now();
        XTestFakeButtonEvent(display_, 1, True, CurrentTime);
        XTestFakeButtonEvent(display_, 1, False, CurrentTime);
        sent_at(sent);
      } else {
        XSync(display_, False);
      }
    } else if (verb == "key") {
      std::string name;
      words >> name;
      const KeySym symbol = XStringToKeysym(name.c_str());
      const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display_, symbol);
      if (!code) return complain(line);
      const long long sent = now();
      XTestFakeKeyEvent(display_, code, True, CurrentTime);
      XTestFakeKeyEvent(display_, code, False, CurrentTime);
      sent_at(sent);
    } else {
      complain(line);
    }
  }

  void move(int x, int y) { XTestFakeMotionEvent(display_, screen_, x, y, CurrentTime); }

  void sent_at(long long sent) {
    XFlush(display_);
    std::printf("input %lld\n", sent);
    std::fflush(stdout);
  }

  static void complain(const std::string& line) {
    std::fprintf(stderr, "screen-probe: not a command: %s\n", line.c_str());
  }

  Display* display_;
  int screen_;
  Window root_;
  std::unique_ptr<ScreenImage> images_[2];
  int damage_event_ = 0;
  Damage damage_ = 0;
};

}  // namespace

int main() {
  const DisplayPtr display(XOpenDisplay(nullptr));
  if (!display) {
    std::fputs("screen-probe: the display cannot be opened\n", stderr);
    return 1;
  }
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  Bool pixmaps = False;
  if (!XShmQueryVersion(display.get(), &major, &minor, &pixmaps) ||
      !XTestQueryExtension(display.get(), &event_base, &error_base, &major, &minor) ||
      !XDamageQueryExtension(display.get(), &event_base, &error_base)) {
    std::fputs("screen-probe: the display lacks MIT-SHM, XTEST or DAMAGE\n", stderr);
    return 1;
  }
  Probe probe(display.get());
  if (!probe.start(event_base)) {
    std::fputs("screen-probe: the screen cannot be read\n", stderr);
    return 1;
  }
  if (!probe.run()) {
    std::fputs("screen-probe: the screen could not be read\n", stderr);
    return 1;
  }
  return 0;
}

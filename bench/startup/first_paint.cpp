// Starts a program and reports how long it takes until its window, found by
// its title, shows the background of a grid cell at a given client point,
// and the program's peak resident memory then and after it has settled.
//
//   bench_first_paint TITLE X Y PROGRAM [ARGS...]
//
// Prints one line: "first_paint_ms=... peak_rss_kb=... settled_peak_rss_kb=...".
// The program is ended with SIGTERM afterwards.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Scans the kernel's status text for the high-water mark of resident memory, in kB; atol skips the
// blanks after the colon and stops at the unit. A process that is gone or already a zombie has no
// such line and gives -1, so call this before the program is ended.
long PeakRssKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// Depth first through the whole tree, since a window manager may put a program's window inside a
// frame of its own. 0 stands both for no match and for a failed query.
Window FindWindow(Display* display, Window parent, const char* title) {
  Window root = 0;
  Window parentOut = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, parent, &root, &parentOut, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) && name != nullptr) {
      if (std::strcmp(name, title) == 0) found = children[i];
      XFree(name);
    }
    if (found == 0) found = FindWindow(display, children[i], title);
  }
  if (children != nullptr) XFree(children);
  return found;
}

int IgnoreErrors(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s TITLE X Y PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  const char* title = argv[1];
  const int x = std::atoi(argv[2]);
  const int y = std::atoi(argv[3]);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "no display\n");
    return 2;
  }
  // Xlib's default handler ends the process on an error. A window may vanish between being listed
  // and being asked about; with errors ignored the call just fails and the next round looks again.
  XSetErrorHandler(IgnoreErrors);

  // Taken before fork, so the figure includes creating the process and loading the program.
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execv(argv[4], argv + 4);
    _exit(127);
  }
  double paintedMs = -1;
  long peakAtPaint = -1;
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
    const Window window = FindWindow(display, DefaultRootWindow(display), title);
    XWindowAttributes attributes;
    // XGetImage fails with BadMatch on a window that is not viewable, so the map state is checked
    // first.
    if (window != 0 && XGetWindowAttributes(display, window, &attributes) &&
        attributes.map_state == IsViewable) {
      XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
      if (image != nullptr) {
        // Keeps the 24 colour bits: 0xFFFFFFFF on a visual with alpha counts as white too.
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        if (pixel == 0xFFFFFF) {
          paintedMs =
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                  .count();
          peakAtPaint = PeakRssKb(pid);
          break;
        }
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  // The mark never falls while the program runs, so the second reading shows what start-up work
  // after the first paint added.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const long settledPeak = PeakRssKb(pid);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  XCloseDisplay(display);
  if (paintedMs < 0) {
    std::fprintf(stderr, "no painted window titled \"%s\"\n", title);
    return 1;
  }
  std::printf("first_paint_ms=%.1f peak_rss_kb=%ld settled_peak_rss_kb=%ld\n", paintedMs,
              peakAtPaint, settledPeak);
  return 0;
}

// Cold start until the window is on the X display, for the program and for an
// empty Qt window in turn, with each run's peak memory.
// usage: startup_bench PROGRAM EMPTY_WINDOW [ROUNDS]   (needs DISPLAY)
#include <X11/Xlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

bool MappedWithTitle(Display* display, const std::string& title) {
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    bool found = false;
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
        Atom type;
        int format;
        unsigned long n, after;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, children[i], netName, 0, 256, False, utf8, &type, &format, &n, &after,
                               &data) == Success && data) {
            found = std::string(reinterpret_cast<char*>(data), n) == title;
            XFree(data);
        }
        if (found) {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = children[i];
            event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
            event.xclient.format = 32;
            event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
            XSendEvent(display, children[i], False, NoEventMask, &event);
            XFlush(display);
        }
    }
    if (children) XFree(children);
    return found;
}

struct Run {
    double millis;
    long peakKiB;
};

Run Start(Display* display, const char* program, const std::string& title) {
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    double millis = -1;
    while (millis < 0) {
        if (MappedWithTitle(display, title))
            millis = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        else
            usleep(500);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    return {millis, usage.ru_maxrss};
}

template <class T>
T Median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PROGRAM EMPTY_WINDOW [ROUNDS]\n", argv[0]);
        return 2;
    }
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 15;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    std::vector<double> programTimes, emptyTimes;
    std::vector<long> programMemory, emptyMemory;
    Start(display, argv[1], "マスメヨミ");  // warms the disk cache for both
    Start(display, argv[2], "empty");
    for (int i = 0; i < rounds; ++i) {
        const Run p = Start(display, argv[1], "マスメヨミ");
        const Run e = Start(display, argv[2], "empty");
        programTimes.push_back(p.millis);
        emptyTimes.push_back(e.millis);
        programMemory.push_back(p.peakKiB);
        emptyMemory.push_back(e.peakKiB);
    }
    const double pt = Median(programTimes), et = Median(emptyTimes);
    const long pm = Median(programMemory), em = Median(emptyMemory);
    std::printf("start-up until mapped (median of %d): program %.1f ms, empty window %.1f ms, ratio %.2f\n",
                rounds, pt, et, pt / et);
    std::printf("peak memory (median): program %ld KiB, empty window %ld KiB, ratio %.2f\n", pm, em,
                static_cast<double>(pm) / static_cast<double>(em));
    return 0;
}

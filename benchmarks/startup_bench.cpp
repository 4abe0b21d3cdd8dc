// Cold start of the program against an empty Qt main window with a menu bar, in
// interleaved rounds: the time from fork until the window maps (MapNotify, seen
// through SubstructureNotify on the root window, no polling), until its main
// loop is free again (a _NET_WM_PING answered after the first paint, which the
// Damage extension reports), the program's first Open until its dialog maps,
// and each run's peak memory. Prints the median of the per-round ratios.
// usage: startup_bench PROGRAM EMPTY_WINDOW [ROUNDS]   (needs DISPLAY, no window manager)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "smoke/x11_window.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Run {
    double mapped = 0;  // ms from fork to the window's MapNotify
    double free = 0;    // ms until the ping is answered
    double open = -1;   // ms from the keys of Open to the dialog's MapNotify
    long peakKiB = 0;
};

int damageEvent = 0;  // the Damage extension's first event number
std::set<Window> painted;

// Handles one event: every new top-level window is watched for its first
// paint, from its creation on, so that no paint can come before the watch.
XEvent Next(Display* display) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == CreateNotify) XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
    if (event.type == damageEvent + XDamageNotify)
        painted.insert(reinterpret_cast<XDamageNotifyEvent*>(&event)->drawable);
    return event;
}

// The next MapNotify of a top-level window on the display.
Window NextMap(Display* display) {
    for (;;) {
        const XEvent event = Next(display);
        if (event.type == MapNotify) return event.xmap.window;
    }
}

void WaitForPaint(Display* display, Window window) {
    while (!painted.count(window)) Next(display);
}

// Pings the window and waits until the answer comes back to the root window.
void Ping(Display* display, Window window) {
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping);
    event.xclient.data.l[1] = CurrentTime;
    event.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    for (;;) {
        const XEvent answer = Next(display);
        if (answer.type == ClientMessage && answer.xclient.message_type == protocols &&
            static_cast<Atom>(answer.xclient.data.l[0]) == ping &&
            static_cast<Window>(answer.xclient.data.l[2]) == window)
            return;
    }
}

void Key(Display* display, KeySym symbol, bool withAlt) {
    const KeyCode alt = XKeysymToKeycode(display, XK_Alt_L);
    const KeyCode key = XKeysymToKeycode(display, symbol);
    if (withAlt) XTestFakeKeyEvent(display, alt, True, 0);
    XTestFakeKeyEvent(display, key, True, 0);
    XTestFakeKeyEvent(display, key, False, 0);
    if (withAlt) XTestFakeKeyEvent(display, alt, False, 0);
    XFlush(display);
}

Run Start(Display* display, const char* program, bool openFile) {
    Run run;
    XSync(display, True);
    painted.clear();
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    const Window window = NextMap(display);
    run.mapped = MillisSince(start);
    WaitForPaint(display, window);
    Ping(display, window);
    run.free = MillisSince(start);
    if (openFile) {
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        const auto keys = Clock::now();
        Key(display, XK_f, true);
        Key(display, XK_o, false);
        // The File menu maps first, then the dialog.
        NextMap(display);
        const Window dialog = NextMap(display);
        run.open = MillisSince(keys);
        x11::AskToClose(display, dialog);
    }
    x11::AskToClose(display, window);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.peakKiB = usage.ru_maxrss;
    return run;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PROGRAM EMPTY_WINDOW [ROUNDS]\n", argv[0]);
        return 2;
    }
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 21;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    // Input-only windows cannot be watched, and short-lived ones may be gone:
    // those requests fail, harmlessly.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "the X server has no Damage extension\n");
        return 1;
    }
    // Maps of top-level windows, and the answers to pings, which come to the root
    // window for StructureNotify.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask | StructureNotifyMask);
    Start(display, argv[1], false);  // warms the disk cache for both
    Start(display, argv[2], false);
    std::vector<double> mapped, free, memory, programMapped, emptyMapped, programFree, opens, programKiB,
        emptyKiB;
    for (int i = 0; i < rounds; ++i) {
        // Taking turns, so that a busy moment weighs on both alike.
        const Run p = Start(display, argv[1], false);
        const Run e = Start(display, argv[2], false);
        mapped.push_back(p.mapped / e.mapped);
        free.push_back(p.free / e.free);
        memory.push_back(static_cast<double>(p.peakKiB) / static_cast<double>(e.peakKiB));
        programMapped.push_back(p.mapped);
        emptyMapped.push_back(e.mapped);
        programFree.push_back(p.free);
        programKiB.push_back(static_cast<double>(p.peakKiB));
        emptyKiB.push_back(static_cast<double>(e.peakKiB));
    }
    for (int i = 0; i < std::max(3, rounds / 3); ++i) opens.push_back(Start(display, argv[1], true).open);
    std::printf("medians of %d interleaved rounds\n", rounds);
    std::printf("  mapped:    program %.1f ms, empty window %.1f ms, ratio %.2f\n", Median(programMapped),
                Median(emptyMapped), Median(mapped));
    std::printf("  loop free: program %.1f ms, ratio %.2f\n", Median(programFree), Median(free));
    std::printf("  peak RSS:  program %.0f KiB, empty window %.0f KiB, ratio %.2f\n", Median(programKiB),
                Median(emptyKiB), Median(memory));
    std::printf("  first Open, keys to mapped dialog: %.1f ms\n", Median(opens));
    return 0;
}

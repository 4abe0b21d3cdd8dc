// Waits until a top-level window with the given title is mapped on the X display,
// then asks it to close the way a window manager's close button does.
// Exits 0 when the window was found and asked, 1 otherwise.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "x11_window.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TITLE SECONDS\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[2]));
    Window window = 0;
    while (!(window = x11::FindMapped(display, argv[1]))) {
        if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "no window titled %s was mapped\n", argv[1]);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::printf("window 0x%lx mapped\n", window);

    x11::AskToClose(display, window);
    XCloseDisplay(display);
    return 0;
}

// Cold start until the window is on the X display, for the program and for an
// empty Qt window in turn, with each run's peak memory.
// usage: startup_bench PROGRAM EMPTY_WINDOW [ROUNDS]   (needs DISPLAY)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "smoke/x11_window.h"

namespace {

using Clock = std::chrono::steady_clock;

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
        if (const Window window = x11::FindMapped(display, title)) {
            millis = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            x11::AskToClose(display, window);
        } else {
            usleep(500);
        }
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

// Reading a puzzle from a picture as the window does it: from a decoded
// screenshot on the clipboard, and from a 12-megapixel photo file, decoded
// and read. Besides the time, the memory a picture adds at its peak and what
// of it stays once the reading is done. Run the benchmarks in their order:
// the first loads the module.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <fstream>
#include <string>

#include "picture/pictures.h"
#include "ui/PictureInput.h"

namespace {

// A figure from /proc/self/status, in KiB.
long Status(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
    return -1;
}

// Starts the peak of the resident memory afresh from what is resident now.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

QImage Screenshot() { return pictures::PageImage(pictures::Pages().front()); }

// The first reading's memory is measured apart: the memory it frees stays
// with the allocator for the next, whose peak then adds little. The first
// picture of the run also loads the module, whose code and samples stay
// mapped from its file; what stays besides them is the anonymous part.
// The library calls each benchmark more than once; each keeps the figures
// of its first call.
struct First {
    double peakAdded = -1, kept = -1, keptAnonymous = -1;
};

void Read(benchmark::State& state, const auto& read, First& first) {
    if (first.peakAdded < 0) {
        const long before = Status("VmRSS"), anonymous = Status("RssAnon");
        ResetPeak();
        if (!read().board) state.SkipWithError("the picture was not read");
        first = {double(Status("VmHWM") - before) / 1024, double(Status("VmRSS") - before) / 1024,
                 double(Status("RssAnon") - anonymous) / 1024};
    }
    state.counters["first_peak_added_MiB"] = first.peakAdded;
    state.counters["first_kept_MiB"] = first.kept;
    state.counters["first_kept_anon_MiB"] = first.keptAnonymous;
    for (auto _ : state) benchmark::DoNotOptimize(read());
}

void PastedScreenshot(benchmark::State& state) {
    const QImage image = Screenshot();
    static First first;
    Read(state, [&] { return ReadPictureImage(image); }, first);
}
BENCHMARK(PastedScreenshot)->Unit(benchmark::kMillisecond);

// A photo of the page at 4000 × 3000, saved as a camera saves it.
void PhotoFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    const QImage photo = pictures::Photograph(Screenshot(), {"slant 15", 15, 4, 1.0, 4, 0.3, 90})
                             .scaled(4000, 3000, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!photo.save(path, "JPG", 90)) state.SkipWithError("the photo was not saved");
    const QByteArray name = QFile::encodeName(path);
    static First first;
    Read(state, [&] { return ReadPictureFile(name); }, first);
}
BENCHMARK(PhotoFile)->Unit(benchmark::kMillisecond);

// The same photo decoded already, as a clipboard would hold it.
void PastedPhoto(benchmark::State& state) {
    const QImage photo = pictures::Photograph(Screenshot(), {"slant 15", 15, 4, 1.0, 4, 0.3, 90})
                             .scaled(4000, 3000, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    static First first;
    Read(state, [&] { return ReadPictureImage(photo); }, first);
}
BENCHMARK(PastedPhoto)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

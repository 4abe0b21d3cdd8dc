// Reading a puzzle from a picture as the window does it: from a decoded
// screenshot on the clipboard, and from a 12-megapixel photo file, decoded
// and read. Besides the time, the memory a photo adds at its peak and what
// of it stays once the reading is done.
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

void Read(benchmark::State& state, const auto& read) {
    // The module is loaded and its samples learnt once, on the first picture.
    if (!read().board) state.SkipWithError("the picture was not read");
    long added = 0, kept = 0;
    for (auto _ : state) {
        const long before = Status("VmRSS");
        ResetPeak();
        const PictureReading reading = read();
        benchmark::DoNotOptimize(reading);
        added = std::max(added, Status("VmHWM") - before);
        kept = std::max(kept, Status("VmRSS") - before);
    }
    state.counters["peak_added_MiB"] = double(added) / 1024;
    state.counters["kept_MiB"] = double(kept) / 1024;
}

void PastedScreenshot(benchmark::State& state) {
    const QImage image = Screenshot();
    Read(state, [&] { return ReadPictureImage(image); });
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
    Read(state, [&] { return ReadPictureFile(name); });
}
BENCHMARK(PhotoFile)->Unit(benchmark::kMillisecond);

// The same photo decoded already, as a clipboard would hold it.
void PastedPhoto(benchmark::State& state) {
    const QImage photo = pictures::Photograph(Screenshot(), {"slant 15", 15, 4, 1.0, 4, 0.3, 90})
                             .scaled(4000, 3000, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    Read(state, [&] { return ReadPictureImage(photo); });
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

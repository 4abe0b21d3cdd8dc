#include "ProblemFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <array>

#include "ProblemFormat.h"

namespace problem_file {

bool HasProblemExtension(const QString& name) { return HasProblemExtension(name.toStdString()); }

QString WithProblemExtension(const QString& name) {
    if (HasProblemExtension(name)) return name;
    return name + QString::fromLatin1(kExtension.data(), static_cast<qsizetype>(kExtension.size()));
}

LoadResult LoadProblem(const QString& path, puzzle::Board& board) {
    if (!HasProblemExtension(path)) return LoadResult::WrongExtension;
    // A folder, a pipe or a device is no problem file, and a pipe would block.
    if (!QFileInfo(path).isFile()) return LoadResult::CannotOpen;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return LoadResult::CannotOpen;

    ProblemReader reader;
    std::array<char, 512> chunk;
    while (!reader.Done()) {
        const qint64 got = file.read(chunk.data(), chunk.size());
        if (got <= 0) break;
        reader.Feed(std::string_view(chunk.data(), static_cast<std::size_t>(got)));
    }
    return reader.TakeBoard(board) ? LoadResult::Loaded : LoadResult::Damaged;
}

SaveResult SaveProblem(const QString& path, const puzzle::Board& board) {
    QSaveFile file(path);
    // Unbuffered, a short write shows in write()'s result: a buffered one can be
    // cut off at commit without QSaveFile noticing, and the cut file replaces
    // the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return SaveResult::CannotOpen;
    const std::string bytes = FormatProblem(board);
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        file.cancelWriting();
        return SaveResult::WriteFailed;
    }
    return file.commit() ? SaveResult::Saved : SaveResult::WriteFailed;
}

}  // namespace problem_file

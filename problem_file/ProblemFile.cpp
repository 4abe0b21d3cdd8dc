#include "ProblemFile.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <utility>

#include "ProblemFormat.h"

namespace problem_file {

namespace {

// A file descriptor that closes itself.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { Reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return fd_; }
    bool Ok() const { return fd_ >= 0; }
    int Release() { return std::exchange(fd_, -1); }
    void Reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// While alive, a write past the file size limit fails with EFBIG instead of
// ending the program with SIGXFSZ.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored() { sigaction(SIGXFSZ, &ignore_, &previous_); }
    ~FileSizeSignalIgnored() { sigaction(SIGXFSZ, &previous_, nullptr); }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction ignore_ = [] {
        struct sigaction action {};
        action.sa_handler = SIG_IGN;
        return action;
    }();
    struct sigaction previous_ {};
};

bool WriteAllAt(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes a new file beside the old one and renames it over it, with the old
// file's owner and mode. Fails, leaving the old file untouched, wherever that
// is impossible: a folder that takes no new file, an owner this user cannot
// give, a hard link that a rename would split.
bool Replace(const QByteArray& target, const struct stat& old, const std::string& bytes) {
    if (old.st_nlink != 1) return false;
    // A short temporary name, so that a target whose name is near the limit
    // can still be replaced.
    const int slash = target.lastIndexOf('/');
    QByteArray temporary = (slash < 0 ? QByteArray() : target.left(slash + 1)) + ".npl-XXXXXX";
    Descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.Ok()) return false;
    const bool written = (old.st_uid == ::geteuid() && old.st_gid == ::getegid()) ||
                         ::fchown(fd.Get(), old.st_uid, old.st_gid) == 0;
    if (written && ::fchmod(fd.Get(), old.st_mode & 07777) == 0 && WriteAllAt(fd.Get(), bytes) &&
        ::fsync(fd.Get()) == 0 && ::close(fd.Release()) == 0 &&
        ::rename(temporary.constData(), target.constData()) == 0)
        return true;
    ::unlink(temporary.constData());
    return false;
}

// Writes the bytes over the open file itself. The space is taken first, so that
// a full disk or a size limit fails before a single old byte is overwritten.
bool WriteInPlace(int fd, const struct stat& old, const std::string& bytes) {
    const auto size = static_cast<off_t>(bytes.size());
    // The size limit stops a write at its offset, even over old bytes.
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        limit.rlim_cur < static_cast<rlim_t>(size))
        return false;
    if (old.st_size < size) {
        const int reserved = ::posix_fallocate(fd, 0, size);
        if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL) {
            // Undoes what the reservation grew; at worst zeros stay at the end.
            [[maybe_unused]] const bool restored = ::ftruncate(fd, old.st_size) == 0;
            return false;
        }
        if (reserved != 0 && ::ftruncate(fd, size) != 0) return false;
    }
    return WriteAllAt(fd, bytes) && ::ftruncate(fd, size) == 0 && ::fsync(fd) == 0;
}

}  // namespace

QString WithProblemExtension(const QString& name) {
    if (HasProblemExtension(name.toStdString())) return name;
    return name + QString::fromLatin1(kExtension.data(), static_cast<qsizetype>(kExtension.size()));
}

LoadResult LoadProblem(const QString& path, puzzle::Board& board) {
    if (!HasProblemExtension(path.toStdString())) return LoadResult::WrongExtension;
    // Opened without waiting, then checked: a pipe or a device put there at
    // any moment can neither block the window nor pass for a problem file.
    Descriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat info {};
    if (!fd.Ok() || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return LoadResult::CannotOpen;
    QFile file;
    if (!file.open(fd.Get(), QIODevice::ReadOnly)) return LoadResult::CannotOpen;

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
    const QByteArray name = QFile::encodeName(path);
    struct stat before {};
    const bool existed = ::stat(name.constData(), &before) == 0;
    // Opened as a text file is opened for writing, created if need be; but
    // neither emptied nor waited on, so that a failure further on leaves the
    // old file as it was and a pipe cannot block.
    Descriptor fd(::open(name.constData(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666));
    struct stat old {};
    if (!fd.Ok() || ::fstat(fd.Get(), &old) != 0) return SaveResult::CannotOpen;
    if (!S_ISREG(old.st_mode)) return SaveResult::CannotOpen;

    const std::string bytes = FormatProblem(board);
    FileSizeSignalIgnored noSignal;
    if (existed) {
        // The file a symbolic link leads to is the one replaced.
        const QByteArray target = QFile::encodeName(QFileInfo(path).canonicalFilePath());
        if (!target.isEmpty() && Replace(target, old, bytes)) return SaveResult::Saved;
        return WriteInPlace(fd.Get(), old, bytes) ? SaveResult::Saved : SaveResult::WriteFailed;
    }
    if (WriteInPlace(fd.Get(), old, bytes)) return SaveResult::Saved;
    ::unlink(name.constData());
    return SaveResult::WriteFailed;
}

}  // namespace problem_file

#include "ProblemFile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ProblemFormat.h"

// Every step works relative to a folder opened once, never on a path looked up
// again, so that a name or folder swapped by someone else meanwhile cannot
// redirect what is read, checked or replaced.

namespace problem_file {

namespace {

// A file descriptor that closes itself.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { Reset(); }
    Descriptor(Descriptor&& other) noexcept : fd_(other.Release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        Reset(other.Release());
        return *this;
    }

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

std::function<void()>& BeforePuttingInPlace() {
    static std::function<void()> hook;
    return hook;
}

constexpr int kMaxLinks = 40;  // as the kernel allows

// The name of an open descriptor under /proc, through which it can be opened
// again, linked or asked for its attributes without looking up its path.
using ProcName = std::array<char, 32>;
ProcName ProcNameOf(int fd) {
    ProcName name{};
    std::snprintf(name.data(), name.size(), "/proc/self/fd/%d", fd);
    return name;
}

bool HaveProc() {
    static const bool have = ::access("/proc/self/fd", X_OK) == 0;
    return have;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// An entry that the kernel's protected_symlinks and protected_regular rules
// would not trust, whether or not they are switched on: one in a sticky folder
// that everyone may write to, owned neither by this user nor by the folder's
// owner.
bool Untrusted(int folder, const struct stat& entry) {
    struct stat info {};
    if (::fstat(folder, &info) != 0) return true;
    const bool shared = (info.st_mode & S_ISVTX) && (info.st_mode & S_IWOTH);
    return shared && entry.st_uid != ::geteuid() && entry.st_uid != info.st_uid;
}

// A name in a folder that is held open.
struct Location {
    Descriptor folder;
    std::string name;
};

// Opens the folder part of path, relative to base, and keeps the last part.
bool Pin(int base, std::string_view path, Location& at) {
    const auto slash = path.rfind('/');
    const std::string folder =
        slash == std::string_view::npos ? "." : std::string(path.substr(0, slash == 0 ? 1 : slash));
    at.name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
    if (at.name.empty() || at.name == "." || at.name == "..") return false;
    at.folder.Reset(::openat(base, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return at.folder.Ok();
}

enum class Found { Entry, Missing, Refused };

// Follows the symbolic links at the name, reading each once and pinning the
// folder it leads to, until the name is no link. Then info holds the entry's
// own status, unless nothing is there.
Found Resolve(Location& at, struct stat& info) {
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        if (::fstatat(at.folder.Get(), at.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT ? Found::Missing : Found::Refused;
        if (!S_ISLNK(info.st_mode)) return Found::Entry;
        if (Untrusted(at.folder.Get(), info)) return Found::Refused;
        std::array<char, PATH_MAX> target;
        const ssize_t length = ::readlinkat(at.folder.Get(), at.name.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return Found::Refused;
        Location next;
        if (!Pin(at.folder.Get(), std::string_view(target.data(), static_cast<std::size_t>(length)), next))
            return Found::Refused;
        at = std::move(next);
    }
    return Found::Refused;  // a loop
}

// The regular file that info describes, held without opening it for real, so
// that a pipe or a device put there meanwhile is never opened; none if the
// name no longer leads to it.
Descriptor PinFile(const Location& at, const struct stat& info) {
    Descriptor file(::openat(at.folder.Get(), at.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat now {};
    if (!file.Ok() || ::fstat(file.Get(), &now) != 0 || !S_ISREG(now.st_mode) || !SameFile(now, info))
        return Descriptor();
    return file;
}

// Opens the pinned file for real, through /proc, which reaches that very file.
Descriptor Reopen(const Location& at, const Descriptor& file, const struct stat& info, int flags) {
    if (!file.Ok()) return Descriptor();
    if (HaveProc()) return Descriptor(::open(ProcNameOf(file.Get()).data(), flags | O_CLOEXEC | O_NOCTTY));
    // Without /proc the name is opened again, without waiting, and checked.
    Descriptor fd(
        ::openat(at.folder.Get(), at.name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat now {};
    if (!fd.Ok() || ::fstat(fd.Get(), &now) != 0 || !SameFile(now, info) ||
        ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK) != 0)
        return Descriptor();
    return fd;
}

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

// What stops a new file from being made in a folder, or from taking the old
// file's place: a reason of permission or of layout, where writing in place
// is what is left.
bool Refused(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// A name no other file in the folder is likely to have: ".npl-" and six
// letters or digits, short enough for a folder whose names are near the limit.
std::array<char, 12> TemporaryName() {
    static constexpr std::string_view kLetters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::array<unsigned char, 6> random{};
    if (::getrandom(random.data(), random.size(), 0) != static_cast<ssize_t>(random.size()))
        for (auto& byte : random) byte = static_cast<unsigned char>(std::rand());
    std::array<char, 12> name{'.', 'n', 'p', 'l', '-'};
    for (std::size_t i = 0; i < random.size(); ++i) name[5 + i] = kLetters[random[i] % kLetters.size()];
    return name;
}

// The new file, written before it has a place. Unnamed where the file system
// can make such files (and /proc can give it a name later); otherwise under a
// temporary name of its own, which is removed again unless it was put in place.
class NewFile {
public:
    // Makes the file in the folder; on failure errno says why.
    bool Make(int folder) {
        folder_ = folder;
        if (HaveProc()) {
            fd_.Reset(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
            if (fd_.Ok()) return true;
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
        }
        for (int attempt = 0; attempt < 100; ++attempt) {
            const auto name = TemporaryName();
            fd_.Reset(
                ::openat(folder, name.data(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0666));
            if (fd_.Ok()) {
                name_ = std::string(name.data());
                return true;
            }
            if (errno != EEXIST) return false;
        }
        return false;
    }
    ~NewFile() {
        if (!name_.empty()) ::unlinkat(folder_, name_.c_str(), 0);
    }

    int Fd() const { return fd_.Get(); }
    bool Named() const { return !name_.empty(); }
    const std::string& Name() const { return name_; }
    // It now is the file under another name; nothing is left to remove.
    void Placed() { name_.clear(); }

    bool WriteAndSync(const std::string& bytes) { return WriteAllAt(Fd(), bytes) && ::fsync(Fd()) == 0; }

private:
    Descriptor fd_;
    int folder_ = -1;
    std::string name_;
};

enum class Outcome { Done, Failed, Impossible };

std::vector<std::string> SplitNames(const std::vector<char>& list) {
    std::vector<std::string> names;
    for (std::size_t at = 0; at < list.size();) {
        names.emplace_back(list.data() + at);
        at += names.back().size() + 1;
    }
    return names;
}

// The names of a file's extended attributes, through fd or, when path is
// given, through that name; none where the file system has none.
bool AttributeNames(int fd, const char* path, std::vector<std::string>& names) {
    for (;;) {
        const ssize_t size = path ? ::listxattr(path, nullptr, 0) : ::flistxattr(fd, nullptr, 0);
        names.clear();
        if (size <= 0) return size == 0 || errno == ENOTSUP;
        std::vector<char> list(static_cast<std::size_t>(size));
        const ssize_t got =
            path ? ::listxattr(path, list.data(), list.size()) : ::flistxattr(fd, list.data(), list.size());
        if (got < 0 && errno == ERANGE) continue;  // grew meanwhile
        if (got < 0) return false;
        list.resize(static_cast<std::size_t>(got));
        names = SplitNames(list);
        return true;
    }
}

bool AttributeValue(const char* path, const std::string& name, std::vector<char>& value) {
    for (;;) {
        const ssize_t size = ::getxattr(path, name.c_str(), nullptr, 0);
        if (size < 0) return false;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::getxattr(path, name.c_str(), value.data(), value.size());
        if (got < 0 && errno == ERANGE) continue;
        if (got < 0) return false;
        value.resize(static_cast<std::size_t>(got));
        return true;
    }
}

// Gives the new file what the old one has besides its bytes: owner and group,
// mode, and the extended attributes, its ACL and security label among them.
// Where any of it cannot be given, the old file is better written in place.
Outcome CarryOver(int old, const struct stat& oldInfo, int made) {
    const ProcName oldName = ProcNameOf(old);
    std::vector<std::string> keep;
    std::vector<std::string> extra;
    if (!AttributeNames(-1, oldName.data(), keep) || !AttributeNames(made, nullptr, extra))
        return Outcome::Impossible;
    // What the folder's default ACL gave the new file and the old lacks.
    for (const std::string& name : extra)
        if (std::find(keep.begin(), keep.end(), name) == keep.end() &&
            ::fremovexattr(made, name.c_str()) != 0)
            return Outcome::Impossible;
    struct stat info {};
    if (::fstat(made, &info) != 0) return Outcome::Failed;
    if ((info.st_uid != oldInfo.st_uid || info.st_gid != oldInfo.st_gid) &&
        ::fchown(made, oldInfo.st_uid, oldInfo.st_gid) != 0)
        return errno == EPERM ? Outcome::Impossible : Outcome::Failed;
    // After the owner, which would clear the set-id bits; before the ACL, which
    // sets the group bits to its mask.
    if (::fchmod(made, oldInfo.st_mode & 07777) != 0) return Outcome::Failed;
    std::vector<char> value;
    for (const std::string& name : keep)
        if (!AttributeValue(oldName.data(), name, value) ||
            ::fsetxattr(made, name.c_str(), value.data(), value.size(), 0) != 0)
            return Outcome::Impossible;
    return Outcome::Done;
}

// How the step that puts the new file in place ended.
enum Commit : int { kCommitted = 0, kNameChanged = 1, kCommitRefused = 2, kCommitFailed = 3 };

// Puts the new file in place of the old one, if the name still refers to the
// old one. This runs in a child process that shares the program's memory
// (vfork), and the program waits for it: if the program is ended meanwhile,
// the child still finishes, so the new file never stays behind under a
// temporary name. Only system calls are made in the child.
int PutInPlace(const Location& at, const struct stat& old, NewFile& made) {
    const ProcName source = ProcNameOf(made.Fd());
    std::array<std::array<char, 12>, 8> names;
    for (auto& name : names) name = TemporaryName();
    const int folder = at.folder.Get();
    const char* target = at.name.c_str();
    const char* named = made.Named() ? made.Name().c_str() : nullptr;

    const pid_t child = ::vfork();
    if (child == 0) {
        struct stat now {};
        if (::fstatat(folder, target, &now, AT_SYMLINK_NOFOLLOW) != 0 || !SameFile(now, old))
            _exit(kNameChanged);
        const char* from = named;
        for (std::size_t i = 0; !from && i < names.size(); ++i) {
            if (::linkat(AT_FDCWD, source.data(), folder, names[i].data(), AT_SYMLINK_FOLLOW) == 0)
                from = names[i].data();
            else if (errno != EEXIST)
                _exit(Refused(errno) ? kCommitRefused : kCommitFailed);
        }
        if (!from) _exit(kCommitFailed);
        if (::renameat(folder, from, folder, target) == 0) _exit(kCommitted);
        const int error = errno;
        if (from != named) ::unlinkat(folder, from, 0);
        _exit(Refused(error) ? kCommitRefused : kCommitFailed);
    }
    if (child < 0) return kCommitFailed;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return kCommitFailed;
    const int result = WIFEXITED(status) ? WEXITSTATUS(status) : kCommitFailed;
    if (result == kCommitted) made.Placed();
    return result;
}

// Makes what was put into the folder last through a power loss.
bool SyncFolder(int folder) {
    Descriptor readable(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A folder this user may not list cannot be opened to be synced.
    if (!readable.Ok()) return errno == EACCES;
    return ::fsync(readable.Get()) == 0;
}

// Replaces the old file, pinned, with a complete new one that has all the old
// one has.
Outcome Replace(const Location& at, const Descriptor& file, const struct stat& old,
                const std::string& bytes) {
    if (old.st_nlink != 1) return Outcome::Impossible;  // a rename would split the links
    if (!HaveProc()) return Outcome::Impossible;        // no way to read the attributes
    NewFile made;
    if (!made.Make(at.folder.Get())) return Refused(errno) ? Outcome::Impossible : Outcome::Failed;
    if (const Outcome carried = CarryOver(file.Get(), old, made.Fd()); carried != Outcome::Done)
        return carried;
    if (!made.WriteAndSync(bytes)) return Outcome::Failed;
    if (BeforePuttingInPlace()) BeforePuttingInPlace()();
    switch (PutInPlace(at, old, made)) {
        case kCommitted:
            return SyncFolder(at.folder.Get()) ? Outcome::Done : Outcome::Failed;
        case kCommitRefused:
            return Outcome::Impossible;
        default:
            return Outcome::Failed;
    }
}

// Writes the bytes over the old file itself. The space is taken first, so that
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

// A file where none was: it appears under its name complete or not at all, and
// never in place of a file that someone else made there meanwhile.
SaveResult SaveNew(const Location& at, const std::string& bytes) {
    NewFile made;
    if (!made.Make(at.folder.Get())) return SaveResult::CannotOpen;
    if (!made.WriteAndSync(bytes)) return SaveResult::WriteFailed;
    if (BeforePuttingInPlace()) BeforePuttingInPlace()();
    const int folder = at.folder.Get();
    bool placed = false;
    if (!made.Named()) {
        placed =
            ::linkat(AT_FDCWD, ProcNameOf(made.Fd()).data(), folder, at.name.c_str(), AT_SYMLINK_FOLLOW) == 0;
    } else if (::renameat2(folder, made.Name().c_str(), folder, at.name.c_str(), RENAME_NOREPLACE) == 0) {
        placed = true;
        made.Placed();
    } else if (errno == EINVAL) {
        // A file system without RENAME_NOREPLACE: a second link, which fails
        // just the same when the name is taken; the temporary name then goes.
        placed = ::linkat(folder, made.Name().c_str(), folder, at.name.c_str(), 0) == 0;
    }
    return placed && SyncFolder(folder) ? SaveResult::Saved : SaveResult::WriteFailed;
}

// The regular file at path, or the one a link there leads to, opened to read.
Descriptor OpenForReading(const QByteArray& path) {
    Location at;
    struct stat info {};
    if (!Pin(AT_FDCWD, path.toStdString(), at) || Resolve(at, info) != Found::Entry || !S_ISREG(info.st_mode))
        return Descriptor();
    return Reopen(at, PinFile(at, info), info, O_RDONLY);
}

}  // namespace

namespace testing {

void SetBeforePuttingInPlace(std::function<void()> hook) { BeforePuttingInPlace() = std::move(hook); }

}  // namespace testing

QString WithProblemExtension(const QString& name) {
    if (HasProblemExtension(name.toStdString())) return name;
    return name + QString::fromLatin1(kExtension.data(), static_cast<qsizetype>(kExtension.size()));
}

LoadResult LoadProblem(const QByteArray& path, puzzle::Board& board) {
    if (!HasProblemExtension(std::string_view(path.constData(), static_cast<std::size_t>(path.size()))))
        return LoadResult::WrongExtension;
    const Descriptor fd = OpenForReading(path);
    if (!fd.Ok()) return LoadResult::CannotOpen;

    ProblemReader reader;
    std::array<char, 512> chunk;
    while (!reader.Done()) {
        const ssize_t got = ::read(fd.Get(), chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) continue;
        // A failing disk is no damaged file: the board stays as it was.
        if (got < 0) return LoadResult::CannotOpen;
        if (got == 0) break;
        reader.Feed(std::string_view(chunk.data(), static_cast<std::size_t>(got)));
    }
    return reader.TakeBoard(board) ? LoadResult::Loaded : LoadResult::Damaged;
}

LoadResult LoadText(const QByteArray& path, std::string& text) {
    const Descriptor fd = OpenForReading(path);
    if (!fd.Ok()) return LoadResult::CannotOpen;
    text.clear();
    std::array<char, 65536> chunk;
    for (;;) {
        const ssize_t got = ::read(fd.Get(), chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return LoadResult::CannotOpen;
        if (got == 0) return LoadResult::Loaded;
        if (static_cast<long>(text.size()) + got > kMostTextBytes) return LoadResult::Damaged;
        text.append(chunk.data(), static_cast<std::size_t>(got));
    }
}

SaveResult SaveProblem(const QByteArray& path, const puzzle::Board& board) {
    const std::string bytes = FormatProblem(board);
    FileSizeSignalIgnored noSignal;
    Location at;
    struct stat old {};
    if (!Pin(AT_FDCWD, path.toStdString(), at)) return SaveResult::CannotOpen;
    switch (Resolve(at, old)) {
        case Found::Refused:
            return SaveResult::CannotOpen;
        case Found::Missing:
            return SaveNew(at, bytes);
        case Found::Entry:
            break;
    }
    if (!S_ISREG(old.st_mode) || Untrusted(at.folder.Get(), old)) return SaveResult::CannotOpen;
    // A name that no longer leads to what was just looked at is someone
    // else's doing, as one swapped later is.
    const Descriptor file = PinFile(at, old);
    if (!file.Ok()) return SaveResult::WriteFailed;
    switch (Replace(at, file, old, bytes)) {
        case Outcome::Done:
            return SaveResult::Saved;
        case Outcome::Failed:
            return SaveResult::WriteFailed;
        case Outcome::Impossible:
            break;
    }
    const Descriptor fd = Reopen(at, file, old, O_WRONLY);
    if (!fd.Ok()) return SaveResult::CannotOpen;
    return WriteInPlace(fd.Get(), old, bytes) ? SaveResult::Saved : SaveResult::WriteFailed;
}

}  // namespace problem_file

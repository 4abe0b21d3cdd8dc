#include "filesystem.h"

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "problem_file/ProblemFormat.h"
#include "support/boards.h"

namespace filesystem {

void EnterPrivateMountNamespace() {
    if (geteuid() != 0) return;
    if (unshare(CLONE_NEWNS) == 0) mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
}

ReadOnlyFolder::ReadOnlyFolder(const QString& path) : path_(path) {
    const QByteArray native = QFile::encodeName(path);
    if (geteuid() != 0) {
        ok_ = QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
        why_ = ok_ ? QStringLiteral("permissions r-x") : QStringLiteral("chmod failed");
        return;
    }
    if (mount(native.constData(), native.constData(), nullptr, MS_BIND, nullptr) != 0) {
        why_ = QStringLiteral("bind mount refused: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    mounted_ = true;
    if (mount(nullptr, native.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        why_ = QStringLiteral("read-only remount refused: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    ok_ = true;
    why_ = QStringLiteral("read-only bind mount");
}

ReadOnlyFolder::~ReadOnlyFolder() {
    if (mounted_)
        umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
    else if (geteuid() != 0)
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

FileSizeLimit::FileSizeLimit(long bytes, bool ignoreSignal) : ignored_(ignoreSignal) {
    if (ignored_) previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    previous_ = static_cast<long>(limit.rlim_cur);
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(previous_);
    setrlimit(RLIMIT_FSIZE, &limit);
    if (ignored_) std::signal(SIGXFSZ, previousHandler_);
}

int RunInChild(bool asNobody, int (*work)(void*), void* context) {
    const pid_t child = fork();
    if (child == 0) {
        if (asNobody && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(125);
        // Nothing a test runs here may wait for ever.
        alarm(20);
        _exit(work(context));
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

QByteArray ExampleBytes(int n) {
    return QByteArray::fromStdString(problem_file::FormatProblem(boards::Example(n)));
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}

}  // namespace filesystem

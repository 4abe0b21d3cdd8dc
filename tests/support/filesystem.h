#pragma once

#include <QByteArray>
#include <QString>

namespace filesystem {

// Moves this process into a mount namespace of its own where it can, so that a
// test's mounts are seen by nobody else. Call before any thread starts.
void EnterPrivateMountNamespace();

// A folder that this process cannot write into, also as root: a read-only bind
// mount of itself where mounting is allowed, else plain permissions (which stop
// anyone but root). Why() says which, or why neither worked.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool Ok() const { return ok_; }
    const QString& Why() const { return why_; }

private:
    QString path_;
    bool ok_ = false;
    bool mounted_ = false;
    QString why_;
};

// While alive, no file this process writes can grow past the given size; the
// write that would cross it fails (EFBIG) instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    long previous_;
    void (*previousHandler_)(int);
};

// The bytes a save of built-in example n (from 1) writes.
QByteArray ExampleBytes(int n);

QByteArray ReadAll(const QString& path);
void WriteAll(const QString& path, const QByteArray& bytes);

}  // namespace filesystem

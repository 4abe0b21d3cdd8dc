#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>

#include "problem_file/ProblemFile.h"
#include "problem_file/ProblemFormat.h"
#include "puzzle/examples.h"
#include "support/boards.h"
#include "support/filesystem.h"

namespace {

using problem_file::LoadResult;
using problem_file::SaveResult;
using puzzle::Board;

class ProblemFileTest : public testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// Names that trip code which formats, splits or re-encodes a path on its way to
// the file system.
TEST_F(ProblemFileTest, SavesAndLoadsUnderAnyName) {
    for (const QString& name :
         {QStringLiteral("plain.npl"), QStringLiteral("with spaces.npl"), QStringLiteral("問題　例題１.npl"),
          QStringLiteral("-leading-dash.npl"), QStringLiteral("%1 %s %n.npl"),
          QStringLiteral("back\\slash.npl"), QStringLiteral("line\nbreak\ttab.npl"),
          QStringLiteral("#hash?query.npl"), QStringLiteral(".npl")}) {
        ASSERT_EQ(problem_file::SaveProblem(Path(name), boards::Example(3)), SaveResult::Saved)
            << name.toStdString();
        EXPECT_EQ(filesystem::ReadAll(Path(name)), filesystem::ExampleBytes(3)) << name.toStdString();
        Board board{};
        EXPECT_EQ(problem_file::LoadProblem(Path(name), board), LoadResult::Loaded) << name.toStdString();
        EXPECT_EQ(board, boards::Example(3)) << name.toStdString();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 9)
        << "a name was written elsewhere";
}

TEST_F(ProblemFileTest, RefusesWhatIsNoReadableProblemFile) {
    struct Refusal {
        const char* name;
        LoadResult result;
    };
    QDir(dir.path()).mkdir(QStringLiteral("folder.npl"));
    ASSERT_EQ(mkfifo(QFile::encodeName(Path("pipe.npl")).constData(), 0600), 0);
    filesystem::WriteAll(Path("upper.NPL"), filesystem::ExampleBytes(1));
    for (const auto& r :
         {Refusal{"missing.npl", LoadResult::CannotOpen}, Refusal{"folder.npl", LoadResult::CannotOpen},
          Refusal{"pipe.npl", LoadResult::CannotOpen}, Refusal{"upper.NPL", LoadResult::WrongExtension}}) {
        Board board = boards::Example(2);
        EXPECT_EQ(problem_file::LoadProblem(Path(r.name), board), r.result) << r.name;
        EXPECT_EQ(board, boards::Example(2)) << r.name << ": the board changed";
    }
}

TEST_F(ProblemFileTest, DamagedFileClearsTheBoard) {
    filesystem::WriteAll(Path("short.npl"), QByteArray(80, '1'));
    Board board = boards::Example(2);
    EXPECT_EQ(problem_file::LoadProblem(Path("short.npl"), board), LoadResult::Damaged);
    EXPECT_EQ(board, Board{});
}

// The bytes this process has read through read() and its kin so far.
long long BytesReadSoFar() {
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
    return -1;
}

TEST_F(ProblemFileTest, ReadsOnlyTheStartOfAHugeFile) {
    filesystem::WriteAll(Path("huge.npl"), filesystem::ExampleBytes(5) + QByteArray(32 * 1024 * 1024, 'x'));
    Board board{};
    const long long before = BytesReadSoFar();
    if (before < 0) GTEST_SKIP() << "no /proc/self/io here";
    EXPECT_EQ(problem_file::LoadProblem(Path("huge.npl"), board), LoadResult::Loaded);
    const long long read = BytesReadSoFar() - before;
    EXPECT_EQ(board, boards::Example(5));
    // One small chunk of the file, plus the reading of /proc/self/io itself.
    EXPECT_LT(read, 64 * 1024) << "read " << read << " bytes of a 32 MiB file";
}

TEST_F(ProblemFileTest, ReplacingKeepsTheOldPermissions) {
    const QString path = Path("kept.npl");
    filesystem::WriteAll(path, "old");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    ASSERT_EQ(problem_file::SaveProblem(path, boards::Example(1)), SaveResult::Saved);
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(filesystem::ReadAll(path), filesystem::ExampleBytes(1));
}

// A parent that is a regular file stops everyone, root included.
TEST_F(ProblemFileTest, SaveUnderAFileInsteadOfAFolderCannotOpen) {
    filesystem::WriteAll(Path("plain"), "x");
    EXPECT_EQ(problem_file::SaveProblem(Path("plain/inside.npl"), boards::Example(1)),
              SaveResult::CannotOpen);
}

TEST_F(ProblemFileTest, SaveIntoAReadOnlyFolderLeavesTheOldFile) {
    const QString folder = Path("locked");
    QDir(dir.path()).mkdir(QStringLiteral("locked"));
    const QString target = folder + QStringLiteral("/old.npl");
    filesystem::WriteAll(target, "old contents");
    filesystem::ReadOnlyFolder locked(folder);
    if (!locked.Ok()) GTEST_SKIP() << locked.Why().toStdString();
    EXPECT_EQ(problem_file::SaveProblem(target, boards::Example(1)), SaveResult::CannotOpen)
        << locked.Why().toStdString();
    EXPECT_EQ(filesystem::ReadAll(target), QByteArray("old contents"));
}

// The size limit makes the kernel cut the write off after 40 bytes, as a full
// disk would.
TEST_F(ProblemFileTest, WriteFailingHalfwayLeavesTheOldFileWhole) {
    const QString target = Path("whole.npl");
    filesystem::WriteAll(target, filesystem::ExampleBytes(2));
    SaveResult result;
    {
        filesystem::FileSizeLimit limit(40);
        result = problem_file::SaveProblem(target, boards::Example(1));
    }
    EXPECT_EQ(result, SaveResult::WriteFailed);
    EXPECT_EQ(filesystem::ReadAll(target), filesystem::ExampleBytes(2));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("whole.npl")})
        << "the unfinished new file was left behind";
}

// Saves where replacing the file is impossible, would change what the file is,
// or must fail. Each runs in a child process, as nobody where root would pass a
// permission check, so that a signal or a hang ends only the row.
struct SaveFault {
    const char* name;
    bool asNobody;   // the save runs as nobody, the setting up as root
    long sizeLimit;  // 0: none
    SaveResult expected;
};

void PrintTo(const SaveFault& f, std::ostream* os) { *os << f.name; }

class SaveFaultTest : public testing::TestWithParam<SaveFault> {
protected:
    void SetUp() override {
        if (GetParam().asNobody && geteuid() != 0)
            GTEST_SKIP() << "needs root to set up another user's files";
        // The test's folder is root's; nobody may pass through it.
        ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0711), 0);
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    QByteArray Native(const QString& name) const { return QFile::encodeName(Path(name)); }
    // A folder that belongs to the user the save runs as.
    void MakeOwnFolder(const QString& name, mode_t mode) {
        ASSERT_TRUE(QDir(dir.path()).mkdir(name));
        if (GetParam().asNobody) {
            ASSERT_EQ(chown(Native(name).constData(), filesystem::kNobody, filesystem::kNobody), 0);
        }
        ASSERT_EQ(chmod(Native(name).constData(), mode), 0);
    }
    void Own(const QString& name, uid_t user, mode_t mode) {
        ASSERT_EQ(lchown(Native(name).constData(), user, user), 0);
        ASSERT_EQ(chmod(Native(name).constData(), mode), 0);
    }
    struct stat Stat(const QString& name) const {
        struct stat info {};
        lstat(Native(name).constData(), &info);
        return info;
    }

    // Saves example 1 at target the way the row says; returns the result, or
    // -1 when the child did not finish.
    int Save(const QString& target) {
        struct Context {
            QString target;
            long sizeLimit;
        } context{target, GetParam().sizeLimit};
        const int status = filesystem::RunInChild(
            GetParam().asNobody,
            [](void* raw) {
                auto* c = static_cast<Context*>(raw);
                // The signal keeps its default here: a save that lets it through
                // ends the child, and the row fails.
                std::unique_ptr<filesystem::FileSizeLimit> limit;
                if (c->sizeLimit) limit = std::make_unique<filesystem::FileSizeLimit>(c->sizeLimit, false);
                return static_cast<int>(problem_file::SaveProblem(c->target, boards::Example(1)));
            },
            &context);
        EXPECT_LT(status, 100) << "the save was ended by signal " << status - 128;
        return status;
    }

    QTemporaryDir dir;
    const QByteArray kOld = filesystem::ExampleBytes(2);
    const QByteArray kNew = filesystem::ExampleBytes(1);
};

bool ProtectedRegular() {
    QFile sysctl(QStringLiteral("/proc/sys/fs/protected_regular"));
    return sysctl.open(QIODevice::ReadOnly) && sysctl.readAll().trimmed().toInt() > 0;
}

TEST_P(SaveFaultTest, KeepsWhatTheFileIs) {
    const SaveFault& f = GetParam();
    const std::string row = f.name;
    const uid_t user = f.asNobody ? filesystem::kNobody : geteuid();
    QString target = QStringLiteral("file.npl");
    SaveResult expected = f.expected;
    // What must be true afterwards besides the result and the bytes.
    std::function<void()> check = [] {};

    if (row == "WritableFileInReadOnlyFolder") {
        MakeOwnFolder(QStringLiteral("ro"), 0755);
        target = QStringLiteral("ro/file.npl");
        filesystem::WriteAll(Path(target), kOld);
        Own(target, user, 0644);
        ASSERT_EQ(chmod(Native(QStringLiteral("ro")).constData(), 0555), 0);
        const ino_t inode = Stat(target).st_ino;
        check = [&, inode] { EXPECT_EQ(Stat(target).st_ino, inode); };
    } else if (row == "NameOfTheLongestLength" || row == "NameOneByteTooLong") {
        const int length = row == "NameOfTheLongestLength" ? 255 : 256;
        target = QString(length - 4, u'n') + QStringLiteral(".npl");
        if (row == "NameOfTheLongestLength") filesystem::WriteAll(Path(target), kOld);
    } else if (row == "OtherUsersFileInStickyFolder") {
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("tmp")));
        ASSERT_EQ(chmod(Native(QStringLiteral("tmp")).constData(), 01777), 0);
        target = QStringLiteral("tmp/root.npl");
        filesystem::WriteAll(Path(target), kOld);
        Own(target, 0, 0666);
        // Where the kernel protects such files, they cannot be opened with
        // O_CREAT; elsewhere the file is written over and stays root's.
        if (!ProtectedRegular()) expected = SaveResult::Saved;
        check = [&] { EXPECT_EQ(Stat(target).st_uid, 0u); };
    } else if (row == "HardLinkStaysJoined") {
        filesystem::WriteAll(Path(target), kOld);
        ASSERT_EQ(link(Native(target).constData(), Native(QStringLiteral("other.npl")).constData()), 0);
        check = [&] {
            EXPECT_EQ(filesystem::ReadAll(Path(QStringLiteral("other.npl"))), kNew);
            EXPECT_EQ(Stat(target).st_ino, Stat(QStringLiteral("other.npl")).st_ino);
        };
    } else if (row == "OwnerAndModeStay") {
        filesystem::WriteAll(Path(target), kOld);
        Own(target, filesystem::kNobody, 0444);
        check = [&] {
            EXPECT_EQ(Stat(target).st_uid, filesystem::kNobody);
            EXPECT_EQ(Stat(target).st_gid, filesystem::kNobody);
            EXPECT_EQ(Stat(target).st_mode & 07777, 0444u);
        };
    } else if (row == "FifoIsRefusedWithoutWaiting") {
        ASSERT_EQ(mkfifo(Native(target).constData(), 0666), 0);
        check = [&] { EXPECT_TRUE(S_ISFIFO(Stat(target).st_mode)); };
    } else if (row == "DeviceIsRefused") {
        // A twin of /dev/null of the test's own: a broken save must not be
        // able to replace the system's.
        if (mknod(Native(target).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            GTEST_SKIP() << "mknod needs root";
        check = [&] { EXPECT_TRUE(S_ISCHR(Stat(target).st_mode)) << "the device was replaced"; };
    } else if (row == "SymlinkLoopIsRefused") {
        ASSERT_EQ(symlink("loop.npl", Native(target).constData()), 0);
        ASSERT_EQ(symlink("file.npl", Native(QStringLiteral("loop.npl")).constData()), 0);
        check = [&] { EXPECT_TRUE(S_ISLNK(Stat(target).st_mode)); };
    } else if (row == "SymlinkLeadsToItsFile") {
        filesystem::WriteAll(Path(QStringLiteral("real.npl")), kOld);
        ASSERT_EQ(symlink("real.npl", Native(target).constData()), 0);
        check = [&] {
            EXPECT_TRUE(S_ISLNK(Stat(target).st_mode));
            EXPECT_EQ(filesystem::ReadAll(Path(QStringLiteral("real.npl"))), kNew);
        };
    } else if (row == "SizeLimitBelowTheFile") {
        filesystem::WriteAll(Path(target), kOld);
    } else if (row == "SizeLimitBelowANewFile") {
        check = [&] { EXPECT_FALSE(QFileInfo::exists(Path(target))) << "a cut new file was left"; };
    } else {
        FAIL() << "no setting up for " << row;
    }

    // Only a regular file is read: a pipe would keep the reader waiting.
    const auto contents = [&] {
        return QFileInfo(Path(target)).isFile() ? filesystem::ReadAll(Path(target)) : QByteArray("(no file)");
    };
    const QByteArray before = contents();
    EXPECT_EQ(Save(Path(target)), static_cast<int>(expected));
    EXPECT_EQ(contents(), expected == SaveResult::Saved ? kNew : before)
        << (expected == SaveResult::Saved ? "the new board was not written" : "the old file changed");
    check();
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    EXPECT_TRUE(left.filter(QStringLiteral(".npl-")).isEmpty()) << "a temporary file was left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Saves, SaveFaultTest,
    testing::Values(SaveFault{"WritableFileInReadOnlyFolder", true, 0, SaveResult::Saved},
                    SaveFault{"NameOfTheLongestLength", false, 0, SaveResult::Saved},
                    SaveFault{"NameOneByteTooLong", false, 0, SaveResult::CannotOpen},
                    SaveFault{"OtherUsersFileInStickyFolder", true, 0, SaveResult::CannotOpen},
                    SaveFault{"HardLinkStaysJoined", false, 0, SaveResult::Saved},
                    SaveFault{"OwnerAndModeStay", false, 0, SaveResult::Saved},
                    SaveFault{"FifoIsRefusedWithoutWaiting", false, 0, SaveResult::CannotOpen},
                    SaveFault{"DeviceIsRefused", false, 0, SaveResult::CannotOpen},
                    SaveFault{"SymlinkLoopIsRefused", false, 0, SaveResult::CannotOpen},
                    SaveFault{"SymlinkLeadsToItsFile", false, 0, SaveResult::Saved},
                    SaveFault{"SizeLimitBelowTheFile", false, 40, SaveResult::WriteFailed},
                    SaveFault{"SizeLimitBelowANewFile", false, 40, SaveResult::WriteFailed}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

int main(int argc, char** argv) {
    filesystem::EnterPrivateMountNamespace();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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
          QStringLiteral("-leading-dash.npl"), QStringLiteral("%1 %s %n.npl"), QStringLiteral("back\\slash.npl"),
          QStringLiteral("line\nbreak\ttab.npl"), QStringLiteral("#hash?query.npl"), QStringLiteral(".npl")}) {
        ASSERT_EQ(problem_file::SaveProblem(Path(name), boards::Example(3)), SaveResult::Saved) << name.toStdString();
        EXPECT_EQ(filesystem::ReadAll(Path(name)), filesystem::ExampleBytes(3)) << name.toStdString();
        Board board{};
        EXPECT_EQ(problem_file::LoadProblem(Path(name), board), LoadResult::Loaded) << name.toStdString();
        EXPECT_EQ(board, boards::Example(3)) << name.toStdString();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 9) << "a name was written elsewhere";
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
    EXPECT_EQ(problem_file::SaveProblem(Path("plain/inside.npl"), boards::Example(1)), SaveResult::CannotOpen);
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

}  // namespace

int main(int argc, char** argv) {
    filesystem::EnterPrivateMountNamespace();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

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

// A name that is not UTF-8 reaches its own file, and only that one.
TEST_F(ProblemFileTest, NamesAreTheFileSystemsBytes) {
    const QByteArray name = QFile::encodeName(dir.path()) + "/\xff\xfe \xe3\x81.npl";
    ASSERT_EQ(problem_file::SaveProblem(name, boards::Example(4)), SaveResult::Saved);
    Board board{};
    EXPECT_EQ(problem_file::LoadProblem(name, board), LoadResult::Loaded);
    EXPECT_EQ(board, boards::Example(4));
    const std::vector<std::string> names = filesystem::EntryNames(dir.path());
    EXPECT_EQ(names, std::vector<std::string>{"\xff\xfe \xe3\x81.npl"});
}

// The user's files, a folder for them and a folder of everyone's, as a row of
// the tables below needs them; each row runs in a child process, as nobody
// where root would pass a permission check, so that a signal or a hang ends
// only the row.
struct Scene {
    QString dir;
    bool asNobody = false;
    QString target = QStringLiteral("file.npl");
    SaveResult expected = SaveResult::Saved;
    // What must be true afterwards besides the result and the bytes.
    std::function<void()> check = [] {};
    // What happens to the name in the saving process once the new file is
    // written; the target's bytes are then the row's own to check.
    std::function<void()> race;

    uid_t Saver() const { return asNobody ? filesystem::kNobody : geteuid(); }
    QString Path(const QString& name) const { return dir + u'/' + name; }
    QByteArray Native(const QString& name) const { return QFile::encodeName(Path(name)); }
    // A folder that belongs to the user the save runs as.
    void MakeOwnFolder(const QString& name, mode_t mode) const {
        ASSERT_TRUE(QDir(dir).mkdir(name));
        ASSERT_EQ(chown(Native(name).constData(), Saver(), Saver()), 0);
        ASSERT_EQ(chmod(Native(name).constData(), mode), 0);
    }
    // A folder that everyone may write to and that only owners may clean, as /tmp.
    void MakeSharedFolder(const QString& name) const {
        ASSERT_TRUE(QDir(dir).mkdir(name));
        ASSERT_EQ(chmod(Native(name).constData(), 01777), 0);
    }
    void Own(const QString& name, uid_t user, mode_t mode) const {
        ASSERT_EQ(lchown(Native(name).constData(), user, user), 0);
        if (!S_ISLNK(Stat(name).st_mode)) {
            ASSERT_EQ(chmod(Native(name).constData(), mode), 0);
        }
    }
    struct stat Stat(const QString& name) const {
        struct stat info {};
        lstat(Native(name).constData(), &info);
        return info;
    }
};

// Another user than root and nobody, for what belongs to neither.
constexpr uid_t kDaemon = 1;

using Arrange = void (*)(Scene&);

struct SaveFault {
    const char* name;
    bool asNobody;   // the save runs as nobody, the setting up as root
    long sizeLimit;  // 0: none
    SaveResult expected;
    Arrange arrange;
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

    // Saves example 1 at target the way the row says; returns the result, or
    // -1 when the child did not finish.
    int Save(const Scene& scene) {
        struct Context {
            QString target;
            long sizeLimit;
            const std::function<void()>* race;
        } context{scene.Path(scene.target), GetParam().sizeLimit, &scene.race};
        const int status = filesystem::RunInChild(
            GetParam().asNobody,
            [](void* raw) {
                auto* c = static_cast<Context*>(raw);
                if (*c->race) problem_file::testing::SetBeforePuttingInPlace(*c->race);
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
};

const QByteArray kOld = filesystem::ExampleBytes(2);
const QByteArray kNew = filesystem::ExampleBytes(1);

TEST_P(SaveFaultTest, KeepsWhatTheFileIs) {
    Scene scene;
    scene.dir = dir.path();
    scene.asNobody = GetParam().asNobody;
    scene.expected = GetParam().expected;
    GetParam().arrange(scene);
    if (HasFatalFailure() || IsSkipped()) return;

    // Only a regular file is read: a pipe would keep the reader waiting.
    const auto contents = [&] {
        const QString path = scene.Path(scene.target);
        return QFileInfo(path).isFile() ? filesystem::ReadAll(path) : QByteArray("(no file)");
    };
    const QByteArray before = contents();
    EXPECT_EQ(Save(scene), static_cast<int>(scene.expected));
    if (scene.expected == SaveResult::Saved) {
        EXPECT_EQ(contents(), kNew) << "the new board was not written";
    } else if (!scene.race) {
        EXPECT_EQ(contents(), before) << "the old file changed";
    }
    scene.check();
    QStringList left;
    QDirIterator files(dir.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) left << files.next();
    EXPECT_TRUE(left.filter(QStringLiteral(".npl-")).isEmpty())
        << "a temporary file was left behind: " << left.join(u' ').toStdString();
}

// Where the file's own folder takes no new file, the file is written in place.
void WritableFileInReadOnlyFolder(Scene& s) {
    s.MakeOwnFolder(QStringLiteral("ro"), 0755);
    s.target = QStringLiteral("ro/file.npl");
    filesystem::WriteAll(s.Path(s.target), kOld);
    s.Own(s.target, s.Saver(), 0644);
    ASSERT_EQ(chmod(s.Native(QStringLiteral("ro")).constData(), 0555), 0);
    const ino_t inode = s.Stat(s.target).st_ino;
    s.check = [s, inode] { EXPECT_EQ(s.Stat(s.target).st_ino, inode); };
}

void NameOfTheLongestLength(Scene& s) {
    s.target = QString(251, u'n') + QStringLiteral(".npl");
    filesystem::WriteAll(s.Path(s.target), kOld);
}

void NameOneByteTooLong(Scene& s) { s.target = QString(252, u'n') + QStringLiteral(".npl"); }

// A file of the folder's owner in a folder of everyone's, as root's in /tmp:
// written in place, and it stays root's.
void FolderOwnersFileInSharedFolder(Scene& s) {
    s.MakeSharedFolder(QStringLiteral("tmp"));
    s.target = QStringLiteral("tmp/root.npl");
    filesystem::WriteAll(s.Path(s.target), kOld);
    s.Own(s.target, 0, 0666);
    s.check = [s] { EXPECT_EQ(s.Stat(s.target).st_uid, 0u); };
}

// Anyone else's file there may have been put in the user's way.
void OtherUsersFileInSharedFolder(Scene& s) {
    s.MakeSharedFolder(QStringLiteral("tmp"));
    s.target = QStringLiteral("tmp/daemon.npl");
    filesystem::WriteAll(s.Path(s.target), kOld);
    s.Own(s.target, kDaemon, 0666);
}

// And so may a symbolic link there, even one that leads to the user's own file.
void OtherUsersSymlinkInSharedFolder(Scene& s) {
    s.MakeSharedFolder(QStringLiteral("tmp"));
    filesystem::WriteAll(s.Path(QStringLiteral("mine.npl")), kOld);
    s.Own(QStringLiteral("mine.npl"), s.Saver(), 0644);
    s.target = QStringLiteral("tmp/link.npl");
    ASSERT_EQ(symlink("../mine.npl", s.Native(s.target).constData()), 0);
    s.Own(s.target, kDaemon, 0);
    s.check = [s] {
        EXPECT_EQ(filesystem::ReadAll(s.Path(QStringLiteral("mine.npl"))), kOld);
        EXPECT_TRUE(S_ISLNK(s.Stat(s.target).st_mode));
    };
}

void HardLinkStaysJoined(Scene& s) {
    filesystem::WriteAll(s.Path(s.target), kOld);
    ASSERT_EQ(link(s.Native(s.target).constData(), s.Native(QStringLiteral("other.npl")).constData()), 0);
    s.check = [s] {
        EXPECT_EQ(filesystem::ReadAll(s.Path(QStringLiteral("other.npl"))), kNew);
        EXPECT_EQ(s.Stat(s.target).st_ino, s.Stat(QStringLiteral("other.npl")).st_ino);
    };
}

void OwnerAndModeStay(Scene& s) {
    filesystem::WriteAll(s.Path(s.target), kOld);
    s.Own(s.target, filesystem::kNobody, 0444);
    s.check = [s] {
        EXPECT_EQ(s.Stat(s.target).st_uid, filesystem::kNobody);
        EXPECT_EQ(s.Stat(s.target).st_gid, filesystem::kNobody);
        EXPECT_EQ(s.Stat(s.target).st_mode & 07777, 0444u);
    };
}

// In a folder whose new files take its group, the file keeps its own.
void GroupStaysInSetgidFolder(Scene& s) {
    ASSERT_TRUE(QDir(s.dir).mkdir(QStringLiteral("team")));
    ASSERT_EQ(chown(s.Native(QStringLiteral("team")).constData(), 0, filesystem::kNobody), 0);
    ASSERT_EQ(chmod(s.Native(QStringLiteral("team")).constData(), 02775), 0);
    s.target = QStringLiteral("team/file.npl");
    filesystem::WriteAll(s.Path(s.target), kOld);
    ASSERT_EQ(chown(s.Native(s.target).constData(), 0, 0), 0);
    ASSERT_EQ(chmod(s.Native(s.target).constData(), 0640), 0);
    const ino_t inode = s.Stat(s.target).st_ino;
    s.check = [s, inode] {
        EXPECT_NE(s.Stat(s.target).st_ino, inode) << "not replaced, so not what this row is about";
        EXPECT_EQ(s.Stat(s.target).st_gid, 0u) << "the folder's group can read it now";
        EXPECT_EQ(s.Stat(s.target).st_mode & 07777, 0640u);
    };
}

// The ACL and the other extended attributes travel to the new file: the
// group bits of the mode are the ACL's mask there, and must stay so.
void AclAndAttributesStay(Scene& s) {
    s.MakeOwnFolder(QStringLiteral("own"), 0755);
    s.target = QStringLiteral("own/file.npl");
    filesystem::WriteAll(s.Path(s.target), kOld);
    s.Own(s.target, s.Saver(), 0640);
    const QByteArray file = s.Native(s.target);
    if (std::system(("setfacl -m u:daemon:rw,g::---,m::rw '" + file + "'").constData()) != 0 ||
        std::system(("setfattr -n user.origin -v 例題２ '" + file + "'").constData()) != 0)
        GTEST_SKIP() << "no ACLs or user attributes here";
    const auto attributes = filesystem::Attributes(file);
    ASSERT_EQ(attributes.count("system.posix_acl_access"), 1u);
    const struct stat before = s.Stat(s.target);
    s.check = [s, file, attributes, before] {
        EXPECT_NE(s.Stat(s.target).st_ino, before.st_ino) << "not replaced, so not what this row is about";
        EXPECT_EQ(s.Stat(s.target).st_mode, before.st_mode);
        EXPECT_EQ(filesystem::Attributes(file), attributes);
    };
}

void FifoIsRefusedWithoutWaiting(Scene& s) {
    ASSERT_EQ(mkfifo(s.Native(s.target).constData(), 0666), 0);
    s.check = [s] { EXPECT_TRUE(S_ISFIFO(s.Stat(s.target).st_mode)); };
}

// A reader waiting for a writer to open the pipe must go on waiting: the save
// never opens it.
void FifoWithAWaitingReader(Scene& s) {
    ASSERT_EQ(mkfifo(s.Native(s.target).constData(), 0666), 0);
    auto partner = std::make_shared<filesystem::PipePartner>(s.Path(s.target), O_RDONLY);
    ASSERT_TRUE(partner->Waiting());
    s.check = [partner] { EXPECT_TRUE(partner->StillUnopened()) << "the pipe was opened"; };
}

void DeviceIsRefused(Scene& s) {
    // A twin of /dev/null of the test's own: a broken save must not be able
    // to replace the system's.
    if (mknod(s.Native(s.target).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "mknod needs root";
    s.check = [s] { EXPECT_TRUE(S_ISCHR(s.Stat(s.target).st_mode)) << "the device was replaced"; };
}

void SymlinkLoopIsRefused(Scene& s) {
    ASSERT_EQ(symlink("loop.npl", s.Native(s.target).constData()), 0);
    ASSERT_EQ(symlink("file.npl", s.Native(QStringLiteral("loop.npl")).constData()), 0);
    s.check = [s] { EXPECT_TRUE(S_ISLNK(s.Stat(s.target).st_mode)); };
}

void SymlinkLeadsToItsFile(Scene& s) {
    filesystem::WriteAll(s.Path(QStringLiteral("real.npl")), kOld);
    ASSERT_EQ(symlink("real.npl", s.Native(s.target).constData()), 0);
    s.check = [s] {
        EXPECT_TRUE(S_ISLNK(s.Stat(s.target).st_mode));
        EXPECT_EQ(filesystem::ReadAll(s.Path(QStringLiteral("real.npl"))), kNew);
    };
}

void SizeLimitBelowTheFile(Scene& s) { filesystem::WriteAll(s.Path(s.target), kOld); }

void SizeLimitBelowANewFile(Scene& s) {
    s.check = [s] { EXPECT_FALSE(QFileInfo::exists(s.Path(s.target))) << "a cut new file was left"; };
}

// A disk too full for the new file: the old one is not written over instead,
// where a failure half-way would leave it cut.
void FullDisk(Scene& s) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting needs root";
    const QString folder = QStringLiteral("small");
    ASSERT_TRUE(QDir(s.dir).mkdir(folder));
    ASSERT_EQ(mount("tmpfs", s.Native(folder).constData(), "tmpfs", 0, "size=8k"), 0);
    s.target = QStringLiteral("small/file.npl");
    filesystem::WriteAll(s.Path(s.target), kOld);
    // The rest of the space goes to another file.
    QFile filler(s.Path(QStringLiteral("small/filler")));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    while (filler.write(QByteArray(4096, 'f')) > 0) {
    }
    filler.close();
    s.expected = SaveResult::WriteFailed;
    s.check = [s] { umount2(s.Native(QStringLiteral("small")).constData(), MNT_DETACH); };
}

// A failing save through a link that leads nowhere leaves the link, and no
// file where it leads.
void SizeLimitThroughADanglingSymlink(Scene& s) {
    ASSERT_EQ(symlink("gone.npl", s.Native(s.target).constData()), 0);
    s.check = [s] {
        EXPECT_TRUE(S_ISLNK(s.Stat(s.target).st_mode)) << "the link was removed";
        EXPECT_FALSE(QFileInfo::exists(s.Path(QStringLiteral("gone.npl")))) << "an empty file was left";
    };
}

// A step of a race in the saving child, where a failed assertion would go
// unseen: the child ends by a signal instead, and the row fails.
void Must(int result) {
    if (result != 0) std::abort();
}

// Someone who may write in the folder swaps the name while root saves there:
// what the name leads to afterwards is untouched, and nothing else changes.
void RaceScene(Scene& s) {
    s.MakeOwnFolder(QStringLiteral("shared"), 0755);
    ASSERT_EQ(chown(s.Native(QStringLiteral("shared")).constData(), filesystem::kNobody, filesystem::kNobody),
              0);
    s.target = QStringLiteral("shared/file.npl");
    filesystem::WriteAll(s.Path(s.target), kOld);
    s.Own(s.target, 0, 0600);
    // Root's own file in a folder only root may enter.
    ASSERT_TRUE(QDir(s.dir).mkdir(QStringLiteral("private")));
    ASSERT_EQ(chmod(s.Native(QStringLiteral("private")).constData(), 0700), 0);
    filesystem::WriteAll(s.Path(QStringLiteral("private/victim.npl")), "secret");
    s.Own(QStringLiteral("private/victim.npl"), 0, 0600);
    s.expected = SaveResult::WriteFailed;
    const auto victim = [s] {
        EXPECT_EQ(filesystem::ReadAll(s.Path(QStringLiteral("private/victim.npl"))), QByteArray("secret"));
        EXPECT_EQ(s.Stat(QStringLiteral("private/victim.npl")).st_uid, 0u);
        EXPECT_EQ(s.Stat(QStringLiteral("private/victim.npl")).st_mode & 07777, 0600u);
    };
    s.check = victim;
}

void RaceNameBecomesASymlink(Scene& s) {
    RaceScene(s);
    s.race = [s] {
        const QByteArray swap = s.Native(QStringLiteral("shared/swap"));
        Must(symlink(s.Native(QStringLiteral("private/victim.npl")).constData(), swap.constData()));
        Must(rename(swap.constData(), s.Native(s.target).constData()));
    };
    s.check = [s, victim = s.check] {
        victim();
        EXPECT_TRUE(S_ISLNK(s.Stat(s.target).st_mode)) << "the swapped-in link was replaced";
    };
}

void RaceNameBecomesAnotherFile(Scene& s) {
    RaceScene(s);
    s.race = [s] {
        const QString swap = QStringLiteral("shared/swap");
        filesystem::WriteAll(s.Path(swap), "theirs");
        Must(chown(s.Native(swap).constData(), filesystem::kNobody, filesystem::kNobody));
        Must(chmod(s.Native(swap).constData(), 0666));
        Must(rename(s.Native(swap).constData(), s.Native(s.target).constData()));
    };
    s.check = [s, victim = s.check] {
        victim();
        EXPECT_EQ(filesystem::ReadAll(s.Path(s.target)), QByteArray("theirs"));
        EXPECT_EQ(s.Stat(s.target).st_uid, filesystem::kNobody);
        EXPECT_EQ(s.Stat(s.target).st_mode & 07777, 0666u);
    };
}

void RaceNameRemoved(Scene& s) {
    RaceScene(s);
    s.race = [s] { Must(unlink(s.Native(s.target).constData())); };
    s.check = [s, victim = s.check] {
        victim();
        EXPECT_FALSE(QFileInfo::exists(s.Path(s.target))) << "a file appeared where the name was removed";
    };
}

// A file made under the name while a new one is written is not replaced.
void RaceNewNameTaken(Scene& s) {
    s.expected = SaveResult::WriteFailed;
    s.race = [s] { filesystem::WriteAll(s.Path(s.target), "theirs"); };
    s.check = [s] { EXPECT_EQ(filesystem::ReadAll(s.Path(s.target)), QByteArray("theirs")); };
}

INSTANTIATE_TEST_SUITE_P(
    Saves, SaveFaultTest,
    testing::Values(
        SaveFault{"WritableFileInReadOnlyFolder", true, 0, SaveResult::Saved, WritableFileInReadOnlyFolder},
        SaveFault{"NameOfTheLongestLength", false, 0, SaveResult::Saved, NameOfTheLongestLength},
        SaveFault{"NameOneByteTooLong", false, 0, SaveResult::CannotOpen, NameOneByteTooLong},
        SaveFault{"FolderOwnersFileInSharedFolder", true, 0, SaveResult::Saved,
                  FolderOwnersFileInSharedFolder},
        SaveFault{"OtherUsersFileInSharedFolder", true, 0, SaveResult::CannotOpen,
                  OtherUsersFileInSharedFolder},
        SaveFault{"OtherUsersSymlinkInSharedFolder", true, 0, SaveResult::CannotOpen,
                  OtherUsersSymlinkInSharedFolder},
        SaveFault{"OtherUsersSymlinkInSharedFolderAsRoot", false, 0, SaveResult::CannotOpen,
                  OtherUsersSymlinkInSharedFolder},
        SaveFault{"HardLinkStaysJoined", false, 0, SaveResult::Saved, HardLinkStaysJoined},
        SaveFault{"OwnerAndModeStay", false, 0, SaveResult::Saved, OwnerAndModeStay},
        SaveFault{"GroupStaysInSetgidFolder", false, 0, SaveResult::Saved, GroupStaysInSetgidFolder},
        SaveFault{"AclAndAttributesStay", true, 0, SaveResult::Saved, AclAndAttributesStay},
        SaveFault{"AclAndAttributesStayAsRoot", false, 0, SaveResult::Saved, AclAndAttributesStay},
        SaveFault{"FifoIsRefusedWithoutWaiting", false, 0, SaveResult::CannotOpen,
                  FifoIsRefusedWithoutWaiting},
        SaveFault{"FifoWithAWaitingReader", false, 0, SaveResult::CannotOpen, FifoWithAWaitingReader},
        SaveFault{"DeviceIsRefused", false, 0, SaveResult::CannotOpen, DeviceIsRefused},
        SaveFault{"SymlinkLoopIsRefused", false, 0, SaveResult::CannotOpen, SymlinkLoopIsRefused},
        SaveFault{"SymlinkLeadsToItsFile", false, 0, SaveResult::Saved, SymlinkLeadsToItsFile},
        SaveFault{"SizeLimitBelowTheFile", false, 40, SaveResult::WriteFailed, SizeLimitBelowTheFile},
        SaveFault{"SizeLimitBelowANewFile", false, 40, SaveResult::WriteFailed, SizeLimitBelowANewFile},
        SaveFault{"SizeLimitThroughADanglingSymlink", false, 40, SaveResult::WriteFailed,
                  SizeLimitThroughADanglingSymlink},
        SaveFault{"FullDisk", false, 0, SaveResult::WriteFailed, FullDisk},
        SaveFault{"RaceNameBecomesASymlink", false, 0, SaveResult::WriteFailed, RaceNameBecomesASymlink},
        SaveFault{"RaceNameBecomesAnotherFile", false, 0, SaveResult::WriteFailed,
                  RaceNameBecomesAnotherFile},
        SaveFault{"RaceNameRemoved", false, 0, SaveResult::WriteFailed, RaceNameRemoved},
        SaveFault{"RaceNewNameTaken", false, 0, SaveResult::WriteFailed, RaceNewNameTaken}),
    [](const auto& info) { return std::string(info.param.name); });

// Opens that must fail without a trace: the board stays as it was.
struct LoadFault {
    const char* name;
    bool asNobody;
    Arrange arrange;
};

void PrintTo(const LoadFault& f, std::ostream* os) { *os << f.name; }

class LoadFaultTest : public testing::TestWithParam<LoadFault> {
protected:
    void SetUp() override {
        if (GetParam().asNobody && geteuid() != 0)
            GTEST_SKIP() << "needs root to set up another user's files";
        ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0711), 0);
    }
    QTemporaryDir dir;
};

// Reading the start of the program's own memory fails as a failing disk does.
void ReadError(Scene& s) { ASSERT_EQ(symlink("/proc/self/mem", s.Native(s.target).constData()), 0); }

// A writer waiting for a reader to open the pipe must go on waiting.
void FifoWithAWaitingWriter(Scene& s) {
    ASSERT_EQ(mkfifo(s.Native(s.target).constData(), 0666), 0);
    auto partner = std::make_shared<filesystem::PipePartner>(s.Path(s.target), O_WRONLY);
    ASSERT_TRUE(partner->Waiting());
    s.check = [partner] { EXPECT_TRUE(partner->StillUnopened()) << "the pipe was opened"; };
}

// The save row's folder and link, to a file that would load.
void OtherUsersSymlinkToAFile(Scene& s) {
    OtherUsersSymlinkInSharedFolder(s);
    s.check = [] {};
}

TEST_P(LoadFaultTest, CannotOpenAndKeepsTheBoard) {
    Scene scene;
    scene.dir = dir.path();
    scene.asNobody = GetParam().asNobody;
    GetParam().arrange(scene);
    if (HasFatalFailure() || IsSkipped()) return;
    QString path = scene.Path(scene.target);
    const int status = filesystem::RunInChild(
        GetParam().asNobody,
        [](void* raw) {
            Board board = boards::Example(3);
            const LoadResult result = problem_file::LoadProblem(*static_cast<const QString*>(raw), board);
            return result == LoadResult::CannotOpen && board == boards::Example(3)
                       ? 0
                       : 1 + static_cast<int>(result);
        },
        &path);
    EXPECT_EQ(status, 0) << (status > 0 && status < 100
                                 ? "the result was LoadResult " + std::to_string(status - 1)
                                 : "ended by signal " + std::to_string(status - 128));
    scene.check();
}

INSTANTIATE_TEST_SUITE_P(
    Opens, LoadFaultTest,
    testing::Values(LoadFault{"ReadError", false, ReadError},
                    LoadFault{"FifoWithAWaitingWriter", false, FifoWithAWaitingWriter},
                    LoadFault{"OtherUsersSymlinkInSharedFolder", true, OtherUsersSymlinkToAFile},
                    LoadFault{"OtherUsersSymlinkInSharedFolderAsRoot", false, OtherUsersSymlinkToAFile}),
    [](const auto& info) { return std::string(info.param.name); });

// A save killed at any moment leaves the old file or the new one, whole, and
// nothing else in the folder.
TEST_F(ProblemFileTest, ASaveKilledAtAnyMomentLeavesOneWholeFile) {
    const QString target = Path(QStringLiteral("file.npl"));
    const Board kept[] = {boards::Example(1), boards::Example(2), boards::Example(3)};
    ASSERT_EQ(problem_file::SaveProblem(target, kept[0]), SaveResult::Saved);
    // What a killed save had started on its own finishes in a child of ours.
    filesystem::Subreaper reaper;
    std::mt19937 random(20261216);
    std::set<int> seen;
    for (int round = 0; round < 300; ++round) {
        struct Context {
            QString target;
            const Board* kept;
            long killAfterNs;
        } context{target, kept, std::uniform_int_distribution<long>(0, 3'000'000)(random)};
        const int status = filesystem::RunInChild(
            false,
            [](void* raw) -> int {
                auto* c = static_cast<Context*>(raw);
                filesystem::KillSelfAfter(c->killAfterNs);
                for (int n = 1;; ++n) problem_file::SaveProblem(c->target, c->kept[1 + n % 2]);
            },
            &context);
        ASSERT_EQ(status, 128 + SIGKILL);
        reaper.ReapAll();
        ASSERT_EQ(filesystem::EntryNames(dir.path()), std::vector<std::string>{"file.npl"})
            << "round " << round;
        Board loaded{};
        ASSERT_EQ(problem_file::LoadProblem(target, loaded), LoadResult::Loaded) << "round " << round;
        const auto which = std::find(std::begin(kept), std::end(kept), loaded) - std::begin(kept);
        ASSERT_LT(which, 3) << "round " << round << ": a board that was never saved\n"
                            << boards::Picture(loaded);
        seen.insert(static_cast<int>(which));
    }
    // The kills must have come both before and after a save put its file in place.
    EXPECT_GE(seen.size(), 2u);
}

}  // namespace

int main(int argc, char** argv) {
    filesystem::EnterPrivateMountNamespace();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// Open and Save through the window, with the file dialogs and the message boxes
// answered by the test.
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>
#include <map>

#include "file_dialog.h"
#include "messages.h"
#include "modal.h"
#include "problem_file/ProblemFormat.h"
#include "puzzle/examples.h"
#include "support/boards.h"
#include "support/filesystem.h"
#include "window_fixture.h"

namespace {

class FileTest : public WindowTest {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }

    // Chooses path in the file dialog that the item opens (or cancels it when
    // path is empty) and answers any box after it; returns every box's text.
    QStringList Run(const char* item, const QString& path) {
        ModalAnswerer answerer([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog) return ModalAnswerer::PressEnter(modal);
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            EXPECT_TRUE(name->text().isEmpty()) << "the dialog did not start with an empty name";
            if (path.isEmpty()) return dialog->reject();
            ChooseFile(dialog, path);
        });
        Item(item)->trigger();
        EXPECT_GE(answerer.Seen().size(), 1u) << "no dialog opened";
        if (!answerer.Seen().empty()) {
            const char* dialog = std::string_view(item) == "mnuFileOpen" ? "dlgOpen" : "dlgSave";
            EXPECT_EQ(answerer.Seen()[0].objectName, QString::fromLatin1(dialog));
        }
        return answerer.Messages();
    }

    QTemporaryDir dir;
};

TEST_F(FileTest, SavedExampleHasItsRowsAndOpensBackTheSame) {
    Item("mnuExample1")->trigger();
    const auto example = form->Board;
    EXPECT_TRUE(Run("mnuFileSave", Path("one.npl")).isEmpty());
    const QByteArray saved = filesystem::ReadAll(Path("one.npl"));
    EXPECT_EQ(saved.left(9), QByteArray("060809030"));
    EXPECT_EQ(saved.right(9), QByteArray("080607010"));
    EXPECT_EQ(saved.size(), 81);
    EXPECT_EQ(form->Board, example) << "saving changed the board";

    Click("btnClear");
    EXPECT_TRUE(Run("mnuFileOpen", Path("one.npl")).isEmpty());
    EXPECT_EQ(form->Board, example);
}

TEST_F(FileTest, SolverResultsAreSavedLikeGivens) {
    Item("mnuExample6")->trigger();
    Click("btnExecute");
    Run("mnuFileSave", Path("solved.npl"));
    const QByteArray saved = filesystem::ReadAll(Path("solved.npl"));
    EXPECT_EQ(saved.size(), 81);
    EXPECT_FALSE(saved.contains('0'));
}

TEST_F(FileTest, SaveAddsTheExtensionOnlyWhenMissing) {
    struct Case {
        const char* chosen;
        const char* written;
    };
    for (const auto& c : {Case{"noext", "noext.npl"}, Case{"exact.npl", "exact.npl"},
                          Case{"UPPER.NPL", "UPPER.NPL.npl"}, Case{"名前 付き", "名前 付き.npl"}}) {
        const QString chosen = Path(QString::fromUtf8(c.chosen));
        EXPECT_TRUE(Run("mnuFileSave", chosen).isEmpty()) << c.chosen;
        EXPECT_EQ(filesystem::ReadAll(Path(QString::fromUtf8(c.written))).size(), 81) << c.chosen;
        if (QString::fromUtf8(c.chosen) != QString::fromUtf8(c.written)) {
            EXPECT_FALSE(QFileInfo::exists(chosen)) << c.chosen;
        }
    }
}

TEST_F(FileTest, SaveOverwritesWithoutAsking) {
    filesystem::WriteAll(Path("there.npl"), "old");
    Item("mnuExample2")->trigger();
    EXPECT_TRUE(Run("mnuFileSave", Path("there")).isEmpty());
    EXPECT_EQ(filesystem::ReadAll(Path("there.npl")), filesystem::ExampleBytes(2));
}

TEST_F(FileTest, OpenRefusalsLeaveTheBoard) {
    filesystem::WriteAll(Path("upper.NPL"), filesystem::ExampleBytes(1));
    struct Case {
        const char* name;
        QString message;
    };
    for (const auto& c : {Case{"upper.NPL", kWrongExtension}, Case{"missing.npl", kCannotOpen}}) {
        Item("mnuExample4")->trigger();
        EXPECT_EQ(Run("mnuFileOpen", Path(c.name)), QStringList{c.message}) << c.name;
        EXPECT_EQ(boards::ToText(form->Board), puzzle::ExampleProblems[3]) << c.name;
    }
}

TEST_F(FileTest, DamagedFileLeavesAnEmptyBoardOnScreen) {
    filesystem::WriteAll(Path("short.npl"), filesystem::ExampleBytes(1).left(80));
    Item("mnuExample4")->trigger();
    EXPECT_EQ(Run("mnuFileOpen", Path("short.npl")), QStringList{kDamaged});
    EXPECT_EQ(form->Board, puzzle::Board{});
    // The picture was redrawn: nothing but white is left inside the cells.
    const QImage shown = Shown();
    const qreal ratio = Image()->devicePixelRatioF();
    for (int x = 0; x < shown.width(); ++x) {
        for (int y = 0; y < shown.height(); ++y) {
            if (IsGridLine(static_cast<int>(x / ratio)) || IsGridLine(static_cast<int>(y / ratio))) continue;
            ASSERT_EQ(shown.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
        }
    }
}

TEST_F(FileTest, CancelChangesNothing) {
    Item("mnuExample5")->trigger();
    const auto before = form->Board;
    EXPECT_TRUE(Run("mnuFileOpen", QString()).isEmpty());
    EXPECT_TRUE(Run("mnuFileSave", QString()).isEmpty());
    EXPECT_EQ(form->Board, before);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(FileTest, SaveIntoAReadOnlyFolderKeepsTheOldFile) {
    QDir(dir.path()).mkdir(QStringLiteral("locked"));
    const QString target = Path("locked/kept.npl");
    filesystem::WriteAll(target, filesystem::ExampleBytes(7));
    filesystem::ReadOnlyFolder locked(Path("locked"));
    if (!locked.Ok()) GTEST_SKIP() << locked.Why().toStdString();
    Item("mnuExample1")->trigger();
    EXPECT_EQ(Run("mnuFileSave", target), QStringList{kCannotOpen}) << locked.Why().toStdString();
    EXPECT_EQ(filesystem::ReadAll(target), filesystem::ExampleBytes(7));
}

// The file size limit cuts the write off after 40 bytes, as a full disk would.
TEST_F(FileTest, WriteFailureIsReportedAndTheOldFileStays) {
    filesystem::WriteAll(Path("kept.npl"), filesystem::ExampleBytes(8));
    Item("mnuExample1")->trigger();
    QStringList messages;
    {
        filesystem::FileSizeLimit limit(40);
        messages = Run("mnuFileSave", Path("kept.npl"));
    }
    EXPECT_EQ(messages, QStringList{kWriteFailed});
    EXPECT_EQ(filesystem::ReadAll(Path("kept.npl")), filesystem::ExampleBytes(8));
}

TEST_F(FileTest, DialogsOfferOneFilterAndSpeakJapanese) {
    for (const char* item : {"mnuFileOpen", "mnuFileSave"}) {
        QStringList buttons;
        bool seen = false;
        // The dialog lives only while it is shown, so it is read then.
        ModalAnswerer answerer([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr) << item;
            seen = true;
            EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("ナンプレ問題ファイル(*.npl)")})
                << item;
            EXPECT_TRUE(dialog->defaultSuffix().isEmpty()) << item;
            EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog)) << item;
            EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite)) << item;
            for (auto* box : modal->findChildren<QDialogButtonBox*>())
                for (auto* button : box->buttons()) buttons << button->text();
            dialog->reject();
        });
        Item(item)->trigger();
        EXPECT_TRUE(seen) << item;
        EXPECT_TRUE(buttons.contains(QStringLiteral("キャンセル"))) << buttons.join(u',').toStdString();
    }
}

// A user types a whole path at once into a dialog that has not yet read its
// folder and presses Enter: once the folder has been read after the dialog
// closed (or the reading was dropped with the dialog), no list of the name
// completer may come up over the window.
TEST_F(FileTest, NothingOfTheDialogStaysAfterItCloses) {
    QDir(dir.path()).mkdir(QStringLiteral("x"));
    for (const char* name : {"rowdup.npl", "rowdup2.npl", "row.npl"})
        filesystem::WriteAll(Path(QStringLiteral("x/") + QString::fromLatin1(name)),
                             filesystem::ExampleBytes(1));
    for (const char* item : {"mnuFileOpen", "mnuFileSave"}) {
        const QString typed = Path(QStringLiteral("x/rowdup.npl"));
        std::unique_ptr<QSignalSpy> loaded;
        QPointer<QFileSystemModel> model;
        ModalAnswerer answerer([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog) return ModalAnswerer::PressEnter(modal);
            model = dialog->findChild<QFileSystemModel*>();
            loaded = std::make_unique<QSignalSpy>(model.data(), &QFileSystemModel::directoryLoaded);
            ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isActiveWindow(); }));
            TypeName(dialog, typed);
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
            ASSERT_FALSE(dialog->isVisible()) << item << ": Enter did not close the dialog";
        });
        Item(item)->trigger();
        ASSERT_NE(loaded, nullptr) << item;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            if (!model) return true;
            for (const auto& args : *loaded)
                if (QDir::cleanPath(args.at(0).toString()) == QDir::cleanPath(Path(QStringLiteral("x"))))
                    return true;
            return false;
        })) << item
            << ": the folder was never read";
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << item;
        for (QWidget* top : QApplication::topLevelWidgets())
            EXPECT_FALSE(top->isVisible() && top != form.get())
                << item << ": " << top->metaObject()->className() << " on screen";
        // The next click on the board counts, delivered as the window system does.
        form->Board = puzzle::Board{};
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                          Image()->mapTo(form.get(), QPoint(45, 45)));
        EXPECT_EQ(form->Board[1][1], 1) << item << ": the click on the board was swallowed";
    }
}

// The suite runs under the C locale: the list must still be Japanese, and no
// header or cell cut short.
TEST_F(FileTest, FileListIsJapaneseAndShownInFull) {
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    filesystem::WriteAll(Path("one.npl"), filesystem::ExampleBytes(1));
    std::map<QString, QStringList> rows;
    QStringList cut;
    ModalAnswerer answerer([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->setViewMode(QFileDialog::Detail);
        dialog->setDirectory(dir.path());
        auto* details = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(details, nullptr);
        QAbstractItemModel* shown = details->model();
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown->rowCount(details->rootIndex()) == 2; }));
        for (int row = 0; row < 2; ++row) {
            QStringList cells;
            for (int column = 0; column < 4; ++column) {
                const QModelIndex cell = shown->index(row, column, details->rootIndex());
                cells << cell.data().toString();
                if (details->visualRect(cell).width() < details->sizeHintForIndex(cell).width())
                    cut << cells.back();
            }
            rows[cells[0]] = cells;
        }
        QHeaderView* header = details->header();
        for (int column = 0; column < 4; ++column) {
            const QString title = shown->headerData(column, Qt::Horizontal).toString();
            if (header->sectionSize(column) < header->fontMetrics().horizontalAdvance(title)) cut << title;
            if (header->sectionViewportPosition(column) + header->sectionSize(column) >
                header->viewport()->width())
                cut << title + QStringLiteral(" (off screen)");
        }
        auto* places = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
        for (int row = 0; places && row < places->model()->rowCount(); ++row) {
            const QModelIndex place = places->model()->index(row, 0);
            if (places->visualRect(place).right() > places->viewport()->width() ||
                places->viewport()->width() < places->sizeHintForIndex(place).width())
                cut << place.data().toString();
        }
        dialog->reject();
    });
    Item("mnuFileOpen")->trigger();
    ASSERT_EQ(rows.count(QStringLiteral("sub")), 1u);
    ASSERT_EQ(rows.count(QStringLiteral("one.npl")), 1u);
    EXPECT_EQ(rows[QStringLiteral("sub")][2], QStringLiteral("フォルダー"));
    EXPECT_EQ(rows[QStringLiteral("one.npl")][1], QStringLiteral("81 バイト"));
    const QRegularExpression japaneseDate(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{1,2}:\\d{2}$"));
    for (const auto& [name, cells] : rows)
        EXPECT_TRUE(japaneseDate.match(cells[3]).hasMatch())
            << name.toStdString() << ": " << cells[3].toStdString();
    for (const QString& type : {rows[QStringLiteral("one.npl")][2]})
        EXPECT_TRUE(
            type.contains(QRegularExpression(QStringLiteral("[\\x{3040}-\\x{30ff}\\x{4e00}-\\x{9fff}]"))))
            << "the type is not Japanese: " << type.toStdString();
    EXPECT_TRUE(cut.isEmpty()) << "cut short: " << cut.join(u',').toStdString();
}

}  // namespace

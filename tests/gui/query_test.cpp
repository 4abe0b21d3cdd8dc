// The board queried by ear, its candidates marked, and puzzles in the forms of
// other programs: copied out as rows, and opened from their files.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTemporaryDir>
#include <QToolTip>
#include <QUrl>

#include "messages.h"
#include "modal.h"
#include "puzzle/text.h"
#include "support/boards.h"
#include "support/filesystem.h"
#include "window_fixture.h"

namespace {

using puzzle::Board;

class QueryTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Activate();
        form->Board = boards::Example(1);
        form->DrawBoard();
        Button("btnClear")->setFocus();
        QTest::keyClick(Button("btnClear"), Qt::Key_Tab);
        ASSERT_TRUE(Image()->hasFocus());
    }
    QString Note() const { return QToolTip::isVisible() ? QToolTip::text() : QString(); }
    QAccessibleInterface* CellAt(int row, int column) const {
        return QAccessible::queryAccessibleInterface(Image())->tableInterface()->cellAt(row, column);
    }
};

// Example 1 as drawn: row 1 is ". 6 . 8 . 9 . 3 .", column 1 ". 8 . 2 . 9 . 7 .".
TEST_F(QueryTest, KeysReadTheCursorsUnitsAndChangeNothing) {
    struct Query {
        Qt::Key key;
        const char* note;
    };
    const Query queries[] = {
        {Qt::Key_R, "1番目の横一列：空き 6 空き 8 空き 9 空き 3 空き／足りない数字：1 2 4 5 7"},
        {Qt::Key_C, "1番目の縦一列：空き 8 空き 2 空き 9 空き 7 空き／足りない数字：1 3 4 5 6"},
        {Qt::Key_B,
         "左から1番目、上から1番目の『３ｘ３ボックス』：空き 6 空き 8 空き 3 空き 7 空き／足りない数字：1 2 "
         "4 5 9"},
        {Qt::Key_K, "1行1列の候補：1 4 5"},
        {Qt::Key_N, "残り：1が3 2が5 3が5 4が7 5が5 6が5 7が5 8が1 9が5"},
    };
    for (const Query& q : queries) {
        QTest::keyClick(Image(), q.key);
        EXPECT_EQ(Note(), QString::fromUtf8(q.note)) << q.note;
    }
    QTest::keyClick(Image(), Qt::Key_Right);
    QTest::keyClick(Image(), Qt::Key_K);
    EXPECT_EQ(Note(), QStringLiteral("1行2列は6"));
    EXPECT_EQ(form->Board, boards::Example(1));
    // Away from the board, the letters are no queries.
    Button("btnClear")->setFocus();
    QTest::keyClick(Button("btnClear"), Qt::Key_R);
    EXPECT_TRUE(Note().isEmpty()) << Note().toStdString();
}

TEST_F(QueryTest, MarkedCellsNameTheirCandidates) {
    EXPECT_EQ(CellAt(0, 0)->text(QAccessible::Name), QStringLiteral("1行1列 空き"));
    QTest::keyClick(Image(), Qt::Key_M);
    EXPECT_EQ(CellAt(0, 0)->text(QAccessible::Name), QStringLiteral("1行1列 空き 候補1 4 5"));
    EXPECT_EQ(CellAt(0, 1)->text(QAccessible::Name), QStringLiteral("1行2列 6"));
    QTest::keyClick(Image(), Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(CellAt(0, 0)->text(QAccessible::Name), QStringLiteral("1行1列 空き"));
}

TEST_F(QueryTest, TheBoardCopiesAsNineRows) {
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(Image(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QString rows = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(rows.startsWith(QStringLiteral(".6.8.9.3.\n8.3.6.1.5\n"))) << rows.toStdString();
    EXPECT_EQ(rows.count(u'\n'), 9);
    EXPECT_EQ(rows.size(), 90);
}

// Files of other programs open as pasted text when dropped; a .npl file keeps
// its own rules.
TEST_F(QueryTest, FilesOfOtherProgramsOpenAsText) {
    QTemporaryDir dir;
    const QByteArray rows = QByteArray::fromStdString(puzzle::WriteRows(boards::Example(5)));
    struct File {
        const char* name;
        QByteArray bytes;
        QStringList messages;
        Board after;
    };
    const File files[] = {
        {"five.sdk",
         "#A someone\n[Puzzle]\n" + rows + "[State]\n" + QByteArray(81, '1') + "\n",
         {},
         boards::Example(5)},
        {"FIVE.SS", "*-----------*\n" + rows + "*-----------*\n", {}, boards::Example(5)},
        {"five.sdm",
         filesystem::ExampleBytes(5) + "\n" + filesystem::ExampleBytes(6) + "\n",
         {},
         boards::Example(5)},
        {"five.txt", rows, {}, boards::Example(5)},
        {"five.opensudoku",
         "<?xml version=\"1.0\"?>\n<opensudoku><game data=\"" + filesystem::ExampleBytes(5) +
             "\"/><game data=\"" + filesystem::ExampleBytes(6) + "\"/></opensudoku>\n",
         {},
         boards::Example(5)},
        // Shift-JIS from Windows: "例題" and a row of full-width digits.
        {"sjis.txt",
         "\x97\xe1\x91\xe8\r\n" + QByteArray(rows).replace("8", "\x82\x57"),
         {},
         boards::Example(5)},
        // A text that is no puzzle leaves the board as it was.
        {"notes.txt", "買い物のメモ\n", {kDamaged}, boards::Example(1)},
        {"rows.npl", rows, {kDamaged}, Board{}},
        {"rows.doc", rows, {kWrongExtension}, boards::Example(1)},
    };
    for (const File& f : files) {
        form->Board = boards::Example(1);
        const QString path = dir.filePath(QString::fromLatin1(f.name));
        filesystem::WriteAll(path, f.bytes);
        ModalAnswerer answerer;
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        DropOnBoard(data);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return form->Board != boards::Example(1) || !answerer.Seen().empty();
        })) << f.name;
        EXPECT_EQ(answerer.Messages(), f.messages) << f.name;
        EXPECT_EQ(form->Board, f.after) << f.name;
    }
}

}  // namespace

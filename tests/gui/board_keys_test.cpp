// The board from the keyboard, and as a screen reader reads it.
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <functional>

#include "modal.h"
#include "support/boards.h"
#include "support/filesystem.h"
#include "window_fixture.h"

namespace {

using puzzle::Cell;

class BoardKeysTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Activate();
    }
    // Gives the board the focus the way a user does: Tab from クリア.
    void TabIntoBoard() {
        Button("btnClear")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(Image()->hasFocus()) << "Tab after クリア did not reach the board";
    }
    // Whether the view was handed the board as it is now.
    void ExpectDrawn(const char* row) {
        EXPECT_EQ(Image()->Board(), form->Board) << row << ": the change was not drawn";
    }
};

TEST_F(BoardKeysTest, TabReachesTheBoardAfterClearAndLeavesIt) {
    EXPECT_EQ(QApplication::focusWidget(), Button("btnExecute"));
    TabIntoBoard();
    EXPECT_EQ(Image()->Cursor(), (Cell{0, 0}));
    QTest::keyClick(Image(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Button("btnExecute"));
}

TEST_F(BoardKeysTest, KeysMoveTheCursorAndSetTheCell) {
    struct Key {
        const char* name;
        Cell from;
        int value;  // of the cell under the cursor before the key
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Cell to;
        int after;  // the value of the cell at `from` afterwards
    };
    const Key keys[] = {
        {"RightWraps", {8, 3}, 5, Qt::Key_Right, {}, {0, 3}, 5},
        {"LeftWraps", {0, 3}, 5, Qt::Key_Left, {}, {8, 3}, 5},
        {"UpWraps", {4, 0}, 5, Qt::Key_Up, {}, {4, 8}, 5},
        {"DownWraps", {4, 8}, 5, Qt::Key_Down, {}, {4, 0}, 5},
        {"Right", {2, 2}, 5, Qt::Key_Right, {}, {3, 2}, 5},
        {"Down", {2, 2}, 5, Qt::Key_Down, {}, {2, 3}, 5},
        {"Home", {5, 6}, 5, Qt::Key_Home, {}, {0, 6}, 5},
        {"End", {5, 6}, 5, Qt::Key_End, {}, {8, 6}, 5},
        {"Digit", {1, 1}, 0, Qt::Key_7, {}, {1, 1}, 7},
        {"KeypadDigit", {1, 1}, 0, Qt::Key_7, Qt::KeypadModifier, {1, 1}, 7},
        {"DigitOverDigit", {1, 1}, 3, Qt::Key_9, {}, {1, 1}, 9},
        {"Zero", {1, 1}, 3, Qt::Key_0, {}, {1, 1}, 0},
        {"KeypadZero", {1, 1}, 3, Qt::Key_0, Qt::KeypadModifier, {1, 1}, 0},
        {"Delete", {1, 1}, 3, Qt::Key_Delete, {}, {1, 1}, 0},
        {"Backspace", {1, 1}, 3, Qt::Key_Backspace, {}, {1, 1}, 0},
        {"Period", {1, 1}, 3, Qt::Key_Period, {}, {1, 1}, 0},
        {"PlusSteps", {1, 1}, 9, Qt::Key_Plus, Qt::ShiftModifier, {1, 1}, 0},
        {"KeypadPlus", {1, 1}, 4, Qt::Key_Plus, Qt::KeypadModifier, {1, 1}, 5},
        {"MinusSteps", {1, 1}, 0, Qt::Key_Minus, {}, {1, 1}, 9},
        {"LetterDoesNothing", {1, 1}, 3, Qt::Key_A, {}, {1, 1}, 3},
    };
    TabIntoBoard();
    for (const Key& k : keys) {
        form->Board = boards::Example(1);
        // Reach the starting cell from the top left with the arrows.
        QTest::keyClick(Image(), Qt::Key_Home);
        while (Image()->Cursor().y != k.from.y) QTest::keyClick(Image(), Qt::Key_Down);
        while (Image()->Cursor().x != k.from.x) QTest::keyClick(Image(), Qt::Key_Right);
        form->Board[k.from.x][k.from.y] = k.value;
        form->DrawBoard();
        puzzle::Board expected = form->Board;
        expected[k.from.x][k.from.y] = k.after;

        QTest::keyClick(Image(), k.key, k.modifiers);
        EXPECT_EQ(Image()->Cursor(), k.to) << k.name;
        EXPECT_EQ(form->Board, expected) << k.name;
        ExpectDrawn(k.name);
    }
}

TEST_F(BoardKeysTest, AClickKeepsItsRuleAndMovesTheCursor) {
    TabIntoBoard();
    ClickCell(6, 2);
    EXPECT_EQ(Image()->Cursor(), (Cell{6, 2}));
    EXPECT_EQ(form->Board[6][2], 1);
    ClickCell(6, 2, Qt::RightButton);
    EXPECT_EQ(form->Board[6][2], 0);
    QTest::keyClick(Image(), Qt::Key_4);
    EXPECT_EQ(form->Board[6][2], 4);
}

TEST_F(BoardKeysTest, WindowKeysStillWorkOnTheBoard) {
    TabIntoBoard();
    Item("mnuExample1")->trigger();
    QTest::keyClick(Image(), Qt::Key_E, Qt::AltModifier);
    EXPECT_TRUE(boards::IsValidSolution(form->Board)) << "Alt+E did not execute";
    // A button's own accelerator clicks it once its pressed look has shown.
    QTest::keyClick(Image(), Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->Board == puzzle::Board{}; })) << "Alt+C did not clear";
}

// Stands in for a screen reader: accessibility is on, as when one connects,
// and what the program tells it is recorded.
class Listener {
public:
    Listener() {
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
        previous_ = QAccessible::installUpdateHandler(&Listener::Record);
        Events().clear();
    }
    ~Listener() {
        QAccessible::installUpdateHandler(previous_);
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
    }
    struct Event {
        QAccessible::Event type;
        int child;
    };
    static std::vector<Event>& Events() {
        static std::vector<Event> events;
        return events;
    }
    static bool Saw(QAccessible::Event type, int child = -1) {
        for (const Event& e : Events())
            if (e.type == type && e.child == child) return true;
        return false;
    }

private:
    static void Record(QAccessibleEvent* event) { Events().push_back({event->type(), event->child()}); }
    QAccessible::UpdateHandler previous_;
};

TEST_F(BoardKeysTest, ScreenReadersReadTheBoardAsATable) {
    Listener listener;
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(Image());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->role(), QAccessible::Table);
    EXPECT_EQ(board->text(QAccessible::Name), QStringLiteral("盤面"));
    QAccessibleTableInterface* table = board->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 9);
    EXPECT_EQ(table->columnCount(), 9);
    EXPECT_EQ(board->childCount(), 81);

    Item("mnuExample1")->trigger();
    EXPECT_TRUE(Listener::Saw(QAccessible::TableModelChanged)) << "no model change after an example";
    Listener::Events().clear();
    Click("btnExecute");
    EXPECT_TRUE(Listener::Saw(QAccessible::TableModelChanged)) << "no model change after Execute";
    // Every cell after the solve, by row and column from 1.
    for (int row = 0; row < 9; ++row) {
        for (int column = 0; column < 9; ++column) {
            QAccessibleInterface* cell = table->cellAt(row, column);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->role(), QAccessible::Cell);
            EXPECT_EQ(
                cell->text(QAccessible::Name),
                QStringLiteral("%1行%2列 %3").arg(row + 1).arg(column + 1).arg(form->Board[column][row]));
            EXPECT_EQ(cell->tableCellInterface()->rowIndex(), row);
            EXPECT_EQ(cell->tableCellInterface()->columnIndex(), column);
            EXPECT_EQ(board->indexOfChild(cell), row * 9 + column);
            EXPECT_EQ(cell, table->cellAt(row, column)) << "a cell changed identity";
        }
    }
    Listener::Events().clear();
    Click("btnClear");
    EXPECT_TRUE(Listener::Saw(QAccessible::TableModelChanged)) << "no model change after Clear";
    EXPECT_EQ(table->cellAt(2, 4)->text(QAccessible::Name), QStringLiteral("3行5列 空き"));
}

TEST_F(BoardKeysTest, ScreenReadersHearTheCursorAndEachCell) {
    Listener listener;
    TabIntoBoard();
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(Image());
    EXPECT_EQ(board->focusChild(), board->tableInterface()->cellAt(0, 0));
    Listener::Events().clear();
    QTest::keyClick(Image(), Qt::Key_Right);
    QTest::keyClick(Image(), Qt::Key_Down);
    EXPECT_TRUE(Listener::Saw(QAccessible::Focus, 1)) << "no focus event for 1行2列";
    EXPECT_TRUE(Listener::Saw(QAccessible::Focus, 10)) << "no focus event for 2行2列";
    EXPECT_TRUE(board->tableInterface()->cellAt(1, 1)->state().focused);
    QTest::keyClick(Image(), Qt::Key_6);
    EXPECT_TRUE(Listener::Saw(QAccessible::NameChanged, 10)) << "no name change for the cell typed in";
    EXPECT_EQ(board->tableInterface()->cellAt(1, 1)->text(QAccessible::Name), QStringLiteral("2行2列 6"));
    Listener::Events().clear();
    ClickCell(8, 8);
    EXPECT_TRUE(Listener::Saw(QAccessible::NameChanged, 80)) << "no name change for the cell clicked";
}

// Readers speak an object that takes the focus, not a change on the one they
// are on: the board's cell takes it on entry and again after each change, with
// what a command did as its description; with the focus elsewhere, that is a
// notification.
TEST_F(BoardKeysTest, ScreenReadersHearWhatEachChangeDid) {
    Listener listener;
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(Image());
    const auto description = [&] { return board->focusChild()->text(QAccessible::Description); };
    TabIntoBoard();
    EXPECT_TRUE(QTest::qWaitFor([] { return Listener::Saw(QAccessible::Focus, 0); }))
        << "entering named no cell";
    QTest::keyClick(Image(), Qt::Key_Right);
    Listener::Events().clear();
    QTest::keyClick(Image(), Qt::Key_7);
    EXPECT_TRUE(Listener::Saw(QAccessible::Focus, 1)) << "the typed cell took no focus";
    EXPECT_EQ(board->focusChild()->text(QAccessible::Name), QStringLiteral("1行2列 7"));
    EXPECT_TRUE(description().isEmpty()) << description().toStdString();
    QGuiApplication::clipboard()->setText(QString::fromLatin1(filesystem::ExampleBytes(1)));
    QTest::keyClick(Image(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(description(), QStringLiteral("盤面が変わりました（空きマス41）"));
    struct Command {
        Qt::Key key;
        const char* said;
    };
    for (const Command& c : {Command{Qt::Key_E, "41マス埋まりました（空きマス0）"},
                             Command{Qt::Key_E, "埋まるマスはありませんでした（空きマス0）"},
                             Command{Qt::Key_C, "盤面が変わりました（空きマス81）"}}) {
        Listener::Events().clear();
        QTest::keyClick(Image(), c.key, Qt::AltModifier);
        EXPECT_TRUE(Listener::Saw(QAccessible::Focus, 1)) << c.said;
        EXPECT_EQ(description(), QString::fromUtf8(c.said));
    }
    QTest::keyClick(Image(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(description(), QStringLiteral("盤面が変わりました（空きマス0）"));
    // Moving on, the cell is back to its note, the next one tells its own.
    QTest::keyClick(Image(), Qt::Key_Left);
    EXPECT_TRUE(board->tableInterface()->cellAt(0, 1)->text(QAccessible::Description).isEmpty());

    Button("btnExecute")->setFocus();
    Item("mnuExample2")->trigger();
    auto* announcer = form->findChild<QWidget*>(QStringLiteral("annAnnouncer"));
    ASSERT_NE(announcer, nullptr);
    Listener::Events().clear();
    QTest::keyClick(Button("btnExecute"), Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([&] { return boards::IsValidSolution(form->Board); }));
    QAccessibleInterface* notification = QAccessible::queryAccessibleInterface(announcer);
    EXPECT_EQ(notification->role(), QAccessible::Notification);
    EXPECT_EQ(notification->text(QAccessible::Name), QStringLiteral("53マス埋まりました（空きマス0）"));
    EXPECT_TRUE(Listener::Saw(QAccessible::ObjectShow)) << "the notification was not shown to the reader";
    EXPECT_EQ(QApplication::focusWidget(), Button("btnExecute"));
    EXPECT_FALSE(announcer->isVisible());
}

// The panels around the board are containers, not frames a reader would name.
TEST_F(BoardKeysTest, NoEmptyFramesAboveTheBoard) {
    for (QAccessibleInterface* level = QAccessible::queryAccessibleInterface(Image())->parent();
         level && level->object() != form.get(); level = level->parent())
        EXPECT_NE(level->role(), QAccessible::Border) << level->object()->objectName().toStdString();
}

TEST_F(BoardKeysTest, NothingIsSentWithoutAScreenReader) {
    ASSERT_FALSE(QAccessible::isActive());
    std::vector<QAccessible::Event> sent;
    static std::vector<QAccessible::Event>* record = nullptr;
    record = &sent;
    const auto previous =
        QAccessible::installUpdateHandler([](QAccessibleEvent* e) { record->push_back(e->type()); });
    TabIntoBoard();
    QTest::keyClick(Image(), Qt::Key_Right);
    QTest::keyClick(Image(), Qt::Key_5);
    Item("mnuExample2")->trigger();
    QAccessible::installUpdateHandler(previous);
    for (QAccessible::Event type : sent)
        EXPECT_TRUE(type != QAccessible::TableModelChanged && type != QAccessible::NameChanged)
            << "sent " << type;
}

TEST_F(BoardKeysTest, MessageTextsAreReadable) {
    Listener listener;
    QStringList read;
    ModalAnswerer answerer([&](QWidget* box) {
        std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
            if (!node) return;
            read << node->text(QAccessible::Name);
            for (int i = 0; i < node->childCount(); ++i) walk(node->child(i));
        };
        walk(QAccessible::queryAccessibleInterface(box));
        ModalAnswerer::PressEnter(box);
    });
    form->Board[0][0] = form->Board[0][5] = 3;
    Click("btnExecute");
    EXPECT_TRUE(read.contains(QStringLiteral("問題に間違いがあります！\n1番目の縦一列を確認してください")))
        << read.join(u'|').toStdString();
}

}  // namespace

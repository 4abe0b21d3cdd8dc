// The window's keys: accelerators and Enter on the buttons.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include "modal.h"
#include "support/boards.h"
#include "window_fixture.h"

namespace {

class KeysTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Activate();
    }
    bool Solved() const { return boards::IsValidSolution(form->Board); }
};

// Qt would take turns between 実行(&E) and 例題(&E): every press must execute.
// Neither key takes the focus away from where the user works.
TEST_F(KeysTest, AltEExecutesEveryTimeAndAltCClearsWhereverTheFocusIs) {
    for (const char* focus :
         {"btnExecute", "btnClear", "imgDisplay", "btnExecute", "btnClear", "imgDisplay"}) {
        Item("mnuExample1")->trigger();
        QWidget* focused = Find(focus);
        focused->setFocus();
        QTest::keyClick(form.get(), Qt::Key_E, Qt::AltModifier);
        EXPECT_TRUE(Solved()) << "focus on " << focus;
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu opened instead";
        EXPECT_EQ(QApplication::focusWidget(), focused) << "Alt+E took the focus from " << focus;
        QTest::keyClick(form.get(), Qt::Key_C, Qt::AltModifier);
        EXPECT_EQ(form->Board, puzzle::Board{}) << "focus on " << focus;
        EXPECT_EQ(QApplication::focusWidget(), focused) << "Alt+C took the focus from " << focus;
    }
}

// A lone Alt puts the menu bar in its keyboard mode. A screen reader that
// holds keys back can let the Alt of Alt+E go by before its E: the keys still
// execute, and the focus goes back to where it was.
TEST_F(KeysTest, AltEAfterALoneAltStillExecutes) {
    Item("mnuExample1")->trigger();
    Image()->setFocus();
    QTest::keyClick(Image(), Qt::Key_Alt, Qt::AltModifier);
    ASSERT_TRUE(form->menuBar()->hasFocus()) << "a lone Alt no longer gives the menu bar the focus";
    QTest::keyClick(form->menuBar(), Qt::Key_E, Qt::AltModifier);
    EXPECT_TRUE(Solved());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu opened instead";
    EXPECT_EQ(QApplication::focusWidget(), Image());
}

TEST_F(KeysTest, TheExampleMenuIsStillReachableFromTheKeyboard) {
    struct Way {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const auto& way : {Way{"F10", Qt::Key_F10, {}}, Way{"Alt+F", Qt::Key_F, Qt::AltModifier}}) {
        puzzle::ClearBoard(form->Board);
        QTest::keyClick(form.get(), way.key, way.modifiers);
        auto* file = Find<QMenu>("mnuFile");
        ASSERT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); })) << way.name << " did not open ﾌｧｲﾙ";
        QTest::keyClick(file, Qt::Key_Right);
        auto* examples = Find<QMenu>("mnuExample");
        ASSERT_TRUE(QTest::qWaitFor([&] { return examples->isVisible(); }))
            << way.name << ": → did not open 例題";
        // Opened from the keyboard, the menu starts on its first item.
        QTest::keyClick(examples, Qt::Key_Down);
        QTest::keyClick(examples, Qt::Key_Return);
        EXPECT_EQ(boards::ToText(form->Board), boards::ToText(boards::Example(2))) << way.name;
    }
}

TEST_F(KeysTest, EnterPressesTheFocusedButton) {
    struct Press {
        const char* button;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const auto& p :
         {Press{"btnExecute", Qt::Key_Return, {}}, Press{"btnExecute", Qt::Key_Enter, Qt::KeypadModifier},
          Press{"btnClear", Qt::Key_Return, {}}, Press{"btnClear", Qt::Key_Enter, Qt::KeypadModifier}}) {
        Item("mnuExample3")->trigger();
        Button(p.button)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), p.key, p.modifiers);
        if (std::string_view(p.button) == "btnExecute")
            EXPECT_TRUE(Solved()) << p.button << " " << p.key;
        else
            EXPECT_EQ(form->Board, puzzle::Board{}) << p.button << " " << p.key;
    }
}

}  // namespace

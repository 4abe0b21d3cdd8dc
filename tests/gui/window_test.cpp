#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <stdexcept>

#include "modal.h"
#include "puzzle/examples.h"
#include "support/boards.h"
#include "ui/MessageBoxes.h"
#include "window_fixture.h"

namespace {

const std::string kEmpty(81, '0');

std::string Text(const puzzle::Board& board) { return boards::ToText(board); }

TEST_F(WindowTest, ComponentsSitWhereTheLayoutPutsThem) {
    struct Placement {
        const char* name;
        QRect geometry;
    };
    for (const auto& p :
         {Placement{"pnlOuter", {8, 8, 281, 281}}, Placement{"pnlInner", {4, 4, 272, 272}},
          Placement{"imgDisplay", {1, 1, 270, 270}}, Placement{"btnExecute", {208, 296, 75, 25}},
          Placement{"btnClear", {120, 296, 75, 25}}}) {
        QWidget* widget = Find(p.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), p.geometry) << p.name;
    }
    EXPECT_EQ(Find("pnlInner")->parentWidget(), Find("pnlOuter"));
    EXPECT_EQ(Find("imgDisplay")->parentWidget(), Find("pnlInner"));
    EXPECT_EQ(Find<QFrame>("pnlOuter")->frameShadow(), QFrame::Raised);
    EXPECT_EQ(Find<QFrame>("pnlInner")->frameShadow(), QFrame::Sunken);
    EXPECT_NE(form->findChild<QObject*>(QStringLiteral("iltNumbers")), nullptr);
}

TEST_F(WindowTest, WindowIsFixedWithTitleAndNoMaximise) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("マスメヨミ"));
    EXPECT_EQ(QApplication::applicationDisplayName(), QStringLiteral("マスメヨミ"));
    // The icon comes once the window has been drawn.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->windowIcon().isNull(); }));
    EXPECT_FALSE(form->windowIcon().pixmap(32).isNull());
    EXPECT_EQ(form->centralWidget()->size(), QSize(296, 326));
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_EQ(form->height(), 326 + form->menuBar()->height());
    EXPECT_EQ(form->pos(), QPoint(227, 107));
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(form->font().families().contains(QStringLiteral("ＭＳ Ｐゴシック")));
    EXPECT_EQ(form->font().pointSize(), 9);
}

TEST_F(WindowTest, FocusStartsOnExecuteAndTabGoesToClear) {
    Activate();
    EXPECT_EQ(QApplication::focusWidget(), Button("btnExecute"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Button("btnClear"));
}

TEST_F(WindowTest, CaptionsAreAsWritten) {
    struct Caption {
        const char* name;
        const char* text;
    };
    EXPECT_EQ(Button("btnExecute")->text(), QStringLiteral("実行(&E)"));
    EXPECT_EQ(Button("btnClear")->text(), QStringLiteral("クリア(&C)"));
    for (const auto& c : {Caption{"mnuClear", "クリア(&C)"}, Caption{"mnuExecute", "実行(&E)"},
                          Caption{"mnuFileOpen", "開く(&O)..."}, Caption{"mnuFileSave", "保存(&S)..."},
                          Caption{"mnuAppExit", "終了(&E)"}, Caption{"mnuExample1", "例題１(&1)"},
                          Caption{"mnuExample2", "例題２(2)"}, Caption{"mnuExample8", "例題８(&8)"},
                          Caption{"mnuAbout", "ﾊﾞｰｼﾞｮﾝ情報(&A)..."}}) {
        QAction* item = Item(c.name);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), QString::fromUtf8(c.text)) << c.name;
    }
    const QList<QAction*> menus = form->menuBar()->actions();
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("ﾌｧｲﾙ(&F)"));
    EXPECT_EQ(menus[1]->text(), QStringLiteral("例題(&E)"));
    EXPECT_EQ(menus[2]->text(), QStringLiteral("ﾍﾙﾌﾟ(&H)"));

    QStringList fileItems;
    for (QAction* a : Find<QMenu>("mnuFile")->actions())
        fileItems << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    EXPECT_EQ(fileItems,
              (QStringList{"mnuClear", "mnuExecute", "-", "mnuFileOpen", "mnuFileSave", "-", "mnuAppExit"}));
    EXPECT_NE(form->findChild<QAction*>(QStringLiteral("mnuNon1")), nullptr);
    EXPECT_NE(form->findChild<QAction*>(QStringLiteral("mnuNon2")), nullptr);
    EXPECT_EQ(Find<QMenu>("mnuExample")->actions().size(), 8);
}

TEST_F(WindowTest, ExecuteOnAnEmptyBoardShowsNothingAndPlacesNothing) {
    ModalAnswerer answerer;
    Click("btnExecute");
    EXPECT_TRUE(answerer.Seen().empty());
    EXPECT_EQ(Text(form->Board), kEmpty);
}

TEST_F(WindowTest, ExecuteWithARepeatShowsOneMessageAndLeavesTheBoard) {
    for (const char* trigger : {"btnExecute", "mnuExecute"}) {
        puzzle::ClearBoard(form->Board);
        form->Board[0][2] = 5;
        form->Board[0][7] = 5;
        form->Board[4][4] = 1;
        const auto before = form->Board;
        ModalAnswerer answerer;
        if (std::string_view(trigger) == "btnExecute")
            Click(trigger);
        else
            Item(trigger)->trigger();
        ASSERT_EQ(answerer.Seen().size(), 1u) << trigger;
        EXPECT_EQ(answerer.Seen()[0].title, QStringLiteral("マスメヨミ"));
        EXPECT_EQ(answerer.Seen()[0].text,
                  QStringLiteral("問題に間違いがあります！\n1番目の縦一列を確認してください"));
        EXPECT_EQ(form->Board, before) << trigger;
    }
}

TEST_F(WindowTest, ExecuteTwiceChangesNothingTheSecondTime) {
    Item("mnuExample1")->trigger();
    Click("btnExecute");
    const auto once = form->Board;
    Click("btnExecute");
    EXPECT_EQ(form->Board, once);
}

TEST_F(WindowTest, EveryExampleLoadsAndIsSolvedCompletely) {
    for (int n = 1; n <= 8; ++n) {
        const std::string name = "mnuExample" + std::to_string(n);
        Item(name.c_str())->trigger();
        EXPECT_EQ(Text(form->Board), puzzle::ExampleProblems[n - 1]) << name;
        // The two Execute triggers must agree.
        const auto loaded = form->Board;
        Item("mnuExecute")->trigger();
        const auto byMenu = form->Board;
        form->Board = loaded;
        Click("btnExecute");
        EXPECT_EQ(form->Board, byMenu) << name;
        EXPECT_TRUE(boards::IsValidSolution(form->Board)) << name << "\n" << boards::Picture(form->Board);
    }
}

TEST_F(WindowTest, ExampleReplacesWhatTheUserEntered) {
    for (int x = 0; x < 9; ++x) ClickCell(x, 0);
    Item("mnuExample2")->trigger();
    EXPECT_EQ(form->Board[0][2], 2);
    EXPECT_EQ(form->Board[0][0], 0);
    EXPECT_EQ(Text(form->Board), puzzle::ExampleProblems[1]);
}

TEST_F(WindowTest, BothClearsEmptyTheBoard) {
    for (const char* trigger : {"btnClear", "mnuClear"}) {
        Item("mnuExample3")->trigger();
        if (std::string_view(trigger) == "btnClear")
            Click(trigger);
        else
            Item(trigger)->trigger();
        EXPECT_EQ(Text(form->Board), kEmpty) << trigger;
    }
}

TEST_F(WindowTest, AboutShowsTheTitleAndVersion) {
    ModalAnswerer answerer(ModalAnswerer::PressEscape);
    Item("mnuAbout")->trigger();
    ASSERT_EQ(answerer.Seen().size(), 1u);
    const auto& about = answerer.Seen()[0];
    EXPECT_EQ(about.title, QStringLiteral("マスメヨミ"));
    EXPECT_TRUE(
        about.text.startsWith(QStringLiteral("マスメヨミ Ver. 0.10\n   for Windows95, 98, NT4.0\n\n")))
        << about.text.toStdString();
    EXPECT_GT(about.text.size(),
              QStringLiteral("マスメヨミ Ver. 0.10\n   for Windows95, 98, NT4.0\n\n").size());
}

TEST_F(WindowTest, ExitClosesTheWindowWithoutAQuestion) {
    ClickCell(4, 4);
    ModalAnswerer answerer;
    Item("mnuAppExit")->trigger();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(answerer.Seen().empty());
}

TEST_F(WindowTest, MessageBoxHasOneOkButtonAndIsCentred) {
    QString buttons;
    QRect where;
    ModalAnswerer answerer([&](QWidget* box) {
        for (auto* b : box->findChildren<QPushButton*>()) buttons += b->text() + u';';
        where = box->frameGeometry();
        ModalAnswerer::PressEnter(box);
    });
    Item("mnuAbout")->trigger();
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(buttons, QStringLiteral("OK;"));
    const QPoint screenCentre = form->screen()->availableGeometry().center();
    EXPECT_LE((where.center() - screenCentre).manhattanLength(), 2);
}

TEST_F(WindowTest, LongMessageWrapsAtHalfTheScreen) {
    int width = 0;
    ModalAnswerer answerer([&](QWidget* box) {
        width = box->findChild<QLabel*>(QStringLiteral("lblMessage"))->width();
        ModalAnswerer::PressEnter(box);
    });
    ShowMessage(form.get(), QString(400, QChar(u'あ')));
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_GT(width, 0);
    EXPECT_LE(width, form->screen()->availableGeometry().width() / 2);
}

// An object whose event handler fails, as a handler of the window might.
class Failing : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw std::runtime_error("盤面を描けません");
        return QObject::event(e);
    }
};

TEST_F(WindowTest, AnExceptionInAHandlerIsShownAndTheProgramGoesOn) {
    Failing failing;
    ModalAnswerer answerer;
    QEvent event(QEvent::User);
    QApplication::sendEvent(&failing, &event);
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(answerer.Seen()[0].objectName, QStringLiteral("dlgException"));
    EXPECT_EQ(answerer.Seen()[0].title, QStringLiteral("マスメヨミ"));
    EXPECT_EQ(answerer.Seen()[0].text, QStringLiteral("盤面を描けません."));
    ClickCell(0, 0);
    EXPECT_EQ(form->Board[0][0], 1);
}

TEST(ExceptionText, AddsAFullStopOnlyWhenMissing) {
    EXPECT_EQ(ExceptionText(QStringLiteral("out of memory")), QStringLiteral("out of memory."));
    EXPECT_EQ(ExceptionText(QStringLiteral("done.")), QStringLiteral("done."));
    EXPECT_EQ(ExceptionText(QStringLiteral("失敗しました。")), QStringLiteral("失敗しました。"));
}

}  // namespace

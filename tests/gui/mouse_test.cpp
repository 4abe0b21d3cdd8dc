#include "support/boards.h"
#include "window_fixture.h"

namespace {

TEST_F(WindowTest, LeftClicksStepACellAroundAndBack) {
    QTest::mouseClick(Image(), Qt::LeftButton, {}, QPoint(100, 215));
    EXPECT_EQ(form->Board[3][7], 1);
    for (int i = 0; i < 9; ++i) QTest::mouseClick(Image(), Qt::LeftButton, {}, QPoint(100, 215));
    EXPECT_EQ(form->Board[3][7], 0);
    EXPECT_EQ(boards::ToText(form->Board), std::string(81, '0'));
}

TEST_F(WindowTest, EachPixelBelongsToItsCell) {
    struct Press {
        QPoint at;
        int x;
        int y;
    };
    for (const auto& p : {Press{{0, 1}, 0, 0}, Press{{29, 29}, 0, 0}, Press{{30, 0}, 1, 0},
                          Press{{0, 30}, 0, 1}, Press{{269, 269}, 8, 8}, Press{{150, 62}, 5, 2}}) {
        puzzle::ClearBoard(form->Board);
        QTest::mouseClick(Image(), Qt::LeftButton, {}, p.at);
        EXPECT_EQ(form->Board[p.x][p.y], 1) << "press at " << p.at.x() << "," << p.at.y();
        form->Board[p.x][p.y] = 0;
        EXPECT_EQ(boards::ToText(form->Board), std::string(81, '0')) << "another cell changed";
    }
}

TEST_F(WindowTest, RightClickStepsBackAndMiddleClickOnlyRepaints) {
    ClickCell(2, 2, Qt::RightButton);
    EXPECT_EQ(form->Board[2][2], 9);
    ClickCell(2, 2, Qt::RightButton);
    EXPECT_EQ(form->Board[2][2], 8);

    // A value set behind the view's back shows only once something repaints.
    form->Board[6][6] = 4;
    const QImage stale = Shown();
    ClickCell(6, 6, Qt::MiddleButton);
    EXPECT_EQ(form->Board[6][6], 4);
    EXPECT_NE(Shown(), stale) << "the middle button did not repaint";
}

TEST_F(WindowTest, ModifierKeysAreIgnored) {
    QTest::mouseClick(Image(), Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, QPoint(45, 45));
    EXPECT_EQ(form->Board[1][1], 1);
}

// A widget sees a double-click as press, release, double-click, release; this
// QTest sends the first click and then the double-click event on its own.
TEST_F(WindowTest, EveryPressOfADoubleClickCounts) {
    QTest::mouseClick(Image(), Qt::LeftButton, {}, QPoint(200, 20));
    QTest::mouseDClick(Image(), Qt::LeftButton, {}, QPoint(200, 20));
    EXPECT_EQ(form->Board[6][0], 2);
    QTest::mouseClick(Image(), Qt::RightButton, {}, QPoint(200, 20));
    QTest::mouseDClick(Image(), Qt::RightButton, {}, QPoint(200, 20));
    EXPECT_EQ(form->Board[6][0], 0);
}

// While the left button is held, presses anywhere reach the image with their
// position relative to it.
TEST_F(WindowTest, PressesOutsideWhileTheLeftButtonIsHeld) {
    QTest::mousePress(Image(), Qt::LeftButton, {}, QPoint(15, 15));
    EXPECT_EQ(form->Board[0][0], 1);
    QTest::mousePress(Image(), Qt::RightButton, {}, QPoint(280, 100));
    EXPECT_EQ(form->Board[8][3], 9) << "a press just right of the grid acts on column 9";
    QTest::mouseRelease(Image(), Qt::RightButton, {}, QPoint(280, 100));
    QTest::mousePress(Image(), Qt::RightButton, {}, QPoint(-10, 290));
    EXPECT_EQ(form->Board[0][8], 9) << "left of and below the grid: column 1, row 9";
    QTest::mouseRelease(Image(), Qt::RightButton, {}, QPoint(-10, 290));

    const auto before = form->Board;
    for (QPoint far :
         {QPoint(300, 10), QPoint(-30, 10), QPoint(10, 300), QPoint(10, -30), QPoint(-200, 500)}) {
        QTest::mousePress(Image(), Qt::RightButton, {}, far);
        QTest::mouseRelease(Image(), Qt::RightButton, {}, far);
        EXPECT_EQ(form->Board, before) << "press at " << far.x() << "," << far.y();
    }
    QTest::mouseRelease(Image(), Qt::LeftButton, {}, QPoint(15, 15));
}

}  // namespace

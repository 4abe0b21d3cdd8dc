// What the board image shows, pixel by pixel, at whatever pixel ratio the test
// runs with (the suite runs at 1 and again at 2).
#include <QColor>
#include <QPainter>

#include "puzzle/candidates.h"

#include "modal.h"
#include "ui/board/BoardView.h"
#include "ui/board/CellImages.h"
#include "window_fixture.h"

namespace {

const QRgb kGray = qRgb(128, 128, 128);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

// The colour the grid gives logical pixel (x, y), or none where the cell shows.
std::optional<QRgb> LineColour(int x, int y) {
    if (IsBoxLine(x) || IsBoxLine(y)) return kBlack;
    if (IsThinLine(x) || IsThinLine(y)) return kGray;
    return std::nullopt;
}

class PictureTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ratio = Image()->devicePixelRatioF();
    }

    // Every device pixel of the logical pixel (x, y).
    template <class F>
    void ForDevicePixels(int x, int y, F&& f) const {
        const int r = static_cast<int>(ratio);
        for (int dx = 0; dx < r; ++dx)
            for (int dy = 0; dy < r; ++dy) f(x * r + dx, y * r + dy);
    }

    // Checks every pixel of the picture against the grid and the cell images,
    // and against the cursor's frame around its cell when one is given.
    void ExpectPictureOf(const puzzle::Board& board, std::optional<puzzle::Cell> cursor = std::nullopt) {
        const QImage shown = Shown();
        ASSERT_EQ(shown.size(), QSize(270, 270) * ratio);
        QImage cells[10];
        for (int i = 0; i < 10; ++i)
            cells[i] = RenderCellImage(i, 30, 30, ratio).convertToFormat(QImage::Format_RGB32);
        int wrong = 0;
        for (int x = 0; x < 270 && wrong < 5; ++x) {
            for (int y = 0; y < 270 && wrong < 5; ++y) {
                auto line = LineColour(x, y);
                const int dx = x % 30, dy = y % 30;
                if (cursor && x / 30 == cursor->x && y / 30 == cursor->y &&
                    (dx < 2 || dy < 2 || dx >= 28 || dy >= 28))
                    line = kCursorColour.rgb();
                const QImage& cell = cells[board[x / 30][y / 30]];
                const int r = static_cast<int>(ratio);
                ForDevicePixels(x, y, [&](int px, int py) {
                    const QRgb expected = line ? *line : cell.pixel(px % (30 * r), py % (30 * r));
                    if (shown.pixel(px, py) != expected && wrong++ < 5)
                        ADD_FAILURE()
                            << "pixel " << x << "," << y << " (device " << px << "," << py << ") is "
                            << std::hex << shown.pixel(px, py) << ", expected " << expected;
                });
            }
        }
    }

    qreal ratio = 1;
};

TEST_F(PictureTest, EmptyBoardIsWhiteUnderTheGrid) {
    ExpectPictureOf(form->Board);
    // No line along the outer edges.
    const QImage shown = Shown();
    const int last = static_cast<int>(270 * ratio) - 1;
    for (int p = 0; p < last; ++p) {
        if (IsGridLine(static_cast<int>(p / ratio))) continue;
        EXPECT_EQ(shown.pixel(0, p), kWhite);
        EXPECT_EQ(shown.pixel(last, p), kWhite);
        EXPECT_EQ(shown.pixel(p, 0), kWhite);
        EXPECT_EQ(shown.pixel(p, last), kWhite);
    }
}

TEST_F(PictureTest, EachCellShowsItsDigitBeneathTheLines) {
    Item("mnuExample1")->trigger();
    ExpectPictureOf(form->Board);
    QTest::mouseClick(Image(), Qt::RightButton, {}, QPoint(100, 215));
    // The click gave the board the focus, and its cursor is on the cell.
    ASSERT_TRUE(Image()->hasFocus());
    ExpectPictureOf(form->Board, puzzle::Cell{3, 7});
    Button("btnExecute")->setFocus();
    ExpectPictureOf(form->Board);
    // The 9 just entered repeats one in its column, so Execute only repaints.
    ModalAnswerer answerer;
    Item("mnuExecute")->trigger();
    EXPECT_EQ(answerer.Seen().size(), 1u);
    ExpectPictureOf(form->Board);
    form->Board[3][7] = 0;
    Item("mnuExecute")->trigger();
    ExpectPictureOf(form->Board);
}

// The keyboard cursor frames its cell while the board has focus; outside the
// frame, and everywhere once focus leaves, the picture is as drawn.
TEST_F(PictureTest, CursorFrameShowsOnlyWhileTheBoardHasFocus) {
    Activate();
    Item("mnuExample3")->trigger();
    ExpectPictureOf(form->Board);
    Button("btnClear")->setFocus();
    QTest::keyClick(Button("btnClear"), Qt::Key_Tab);
    ASSERT_TRUE(Image()->hasFocus());
    ExpectPictureOf(form->Board, puzzle::Cell{0, 0});
    for (int i = 0; i < 3; ++i) QTest::keyClick(Image(), Qt::Key_Right);
    QTest::keyClick(Image(), Qt::Key_Down);
    ExpectPictureOf(form->Board, puzzle::Cell{3, 1});
    QTest::keyClick(Image(), Qt::Key_Tab);
    ASSERT_FALSE(Image()->hasFocus());
    ExpectPictureOf(form->Board);
}

TEST_F(PictureTest, ClearLeavesWhiteCellsAndAnIntactGrid) {
    Item("mnuExample4")->trigger();
    Click("btnClear");
    ExpectPictureOf(form->Board);
}

// With the marks on, each empty cell shows its candidates, each in its place
// and rendered at the screen's density; everything else is as without them,
// and so is everything once they are off again.
TEST_F(PictureTest, MarksShowTheCandidatesAndGoAgain) {
    Activate();
    // Candidates of every count, and (2, 2) with none at all.
    puzzle::Board board{};
    for (auto [x, y, v] : {std::array{0, 0, 1},
                           {4, 0, 2},
                           {1, 1, 5},
                           {2, 3, 2},
                           {2, 4, 3},
                           {2, 5, 4},
                           {2, 6, 6},
                           {2, 7, 7},
                           {5, 2, 8},
                           {6, 2, 9},
                           {1, 8, 4},
                           {5, 8, 8},
                           {8, 8, 9}})
        board[x][y] = v;
    ASSERT_EQ(puzzle::CandidatesOf(board, {2, 2}), 0);
    form->Board = board;
    form->DrawBoard();
    const QImage plain = Shown();
    Button("btnClear")->setFocus();
    QTest::keyClick(Button("btnClear"), Qt::Key_M, Qt::ControlModifier);
    ASSERT_TRUE(Image()->Marks());
    const QImage marked = Shown();
    const int r = static_cast<int>(ratio);
    const int side = TCellImages::kMarkPixels * r;
    int wrong = 0;
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            const puzzle::Digits candidates = puzzle::CandidatesOf(board, {x, y});
            // Painted in device pixels, as the marks' own pictures are.
            QImage expected = plain.copy(QRect(x * 30 * r, y * 30 * r, 30 * r, 30 * r));
            expected.setDevicePixelRatio(1);
            QPainter painter(&expected);
            for (int d = 1; d <= 9; ++d) {
                if (!(candidates & puzzle::DigitBit(d))) continue;
                const QPoint at((TCellImages::kMarkMargin + (d - 1) % 3 * TCellImages::kMarkPixels) * r,
                                (TCellImages::kMarkMargin + (d - 1) / 3 * TCellImages::kMarkPixels) * r);
                QImage mark = RenderMarkImage(d, ratio);
                mark.setDevicePixelRatio(1);
                painter.drawImage(at, mark);
            }
            painter.end();
            QImage shown = marked.copy(QRect(x * 30 * r, y * 30 * r, 30 * r, 30 * r));
            shown.setDevicePixelRatio(1);
            if (shown.convertToFormat(QImage::Format_RGB32) !=
                    expected.convertToFormat(QImage::Format_RGB32) &&
                wrong++ < 5)
                ADD_FAILURE() << "cell " << x << "," << y << " with candidates " << candidates;
        }
    }
    EXPECT_NE(marked, plain);
    // The marks drawn are pictures at the screen's own density, and grey.
    const QImage four = RenderMarkImage(4, ratio);
    EXPECT_EQ(four.size(), QSize(side, side));
    for (int x = 0; x < four.width(); ++x)
        for (int y = 0; y < four.height(); ++y) {
            const QColor c = four.pixelColor(x, y);
            ASSERT_TRUE(c.red() == c.green() && c.green() == c.blue() && c.red() >= 96) << x << "," << y;
        }

    // An edit shows at once in the marks of its peers.
    Image()->setFocus();
    QTest::keyClick(Image(), Qt::Key_6);
    board[0][0] = 6;
    const QImage edited = Shown();
    EXPECT_NE(edited.copy(QRect(8 * 30 * r, 0, 30 * r, 30 * r)),
              marked.copy(QRect(8 * 30 * r, 0, 30 * r, 30 * r)))
        << "the row's marks did not lose the 6";
    QTest::keyClick(Image(), Qt::Key_M);
    EXPECT_FALSE(Image()->Marks());
    Button("btnClear")->setFocus();
    form->Board = board;
    form->DrawBoard();
    ExpectPictureOf(board);
}

TEST(CellImages, DigitsAreBlackOnWhiteWithinTheirMargins) {
    for (qreal ratio : {1.0, 2.0}) {
        const QImage blank = RenderCellImage(0, 30, 30, ratio);
        EXPECT_EQ(blank.size(), QSize(30, 30) * ratio);
        for (int x = 0; x < blank.width(); ++x)
            for (int y = 0; y < blank.height(); ++y) ASSERT_EQ(blank.pixel(x, y), kWhite);

        for (int digit = 1; digit <= 9; ++digit) {
            const QImage image = RenderCellImage(digit, 30, 30, ratio);
            QRect inked;
            int black = 0;
            for (int x = 0; x < image.width(); ++x) {
                for (int y = 0; y < image.height(); ++y) {
                    const QColor c = image.pixelColor(x, y);
                    ASSERT_TRUE(c.red() == c.green() && c.green() == c.blue()) << "digit " << digit;
                    if (c.red() == 255) continue;
                    inked |= QRect(x, y, 1, 1);
                    black += c.red() == 0;
                }
            }
            const QRect logical(inked.x() / ratio, inked.y() / ratio, inked.width() / ratio,
                                inked.height() / ratio);
            EXPECT_GE(logical.top(), 3) << "digit " << digit;
            EXPECT_LE(logical.bottom(), 26) << "digit " << digit;
            EXPECT_GE(logical.left(), 3) << "digit " << digit;
            EXPECT_LE(logical.right(), 26) << "digit " << digit;
            EXPECT_GE(logical.height(), 20) << "digit " << digit;
            EXPECT_GT(black, 60 * ratio * ratio) << "digit " << digit;
        }
    }
}

}  // namespace

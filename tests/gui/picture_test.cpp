// What the board image shows, pixel by pixel, at whatever pixel ratio the test
// runs with (the suite runs at 1 and again at 2).
#include <QColor>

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

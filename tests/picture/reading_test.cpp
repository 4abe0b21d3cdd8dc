// The reader over pictures of every kind it is meant for: this program's own
// window, web pages, photos of both, and pictures that hold no grid.
#include <gtest/gtest.h>

#include <QAction>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <cstdio>

#include "pictures.h"
#include "ui/MainUnit.h"

namespace {

using picture::Outcome;

std::string RowsOf(const puzzle::Board& board) {
    std::string digits;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) digits += char('0' + board[x][y]);
    return digits;
}

// A board read back exactly and with no cell flagged.
void ExpectExact(const QImage& image, const std::string& expected) {
    const picture::Reading reading = pictures::Read(image);
    ASSERT_EQ(reading.outcome, Outcome::Read);
    const pictures::Comparison comparison = pictures::Compare(reading, expected);
    EXPECT_EQ(comparison.flagged + comparison.wrongFlagged + comparison.wrongUnflagged, 0) << comparison.cells;
}

const pictures::Shot kShots[] = {
    {"slant 20", 20, 0, 1.0, 4, 0.3, 60},
    {"slant -15, turned 8", -15, 8, 1.2, 5, 0.4, 60},
    {"turned -12", 5, -12, 0.8, 3, 0.2, 60},
    {"blurred", 10, 3, 2.2, 4, 0.2, 60},
    {"dim and noisy", -8, -4, 1.0, 10, 0.55, 60},
};

class OwnWindowTest : public testing::Test {
protected:
    void SetUp() override {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    void Load(int example) {
        QAction* item = form.findChild<QAction*>(QStringLiteral("mnuExample%1").arg(example));
        ASSERT_NE(item, nullptr);
        item->trigger();
    }
    // The whole window as a screenshot holds it, frame and menu included.
    QImage Screenshot() { return form.grab().toImage(); }
    TfrmMain form;
};

// Every example, plain, with its candidates marked and with a hint's frames,
// at the pixel ratio the suite runs with (1, and again 2).
TEST_F(OwnWindowTest, ReadsBackEveryExampleExactly) {
    for (int example = 1; example <= 8; ++example) {
        SCOPED_TRACE(example);
        Load(example);
        const std::string expected = RowsOf(form.Board);
        ExpectExact(Screenshot(), expected);
        form.ToggleMarks();
        ExpectExact(Screenshot(), expected);
        form.ToggleMarks();
        form.Hint();
        ExpectExact(Screenshot(), expected);
        form.Hint();
        ExpectExact(Screenshot(), expected);
        form.EndHint();
    }
}

// Photos of the window, each example taken in one of the ways. Its thin
// grey lines, one pixel wide at ratio 1, blur away in some, and the grid is
// then not found; no photo may give a wrong cell that is not flagged. How
// many are found and exact is reported.
TEST_F(OwnWindowTest, PhotosLeaveNoWrongCellUnflagged) {
    int found = 0, exact = 0;
    for (int example = 1; example <= 8; ++example) {
        const pictures::Shot& shot = kShots[std::size_t(example) % std::size(kShots)];
        SCOPED_TRACE(std::to_string(example) + ", " + shot.name);
        Load(example);
        const picture::Reading reading = pictures::Read(pictures::Photograph(Screenshot(), shot, example));
        if (reading.outcome != Outcome::Read) continue;
        ++found;
        const pictures::Comparison comparison = pictures::Compare(reading, RowsOf(form.Board));
        EXPECT_EQ(comparison.wrongUnflagged, 0) << comparison.cells;
        exact += comparison.flagged == 0 && comparison.wrongFlagged == 0;
    }
    std::printf("photos of the window: %d of 8 found, %d exact\n", found, exact);
}

TEST(PageTest, ReadsEveryWebPageExactly) {
    const std::vector<pictures::Page> pages = pictures::Pages();
    ASSERT_FALSE(pages.empty());
    for (const pictures::Page& page : pages) {
        SCOPED_TRACE(page.name);
        ExpectExact(pictures::PageImage(page), page.digits);
    }
}


// Photos of each page: each grid is found, and no cell is read wrong without
// being flagged. How many come out exact is reported.
class PhotoTest : public testing::TestWithParam<pictures::Page> {};

TEST_P(PhotoTest, NoWrongCellGoesUnflagged) {
    const QImage page = pictures::PageImage(GetParam());
    int exact = 0, flagged = 0;
    for (const pictures::Shot& shot : kShots) {
        SCOPED_TRACE(shot.name);
        const picture::Reading reading = pictures::Read(pictures::Photograph(page, shot));
        ASSERT_EQ(reading.outcome, Outcome::Read);
        const pictures::Comparison comparison = pictures::Compare(reading, GetParam().digits);
        EXPECT_EQ(comparison.wrongUnflagged, 0) << comparison.cells;
        exact += comparison.flagged == 0 && comparison.wrongFlagged == 0 && comparison.wrongUnflagged == 0;
        flagged += comparison.flagged;
    }
    std::printf("photos of %s: %d of %zu exact, %d cells flagged\n", GetParam().name.c_str(), exact,
                std::size(kShots), flagged);
}

INSTANTIATE_TEST_SUITE_P(Pages, PhotoTest, testing::ValuesIn(pictures::Pages()),
                         [](const testing::TestParamInfo<pictures::Page>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

QImage Blank(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QImage Text() {
    QImage image = Blank(800, 600);
    QPainter painter(&image);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 11));
    for (int line = 0; line < 30; ++line)
        painter.drawText(20, 20 + line * 19,
                         QStringLiteral("Row %1: 1 2 3 4 5 6 7 8 9 | the grid is nowhere on this page, only text")
                             .arg(line));
    return image;
}

QImage Noise() {
    QImage image = Blank(640, 480);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int v = int(random.bounded(256));
            image.setPixel(x, y, qRgb(v, (v + x) % 256, (v + y) % 256));
        }
    return image;
}

QImage Chessboard() {
    QImage image = Blank(500, 500);
    QPainter painter(&image);
    for (int i = 0; i < 64; ++i)
        if ((i / 8 + i % 8) % 2) painter.fillRect(50 + i % 8 * 50, 50 + i / 8 * 50, 50, 50, Qt::black);
    painter.drawRect(50, 50, 400, 400);
    return image;
}

QImage Ruled(int cells, int side) {
    QImage image = Blank(side + 40, side + 40);
    QPainter painter(&image);
    for (int i = 0; i <= cells; ++i) {
        painter.setPen(QPen(Qt::black, i % 3 ? 1 : 3));
        const int at = 20 + i * side / cells;
        painter.drawLine(at, 20, at, 20 + side);
        painter.drawLine(20, at, 20 + side, at);
    }
    return image;
}

TEST(NoGridTest, PicturesWithoutAPuzzleAreRefused) {
    const struct {
        const char* name;
        QImage image;
    } cases[] = {
        {"text only", Text()},
        {"noise", Noise()},
        {"chessboard", Chessboard()},
        {"empty grid", Ruled(9, 450)},
        {"grid of eight", Ruled(8, 400)},
        {"white", Blank(300, 300)},
        {"one pixel", Blank(1, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pictures::Read(c.image).outcome, Outcome::NoGrid);
    }
}

// Refused by its size alone, before a pixel is read.
TEST(NoGridTest, AHugePictureIsRefusedUnread) {
    const std::uint8_t pixel[4]{};
    const picture::Reading reading = picture::ReadPicture({pixel, 20000, 20000, 80000});
    EXPECT_EQ(reading.outcome, Outcome::TooLarge);
}

}  // namespace

// The reader over pictures of every kind it is meant for: this program's own
// window, web pages, photos of both, and pictures that hold no grid.
#include <gtest/gtest.h>

#include <QAction>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "picture/grid.h"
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
    EXPECT_EQ(comparison.flagged + comparison.wrongFlagged + comparison.wrongUnflagged, 0)
        << comparison.cells;
}

const pictures::Shot kShots[] = {
    {"slant 20", 20, 0, 1.0, 4, 0.3, 60},         {"slant -15, turned 8", -15, 8, 1.2, 5, 0.4, 60},
    {"turned -12", 5, -12, 0.8, 3, 0.2, 60},      {"blurred", 10, 3, 2.2, 4, 0.2, 60},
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

// Grids as other programs and pages draw them, each with the fault it once
// had: cells with grounds of their own, boxes apart, faint or coloured
// rules, no outer frame, a dark theme, a terminal's block cursor, tiles
// with no rules at all.
struct Style {
    const char* name;
    QColor page, cell, otherBox, digit, rule, boxRule;
    const char* family;
    bool bold;
    int gap;                  // between boxes, each then framed on its own
    bool outer;               // the outer frame drawn
    bool greyGivens;          // the givens on a grey ground
    bool cursor;              // a solid block in an empty cell
    bool bevel;               // each cell lit from the top left
    int side;                 // of the grid
    bool tiles;               // rounded tiles apart, with no rules
    bool inverted = false;    // a block cursor on a digit, drawn in the page's colour
    bool ring = false;        // an empty cell and a digit's ringed, as a selection is
    bool hollow = false;      // an unfocused terminal's hollow block cursor on a digit
    double digitSize = 0.62;  // of the cell
    bool high = false;  // the digits' baseline through the cell's middle, as a careless layout sets them
};

const std::string kPuzzle =
    "530070000600195000098000060800060003400803001700020006060000280000419005000080079";

QImage Drawn(const Style& style, const std::string& digits) {
    const int cell = style.side / 9, margin = 40;
    QImage image(cell * 9 + 2 * style.gap + 2 * margin, cell * 9 + 2 * style.gap + 2 * margin,
                 QImage::Format_RGB32);
    image.fill(style.page);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    auto at = [&](int i) { return margin + i * cell + i / 3 * style.gap; };
    for (int row = 0; row < 9; ++row)
        for (int column = 0; column < 9; ++column) {
            const char digit = digits[std::size_t(row * 9 + column)];
            const QRectF box(at(column), at(row), cell, cell);
            QColor ground = (row / 3 + column / 3) % 2 ? style.otherBox : style.cell;
            if (style.greyGivens && digit != '0') ground = QColor(200, 200, 200);
            if (style.tiles) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(ground);
                painter.drawRoundedRect(box.adjusted(3, 3, -3, -3), cell / 8.0, cell / 8.0);
            } else {
                painter.fillRect(box, ground);
            }
            if (style.bevel) {
                painter.setPen(QPen(Qt::white, 2));
                painter.drawLine(box.topLeft() + QPointF(1, 1), box.topRight() + QPointF(-1, 1));
                painter.drawLine(box.topLeft() + QPointF(1, 1), box.bottomLeft() + QPointF(1, -1));
            }
            if (style.ring && row == 0 && (column == 0 || column == 2)) {
                painter.setPen(QPen(style.boxRule, 2));
                painter.setBrush(Qt::NoBrush);
                // Round a digit a little wider, clear of it.
                const double radius = cell * (digit == '0' ? 0.3 : 0.34);
                painter.drawEllipse(box.center(), radius, radius);
            }
            if (style.hollow && row == 6 && column == 1) {
                painter.setPen(QPen(style.digit, 1));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(QRectF(box.center().x() - cell * 0.22, box.center().y() - cell * 0.38,
                                        cell * 0.44, cell * 0.76));
            }
            const bool inverted = style.inverted && row == 6 && column == 1;
            if (inverted)
                painter.fillRect(QRectF(box.center().x() - cell * 0.22, box.center().y() - cell * 0.38,
                                        cell * 0.44, cell * 0.76),
                                 style.digit);
            if (digit == '0') {
                if (style.cursor && row == 6 && column == 0)
                    painter.fillRect(QRectF(box.center().x() - cell * 0.15, box.center().y() - cell * 0.3,
                                            cell * 0.3, cell * 0.6),
                                     style.digit);
                continue;
            }
            QFont font(QString::fromLatin1(style.family));
            font.setPixelSize(int(cell * style.digitSize));
            font.setBold(style.bold);
            painter.setFont(font);
            painter.setPen(inverted ? style.cell : style.digit);
            if (style.high)
                painter.drawText(
                    QPointF(box.center().x() - painter.fontMetrics().horizontalAdvance(QChar(digit)) / 2.0,
                            box.center().y()),
                    QString(QChar(digit)));
            else
                painter.drawText(box, Qt::AlignCenter, QString(QChar(digit)));
        }
    for (int i = 0; i <= 9 && !style.tiles; ++i) {
        if ((!style.outer && (i == 0 || i == 9)) || (style.gap && i % 3 == 0)) continue;
        painter.setPen(QPen(i % 3 ? style.rule : style.boxRule, i % 3 ? 1 : 3));
        const double line = at(i) - (i == 9 ? style.gap : 0);
        painter.drawLine(QPointF(line, margin), QPointF(line, at(9) - style.gap));
        painter.drawLine(QPointF(margin, line), QPointF(at(9) - style.gap, line));
    }
    if (style.gap && !style.tiles) {
        painter.setPen(QPen(style.boxRule, 1.5));
        for (int b = 0; b < 9; ++b)
            painter.drawRect(QRectF(at(b % 3 * 3), at(b / 3 * 3), 3 * cell, 3 * cell));
    }
    return image;
}

const Style kStyles[] = {
    {"grey givens", Qt::white, Qt::white, Qt::white, Qt::black, QColor(150, 150, 150), Qt::black,
     "DejaVu Sans", false, 0, true, true, false, false, 480, false},
    {"boxes apart", QColor(240, 240, 240), Qt::white, Qt::white, QColor(40, 40, 40), QColor(190, 190, 190),
     QColor(120, 120, 120), "Liberation Sans", true, 6, false, false, false, false, 300, false},
    {"dark theme", QColor(30, 30, 36), QColor(40, 40, 48), QColor(40, 40, 48), QColor(230, 230, 230),
     QColor(90, 90, 100), QColor(200, 200, 210), "Noto Sans CJK JP", false, 0, true, false, false, false, 300,
     false},
    {"faint rules, serif", Qt::white, Qt::white, Qt::white, QColor(20, 20, 20), QColor(225, 225, 225),
     QColor(190, 190, 190), "C059", false, 0, true, false, false, false, 300, false},
    {"terminal", Qt::black, Qt::black, Qt::black, QColor(230, 230, 230), QColor(0, 0, 200), QColor(0, 180, 0),
     "DejaVu Sans Mono", false, 0, true, false, true, false, 480, false},
    {"no outer frame", Qt::white, Qt::white, Qt::white, Qt::black, QColor(120, 120, 120), Qt::black,
     "URW Bookman", false, 0, false, false, false, false, 300, false},
    {"pastel boxes", QColor(250, 250, 250), QColor(255, 240, 240), QColor(220, 240, 255), QColor(50, 50, 120),
     QColor(170, 170, 200), QColor(80, 80, 140), "IPAMincho", false, 0, true, false, false, false, 480,
     false},
    {"bevelled cells", QColor(200, 200, 200), QColor(225, 225, 225), QColor(205, 205, 212), Qt::black,
     QColor(100, 100, 100), QColor(40, 40, 40), "Nimbus Roman", true, 0, true, false, false, true, 480,
     false},
    {"tiles, no rules", QColor(236, 238, 242), Qt::white, Qt::white, QColor(30, 30, 30), Qt::white, Qt::white,
     "DejaVu Sans", false, 8, false, false, false, false, 450, true},
    {"terminal, cursor on a digit", QColor(30, 30, 30), QColor(30, 30, 30), QColor(30, 30, 30),
     QColor(220, 220, 220), QColor(120, 120, 120), QColor(200, 200, 200), "DejaVu Sans Mono", false, 0, true,
     false, false, false, 360, false, true},
    {"light terminal, cursor on a digit", Qt::white, Qt::white, Qt::white, QColor(40, 40, 40),
     QColor(150, 150, 150), QColor(60, 60, 60), "Liberation Mono", true, 0, true, false, false, false, 300,
     false, true},
    {"terminal, unfocused cursor on a digit", QColor(30, 30, 30), QColor(30, 30, 30), QColor(30, 30, 30),
     QColor(220, 220, 220), QColor(120, 120, 120), QColor(200, 200, 200), "DejaVu Sans Mono", false, 0, true,
     false, false, false, 360, false, false, false, true},
    {"selected cell ringed", Qt::white, Qt::white, Qt::white, Qt::black, QColor(150, 150, 150), Qt::black,
     "DejaVu Sans", false, 0, true, false, false, false, 360, false, false, true},
    {"terminal, cursor twice the digit's height",
     QColor(30, 30, 30),
     QColor(30, 30, 30),
     QColor(30, 30, 30),
     QColor(220, 220, 220),
     QColor(120, 120, 120),
     QColor(200, 200, 200),
     "DejaVu Sans Mono",
     false,
     0,
     true,
     false,
     false,
     false,
     360,
     false,
     true,
     false,
     false,
     0.47},
    {"digits set high",
     Qt::white,
     Qt::white,
     Qt::white,
     Qt::black,
     QColor(150, 150, 150),
     Qt::black,
     "Liberation Serif",
     false,
     0,
     true,
     false,
     false,
     false,
     450,
     false,
     false,
     false,
     false,
     0.62,
     true},
};

// Exactly, with nothing flagged: a block cursor and a selection's ring are
// no digits, but a digit drawn the other way round on a cursor is one.
TEST(StyleTest, GridsDrawnOtherwiseReadExactly) {
    for (const Style& style : kStyles) {
        SCOPED_TRACE(style.name);
        const picture::Reading reading = pictures::Read(Drawn(style, kPuzzle));
        ASSERT_EQ(reading.outcome, Outcome::Read);
        const pictures::Comparison comparison = pictures::Compare(reading, kPuzzle);
        EXPECT_EQ(comparison.flagged + comparison.wrongFlagged + comparison.wrongUnflagged, 0)
            << comparison.cells;
    }
}

// A digit twice in a row is a misreading of one of the two: the reading
// leaves neither unflagged.
TEST(StyleTest, ARepeatedDigitIsFlagged) {
    std::string twice = kPuzzle;
    twice[2] = '5';  // beside the 5 of r1c1
    const picture::Reading reading = pictures::Read(Drawn(kStyles[5], twice));
    ASSERT_EQ(reading.outcome, Outcome::Read);
    EXPECT_EQ(pictures::Digits(reading).substr(0, 3),
              "53"
              "5");
    EXPECT_TRUE(reading.confidence[0] < picture::kSure || reading.confidence[2] < picture::kSure);
}

// A page that is not flat, photographed square on: a wide lens's barrel
// draws every point in towards the middle by `barrel` times the square of
// its distance from it (a share of the half-diagonal), and a page curling
// up lifts its right half by `curl` of the height, more the further right.
QImage Bent(const QImage& page, double barrel, double curl) {
    const QImage source = page.convertToFormat(QImage::Format_RGB888);
    const cv::Mat rgb(source.height(), source.width(), CV_8UC3, const_cast<uchar*>(source.constBits()),
                      static_cast<std::size_t>(source.bytesPerLine()));
    cv::Mat mapX(rgb.size(), CV_32F), mapY(rgb.size(), CV_32F);
    const double cx = rgb.cols / 2.0, cy = rgb.rows / 2.0, reach = std::hypot(cx, cy);
    for (int y = 0; y < rgb.rows; ++y)
        for (int x = 0; x < rgb.cols; ++x) {
            const double dx = x - cx, dy = y - cy, r = std::hypot(dx, dy) / reach;
            const double out = 1 + barrel * r * r;
            const double right = std::max(0.0, (x - cx) / cx);
            mapX.at<float>(y, x) = float(cx + dx * out);
            mapY.at<float>(y, x) = float(cy + dy * out + curl * rgb.rows * right * right);
        }
    cv::Mat bent;
    cv::remap(rgb, bent, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(255, 255, 255));
    return QImage(bent.data, bent.cols, bent.rows, int(bent.step), QImage::Format_RGB888).copy();
}

// Rules bent so far that no straight band between the grid's corners holds
// them, and that one straightening from its corners puts the cells of a
// curling page off their squares: the grid is still found, and each cell is
// read between its own rules.
TEST(BentPageTest, ReadsExactlyWhereTheRulesBend) {
    const Style plain{"plain",   Qt::white,     Qt::white, Qt::white, Qt::black, QColor(140, 140, 140),
                      Qt::black, "DejaVu Sans", false,     0,         true,      false,
                      false,     false,         450,       false};
    const struct {
        const char* name;
        double barrel, curl;
    } bends[] = {
        {"barrel", 0.3, 0},
        {"curling up at the right", 0, 0.04},
        {"both", 0.15, 0.06},
    };
    for (const auto& bend : bends) {
        SCOPED_TRACE(bend.name);
        const picture::Reading reading = pictures::Read(Bent(Drawn(plain, kPuzzle), bend.barrel, bend.curl));
        EXPECT_EQ(reading.outcome, Outcome::Read);
        if (reading.outcome != Outcome::Read) continue;
        const pictures::Comparison comparison = pictures::Compare(reading, kPuzzle);
        EXPECT_EQ(comparison.flagged + comparison.wrongFlagged + comparison.wrongUnflagged, 0)
            << comparison.cells;
    }
}

// One cell as a photo may show it, kCellSide square, dark on light: a digit
// of the face given, with bands of the ground's colour across it (from, to,
// as shares of the digit's height) where its strokes thinned away, then
// blurred by `blur`.
struct DrawnCell {
    const char* text;
    int pixelSize;
    bool bold;
    double blur;
    std::vector<std::pair<double, double>> cuts;
    bool speck = false;  // a spot of dust left of the digit
};

constexpr int kGround = 235;

// The cell, and the height of what was drawn in it.
std::pair<cv::Mat, int> CellOf(const DrawnCell& drawn) {
    QImage cell(picture::kCellSide, picture::kCellSide, QImage::Format_Grayscale8);
    cell.fill(QColor(kGround, kGround, kGround));
    QPainter painter(&cell);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(drawn.pixelSize);
    font.setBold(drawn.bold);
    painter.setFont(font);
    painter.setPen(QColor(40, 40, 40));
    painter.drawText(cell.rect(), Qt::AlignCenter, QString::fromLatin1(drawn.text));
    if (drawn.speck) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(40, 40, 40));
        painter.drawEllipse(QRectF(picture::kCellSide * 0.12, picture::kCellSide * 0.45, 5, 5));
    }
    painter.end();
    cv::Mat grey =
        cv::Mat(cell.height(), cell.width(), CV_8U, cell.bits(), std::size_t(cell.bytesPerLine())).clone();
    std::vector<cv::Point> inked;
    cv::findNonZero(grey < kGround - 60, inked);
    const cv::Rect drawnBox = cv::boundingRect(inked);
    for (const auto& [from, to] : drawn.cuts) {
        const int top = drawnBox.y + int(from * drawnBox.height + 0.5);
        const int bottom = drawnBox.y + int(to * drawnBox.height + 0.5);
        grey.rowRange(top, bottom).setTo(kGround);
    }
    if (drawn.blur > 0) cv::GaussianBlur(grey, grey, cv::Size(), drawn.blur);
    return {grey, drawnBox.height};
}

// Each cell read on its own: a digit that blur made solid or that fell apart
// is still one glyph, all of it, doubted where it was found only so; a
// small digit is no candidate mark for a speck beside it; candidate marks
// and a clean digit are read as they were.
TEST(CellTest, BrokenAndBlurredDigitsAreGlyphs) {
    using Kind = picture::CellContent::Kind;
    const struct {
        const char* name;
        DrawnCell drawn;
        // The grid's digits as tall as this share of what was drawn; 0
        // where their height is not known.
        double digits;
        Kind kind;
        bool unsure;  // found only nearer its ink or its ground
        bool joined;  // made one by the digits' height
    } cases[] = {
        {"a clean digit", {"5", 34, false, 0, {}}, 0, Kind::Glyph, false, false},
        {"a bold 8 blurred solid", {"8", 32, true, 2.4, {}}, 0, Kind::Glyph, true, false},
        {"a 2 in three pieces",
         {"2", 34, false, 0, {{0.5, 0.57}, {0.76, 0.82}}},
         0,
         Kind::Glyph,
         false,
         false},
        {"a 2 broken above its foot, the digits' height unknown",
         {"2", 34, false, 0, {{0.61, 0.66}}},
         0,
         Kind::Marks,
         false,
         false},
        {"a 2 broken above its foot, the digits' height known",
         {"2", 34, false, 0, {{0.61, 0.66}}},
         0.9,
         Kind::Glyph,
         false,
         true},
        {"a small digit with a speck beside it", {"4", 24, false, 0, {}, true}, 0, Kind::Glyph, false, false},
        {"candidate marks", {"1 2 3", 11, false, 0, {}}, 2.0, Kind::Marks, false, false},
        {"two candidate marks one above the other",
         {"2\n8", 11, false, 0, {}},
         1.5,
         Kind::Marks,
         false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [grey, height] = CellOf(c.drawn);
        bool unsure = false;
        const cv::Mat ink = picture::CellInk(grey, &unsure);
        const picture::CellContent content = picture::ContentOfCell(ink, int(c.digits * height + 0.5));
        EXPECT_EQ(int(content.kind), int(c.kind));
        EXPECT_EQ(unsure, c.unsure);
        EXPECT_EQ(content.joined, c.joined);
        // All of the digit, not its largest piece alone.
        if (c.kind == Kind::Glyph) {
            EXPECT_GE(content.glyph.rows, height - 2);
        }
    }
}

// A finished board is a puzzle too, and so is one where the user typed a
// digit wrong: its repeats stand in a few rows, columns and boxes.
TEST(StyleTest, FullBoardsAreRead) {
    const std::string solved =
        "534678912672195348198342567859761423426853791713924856961537284287419635345286179";
    std::string mistyped = solved;
    mistyped[10] = '3';  // r2c2, beside the 3 of r1c2's column and r1c3's box
    mistyped[70] = '9';  // r8c8
    for (const std::string& board : {solved, mistyped}) {
        SCOPED_TRACE(board);
        const picture::Reading reading = pictures::Read(Drawn(kStyles[0], board));
        ASSERT_EQ(reading.outcome, Outcome::Read);
        EXPECT_EQ(pictures::Digits(reading), board);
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

// The photo as a phone takes it in a dim room, a thousand pixels wide: the
// page's light cut to a share, and the sensor's noise loud against what is
// left.
QImage InADimRoom(const QImage& photo, double light, double noise, int seed) {
    const QImage source =
        photo.scaledToWidth(1024, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB888);
    const cv::Mat rgb(source.height(), source.width(), CV_8UC3, const_cast<uchar*>(source.constBits()),
                      static_cast<std::size_t>(source.bytesPerLine()));
    cv::Mat dim, grain(rgb.size(), CV_32FC3);
    rgb.convertTo(dim, CV_32FC3, light);
    cv::theRNG().state = std::uint64_t(seed);
    cv::randn(grain, 0, noise);
    dim += grain;
    dim.convertTo(dim, CV_8UC3);
    return QImage(dim.data, dim.cols, dim.rows, int(dim.step), QImage::Format_RGB888).copy();
}

// Noise as loud as a dim room's neither hides the grid or its digits nor
// leaves a wrong cell unflagged: printed pages in a quarter of the light, and a
// screen's dark page in half of it.
TEST(DimPhotoTest, NoWrongCellGoesUnflagged) {
    const struct {
        const char* page;
        double light, noise;
    } rooms[] = {
        {"table-dejavu-light", 0.25, 24},   {"news-page", 0.25, 24},
        {"canvas-noto-bold", 0.25, 24},     {"canvas-ipa-fullwidth", 0.25, 24},
        {"table-coloured-marks", 0.25, 24}, {"table-liberation-dark", 0.5, 12},
    };
    const std::vector<pictures::Page> pages = pictures::Pages();
    for (const auto& room : rooms) {
        SCOPED_TRACE(room.page);
        const auto page = std::find_if(pages.begin(), pages.end(),
                                       [&](const pictures::Page& p) { return p.name == room.page; });
        ASSERT_NE(page, pages.end());
        const QImage photo = pictures::Photograph(pictures::PageImage(*page), kShots[0]);
        const picture::Reading reading = pictures::Read(InADimRoom(photo, room.light, room.noise, 5));
        EXPECT_EQ(reading.outcome, Outcome::Read);
        if (reading.outcome != Outcome::Read) continue;
        const pictures::Comparison comparison = pictures::Compare(reading, page->digits);
        EXPECT_EQ(comparison.wrongUnflagged, 0) << comparison.cells;
    }
}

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
        painter.drawText(
            20, 20 + line * 19,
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

// Rounded tiles on a grey page, n by n, with no rules: a lattice of any
// other size than nine is no puzzle, a larger one such as a crossword's
// included.
QImage Tiles(int n) {
    const int cell = 36;
    QImage image(n * cell + 60, n * cell + 60, QImage::Format_RGB32);
    image.fill(QColor(236, 238, 242));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    for (int i = 0; i < n * n; ++i)
        painter.drawRoundedRect(QRectF(30 + i % n * cell + 3, 30 + i / n * cell + 3, cell - 6, cell - 6), 4,
                                4);
    painter.setPen(Qt::black);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
    for (int i = 0; i < n * n; i += 7)
        painter.drawText(QRectF(30 + i % n * cell, 30 + i / n * cell, cell, cell), Qt::AlignCenter,
                         QString::number(i % 9 + 1));
    return image;
}

// A ruled nine by nine table with a number in each cell the pattern marks:
// of two digits, as a chart's, or of one digit at random.
QImage Table(const std::string& pattern, bool twoDigits) {
    QImage image = Ruled(9, 450);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(twoDigits ? 12 : 30);
    painter.setFont(font);
    painter.setPen(Qt::black);
    QRandomGenerator random(11);
    for (int i = 0; i < 81; ++i) {
        if (pattern[std::size_t(i)] == '0') continue;
        const int number = twoDigits ? int(random.bounded(10, 100)) : int(random.bounded(1, 10));
        painter.drawText(QRectF(20 + i % 9 * 50, 20 + i / 9 * 50, 50, 50), Qt::AlignCenter,
                         QString::number(number));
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
        {"tiles eight by eight", Tiles(8)},
        {"tiles fifteen by fifteen", Tiles(15)},
        {"two-digit numbers where a puzzle's givens are", Table(kPuzzle, true)},
        {"a table full of digits at random", Table(std::string(81, '1'), false)},
        {"white", Blank(300, 300)},
        {"one pixel", Blank(1, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pictures::Read(c.image).outcome, Outcome::NoGrid);
    }
}

// A puzzle posted as text in a monospace face, under a line of prose: each
// row's digits and marks for the empty cells, the boxes set apart by '|'
// and lines of '+' and '-', or by spaces and a blank line.
struct Post {
    const char* name;
    const char* family;
    int pixels;
    char empty;
    bool ruled;
    bool spaced;  // a space between the cells of a box
    QColor paper, ink;
};

QImage Posted(const Post& post, const std::string& digits) {
    QStringList lines{QStringLiteral("Re: can anyone help with this one? I am stuck."), QString()};
    const QString between = QString::fromLatin1(post.spaced ? " " : "");
    const QString rule =
        QStringLiteral("+") + QString(post.spaced ? 7 : 5, QLatin1Char('-')) + QStringLiteral("+");
    for (int row = 0; row < 9; ++row) {
        if (row % 3 == 0 && post.ruled) lines << rule + rule.mid(1) + rule.mid(1);
        if (row % 3 == 0 && row > 0 && !post.ruled) lines << QString();
        QString line = QString::fromLatin1(post.ruled ? "|" : "");
        for (int column = 0; column < 9; ++column) {
            const char c = digits[std::size_t(row * 9 + column)];
            if (column % 3 == 0)
                line += QString::fromLatin1(post.ruled ? " " : (column ? "   " : ""));
            else
                line += between;
            line += QLatin1Char(c == '0' ? post.empty : c);
            if (column % 3 == 2 && post.ruled) line += QStringLiteral(" |");
        }
        lines << line;
    }
    if (post.ruled) lines << rule + rule.mid(1) + rule.mid(1);
    lines << QString() << QStringLiteral("Thanks in advance.");
    QFont font(QString::fromLatin1(post.family));
    font.setPixelSize(post.pixels);
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(lines[0]) + 60, int(lines.size()) * metrics.lineSpacing() + 60,
                 QImage::Format_RGB32);
    image.fill(post.paper);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(font);
    painter.setPen(post.ink);
    for (qsizetype i = 0; i < lines.size(); ++i)
        painter.drawText(30, 30 + metrics.ascent() + int(i) * metrics.lineSpacing(), lines[i]);
    return image;
}

const Post kPosts[] = {
    {"dots, ruled", "DejaVu Sans Mono", 18, '.', true, true, QColor(250, 250, 250), QColor(30, 30, 30)},
    {"dots, ruled, small", "DejaVu Sans Mono", 12, '.', true, true, Qt::white, Qt::black},
    {"underscores, boxes apart", "FreeMono", 20, '_', false, true, Qt::white, QColor(20, 20, 60)},
    {"stars, light on dark", "DejaVu Sans Mono", 16, '*', true, true, QColor(30, 30, 36),
     QColor(220, 220, 220)},
    {"dots, no space between cells", "DejaVu Sans Mono", 18, '.', true, false, Qt::white, Qt::black},
};

// Read as a grid of text: every digit in its cell, and the marks for the
// empty cells read as empty and unflagged.
TEST(TextGridTest, PuzzlesPostedAsTextReadExactly) {
    for (const Post& post : kPosts) {
        SCOPED_TRACE(post.name);
        ExpectExact(Posted(post, kPuzzle), kPuzzle);
    }
}

// Text in a monospace face that is no puzzle: lines of prose, whose
// characters stand in columns as a lattice's do, and tables whose numbers
// have two or three digits.
QImage Monospaced(const QStringList& lines) {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(16);
    const QFontMetrics metrics(font);
    QImage image(900, int(lines.size()) * metrics.lineSpacing() + 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (qsizetype i = 0; i < lines.size(); ++i)
        painter.drawText(20, 20 + metrics.ascent() + int(i) * metrics.lineSpacing(), lines[i]);
    return image;
}

TEST(TextGridTest, MonospacedTextThatIsNoPuzzleIsRefused) {
    QStringList manual, table, threes;
    for (int line = 0; line < 24; ++line)
        manual << QStringLiteral("  -%1, --option-%2   sets the 9 values of x to 1 2 3 4 5 6 7 8 9 in turn")
                      .arg(QChar(u'a' + line % 26))
                      .arg(line);
    for (int row = 1; row <= 9; ++row) {
        QString line;
        for (int column = 1; column <= 9; ++column) line += QStringLiteral("%1").arg(row * column, 3);
        table << line;
        // No 0, whose dot in this face would break the lattice by itself.
        QString numbers;
        for (int i = 0; i < 9; ++i)
            numbers += QString(i && i % 3 == 0 ? QStringLiteral(" ") : QString()) +
                       QChar(u'1' + (row * 7 + i * 4) % 9);
        threes << numbers;
    }
    const struct {
        const char* name;
        QImage image;
    } cases[] = {
        {"a manual page", Monospaced(manual)},
        {"a times table", Monospaced(table)},
        {"a table of three-digit numbers", Monospaced(threes)},
        {"a post with every cell empty", Posted(kPosts[0], std::string(81, '0'))},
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

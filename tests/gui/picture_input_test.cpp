// Puzzles into the window from pictures: an image on the clipboard, a dropped
// picture file, and pictures that hold no puzzle or cannot be read.
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QToolTip>
#include <QUrl>

#include "modal.h"
#include "puzzle/board.h"
#include "support/boards.h"
#include "support/filesystem.h"
#include "ui/PictureInput.h"
#include "window_fixture.h"

namespace {

constexpr int kCell = 40;

// The board drawn as a page would: a ruled grid with its digits in DejaVu
// Sans, and the cells given drawn in a font too small to be sure of.
QImage Drawn(const puzzle::Board& board, const std::vector<puzzle::Cell>& small = {}) {
    QImage image(9 * kCell + 60, 9 * kCell + 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(30, 30);
    for (int i = 0; i <= 9; ++i) {
        painter.setPen(QPen(Qt::black, i % 3 ? 1 : 3));
        painter.drawLine(i * kCell, 0, i * kCell, 9 * kCell);
        painter.drawLine(0, i * kCell, 9 * kCell, i * kCell);
    }
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            if (!board[x][y]) continue;
            const bool isSmall = std::find(small.begin(), small.end(), puzzle::Cell{x, y}) != small.end();
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(isSmall ? 18 : 28);
            painter.setFont(font);
            painter.drawText(QRect(x * kCell, y * kCell, kCell, kCell), Qt::AlignCenter,
                             QString::number(board[x][y]));
        }
    return image;
}

QByteArray Png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    image.save(&buffer, "PNG");
    return bytes;
}

class PictureInputTest : public WindowTest {
protected:
    QString Note() const { return QToolTip::isVisible() ? QToolTip::text() : QString(); }
    QStringList PasteImage(const QImage& image) {
        QGuiApplication::clipboard()->setImage(image);
        Activate();
        ModalAnswerer answerer;
        QTest::keyClick(form.get(), Qt::Key_V, Qt::ControlModifier);
        return answerer.Messages();
    }
    QTemporaryDir dir;
};

TEST_F(PictureInputTest, PastedScreenshotReplacesTheBoardAsOneStep) {
    form->Board = boards::Example(3);
    form->DrawBoard();
    EXPECT_TRUE(PasteImage(Drawn(boards::Example(5))).isEmpty());
    EXPECT_EQ(form->Board, boards::Example(5));
    EXPECT_EQ(Note(),
              QStringLiteral("画像から読み取りました（数字%1個）").arg(81 - puzzle::EmptyCells(form->Board)));
    EXPECT_TRUE(Image()->CurrentHighlight().cells.empty());
    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->Board, boards::Example(3));
}

// A reading is taken as it is, a digit repeated in its row too: 実行 names
// the row, as for any board.
TEST_F(PictureInputTest, PictureWithARepeatedDigitIsTaken) {
    puzzle::Board board = boards::Example(5);
    int x = 0;
    while (board[x][0] != 0) ++x;
    int other = 0;
    while (board[other][0] == 0) ++other;
    board[x][0] = board[other][0];
    EXPECT_TRUE(PasteImage(Drawn(board)).isEmpty());
    EXPECT_EQ(form->Board, board);
}

// Text that is a puzzle wins over an image beside it, as a browser's copy
// leaves both.
TEST_F(PictureInputTest, PuzzleTextBesideAnImageIsPastedAsText) {
    auto* data = new QMimeData;
    data->setImageData(Drawn(boards::Example(5)));
    data->setText(QString::fromLatin1(filesystem::ExampleBytes(2)));
    QGuiApplication::clipboard()->setMimeData(data);
    Activate();
    ModalAnswerer answerer;
    QTest::keyClick(form.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(answerer.Messages().isEmpty());
    EXPECT_EQ(form->Board, boards::Example(2));
}

// A digit too small to be sure of is still taken, framed and named in the
// note; the frame goes once the board changes.
TEST_F(PictureInputTest, UncertainCellsAreFramedAndNamed) {
    const puzzle::Board board = boards::Example(1);
    std::vector<puzzle::Cell> small;
    for (int i = 0; i < puzzle::kCells && small.size() < 2; ++i)
        if (const puzzle::Cell cell = puzzle::ReadingCell(i); board[cell.x][cell.y]) small.push_back(cell);
    EXPECT_TRUE(PasteImage(Drawn(board, small)).isEmpty());
    EXPECT_EQ(Image()->CurrentHighlight().cells, small);
    // The framed cells hold a digit, though maybe not the one shown.
    puzzle::Board read = form->Board;
    for (const puzzle::Cell cell : small) {
        EXPECT_NE(read[cell.x][cell.y], 0);
        read[cell.x][cell.y] = board[cell.x][cell.y];
    }
    EXPECT_EQ(read, board);
    const QString expected = QStringLiteral("\n確かめてください：%1行%2列、%3行%4列")
                                 .arg(small[0].y + 1)
                                 .arg(small[0].x + 1)
                                 .arg(small[1].y + 1)
                                 .arg(small[1].x + 1);
    EXPECT_TRUE(Note().endsWith(expected)) << Note().toStdString();
    ClickCell(small[0].x, small[0].y, Qt::RightButton);
    EXPECT_TRUE(Image()->CurrentHighlight().cells.empty());
    // An undo back past the picture takes its frames away too.
    EXPECT_TRUE(PasteImage(Drawn(board, small)).isEmpty());
    ASSERT_EQ(Image()->CurrentHighlight().cells, small);
    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(Image()->CurrentHighlight().cells.empty());
}

TEST_F(PictureInputTest, PictureWithoutAGridLeavesTheBoard) {
    form->Board = boards::Example(4);
    QImage blank(400, 300, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QPainter(&blank).drawText(20, 40, QStringLiteral("1 2 3 4 5 6 7 8 9"));
    EXPECT_EQ(PasteImage(blank), QStringList{kPictureNoGrid});
    EXPECT_EQ(form->Board, boards::Example(4));
    // A grid without a digit is no puzzle either.
    EXPECT_EQ(PasteImage(Drawn(puzzle::Board{})), QStringList{kPictureNoGrid});
    EXPECT_EQ(form->Board, boards::Example(4));
}

TEST_F(PictureInputTest, DroppedPictureFileIsRead) {
    for (const char* format : {"PNG", "JPG", "BMP", "WEBP", "TIFF"}) {
        const QString path = dir.filePath(QStringLiteral("puzzle.") + QString::fromLatin1(format).toLower());
        ASSERT_TRUE(Drawn(boards::Example(7)).save(path, format, 90)) << format;
        form->Board = boards::Example(4);
        EXPECT_TRUE(DropFile(path).isEmpty()) << format;
        EXPECT_EQ(form->Board, boards::Example(7)) << format;
    }
}

// The CRC a PNG chunk ends with.
quint32 Crc(const QByteArray& bytes) {
    quint32 crc = 0xffffffff;
    for (const char byte : bytes) {
        crc ^= static_cast<quint8>(byte);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320 & (0u - (crc & 1)));
    }
    return ~crc;
}

// A 20000 × 20000 picture: a PNG header that says so, and little more.
QByteArray HugePng() {
    QByteArray png = Png(Drawn(puzzle::Board{}));
    const QByteArray side("\x00\x00\x4e\x20", 4);
    png.replace(16, 4, side);
    png.replace(20, 4, side);
    const quint32 crc = Crc(png.mid(12, 17));
    const char bytes[4] = {char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc)};
    png.replace(29, 4, QByteArray(bytes, 4));
    return png.left(200);
}

TEST_F(PictureInputTest, BadPictureFilesGiveAMessageAndLeaveTheBoard) {
    const QByteArray png = Png(Drawn(boards::Example(7)));
    QImage one(1, 1, QImage::Format_RGB32);
    one.fill(Qt::white);
    const struct {
        const char* name;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"truncated.png", png.left(png.size() / 3), kPictureUnreadable},
        {"corrupt.png", QByteArray(2000, '\x5a').prepend(png.left(8)), kPictureUnreadable},
        {"empty.jpg", QByteArray(), kPictureUnreadable},
        {"huge.png", HugePng(), kPictureTooLarge},
        {"one.png", Png(one), kPictureNoGrid},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        filesystem::WriteAll(path, c.bytes);
        form->Board = boards::Example(4);
        EXPECT_EQ(DropFile(path), QStringList{c.message}) << c.name;
        EXPECT_EQ(form->Board, boards::Example(4)) << c.name;
    }
}

// Only the first picture of an animation is read.
TEST_F(PictureInputTest, AnimatedGifGivesTheNoGridMessage) {
    form->Board = boards::Example(4);
    EXPECT_EQ(DropFile(QStringLiteral(MASU_PICTURES_DIR "/animated.gif")), QStringList{kPictureNoGrid});
    EXPECT_EQ(form->Board, boards::Example(4));
}

}  // namespace

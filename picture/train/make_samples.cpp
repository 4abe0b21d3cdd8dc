// Renders the digits 1 to 9 in the typefaces Debian ships, plain, bold and
// outlined, as well as this program's own cell pictures, runs each through
// the cell reader and writes the features out as a C++ source file: the
// samples the digit classifier is trained on.
// usage: make_samples OUTPUT.cpp
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "cell_pictures/CellPictures.h"
#include "picture/classifier.h"
#include "picture/grid.h"

namespace {

using picture::kCellSide;

std::vector<std::uint8_t> records;
int skipped = 0;

cv::Mat GreyOf(const QImage& image) {
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    return cv::Mat(grey.height(), grey.width(), CV_8U, const_cast<uchar*>(grey.constBits()),
                   static_cast<std::size_t>(grey.bytesPerLine()))
        .clone();
}

// Adds the cell as the reader would see it, sharp, blurred as in a photo,
// coarse as in a small screenshot, and narrowed as a grid wider than tall
// leaves its digits once straightened: a terminal's cells are.
void Add(int digit, const cv::Mat& cell) {
    cv::Mat blurred, coarse, narrow = cv::Mat(cell.size(), CV_8U, cv::Scalar(255));
    cv::GaussianBlur(cell, blurred, cv::Size(0, 0), 1.2);
    cv::resize(cell, coarse, cv::Size(kCellSide * 2 / 5, kCellSide * 2 / 5), 0, 0, cv::INTER_AREA);
    cv::resize(coarse, coarse, cell.size(), 0, 0, cv::INTER_LINEAR);
    const int narrowed = kCellSide * 2 / 3;
    cv::resize(cell, narrow(cv::Rect((kCellSide - narrowed) / 2, 0, narrowed, kCellSide)),
               cv::Size(narrowed, kCellSide), 0, 0, cv::INTER_AREA);
    for (const cv::Mat* variant :
         {&cell, static_cast<const cv::Mat*>(&blurred), static_cast<const cv::Mat*>(&coarse),
          static_cast<const cv::Mat*>(&narrow)}) {
        const picture::CellContent content = picture::ContentOfCell(picture::CellInk(*variant));
        if (content.kind != picture::CellContent::Kind::Glyph) {
            ++skipped;
            continue;
        }
        records.push_back(static_cast<std::uint8_t>(digit));
        const auto feature = picture::FeatureOf(content.glyph);
        records.insert(records.end(), feature.begin(), feature.end());
    }
}

enum class Style { Filled, Outlined };

void AddGlyph(const QFont& font, QChar character, int digit, double height, Style style) {
    QPainterPath path;
    path.addText(0, 0, font, QString(character));
    const QRectF bounds = path.boundingRect();
    if (bounds.isEmpty()) return;
    QImage image(kCellSide, kCellSide, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double scale = height * kCellSide / bounds.height();
    painter.translate(kCellSide / 2.0, kCellSide / 2.0);
    painter.scale(scale, scale);
    painter.translate(-bounds.center());
    if (style == Style::Filled) {
        painter.fillPath(path, Qt::black);
    } else {
        painter.setPen(QPen(Qt::black, 2.0 / scale));
        painter.drawPath(path);
    }
    painter.end();
    Add(digit, GreyOf(image));
}

// A digit as a screen draws it small, at a pixel size of its own, with the
// font's hinting: stems snapped to whole pixels, which no scaled-down
// rendering shows. The cell is then scaled up to kCellSide, as the reader
// straightens a small grid.
void AddScreenGlyph(QFont font, QChar character, int digit, int pixelSize) {
    font.setPixelSize(pixelSize);
    const int side = pixelSize * 2;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, side, side), Qt::AlignCenter, QString(character));
    painter.end();
    cv::Mat cell;
    cv::resize(GreyOf(image), cell, cv::Size(kCellSide, kCellSide), 0, 0, cv::INTER_LINEAR);
    Add(digit, cell);
}

// This program's own digits at the sizes screens show them, each shifted a
// little as a straightened grid may leave it.
void AddOwnPictures() {
    for (int digit = 1; digit <= 9; ++digit) {
        for (const auto& [side, ratio] :
             {std::pair{30, 1.0}, {30, 1.5}, {30, 2.0}, {30, 3.0}, {24, 1.0}, {36, 1.0}, {kCellSide, 1.0}}) {
            QImage image = RenderCellImage(digit, side, side, ratio);
            image.setDevicePixelRatio(1);
            const QImage scaled =
                image.scaled(kCellSide, kCellSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            for (const QPoint shift : {QPoint(0, 0), QPoint(2, 1), QPoint(-1, -2)}) {
                QImage moved(kCellSide, kCellSide, QImage::Format_RGB32);
                moved.fill(Qt::white);
                QPainter(&moved).drawImage(shift, scaled);
                Add(digit, GreyOf(moved));
            }
        }
    }
}

bool Write(const char* name) {
    std::FILE* out = std::fopen(name, "w");
    if (!out) return false;
    std::fprintf(out,
                 "// Made by make_samples at build time.\n#include \"picture/classifier.h\"\n\n"
                 "namespace {\nconst char kData[] =\n");
    for (std::size_t i = 0; i < records.size(); i += 64) {
        std::fputs("    \"", out);
        for (std::size_t j = i; j < records.size() && j < i + 64; ++j)
            std::fprintf(out, "\\x%02x", records[j]);
        std::fputs("\"\n", out);
    }
    std::fprintf(out,
                 ";\n}  // namespace\n\npicture::Samples picture::BuiltInSamples() {\n"
                 "    return {reinterpret_cast<const std::uint8_t*>(kData), %zu};\n}\n",
                 records.size() / picture::Samples::kRecord);
    return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_samples OUTPUT.cpp\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    // The typefaces of screens, pages and print: sans, serif, mono and
    // narrow, URW's faces of print among them; italic where the face has
    // one; full-width digits only where it is Japanese.
    const struct {
        const char* family;
        bool japanese;
        bool italic;
    } families[] = {{"DejaVu Sans", false, true},
                    {"DejaVu Serif", false, true},
                    {"DejaVu Sans Mono", false, false},
                    {"Liberation Sans", false, true},
                    {"Liberation Serif", false, true},
                    {"Liberation Mono", false, false},
                    {"Liberation Sans Narrow", false, false},
                    {"Nimbus Sans", false, true},
                    {"Nimbus Sans Narrow", false, false},
                    {"Nimbus Roman", false, true},
                    {"Nimbus Mono PS", false, false},
                    {"C059", false, true},
                    {"URW Bookman", false, true},
                    {"P052", false, false},
                    {"URW Gothic", false, false},
                    {"FreeSans", false, false},
                    {"FreeSerif", false, true},
                    {"FreeMono", false, false},
                    {"Open Sans", false, false},
                    {"Cantarell", false, false},
                    {"Inconsolata", false, false},
                    {"IPAGothic", true, false},
                    {"IPAPGothic", true, false},
                    {"IPAMincho", true, false},
                    {"Noto Sans CJK JP", true, false},
                    {"Noto Serif CJK JP", true, false},
                    {"Noto Sans Mono CJK JP", true, false}};
    int found = 0;
    for (const auto& [family, japanese, italic] : families) {
        if (!QFontDatabase::hasFamily(QString::fromLatin1(family))) {
            std::fprintf(stderr, "make_samples: no font %s, left out\n", family);
            continue;
        }
        ++found;
        for (const bool slanted : {false, true}) {
            if (slanted && !italic) continue;
            for (const bool bold : {false, true}) {
                QFont font(QString::fromLatin1(family));
                font.setPixelSize(200);
                font.setBold(bold);
                font.setItalic(slanted);
                for (int digit = 1; digit <= 9; ++digit) {
                    std::vector<QChar> characters{QChar(u'0' + digit)};
                    if (japanese) characters.push_back(QChar(0xFF10 + digit));
                    for (const QChar character : characters)
                        for (const double height : {0.5, 0.75})
                            for (const Style style : {Style::Filled, Style::Outlined})
                                if (style == Style::Filled || !slanted)
                                    AddGlyph(font, character, digit, height, style);
                    if (!slanted)
                        for (const QChar character : characters)
                            for (const int pixelSize : {11, 14, 18})
                                AddScreenGlyph(font, character, digit, pixelSize);
                }
            }
        }
    }
    AddOwnPictures();
    if (found == 0) {
        std::fprintf(stderr, "make_samples: none of the fonts is installed\n");
        return 1;
    }
    if (skipped > 0) std::fprintf(stderr, "make_samples: %d renderings read as no glyph\n", skipped);
    return Write(argv[1]) ? 0 : 1;
}

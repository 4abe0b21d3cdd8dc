#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "puzzle/board.h"

class QImage;

// A puzzle read from a picture, or why none was.
struct PictureReading {
    std::optional<puzzle::Board> board;
    // The cells whose reading the user should check, row by row.
    std::vector<puzzle::Cell> uncertain;
    // Why there is no board.
    QString message;
};

inline const QString kPictureNoGrid = QStringLiteral("画像から問題を読み取れませんでした");
inline const QString kPictureUnreadable = QStringLiteral("画像を読み込めませんでした");
inline const QString kPictureTooLarge = QStringLiteral("画像が大きすぎます（1億画素まで）");
inline const QString kPictureNoReader = QStringLiteral("画像を読み取る部品が見つかりません");

// Whether a file is to be read as a picture, by its extension: the kinds of
// picture Qt's image readers in Debian take.
bool IsPictureFile(const QByteArray& path);

// Reads a puzzle from a picture file, named by the file system's bytes.
PictureReading ReadPictureFile(const QByteArray& path);
// Reads it from a decoded picture, as the clipboard holds one.
PictureReading ReadPictureImage(const QImage& image);

// The note for a board read: how many digits, and which cells to check.
QString PictureNote(const PictureReading& reading);

#pragma once

#include <QString>

// The texts of the file and paste messages, as the user reads them.
inline const QString kWrongExtension = QStringLiteral("拡張子が違うため中止しました");
inline const QString kCannotOpen = QStringLiteral("ファイルが開けませんでした");
inline const QString kDamaged =
    QStringLiteral("ファイルが壊れているか、もしくは違う種類のファイルを開こうとしました");
inline const QString kWriteFailed = QStringLiteral("ファイルに書き込めませんでした");
inline const QString kNotAPuzzle = QStringLiteral("貼り付けた文字列は問題として読めませんでした");

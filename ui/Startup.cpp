#include "Startup.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <exception>

#include "MainUnit.h"
#include "Platform.h"

namespace {

// The name of the launcher and of the icon in the desktop's icon theme.
const QString kAppId = QStringLiteral("org.masumeyomi.Masumeyomi");

}  // namespace

void SetUpApplication(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("masumeyomi"));
    QApplication::setApplicationDisplayName(kAppTitle);
    QGuiApplication::setDesktopFileName(kAppId);
    QIcon bundled;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        bundled.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(QIcon::fromTheme(kAppId, bundled));
    // The whole interface is Japanese, Qt's own dialogs included.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    auto* qtTexts = new QTranslator(&app);
    if (qtTexts->load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtTexts);
    QApplication::setFont(FormFont());
}

int RunApplication(int argc, char** argv) {
    TApplication app(argc, argv);
    try {
        SetUpApplication(app);
        TfrmMain frmMain;
        frmMain.show();
        return QApplication::exec();
    } catch (const std::exception& error) {
        ShowException(nullptr, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowException(nullptr, QStringLiteral("不明な例外が発生しました"));
    }
    return 1;
}

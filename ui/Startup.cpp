#include "Startup.h"

#include <QCommandLineParser>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "BoardAccessible.h"
#include "MainUnit.h"
#include "Platform.h"

namespace {

// The name of the launcher and of the icon in the desktop's icon theme.
const QString kAppId = QStringLiteral("org.masumeyomi.Masumeyomi");

}  // namespace

void SetUpApplication(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("masumeyomi"));
    QApplication::setApplicationVersion(QStringLiteral("0.10"));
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
    InstallBoardAccessibility();
}

namespace {

// The file named on the command line, if any; ends the program with a short
// message on a second file or an unknown option, before any window shows.
QString FileToOpen(const QApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("ナンプレの問題を入力し、確定するマスを埋めます。"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("開く問題ファイル (.npl)"),
                                 QStringLiteral("[FILE]"));
    parser.process(app);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        std::fprintf(stderr, "%s: 開けるファイルは一つだけです\n", qPrintable(QCoreApplication::applicationName()));
        std::exit(2);
    }
    return files.value(0);
}

}  // namespace

int RunApplication(int argc, char** argv) {
    TApplication app(argc, argv);
    try {
        SetUpApplication(app);
        const QString file = FileToOpen(app);
        TfrmMain frmMain;
        frmMain.show();
        // Opened once the window is on screen, as the Open command would.
        if (!file.isEmpty())
            QMetaObject::invokeMethod(&frmMain, [&frmMain, file] { frmMain.OpenProblem(file); }, Qt::QueuedConnection);
        return QApplication::exec();
    } catch (const std::exception& error) {
        ShowException(nullptr, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowException(nullptr, QStringLiteral("不明な例外が発生しました"));
    }
    return 1;
}

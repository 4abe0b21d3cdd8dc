#include "Startup.h"

#include <QCommandLineParser>
#include <QFile>
#include <QLocale>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "Application.h"
#include "MainUnit.h"
#include "MessageBoxes.h"
#include "PictureInput.h"
#include "ReaderWidgets.h"
#include "board/BoardAccessible.h"

void SetUpApplication(QApplication&) {
    QApplication::setApplicationName(QStringLiteral("masumeyomi"));
    QApplication::setApplicationVersion(QStringLiteral("0.10"));
    QApplication::setApplicationDisplayName(kAppTitle);
    QGuiApplication::setDesktopFileName(kAppId);
    // The whole interface is Japanese; Qt's own texts are loaded in Japanese
    // before the first of them shows, and the icon once the window is drawn.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    QApplication::setFont(FormFont());
    InstallBoardAccessibility();
    InstallReaderWidgetsAccessibility();
}

namespace {

// The file named on the command line, if any, as the bytes it was given in;
// ends the program with a short message on a second file or an unknown
// option, before any window shows.
QByteArray FileToOpen(const QApplication& app, int argc, char** argv) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("ナンプレの問題を入力し、確定するマスを埋めます。"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("開く問題ファイル (.npl)、または問題を読み取る画像"),
                                 QStringLiteral("[FILE]"));
    // Only an option can make Qt speak here.
    if (app.arguments().size() > 1) LoadQtTranslation();
    parser.process(app);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        std::fprintf(stderr, "%s: 開けるファイルは一つだけです\n",
                     qPrintable(QCoreApplication::applicationName()));
        std::exit(2);
    }
    if (files.isEmpty()) return {};
    // Qt's arguments are decoded text; the file system wants the bytes.
    for (int i = 1; i < argc; ++i)
        if (QString::fromLocal8Bit(argv[i]) == files[0]) return QByteArray(argv[i]);
    return QFile::encodeName(files[0]);
}

}  // namespace

int RunApplication(int argc, char** argv) {
    TApplication app(argc, argv);
    try {
        SetUpApplication(app);
        const QByteArray file = FileToOpen(app, argc, argv);
        TfrmMain frmMain;
        frmMain.show();
        // Opened once the window is on screen, as the Open command would.
        if (!file.isEmpty())
            QMetaObject::invokeMethod(
                &frmMain,
                [&frmMain, file] { IsPictureFile(file) ? frmMain.OpenPicture(file) : frmMain.OpenProblem(file); },
                Qt::QueuedConnection);
        return QApplication::exec();
    } catch (const std::exception& error) {
        ShowException(nullptr, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowException(nullptr, QStringLiteral("不明な例外が発生しました"));
    }
    return 1;
}

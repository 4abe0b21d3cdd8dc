// The yardstick for start-up: an empty Qt Widgets window, started the same way.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("empty"));
    window.resize(296, 344);
    window.show();
    return QApplication::exec();
}

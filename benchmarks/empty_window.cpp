// The yardstick for start-up: an empty Qt Widgets main window with a one-item
// menu bar, of the program's size, started the same way.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("empty"));
    window.menuBar()->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Quit"));
    window.setCentralWidget(new QWidget);
    window.centralWidget()->setFixedSize(296, 326);
    window.show();
    return QApplication::exec();
}

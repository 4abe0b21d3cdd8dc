#pragma once

// The small set of window services the form is written against: a message box,
// a drawing surface with GDI-style pen lines, an image list, and the handling of
// exceptions that escape an event handler.

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QString>
#include <vector>

class QFileDialog;
class QWidget;

inline const QString kAppTitle = QStringLiteral("マスメヨミ");
// The name of the launcher and of the icon in the desktop's icon theme.
inline const QString kAppId = QStringLiteral("org.masumeyomi.Masumeyomi");

// Gives every window the program's icon: the theme's where it has one, else the
// bitmaps built into the program.
void SetApplicationIcon();

// Installs the Japanese translation of Qt's own texts (buttons and labels of its
// dialogs, command-line help), once; call before the first of them shows.
void LoadQtTranslation();

// The form's font, "ＭＳ Ｐゴシック" 9 pt, falling back to the Japanese gothic
// fonts that Debian ships so that no caption is drawn as empty boxes.
QFont FormFont();

// Puts a top-level window, not yet shown, with the top-left corner of its frame
// at topLeft (without a window manager, its client area).
void PlaceFrame(QWidget* window, const QPoint& topLeft);

// A modal box centred on the screen: the application title as caption, no icon,
// the text word-wrapped at half the screen width and one "OK" button that Enter
// and Esc both press. Returns once the box is closed.
void ShowMessage(QWidget* parent, const QString& text);

// One of Qt's own file dialogs (not the desktop's: they speak the program's
// language and behave the same everywhere), with one name filter, no default
// suffix and no question before a file is overwritten.
QFileDialog* NewFileDialog(QWidget* parent, const QString& name, int acceptMode, const QString& filter);

// Shows a file dialog with an empty file name and returns whether a file was
// chosen; nothing of the dialog stays on screen afterwards.
bool RunFileDialog(QFileDialog* dialog);

// The text for an exception box: the message with a full stop added when it has
// none at its end.
QString ExceptionText(const QString& message);

// The standard box for an exception: its text, the title as caption, an error
// icon and "OK".
void ShowException(QWidget* parent, const QString& message);

// An application whose event dispatch shows an exception escaping a handler in
// the exception box and then goes on.
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Drawing on a picture with the platform's pen semantics: LineTo draws from the
// current position up to, but not including, the end point. Coordinates are
// logical pixels, whatever the picture's device pixel ratio.
class TCanvas {
public:
    explicit TCanvas(QImage& picture);

    QPainter& Painter() { return painter_; }
    void SetPenColor(const QColor& color) { pen_ = color; }
    void MoveTo(int x, int y);
    void LineTo(int x, int y);

private:
    QPainter painter_;
    QColor pen_ = Qt::black;
    int x_ = 0;
    int y_ = 0;
};

// Images of one size, drawn by index. Each is rendered at the device pixel ratio
// of the surface it is drawn on, so it stays sharp on a high-density screen.
class TImageList : public QObject {
public:
    using Renderer = QImage (*)(int index, int width, int height, qreal devicePixelRatio);

    TImageList(QObject* parent, int width, int height, int count, Renderer renderer);

    // Draws image index with its top-left corner at (x, y); an index outside
    // the list draws nothing.
    void Draw(TCanvas& canvas, int x, int y, int index);
    const QImage& Image(int index, qreal devicePixelRatio);

private:
    int width_;
    int height_;
    int count_;
    Renderer renderer_;
    qreal ratio_ = 0;
    std::vector<QImage> images_;
};

#include "Platform.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTranslator>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWindow>
#include <exception>

void SetApplicationIcon() {
    QIcon bundled;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        bundled.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(QIcon::fromTheme(kAppId, bundled));
}

void LoadQtTranslation() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    auto* qtTexts = new QTranslator(qApp);
    if (qtTexts->load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtTexts);
}

QFont FormFont() {
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                      QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                      QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic"),
                      QStringLiteral("TakaoPGothic")});
    font.setPointSize(9);
    return font;
}

namespace {

QScreen* ScreenFor(QWidget* parent) {
    if (parent && parent->screen()) return parent->screen();
    return QGuiApplication::primaryScreen();
}

// The window manager's frame around a window of this program, as it is around
// parent; none before anything is on screen.
QMargins FrameMargins(QWidget* parent) {
    QWindow* shown = parent ? parent->window()->windowHandle() : nullptr;
    return shown && shown->isVisible() ? shown->frameMargins() : QMargins();
}

void CentreOnScreen(QWidget* box, QWidget* parent, QScreen* screen) {
    box->ensurePolished();
    if (box->layout()) box->layout()->activate();
    box->adjustSize();
    QRect frame = QRect(QPoint(), box->size()).marginsAdded(FrameMargins(parent));
    frame.moveCenter(screen->availableGeometry().center());
    PlaceFrame(box, frame.topLeft());
}

}  // namespace

void ShowMessage(QWidget* parent, const QString& text) {
    QScreen* screen = ScreenFor(parent);
    QDialog box(parent);
    box.setObjectName(QStringLiteral("dlgMessage"));
    box.setWindowTitle(kAppTitle);
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);

    auto* label = new QLabel(text, &box);
    label->setObjectName(QStringLiteral("lblMessage"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    const int wrapWidth = screen->availableGeometry().width() / 2;
    const QRect natural =
        label->fontMetrics().boundingRect(QRect(0, 0, wrapWidth, 100000), Qt::TextWordWrap, text);
    label->setFixedWidth(qMin(natural.width() + 1, wrapWidth));

    auto* ok = new QPushButton(QStringLiteral("OK"), &box);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(label);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    box.setWindowModality(Qt::ApplicationModal);
    CentreOnScreen(&box, parent, screen);
    box.show();
    ok->setFocus();
    // Esc closes a QDialog on its own; Enter presses the default button.
    box.exec();
}

void PlaceFrame(QWidget* window, const QPoint& topLeft) {
    // Qt puts the client area at a window's position, unless the native window,
    // at its final size, is told otherwise before it is shown.
    window->move(topLeft);
    window->ensurePolished();
    if (window->layout()) window->layout()->activate();
    window->winId();  // creates the native window
    window->windowHandle()->setFramePosition(topLeft);
}

namespace {

// The dialog's file list in Japanese whatever the system's locale: Qt's file
// model writes sizes and dates in the system locale and has no Japanese word
// for a folder, so those columns are written here.
class JapaneseFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    enum Column { Name, Size, Type, Modified };

    QVariant data(const QModelIndex& index, int role) const override {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || index.column() == Name)
            return QIdentityProxyModel::data(index, role);
        const QFileInfo info = files->fileInfo(mapToSource(index));
        switch (index.column()) {
            case Size:
                return info.isDir() ? QString() : SizeText(info.size());
            case Type:
                if (info.isDir()) return QStringLiteral("フォルダー");
                break;
            case Modified:
                return Japanese().toString(info.lastModified(), QStringLiteral("yyyy/MM/dd H:mm"));
        }
        return QIdentityProxyModel::data(index, role);
    }

    static QString SizeText(qint64 bytes) {
        if (bytes < 1024) return QStringLiteral("%1 バイト").arg(bytes);
        return Japanese().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
    }

private:
    static const QLocale& Japanese() {
        static const QLocale japanese(QLocale::Japanese, QLocale::Japan);
        return japanese;
    }
};

// Widths that show the headers and what the columns hold in full, and a dialog
// wide enough for them.
void FitColumns(QFileDialog* dialog) {
    const QFontMetrics metrics(dialog->font());
    const int padding = metrics.horizontalAdvance(u'M') * 2;
    int sidebar = 0;
    if (auto* places = dialog->findChild<QListView*>(QStringLiteral("sidebar"))) {
        for (int row = 0; row < places->model()->rowCount(); ++row)
            sidebar =
                qMax(sidebar, metrics.horizontalAdvance(places->model()->index(row, 0).data().toString()));
        sidebar += places->iconSize().width() + padding * 2;
        places->setMinimumWidth(sidebar);
    }
    auto* details = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!details) return;
    QHeaderView* header = details->header();
    const auto fit = [&](int column, const QString& widest) {
        const QString title = details->model()->headerData(column, Qt::Horizontal).toString();
        header->resizeSection(
            column, qMax(metrics.horizontalAdvance(widest), metrics.horizontalAdvance(title)) + padding);
    };
    fit(JapaneseFileColumns::Name, QString(24, u'n'));
    fit(JapaneseFileColumns::Size, JapaneseFileColumns::SizeText(999) + u'0');
    fit(JapaneseFileColumns::Type, QStringLiteral("平文テキストドキュメント"));
    fit(JapaneseFileColumns::Modified, QStringLiteral("0000/00/00 00:00"));
    const int list =
        header->length() + details->verticalScrollBar()->sizeHint().width() + details->frameWidth() * 2;
    if (auto* splitter = dialog->findChild<QSplitter*>(QStringLiteral("splitter"))) {
        const QMargins margins = dialog->layout() ? dialog->layout()->contentsMargins() : QMargins();
        const int wanted = sidebar + splitter->handleWidth() + list + margins.left() + margins.right();
        dialog->resize(qMax(dialog->width(), wanted), dialog->height());
        splitter->setSizes({sidebar, list});
    }
}

}  // namespace

QFileDialog* NewFileDialog(QWidget* parent, const QString& name, int acceptMode, const QString& filter) {
    LoadQtTranslation();
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName(name);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setAcceptMode(static_cast<QFileDialog::AcceptMode>(acceptMode));
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(filter);
    dialog->setProxyModel(new JapaneseFileColumns(dialog));
    FitColumns(dialog);
    return dialog;
}

namespace {

QLineEdit* NameField(QFileDialog* dialog) {
    return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// Empties the file name, which QFileDialog::selectFile("") will not do.
void ClearFileName(QFileDialog* dialog) {
    // The file chosen last time stays selected in the dialog's lists, and a
    // selection there wins over whatever is typed into the name field.
    for (auto* view : dialog->findChildren<QAbstractItemView*>())
        if (view->selectionModel()) view->selectionModel()->clearSelection();
    if (auto* name = NameField(dialog)) name->clear();
}

}  // namespace

bool RunFileDialog(QFileDialog* dialog) {
    // The name completer reads folders in the background and brings its list up
    // whenever one arrives, over whatever window is there once the dialog has
    // closed. So it serves the name field only while the dialog is shown.
    QLineEdit* name = NameField(dialog);
    auto* completer = dialog->findChild<QCompleter*>();
    if (name && completer) name->setCompleter(completer);
    ClearFileName(dialog);
    const bool chosen = dialog->exec() == QDialog::Accepted;
    if (name && completer) {
        name->setCompleter(nullptr);
        if (completer->popup()) completer->popup()->hide();
    }
    return chosen;
}

QString ExceptionText(const QString& message) {
    if (message.endsWith(u'.') || message.endsWith(u'。')) return message;
    return message + u'.';
}

void ShowException(QWidget* parent, const QString& message) {
    LoadQtTranslation();
    QMessageBox box(QMessageBox::Critical, kAppTitle, ExceptionText(message), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("dlgException"));
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowException(activeWindow(), QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowException(activeWindow(), QStringLiteral("不明な例外が発生しました"));
    }
    return false;
}

TCanvas::TCanvas(QImage& picture) : painter_(&picture) {}

void TCanvas::MoveTo(int x, int y) {
    x_ = x;
    y_ = y;
}

void TCanvas::LineTo(int x, int y) {
    // Axis-aligned lines are filled as whole logical pixels, so they stay one
    // logical pixel wide and land on the same pixels at any pixel ratio.
    if (x == x_ || y == y_) {
        const QRect pixels =
            x == x_ ? QRect(x, qMin(y_, y + 1), 1, qAbs(y - y_)) : QRect(qMin(x_, x + 1), y, qAbs(x - x_), 1);
        painter_.fillRect(pixels, pen_);
    } else {
        painter_.setPen(QPen(pen_, 1));
        painter_.drawLine(x_, y_, x, y);
    }
    MoveTo(x, y);
}

TImageList::TImageList(QObject* parent, int width, int height, int count, Renderer renderer)
    : QObject(parent), width_(width), height_(height), count_(count), renderer_(renderer) {}

const QImage& TImageList::Image(int index, qreal devicePixelRatio) {
    if (devicePixelRatio != ratio_) {
        images_.assign(static_cast<std::size_t>(count_), QImage());
        ratio_ = devicePixelRatio;
    }
    // Rendered on first use: an empty board needs only the blank image.
    QImage& image = images_[static_cast<std::size_t>(index)];
    if (image.isNull()) image = renderer_(index, width_, height_, devicePixelRatio);
    return image;
}

void TImageList::Draw(TCanvas& canvas, int x, int y, int index) {
    if (index < 0 || index >= count_) return;
    QPainter& painter = canvas.Painter();
    painter.drawImage(QRect(x, y, width_, height_), Image(index, painter.device()->devicePixelRatioF()));
}

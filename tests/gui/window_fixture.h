#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <memory>

#include "modal.h"
#include "puzzle/board.h"
#include "ui/MainUnit.h"
#include "ui/board/BoardView.h"

// Failures print texts as the user reads them.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// Where the grid draws its lines, in logical pixels across or down the board:
// grey at every cell edge inside the board, black doubled at the box edges.
inline bool IsThinLine(int p) { return p > 0 && p % TBoardView::kCellPixels == 0; }
inline bool IsBoxLine(int p) { return p == 90 || p == 91 || p == 180 || p == 181; }
inline bool IsGridLine(int p) { return IsBoxLine(p) || IsThinLine(p); }

// A shown main window and ways to reach its parts by name.
class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TfrmMain>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override { form.reset(); }

    template <class T = QWidget>
    T* Find(const char* name) const {
        T* found = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << "no component " << name;
        return found;
    }
    // Makes the window the active one, as the window system does for a user,
    // and waits until it is.
    void Activate() {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    QAction* Item(const char* name) const { return Find<QAction>(name); }
    QPushButton* Button(const char* name) const { return Find<QPushButton>(name); }
    TBoardView* Image() const { return Find<TBoardView>("imgDisplay"); }

    void Click(const char* button) { QTest::mouseClick(Button(button), Qt::LeftButton); }
    void ClickCell(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(Image(), button, {}, TBoardView::CellRect({x, y}).center());
    }

    // Drags data onto the board and drops it there, as the window system
    // delivers a drop; the window takes what it brings once the drop has ended.
    void DropOnBoard(const QMimeData& data) {
        const QPoint at = Image()->mapTo(form.get(), QPoint(100, 100));
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(form.get(), &enter);
        EXPECT_TRUE(enter.isAccepted()) << "the window would not take the drag";
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(form.get(), &drop);
    }

    // Drops the file on the board and gives the messages shown, once the board
    // has changed or a box has shown.
    QStringList DropFile(const QString& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        const puzzle::Board before = form->Board;
        ModalAnswerer answerer;
        DropOnBoard(data);
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->Board != before || !answerer.Seen().empty(); }))
            << "nothing came of the drop";
        return answerer.Messages();
    }

    // What the board image shows, in its device pixels.
    QImage Shown() const { return Image()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    std::unique_ptr<TfrmMain> form;
};

// Collections: a text or file of several puzzles opens the first, and
// Ctrl+PageDown and Ctrl+PageUp walk the rest.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>

#include "hint_fixture.h"
#include "modal.h"
#include "support/boards.h"
#include "support/filesystem.h"

namespace {

class CollectionTest : public HintFixture {
protected:
    // Puts text on the clipboard and pastes it, answering any box.
    QStringList Paste(const QByteArray& text) {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
        ModalAnswerer answerer;
        Key(Qt::Key_V);
        return answerer.Messages();
    }
    // Examples 1, 2 and 3, one a line.
    static QByteArray ThreeExamples() {
        return filesystem::ExampleBytes(1) + '\n' + filesystem::ExampleBytes(2) + '\n' +
               filesystem::ExampleBytes(3) + '\n';
    }
    QTemporaryDir dir;
};

TEST_F(CollectionTest, KeysWalkThePuzzlesEachAStepOfUndo) {
    ASSERT_TRUE(Paste(ThreeExamples()).isEmpty());
    EXPECT_EQ(form->Board, boards::Example(1));
    EXPECT_EQ(Note(), QStringLiteral("問題 1／3"));
    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int example;
        const char* note;  // none after an undo
    };
    for (const Press& p : {Press{Qt::Key_PageDown, Qt::ControlModifier, 2, "問題 2／3"},
                           Press{Qt::Key_PageDown, Qt::ControlModifier, 3, "問題 3／3"},
                           // The last stays, and says so.
                           Press{Qt::Key_PageDown, Qt::ControlModifier, 3, "問題 3／3"},
                           Press{Qt::Key_PageUp, Qt::ControlModifier, 2, "問題 2／3"},
                           // Each step undoes alone, and takes its place in the collection back.
                           Press{Qt::Key_Z, Qt::ControlModifier, 3, nullptr},
                           Press{Qt::Key_Z, Qt::ControlModifier, 2, nullptr},
                           Press{Qt::Key_Z, Qt::ControlModifier, 1, nullptr},
                           Press{Qt::Key_PageUp, Qt::ControlModifier, 1, "問題 1／3"},
                           Press{Qt::Key_PageDown, Qt::ControlModifier, 2, "問題 2／3"}}) {
        Key(p.key, p.modifiers);
        EXPECT_EQ(form->Board, boards::Example(p.example)) << "after a press, example " << p.example;
        if (p.note) {
            EXPECT_EQ(Note(), QString::fromUtf8(p.note));
        }
    }
}

TEST_F(CollectionTest, PasteOpenExampleAndClearEndIt) {
    const QString npl = dir.filePath(QStringLiteral("four.npl"));
    filesystem::WriteAll(npl, filesystem::ExampleBytes(4));
    // The window's own picture of example 7, to be pasted as a screenshot.
    Item("mnuExample7")->trigger();
    const QImage seven = form->grab().toImage();
    struct Ender {
        const char* name;
        std::function<void()> act;
        puzzle::Board after;
    };
    for (const Ender& e : {Ender{"Paste", [&] { EXPECT_TRUE(Paste(filesystem::ExampleBytes(5)).isEmpty()); },
                                 boards::Example(5)},
                           Ender{"Open", [&] { EXPECT_TRUE(DropFile(npl).isEmpty()); }, boards::Example(4)},
                           Ender{"Picture",
                                 [&] {
                                     QGuiApplication::clipboard()->setImage(seven);
                                     ModalAnswerer answerer;
                                     Key(Qt::Key_V);
                                     EXPECT_TRUE(answerer.Messages().isEmpty());
                                 },
                                 boards::Example(7)},
                           Ender{"Example", [&] { Item("mnuExample6")->trigger(); }, boards::Example(6)},
                           Ender{"Clear", [&] { Click("btnClear"); }, puzzle::Board{}}}) {
        ASSERT_TRUE(Paste(ThreeExamples()).isEmpty()) << e.name;
        Key(Qt::Key_PageDown);
        ASSERT_EQ(form->Board, boards::Example(2)) << e.name;
        e.act();
        ASSERT_EQ(form->Board, e.after) << e.name;
        Activate();
        Key(Qt::Key_PageDown);
        Key(Qt::Key_PageUp);
        EXPECT_EQ(form->Board, e.after) << e.name << ": the collection went on";
    }
}

// A refused paste changes nothing, the collection included.
TEST_F(CollectionTest, RefusedPasteKeepsIt) {
    ASSERT_TRUE(Paste(ThreeExamples()).isEmpty());
    EXPECT_EQ(Paste("not a puzzle").size(), 1);
    Activate();
    Key(Qt::Key_PageDown);
    EXPECT_EQ(form->Board, boards::Example(2));
}

TEST_F(CollectionTest, DroppedFileOfSeveralGridsOpensTheFirst) {
    QByteArray text = "Two puzzles\n\n";
    for (const int n : {7, 8}) {
        const QByteArray digits = filesystem::ExampleBytes(n);
        text += "Puzzle " + QByteArray::number(n) + '\n';
        for (int row = 0; row < 9; ++row) text += digits.mid(row * 9, 9) + '\n';
        text += '\n';
    }
    const QString file = dir.filePath(QStringLiteral("two.txt"));
    filesystem::WriteAll(file, text);
    EXPECT_TRUE(DropFile(file).isEmpty());
    EXPECT_EQ(form->Board, boards::Example(7));
    Activate();
    Key(Qt::Key_PageDown);
    EXPECT_EQ(form->Board, boards::Example(8));
    EXPECT_EQ(Note(), QStringLiteral("問題 2／2"));
}

}  // namespace

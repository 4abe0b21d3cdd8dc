#include "file_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

constexpr int kPatience = 20000;

QLineEdit* NameField(QFileDialog* dialog) {
    return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

QPushButton* AcceptButton(QFileDialog* dialog) {
    auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (!box) return nullptr;
    return box->button(dialog->acceptMode() == QFileDialog::AcceptOpen ? QDialogButtonBox::Open
                                                                       : QDialogButtonBox::Save);
}

// The dialog's list shows every entry of the folder that its filters let
// through: the folder has been read.
bool FolderLoaded(QFileDialog* dialog, const QString& folder) {
    auto* model = dialog->findChild<QFileSystemModel*>(QStringLiteral("qt_filesystem_model"));
    if (!model || QDir::cleanPath(model->rootPath()) != QDir::cleanPath(folder)) return false;
    const QModelIndex root = model->index(folder);
    QStringList shown;
    for (int row = 0; row < model->rowCount(root); ++row)
        shown << model->index(row, 0, root).data().toString();
    QStringList onDisk = QDir(folder).entryList(model->nameFilters(), model->filter());
    shown.sort();
    onDisk.sort();
    return shown == onDisk;
}

}  // namespace

void TypeName(QFileDialog* dialog, const QString& text) {
    QLineEdit* name = NameField(dialog);
    for (QChar ch : text) {
        // What a keyboard cannot type arrives as an input method commits it.
        if (ch.unicode() < 0x80) {
            QTest::keyClick(dialog->windowHandle(), ch.toLatin1());
        } else {
            QInputMethodEvent typed;
            typed.setCommitString(QString(ch));
            QApplication::sendEvent(name, &typed);
        }
    }
}

bool ChooseFile(QFileDialog* dialog, const QString& path) {
    QLineEdit* name = NameField(dialog);
    QPushButton* accept = AcceptButton(dialog);
    EXPECT_NE(name, nullptr);
    EXPECT_NE(accept, nullptr);
    if (!name || !accept) return false;
    const QString folder = QFileInfo(path).absolutePath();
    dialog->setDirectory(folder);
    EXPECT_TRUE(QTest::qWaitFor([&] { return FolderLoaded(dialog, folder); }, kPatience))
        << "the dialog never finished reading " << folder.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->isActiveWindow(); }, kPatience))
        << "the dialog never got active";
    name->setFocus();
    EXPECT_TRUE(name->hasFocus());
    TypeName(dialog, QFileInfo(path).fileName());
    EXPECT_TRUE(QTest::qWaitFor([&] { return accept->isEnabled(); }, kPatience))
        << "the accept button stayed disabled for " << path.toStdString();
    EXPECT_EQ(name->text(), QFileInfo(path).fileName());
    QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
    if (QTest::qWaitFor([&] { return !dialog->isVisible(); }, kPatience)) return true;
    ADD_FAILURE() << "the dialog did not take " << path.toStdString();
    dialog->reject();
    return false;
}

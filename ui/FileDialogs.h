#pragma once

// The file dialogs: Qt's own (not the desktop's: they speak the program's
// language and behave the same everywhere), each made for one use.

#include <QFileDialog>
#include <memory>

// A dialog named name while it is shown, with one name filter, no default
// suffix, no question before a file is overwritten, and its file list in
// Japanese whatever the system's locale.
std::unique_ptr<QFileDialog> NewFileDialog(QWidget* parent, const QString& name, QFileDialog::AcceptMode mode,
                                           const QString& filter);

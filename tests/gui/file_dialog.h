#pragma once

#include <QString>

class QFileDialog;

// Answers one of the program's file dialogs the way a user does: goes to the
// folder, enters the name and presses Enter, each step only once the dialog is
// ready for it. Returns false, after a test failure, when the dialog did not
// take the name.
bool ChooseFile(QFileDialog* dialog, const QString& path);

// Types text into the focused name field key by key, through the dialog's
// window, so that the name completer and its list see the keys as they see a
// user's.
void TypeName(QFileDialog* dialog, const QString& text);

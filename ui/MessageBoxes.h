#pragma once

// The program's modal boxes: messages to the user and exceptions.

#include <QString>

class QWidget;

// A modal box centred on the screen: the application title as caption, no icon,
// the text word-wrapped at half the screen width and one "OK" button that Enter
// and Esc both press. Returns once the box is closed.
void ShowMessage(QWidget* parent, const QString& text);

// The text for an exception box: the message with a full stop added when it has
// none at its end.
QString ExceptionText(const QString& message);

// The standard box for an exception: its text, the title as caption, an error
// icon and "OK".
void ShowException(QWidget* parent, const QString& message);

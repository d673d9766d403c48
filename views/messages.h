#pragma once

class QLabel;
class QString;
class QWidget;

// Small things every window of the program does alike.

// A warning in a message box whose text is shown as it stands, never read as markup: it quotes
// what the user typed (a seed, a path).
void warnPlain(QWidget *parent, const QString &title, const QString &text);

// A label in a dialog that says, as plain text and in the warning colour, why what was typed is
// refused; hidden until there is something to refuse.
QLabel *refusalLabel(const QString &objectName, QWidget *parent);

// A label that names `buddy` and takes the focus to it by its letter.
QLabel *labelFor(const QString &text, QWidget *buddy, QWidget *parent);

// Text in the warning colour while `refused`, else in the window's own.
void markRefused(QWidget &text, bool refused);

// Shows a window beside the main window, or brings it to the front when it is open already.
void bringToFront(QWidget &window);

// Has a screen reader hear every top-level window of the program built on a plain QWidget as a
// window (AT-SPI's "frame"), as it hears dialogs as dialogs; Qt would announce them as an
// anonymous "filler". Installed once; later calls do nothing.
void announceWindowsAsWindows();

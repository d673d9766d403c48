#pragma once

class QString;
class QWidget;

// Small things every window of the program does alike.

// A warning in a message box whose text is shown as it stands, never read as markup: it quotes
// what the user typed (a seed, a path).
void warnPlain(QWidget *parent, const QString &title, const QString &text);

// Shows a window beside the main window, or brings it to the front when it is open already.
void bringToFront(QWidget &window);

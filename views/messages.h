#pragma once

class QString;
class QWidget;

// A warning in a message box whose text is shown as it stands, never read as markup: it quotes
// what the user typed (a seed, a path).
void warnPlain(QWidget *parent, const QString &title, const QString &text);

#pragma once

#include <QString>
#include <optional>

class QDialog;
class QWidget;

// The small dialogs the canvas menu opens: help, about, the seed and the file names to save to.
namespace dialogs {

// The guide, in a window of its own beside the main window.
QDialog *makeHelp(QWidget *parent);
QString aboutText();
void showAbout(QWidget *parent);

// A seed as typed: a whole number from 0, blanks around it allowed.
std::optional<quint64> parseSeed(const QString &text);
// Asks for a new seed; one that is no whole number from 0 is refused with a warning.
std::optional<quint64> askSeed(QWidget *parent, quint64 current);

// Asks where to save the picture; a name without a known suffix takes the chosen kind's. Empty
// when the user cancels.
QString askPicturePath(QWidget *parent);
// Asks where to save the figures as CSV.
QString askFiguresPath(QWidget *parent);

} // namespace dialogs

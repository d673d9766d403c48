#pragma once

#include "report/spreadsheet.h"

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

// Asks where to save the picture as PNG, SVG or a PDF page (`pdfOnly`: as a PDF page); a name
// without a known suffix takes the chosen kind's. Empty when the user cancels.
QString askPicturePath(QWidget *parent, bool pdfOnly = false);

// Where figures go and as what.
struct FiguresTarget
{
    QString path;
    spreadsheet::Type type;
};
// Asks where to save figures, as an Excel workbook, a CSV file for spreadsheets or (with
// `machineCsv`) the CSV for programs, chosen by the file dialog's type. A name's own suffix
// .xlsx or .csv wins over the type; any other name gets the type's suffix. Nothing when the
// user cancels.
std::optional<FiguresTarget> askFiguresTarget(QWidget *parent, const QString &title,
                                              const QString &name, bool machineCsv);

} // namespace dialogs

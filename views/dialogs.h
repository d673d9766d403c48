#pragma once

#include "report/spreadsheet.h"

#include <QString>
#include <functional>
#include <optional>

class QDialog;
class QPrinter;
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

// The folder the file dialogs open in is the one a file was last saved to; it starts as
// `folder` (the documents folder when empty or gone), and `remember` hears of every new one.
void setSaveFolder(const QString &folder, std::function<void(const QString &)> remember);

// Asks where to save the picture as PNG, SVG or a PDF page (`pdfOnly`: as a PDF page); a name
// without a known suffix takes the chosen kind's. `again`: the path chosen before, offered
// again. Empty when the user cancels.
QString askPicturePath(QWidget *parent, bool pdfOnly = false, const QString &again = {});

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
                                              const QString &name, bool machineCsv,
                                              const std::optional<FiguresTarget> &again = {});

// Ask where to save and save with `save` until it succeeds or the user cancels: a save that
// fails is reported, and the file dialog comes back with the name and type chosen.
void savePicture(QWidget *parent, const QString &title, bool pdfOnly,
                 const std::function<std::optional<QString>(const QString &)> &save);
void saveFigures(QWidget *parent, const QString &title, const QString &name, bool machineCsv,
                 const std::function<std::optional<QString>(const FiguresTarget &)> &save);

// Asks where to print one page and prints it there with `paintPage`; into a PDF file, writes
// `pdf()` as a saved PDF is written, whole or not at all. Says in a message over `owner` when the
// page did not come out.
void printPage(QWidget &owner, QPrinter &printer, const QString &title,
               const std::function<QByteArray()> &pdf,
               const std::function<bool(QPrinter &)> &paintPage);

} // namespace dialogs

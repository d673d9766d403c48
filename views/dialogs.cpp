/*
 * Builds the help and about windows, asks for a seed, and leads the user from choosing a file name
 * to a saved file or a printed page. savePicture() and saveFigures() loop: the ask function turns
 * the typed name and chosen filter into a path with a suffix, the caller's callback writes it, and
 * an error message sends the loop round again with the same name offered. Both kinds of saving
 * share one remembered folder, which decides where the next file dialog opens. setSaveFolder()
 * fills that state, so it belongs before the first file dialog.
 */
#include "views/dialogs.h"

#include "report/exports.h"
#include "views/messages.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace dialogs {

namespace {

// The file dialog's types of figures, in order, and the type a chosen filter stands for.
const QString kWorkbookFilter = QStringLiteral("Excel-Arbeitsmappe (*.xlsx)");
const QString kSpreadsheetCsvFilter = QStringLiteral("CSV für Tabellenkalkulation (*.csv)");
const QString kMachineCsvFilter = QStringLiteral("CSV für Programme (*.csv)");

// askFiguresTarget() uses a spreadsheet::Type as an index into this list, so the order here must
// stay that of the enum. The CSV for programs stands last: leaving it out moves no other index.
QStringList fileFilters(bool withMachineCsv)
{
    QStringList filters{kWorkbookFilter, kSpreadsheetCsvFilter};
    if (withMachineCsv)
        filters << kMachineCsvFilter;
    return filters;
}

// Compares whole filter strings, so it depends on the dialog handing back one of the constants
// above unchanged. Anything else, an empty filter included, counts as a workbook.
spreadsheet::Type typeOfFilter(const QString &filter)
{
    if (filter == kSpreadsheetCsvFilter)
        return spreadsheet::Type::SpreadsheetCsv;
    if (filter == kMachineCsvFilter)
        return spreadsheet::Type::MachineCsv;
    return spreadsheet::Type::Workbook;
}

// Where a file was saved last, and who keeps it for the next start.
struct SaveFolder
{
    QString folder;
    std::function<void(const QString &)> remember;
};
// One state for pictures and figures alike. The static is made at the first call, so nothing
// depends on the order in which globals are set up.
SaveFolder &lastSaveFolder()
{
    static SaveFolder saved;
    return saved;
}

// The system may name a documents folder that does not exist, or none at all; the home folder
// stands in for both.
QString documentsFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

// Where a file dialog opens: the folder saved to last, while it is still there.
QString startFolder()
{
    const QString &folder = lastSaveFolder().folder;
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : documentsFolder();
}

// Called once a name is settled, before its file is written. A second file in the same folder
// changes nothing, so `remember` is not called again for it.
void chosen(const QString &path)
{
    SaveFolder &saved = lastSaveFolder();
    const QString folder = QFileInfo(path).absolutePath();
    if (folder == saved.folder)
        return;
    saved.folder = folder;
    // `remember` is empty until setSaveFolder() gives one, and calling an empty std::function
    // throws.
    if (saved.remember)
        saved.remember(folder);
}

} // namespace

// Returns the dialog not yet shown; the caller shows it. With a parent, the parent deletes it.
QDialog *makeHelp(QWidget *parent)
{
    auto *help = new QDialog(parent);
    help->setObjectName(QStringLiteral("dlg_Hilfe"));
    help->setWindowTitle(QStringLiteral("Hilfe – Tarvo'sche Würfel"));
    help->resize(640, 560);
    auto *layout = new QVBoxLayout(help);
    auto *browser = new QTextBrowser(help);
    browser->setObjectName(QStringLiteral("txt_Hilfe"));
    browser->setAccessibleName(QStringLiteral("Hilfe"));
    browser->setSource(QUrl(QStringLiteral("qrc:/hilfe.html")));
    layout->addWidget(browser);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, help);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Schl&ießen"));
    // The Close button has the reject role, so it arrives here as rejected. The dialog is hidden
    // and not deleted: the same window can be shown again, and the caller's pointer stays good.
    QObject::connect(buttons, &QDialogButtonBox::rejected, help, &QDialog::hide);
    layout->addWidget(buttons);
    return help;
}

// Both values go into one arg() call, which fills the places in a single pass: a "%2" inside the
// version text would stay as it is.
QString aboutText()
{
    return QStringLiteral(
               "<h3>Tarvo'sche Würfel %1</h3>"
               "<p>Verteilungen und Läufe der Würfel III, IV und V, verglichen mit einem "
               "Würfel mit neun Seiten.</p>"
               "<p>Lizenz: GNU General Public License, Version 3 oder später "
               "(GPL-3.0-or-later).</p>"
               "<p>Qt %2</p>")
        .arg(QCoreApplication::applicationVersion(), QString::fromLatin1(qVersion()));
}

void showAbout(QWidget *parent)
{
    QMessageBox::about(parent, QStringLiteral("Über Tarvo'sche Würfel"), aboutText());
}

// Nothing for text that is empty, holds other characters than a number's, or exceeds
// 18446744073709551615, the largest quint64. "1 956 047" gives 1956047.
std::optional<quint64> parseSeed(const QString &text)
{
    // Digits in groups, as a spreadsheet file keeps a seed ("1 956 047 …"), read as typed.
    QString digits = text;
    // The narrow and the plain no-break space are named by code, since \s matches ASCII blanks
    // only unless the expression asks for Unicode properties.
    digits.remove(QRegularExpression(QStringLiteral("[\\s\\x{202F}\\x{00A0}]")));
    bool ok = false;
    const quint64 seed = digits.toULongLong(&ok);
    return ok ? std::optional<quint64>(seed) : std::nullopt;
}

// Returns nothing on cancel, and the caller keeps its seed. The dialog lives on the stack and
// exec() blocks, so the lambda below may hold the locals by reference.
std::optional<quint64> askSeed(QWidget *parent, quint64 current)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dlg_Startwert"));
    dialog.setWindowTitle(QStringLiteral("Startwert"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *prompt =
        new QLabel(QStringLiteral("Startwert der Zufallswürfe, eine ganze Zahl ab 0.\n"
                                  "Derselbe Startwert und dieselben Klicks geben dasselbe Bild."),
                   &dialog);
    auto *edit = new QLineEdit(QString::number(current), &dialog);
    edit->setObjectName(QStringLiteral("txt_Startwert"));
    edit->setAccessibleName(QStringLiteral("Startwert"));
    prompt->setBuddy(edit);
    // A refusal stands in the dialog, which stays open with what was typed.
    QLabel *refusal = refusalLabel(QStringLiteral("lbl_Startwert_Fehler"), &dialog);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    layout->addWidget(prompt);
    layout->addWidget(edit);
    layout->addWidget(refusal);
    layout->addWidget(buttons);
    std::optional<quint64> seed;
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // OK is not wired to accept() directly: the text is parsed first, and the dialog closes only
    // with a seed that could be read. So an accepted dialog always leaves `seed` filled.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        seed = parseSeed(edit->text());
        if (seed) {
            dialog.accept();
            return;
        }
        // A pasted page is quoted by its start: the dialog grows only as far as the reason.
        constexpr int kQuoted = 24;
        const QString typed = edit->text();
        refusal->setText(
            QStringLiteral("„%1“ ist keine ganze Zahl ab 0; der Startwert bleibt %2.")
                .arg(typed.size() > kQuoted ? typed.left(kQuoted) + QChar(0x2026) : typed)
                .arg(current));
        refusal->show();
        refusal->setAccessibleDescription(refusal->text());
        dialog.adjustSize(); // room for the refusal, nothing squeezed
        // The refused text is selected, so the next key typed replaces it.
        edit->setFocus();
        edit->selectAll();
    });
    edit->selectAll();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return seed;
}

namespace {

// The file dialog asks before it replaces the file it was given. When the program adds the
// suffix afterwards, the file with the suffix may exist unasked: then the same question here.
bool mayReplace(QWidget *parent, const QString &typed, const QString &path)
{
    if (path == typed || !QFileInfo::exists(path))
        return true;
    // Qt's own strings are looked up in the context of QFileDialog, so the question reads like the
    // file dialog's where a Qt translation is loaded. It is built by hand because the text format
    // has to be set: a file name must not be read as markup.
    QMessageBox box(
        QMessageBox::Warning, QCoreApplication::translate("QFileDialog", "Save As"),
        QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
            .arg(QFileInfo(path).fileName()),
        QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    // Enter alone must not replace a file.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace

// Loops until a name is settled or the dialog is cancelled. Refusing to replace a file leads back
// to the file dialog, not out of the function.
QString askPicturePath(QWidget *parent, bool pdfOnly, const QString &again)
{
    const QString pdf = QStringLiteral("PDF-Seite (*.pdf)");
    const QString filters =
        pdfOnly ? pdf : QStringLiteral("PNG-Bild (*.png);;SVG-Grafik (*.svg);;") + pdf;
    QString suggested = again;
    for (;;) {
        // Worked out afresh in each round from the suggested name, so that a dialog coming back
        // for a .svg path has the SVG filter chosen. getSaveFileName() then overwrites it with the
        // user's choice.
        QString filter = pdfOnly ? pdf : QStringLiteral("PNG-Bild (*.png)");
        if (const std::optional<exports::Format> format = exports::formatFor(suggested))
            filter = *format == exports::Format::Svg   ? QStringLiteral("SVG-Grafik (*.svg)")
                     : *format == exports::Format::Pdf ? pdf
                                                       : filter;
        const QString offered = !suggested.isEmpty()
                                    ? suggested
                                    : QDir(startFolder())
                                          .filePath(pdfOnly ? QStringLiteral("tarvo-wuerfel.pdf")
                                                            : QStringLiteral("tarvo-wuerfel.png"));
        const QString typed = QFileDialog::getSaveFileName(
            parent,
            pdfOnly ? QStringLiteral("Als PDF speichern") : QStringLiteral("Bild speichern"),
            offered, filters, &filter);
        if (typed.isEmpty())
            return {};
        // A name without a known suffix takes the one of the chosen kind.
        QString path = typed;
        const std::optional<exports::Format> format = exports::formatFor(path);
        // The filter is known by its first letters, so a label that no longer starts with "SVG" or
        // "PDF" would fall through to .png. With `pdfOnly`, a name of another known format keeps
        // its suffix and gets .pdf behind it: "a.png" becomes "a.png.pdf".
        if (!format || (pdfOnly && *format != exports::Format::Pdf))
            path += filter.startsWith(QLatin1String("SVG"))   ? QStringLiteral(".svg")
                    : filter.startsWith(QLatin1String("PDF")) ? QStringLiteral(".pdf")
                                                              : QStringLiteral(".png");
        if (mayReplace(parent, typed, path)) {
            chosen(path);
            return path;
        }
        // The path is offered with its suffix. Accepted unchanged, it equals the typed name in the
        // next round, and the file dialog itself asks about replacing.
        suggested = path;
    }
}

// Works like askPicturePath(), but hands back the type with the path, since .csv alone does not
// tell the two CSV types apart.
std::optional<FiguresTarget> askFiguresTarget(QWidget *parent, const QString &title,
                                              const QString &name, bool machineCsv,
                                              const std::optional<FiguresTarget> &again)
{
    const QStringList filters = fileFilters(machineCsv);
    std::optional<FiguresTarget> suggested = again;
    for (;;) {
        // The filters stand in the order of the types.
        QString filter = suggested ? filters.value(int(suggested->type), filters.constFirst())
                                   : filters.constFirst();
        const QString typed = QFileDialog::getSaveFileName(
            parent, title,
            suggested ? suggested->path
                      : QDir(startFolder()).filePath(name + QStringLiteral(".xlsx")),
            filters.join(QStringLiteral(";;")), &filter);
        if (typed.isEmpty())
            return std::nullopt;
        QString path = typed;
        spreadsheet::Type type = typeOfFilter(filter);
        const QString suffix = QFileInfo(path).suffix().toLower();
        // "a.xlsx" is a workbook whatever the filter. "a.csv" under the workbook filter becomes
        // the CSV for spreadsheets, but under the filter for programs it keeps that type. "a.txt"
        // under the workbook filter becomes "a.txt.xlsx".
        if (suffix == QLatin1String("xlsx"))
            type = spreadsheet::Type::Workbook;
        else if (suffix == QLatin1String("csv") && type == spreadsheet::Type::Workbook)
            type = spreadsheet::Type::SpreadsheetCsv;
        else if (suffix != QLatin1String("csv"))
            path += QLatin1Char('.') + spreadsheet::suffixOf(type);
        if (mayReplace(parent, typed, path)) {
            chosen(path);
            return FiguresTarget{path, type};
        }
        // The type goes along, so the filter chosen before is set again in the next round.
        suggested = FiguresTarget{path, type};
    }
}

// Replaces folder and callback together and does not call `remember`. The folder is not checked
// here but at each opening of a dialog, so one that vanishes later is covered too.
void setSaveFolder(const QString &folder, std::function<void(const QString &)> remember)
{
    lastSaveFolder() = {folder, std::move(remember)};
}

// `save` returns nothing on success and otherwise the message to show. It may be called several
// times, once for each path chosen.
void savePicture(QWidget *parent, const QString &title, bool pdfOnly,
                 const std::function<std::optional<QString>(const QString &)> &save)
{
    QString again;
    for (;;) {
        const QString path = askPicturePath(parent, pdfOnly, again);
        if (path.isEmpty())
            return;
        const std::optional<QString> error = save(path);
        if (!error)
            return;
        warnPlain(parent, title, *error);
        again = path;
    }
}

// The same loop as savePicture(), with the type kept beside the path.
void saveFigures(QWidget *parent, const QString &title, const QString &name, bool machineCsv,
                 const std::function<std::optional<QString>(const FiguresTarget &)> &save)
{
    std::optional<FiguresTarget> again;
    for (;;) {
        const std::optional<FiguresTarget> target =
            askFiguresTarget(parent, title, name, machineCsv, again);
        if (!target)
            return;
        const std::optional<QString> error = save(*target);
        if (!error)
            return;
        warnPlain(parent, title, *error);
        again = target;
    }
}

// The print dialog writes its choices into `printer`, which is the caller's. Cancelling prints
// nothing and shows no message.
void printPage(QWidget &owner, QPrinter &printer, const QString &title,
               const std::function<QByteArray()> &pdf,
               const std::function<bool(QPrinter &)> &paintPage)
{
    QPrintDialog dialog(&printer, &owner);
    dialog.setWindowTitle(title);
    if (dialog.exec() != QDialog::Accepted)
        return;
    std::optional<QString> error;
    // The PDF's bytes go straight to the file, and `paintPage` is not called. `pdf` is called in
    // this branch alone, so the page is not built for a real printer.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        error = exports::writeFile(printer.outputFileName(), pdf());
    else if (!paintPage(printer))
        error = QStringLiteral("„%1“ hat die Seite nicht angenommen.").arg(printer.printerName());
    if (error)
        warnPlain(&owner, title, *error);
}

} // namespace dialogs

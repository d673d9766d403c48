#include "report/exports.h"
#include "report/figuretext.h"
#include "report/nets.h"
#include "report/printout.h"
#include "views/dialogs.h"
#include "views/duelwindow.h"
#include "views/figuresdialog.h"
#include "views/messages.h"
#include "views/ownthrowswindow.h"
#include "window/emblem.h"
#include "window/mainwindow.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

// The picture and its figures as files, on paper and as PDF.

std::optional<QString> MainWindow::savePicture(const QString &path)
{
    const std::optional<exports::Format> format = exports::formatFor(path);
    if (!format)
        return QStringLiteral("„%1“: ein Bild wird als .png, .svg oder .pdf gespeichert.")
            .arg(path);
    return exports::writeFile(path, pictureFile(*format));
}

QByteArray MainWindow::pictureFile(exports::Format format)
{
    refreshNow();
    if (format == exports::Format::Pdf)
        return printout::pdf(canvas(), printContent(printFigures()));
    return exports::picture(canvas(), format, figuretext::facesNote(m_document.snapshot().faces));
}

std::optional<QString> MainWindow::saveFigures(const QString &path,
                                               std::optional<spreadsheet::Type> type)
{
    QString error;
    const std::optional<QByteArray> file =
        figuresFile(type.value_or(spreadsheet::typeOfPath(path)), m_document.snapshot(), &error);
    if (!file)
        return exports::cannotWrite(path, error);
    return exports::writeFile(path, *file);
}

std::optional<QByteArray> MainWindow::figuresFile(spreadsheet::Type type, const Snapshot &shown,
                                                  QString *error) const
{
    return spreadsheet::figuresFile(type, Provenance{shown, QDateTime::currentDateTime()}, error);
}

void MainWindow::saveFiguresAs()
{
    dialogs::saveFigures(this, QStringLiteral("Häufigkeiten speichern"),
                         QStringLiteral("tarvo-wuerfel"), true,
                         [this](const dialogs::FiguresTarget &target) {
                             return saveFigures(target.path, target.type);
                         });
}

std::optional<QString> MainWindow::saveThrows(const QString &path, spreadsheet::Type type)
{
    const RunHistory &history = m_document.history();
    std::vector<spreadsheet::TracedThrow> throws;
    throws.reserve(history.rowCount());
    for (std::size_t i = history.rowCount(); i-- > 0;)
        throws.push_back({history.newest(i).iteration, history.newest(i).record});
    QString error;
    const std::optional<QByteArray> file =
        spreadsheet::throwsFile(type, m_document.provenance(), throws, &error);
    if (!file)
        return exports::cannotWrite(path, error);
    return exports::writeFile(path, *file);
}

printout::Content MainWindow::printContent(bool withFigures) const
{
    return {provenance(), withFigures, emblemArea()};
}

namespace {

void prepare(QPrinter &printer, const Provenance &about)
{
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(about.heading());
    printer.setCreator(QStringLiteral("Tarvo'sche Würfel"));
}

} // namespace

void MainWindow::print()
{
    refreshNow();
    const printout::Content content = printContent(printFigures());
    QPrinter printer(QPrinter::HighResolution);
    prepare(printer, content.provenance);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Drucken"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (const std::optional<QString> error = printTo(printer, content))
        warnPlain(this, QStringLiteral("Drucken"), *error);
}

void MainWindow::printOnePage(QWidget &owner, QPrinter &printer, const QString &title,
                              const std::function<QByteArray()> &pdf,
                              const std::function<bool(QPrinter &)> &paintPage)
{
    QPrintDialog dialog(&printer, &owner);
    dialog.setWindowTitle(title);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Into a PDF file as a saved PDF is written: whole or not at all.
    std::optional<QString> error;
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        error = exports::writeFile(printer.outputFileName(), pdf());
    else if (!paintPage(printer))
        error = QStringLiteral("„%1“ hat die Seite nicht angenommen.").arg(printer.printerName());
    if (error)
        warnPlain(&owner, title, *error);
}

void MainWindow::printDuels()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(m_duelWindow->title());
    printOnePage(
        *m_duelWindow, printer, QStringLiteral("Duelle drucken"),
        [this] { return m_duelWindow->pdf(); },
        [this](QPrinter &device) { return m_duelWindow->paintPage(device) > 0; });
}

void MainWindow::printOwnThrows()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(m_ownThrowsWindow->title());
    printOnePage(
        *m_ownThrowsWindow, printer, QStringLiteral("Eigene Würfe drucken"),
        [this] { return m_ownThrowsWindow->pdf(); },
        [this](QPrinter &device) { return m_ownThrowsWindow->paintPage(device) > 0; });
}

void MainWindow::printNets()
{
    QPrinter printer(QPrinter::HighResolution);
    // The nets are measured from the paper's corner, so that the cubes come out at their size.
    printer.setFullPage(true);
    printer.setDocName(QStringLiteral("Würfelnetze"));
    printOnePage(
        *this, printer, QStringLiteral("Würfelnetze drucken"),
        [this] { return nets::pdf(faces()); },
        [this](QPrinter &device) { return nets::paint(device, faces()); });
}

void MainWindow::saveNets()
{
    dialogs::savePicture(
        this, QStringLiteral("Würfelnetze als PDF speichern"), true,
        [this](const QString &path) { return exports::writeFile(path, nets::pdf(faces())); });
}

std::optional<QString> MainWindow::printTo(QPrinter &printer, const printout::Content &content)
{
    // Printed into a PDF file, the pages are written as a saved PDF is: whole or not at all,
    // and a full disk or a folder that takes no file is reported. The printer itself would
    // write the file in place and say nothing.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return exports::writeFile(printer.outputFileName(),
                                  printout::pdf(canvas(), content, printer.pageLayout()));
    if (printout::paint(printer, canvas(), content) == 0)
        return QStringLiteral("„%1“ hat die Seiten nicht angenommen.").arg(printer.printerName());
    return std::nullopt;
}

void MainWindow::printPreview()
{
    refreshNow();
    const printout::Content content = printContent(printFigures());
    QPrinter printer(QPrinter::HighResolution);
    prepare(printer, content.provenance);
    QPrintPreviewDialog preview(&printer, this);
    preview.setObjectName(QStringLiteral("dlg_Druckvorschau"));
    preview.setWindowTitle(QStringLiteral("Druckvorschau – %1").arg(content.provenance.heading()));
    // Large enough to read a page, as far as the screen allows.
    const QSize room = screen()->availableGeometry().size() * 0.9;
    preview.resize(QSize(1000, 760).boundedTo(room));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this, &content](QPrinter *target) { printout::paint(*target, canvas(), content); });
    preview.exec();
}

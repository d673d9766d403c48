#include "document/files.h"
#include "report/nets.h"
#include "views/dialogs.h"
#include "views/messages.h"
#include "window/mainwindow.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

// The picture and its figures on paper and as PDF, and the dice nets.

void MainWindow::saveFiguresAs()
{
    dialogs::saveFigures(this, QStringLiteral("Häufigkeiten speichern"),
                         QStringLiteral("tarvo-wuerfel"), true,
                         [this](const dialogs::FiguresTarget &target) {
                             return files::saveFigures(m_document, target.path, target.type);
                         });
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
    m_document.refreshNow();
    const printout::Content content = files::printContent(m_document, printFigures());
    QPrinter printer(QPrinter::HighResolution);
    prepare(printer, content.provenance);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Drucken"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (const std::optional<QString> error = printTo(printer, content))
        warnPlain(this, QStringLiteral("Drucken"), *error);
}

void MainWindow::printNets()
{
    QPrinter printer(QPrinter::HighResolution);
    // The nets are measured from the paper's corner, so that the cubes come out at their size.
    printer.setFullPage(true);
    printer.setDocName(QStringLiteral("Würfelnetze"));
    dialogs::printPage(
        *this, printer, QStringLiteral("Würfelnetze drucken"),
        [this] { return nets::pdf(m_document.faces()); },
        [this](QPrinter &device) { return nets::paint(device, m_document.faces()); });
}

std::optional<QString> MainWindow::printTo(QPrinter &printer, const printout::Content &content)
{
    // Printed into a PDF file, the pages are written as a saved PDF is: whole or not at all,
    // and a full disk or a folder that takes no file is reported. The printer itself would
    // write the file in place and say nothing.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return exports::writeFile(
            printer.outputFileName(),
            printout::pdf(m_document.canvas(), content, printer.pageLayout()));
    if (printout::paint(printer, m_document.canvas(), content) == 0)
        return QStringLiteral("„%1“ hat die Seiten nicht angenommen.").arg(printer.printerName());
    return std::nullopt;
}

void MainWindow::printPreview()
{
    m_document.refreshNow();
    const printout::Content content = files::printContent(m_document, printFigures());
    QPrinter printer(QPrinter::HighResolution);
    prepare(printer, content.provenance);
    QPrintPreviewDialog preview(&printer, this);
    preview.setObjectName(QStringLiteral("dlg_Druckvorschau"));
    preview.setWindowTitle(QStringLiteral("Druckvorschau – %1").arg(content.provenance.heading()));
    // Large enough to read a page, as far as the screen allows.
    const QSize room = screen()->availableGeometry().size() * 0.9;
    preview.resize(QSize(1000, 760).boundedTo(room));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this, &content](QPrinter *target) {
                printout::paint(*target, m_document.canvas(), content);
            });
    preview.exec();
}

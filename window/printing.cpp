#include "report/exports.h"
#include "report/figuretext.h"
#include "report/printout.h"
#include "views/dialogs.h"
#include "views/figuresdialog.h"
#include "views/messages.h"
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
        return printout::pdf(m_canvas, printContent(printFigures()));
    return exports::picture(m_canvas, format, figuretext::facesNote(provenance().faces));
}

std::optional<QString> MainWindow::saveFigures(const QString &path,
                                               std::optional<spreadsheet::Type> type)
{
    QString error;
    const std::optional<QByteArray> file =
        figuresFile(type.value_or(spreadsheet::typeOfPath(path)), currentFigures(), &error);
    if (!file)
        return exports::cannotWrite(path, error);
    return exports::writeFile(path, *file);
}

std::optional<QByteArray> MainWindow::figuresFile(spreadsheet::Type type, const Figures &figures,
                                                  QString *error) const
{
    return spreadsheet::figuresFile(type, figures, provenance(),
                                    m_publisher->lastPublished().randomRun, error);
}

void MainWindow::saveFiguresAs()
{
    dialogs::saveFigures(this, QStringLiteral("Häufigkeiten speichern"),
                         QStringLiteral("tarvo-wuerfel"), true,
                         [this](const dialogs::FiguresTarget &target) {
                             return saveFigures(target.path, target.type);
                         });
}

Provenance MainWindow::provenance() const
{
    const FiguresPublisher::Published &shown = m_publisher->lastPublished();
    Provenance about;
    about.title = currentFigures().empty() ? QString() : shown.title; // after "putzen": none
    about.run = !shown.run.isEmpty();
    about.iterations = m_shownIteration;
    about.seed = m_seed;
    // As for the figures shown: the box may have changed since their run ended.
    about.allDice = shown.allDice;
    about.faces = shown.faces;
    about.when = QDateTime::currentDateTime();
    return about;
}

printout::Content MainWindow::printContent(bool withFigures) const
{
    printout::Content content;
    content.provenance = provenance();
    content.randomRun = m_publisher->lastPublished().randomRun;
    if (withFigures)
        content.tables = figuretable::tablesOf(currentFigures(), content.provenance.run);
    return content;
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

std::optional<QString> MainWindow::printTo(QPrinter &printer, const printout::Content &content)
{
    // Printed into a PDF file, the pages are written as a saved PDF is: whole or not at all,
    // and a full disk or a folder that takes no file is reported. The printer itself would
    // write the file in place and say nothing.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return exports::writeFile(printer.outputFileName(),
                                  printout::pdf(m_canvas, content, printer.pageLayout()));
    if (printout::paint(printer, m_canvas, content) == 0)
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
            [this, &content](QPrinter *target) { printout::paint(*target, m_canvas, content); });
    preview.exec();
}

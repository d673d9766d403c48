#include "views/dialogs.h"

#include "report/exports.h"
#include "views/messages.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace dialogs {

namespace {

QString documentsFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder.isEmpty() ? QDir::homePath() : folder;
}

} // namespace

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
    QObject::connect(buttons, &QDialogButtonBox::rejected, help, &QDialog::hide);
    layout->addWidget(buttons);
    return help;
}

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

std::optional<quint64> parseSeed(const QString &text)
{
    bool ok = false;
    const quint64 seed = text.trimmed().toULongLong(&ok);
    return ok ? std::optional<quint64>(seed) : std::nullopt;
}

std::optional<quint64> askSeed(QWidget *parent, quint64 current)
{
    bool ok = false;
    const QString text = QInputDialog::getText(
        parent, QStringLiteral("Startwert"),
        QStringLiteral("Startwert der Zufallswürfe, eine ganze Zahl ab 0.\n"
                       "Derselbe Startwert und dieselben Klicks geben dasselbe Bild."),
        QLineEdit::Normal, QString::number(current), &ok);
    if (!ok)
        return std::nullopt;
    const std::optional<quint64> seed = parseSeed(text);
    if (!seed)
        warnPlain(parent, QStringLiteral("Startwert"),
                  QStringLiteral("„%1“ ist keine ganze Zahl ab 0; der Startwert bleibt %2.")
                      .arg(text)
                      .arg(current));
    return seed;
}

QString askPicturePath(QWidget *parent, bool pdfOnly)
{
    const QString pdf = QStringLiteral("PDF-Seite (*.pdf)");
    QString filter = pdfOnly ? pdf : QStringLiteral("PNG-Bild (*.png)");
    QString path = QFileDialog::getSaveFileName(
        parent, pdfOnly ? QStringLiteral("Als PDF speichern") : QStringLiteral("Bild speichern"),
        QDir(documentsFolder())
            .filePath(pdfOnly ? QStringLiteral("tarvo-wuerfel.pdf")
                              : QStringLiteral("tarvo-wuerfel.png")),
        pdfOnly ? pdf : QStringLiteral("PNG-Bild (*.png);;SVG-Grafik (*.svg);;") + pdf, &filter);
    // A name without a known suffix takes the one of the chosen kind.
    const std::optional<exports::Format> format = exports::formatFor(path);
    if (!path.isEmpty() && (!format || (pdfOnly && *format != exports::Format::Pdf)))
        path += filter.startsWith(QLatin1String("SVG"))   ? QStringLiteral(".svg")
                : filter.startsWith(QLatin1String("PDF")) ? QStringLiteral(".pdf")
                                                          : QStringLiteral(".png");
    return path;
}

std::optional<FiguresTarget> askFiguresTarget(QWidget *parent, const QString &title,
                                              const QString &name, bool machineCsv)
{
    const QStringList filters = spreadsheet::fileFilters(machineCsv);
    QString filter = filters.constFirst();
    QString path = QFileDialog::getSaveFileName(
        parent, title, QDir(documentsFolder()).filePath(name + QStringLiteral(".xlsx")),
        filters.join(QStringLiteral(";;")), &filter);
    if (path.isEmpty())
        return std::nullopt;
    spreadsheet::Type type = spreadsheet::typeOfFilter(filter);
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("xlsx"))
        type = spreadsheet::Type::Workbook;
    else if (suffix == QLatin1String("csv") && type == spreadsheet::Type::Workbook)
        type = spreadsheet::Type::SpreadsheetCsv;
    else if (suffix != QLatin1String("csv"))
        path += QLatin1Char('.') + spreadsheet::suffixOf(type);
    return FiguresTarget{path, type};
}

} // namespace dialogs

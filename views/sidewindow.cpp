/*
 * Gives a window beside the main one its closing, saving, printing and PDF output, and leaves the
 * content to the derived class and to the function set with setFile(). The button and Esc both go
 * through closeClicked, whose handler closes the widget only if it is a window. Printing and the
 * PDF share paintPage(), which puts title(), pageLines() and paintFigures() on one page, so both
 * show the same. makeButtons() creates the buttons that setFilesEnabled() later switches.
 */
#include "views/sidewindow.h"

#include "report/printout.h"
#include "views/dialogs.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>

SideWindow::SideWindow(const Texts &texts, QWidget *owner)
    : QWidget(owner, Qt::Window), m_texts(texts)
{
    // Inside another window this does nothing, and whoever holds the panel decides what the signal
    // means.
    connect(this, &SideWindow::closeClicked, this, [this] {
        if (isWindow())
            close();
    });
}

std::optional<QByteArray> SideWindow::file(spreadsheet::Type type, QString *error) const
{
    // The reason is written through `error` without a check, so callers must pass a valid pointer.
    if (!m_file) {
        *error = QStringLiteral("hier gibt es nichts zu speichern");
        return std::nullopt;
    }
    return m_file(type, error);
}

bool SideWindow::paintPage(QPagedPaintDevice &device)
{
    return printout::paintTitledPage(
        device, font(), title(), pageLines(),
        [this](QPainter &painter, const QRectF &area) { paintFigures(painter, area); });
}

void SideWindow::paintFigures(QPainter &, const QRectF &) const {}

QByteArray SideWindow::pdf()
{
    return printout::pdfDocument(title(), printout::landscapePage(),
                                 [this](QPagedPaintDevice &device) { paintPage(device); });
}

void SideWindow::save()
{
    dialogs::saveFigures(this, QStringLiteral("%1 speichern").arg(m_texts.noun), m_texts.fileName,
                         true, [this](const dialogs::FiguresTarget &target) {
                             // The bytes are made only inside this callback, for the path and type
                             // chosen in the dialog.
                             return files::save(target.path, [&](QString *error) {
                                 return file(target.type, error);
                             });
                         });
}

void SideWindow::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(title());
    dialogs::printPage(
        *this, printer, QStringLiteral("%1 drucken").arg(m_texts.noun), [this] { return pdf(); },
        [this](QPrinter &device) { return paintPage(device); });
}

void SideWindow::savePdf()
{
    dialogs::savePicture(this, QStringLiteral("%1 als PDF speichern").arg(m_texts.noun), true,
                         [this](const QString &path) { return exports::writeFile(path, pdf()); });
}

QDialogButtonBox *SideWindow::makeButtons(const std::function<void(QDialogButtonBox &)> &first)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Schl&ießen"));
    connect(buttons, &QDialogButtonBox::rejected, this, &SideWindow::closeClicked);
    // `first` runs before the buttons below are added, which puts the window's own ahead of them.
    if (first)
        first(*buttons);
    if (!m_texts.save.isEmpty()) {
        m_save = addButton(*buttons, m_texts.save, m_texts.saveObjectName);
        m_save->setToolTip(m_texts.saveTip);
        connect(m_save, &QPushButton::clicked, this, &SideWindow::save);
    }
    // The text for printing decides for both buttons: if it is empty, the PDF button is left out
    // too, whatever its own text.
    if (!m_texts.print.isEmpty()) {
        m_print = addButton(*buttons, m_texts.print, QStringLiteral("btn_Drucken"));
        connect(m_print, &QPushButton::clicked, this, &SideWindow::print);
        m_pdf = addButton(*buttons, m_texts.pdf, QStringLiteral("btn_PDF"));
        connect(m_pdf, &QPushButton::clicked, this, &SideWindow::savePdf);
    }
    return buttons;
}

QPushButton *SideWindow::addButton(QDialogButtonBox &buttons, const QString &text,
                                   const QString &name)
{
    // A button with ActionRole neither accepts nor rejects the box, so saving or printing does not
    // trigger closeClicked.
    QPushButton *button = buttons.addButton(text, QDialogButtonBox::ActionRole);
    button->setObjectName(name);
    return button;
}

void SideWindow::setFilesEnabled(bool on)
{
    // Buttons the texts did not offer are still null here and are skipped.
    for (QPushButton *button : {m_save, m_print, m_pdf})
        if (button)
            button->setEnabled(on);
}

void SideWindow::keyPressEvent(QKeyEvent *event)
{
    // Esc closes a window of its own as it closes a dialog (while a run goes on, Esc is "halt").
    if (isWindow() && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        emit closeClicked();
        return;
    }
    // Other keys, Esc with a modifier and Esc in a panel take this way, without closeClicked.
    QWidget::keyPressEvent(event);
}

void SideWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The base class has handled the change by now, so followFont() can read the new font from the
    // widget.
    if (event->type() == QEvent::FontChange)
        followFont();
}

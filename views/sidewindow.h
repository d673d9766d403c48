#pragma once

#include "document/files.h"

#include <QWidget>
#include <functional>
#include <optional>

class QDialogButtonBox;
class QPagedPaintDevice;
class QPainter;
class QPushButton;

// What every window beside the main window does alike: Esc and "Schließen" close it (as a panel
// inside another window it only says it was asked to: closeClicked), it follows the zoomed font,
// and it saves its file, prints its page and writes that page as a PDF, each with the program's
// dialogs and the reason when a file or page did not come out. A window says what it is
// (`Texts`), draws the figures of its page from the document's data (`paintFigures`), and is
// given where its file comes from (`setFile`).
class SideWindow : public QWidget
{
    Q_OBJECT

public:
    // What the window's buttons and dialogs say; a button whose text is empty is not offered.
    struct Texts
    {
        QString noun;       // "Duelle": "Duelle speichern", "Duelle drucken", …
        QString fileName{}; // "tarvo-wuerfel-duelle", offered in the save dialog
        QString save{};     // "Spei&chern…"
        QString saveTip{};
        QString saveObjectName = QStringLiteral("btn_Speichern");
        QString print{}; // "Dr&ucken…"
        QString pdf{};   // "Als &PDF speichern…"
    };
    using File = std::function<std::optional<QByteArray>(spreadsheet::Type, QString *error)>;

    SideWindow(const Texts &texts, QWidget *owner);

    // Where "Speichern…" takes its file from.
    void setFile(File file) { m_file = std::move(file); }
    // The file of this type, or nothing and the reason.
    std::optional<QByteArray> file(spreadsheet::Type type, QString *error) const;
    // The page's heading, and the document's title in a PDF.
    virtual QString title() const { return windowTitle(); }
    // The page as it is printed: the title, the lines under it and the figures.
    bool paintPage(QPagedPaintDevice &device);
    QByteArray pdf();

    // Asks where to save the file, print the page, or write it as a PDF, and does it; says in a
    // message over the window when it did not come out.
    void save();
    void print();
    void savePdf();

signals:
    // "Schließen" or Esc: a window of its own then closes.
    void closeClicked();

protected:
    // The buttons "Speichern…", "Drucken…", "Als PDF speichern…" as the texts offer them, and
    // "Schließen"; `first` adds the window's own before them.
    QDialogButtonBox *makeButtons(const std::function<void(QDialogButtonBox &)> &first = {});
    QPushButton *addButton(QDialogButtonBox &buttons, const QString &text, const QString &name);
    // The file, the page and the PDF offered or not: while there is something to write.
    void setFilesEnabled(bool on);
    // What the page says under its title.
    virtual QStringList pageLines() const { return {}; }
    // The figures of the page in `area`, drawn from the document's data.
    virtual void paintFigures(QPainter &painter, const QRectF &area) const;
    // The window's font changed (the program's zoom): plots and large type follow it.
    virtual void followFont() {}
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    Texts m_texts;
    File m_file;
    QPushButton *m_save = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_pdf = nullptr;
};

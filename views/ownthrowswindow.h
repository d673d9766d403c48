#pragma once

#include "document/classthrows.h"
#include "document/runhistory.h"
#include "report/spreadsheet.h"

#include <QWidget>
#include <optional>

class HistoryWindow;
class QBarSet;
class QChartView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPagedPaintDevice;
class QPushButton;
class QScatterSeries;
class QTableView;
class QValueAxis;
class RowsModel;
class SeriesModel;

// "Eigene Würfe": what a class threw with real dice, typed in as it comes, row by row (the dice
// and faces of each throw, checked against the dice in use at once) or as a tally per number,
// read by the rule of a run of random throws, and set beside the exact chances and beside as many
// throws of the generator: their bars, the table of "Zahlen" with χ² and p and a sentence on what
// p says, and "Verlauf" of the rows. What is entered is kept between starts until it is cleared.
class OwnThrowsWindow : public QWidget
{
    Q_OBJECT

public:
    OwnThrowsWindow(const dice::Faces &faces, QWidget *owner);
    ~OwnThrowsWindow() override;

    // The dice rows are checked against and read with from now on.
    void setFaces(const dice::Faces &faces);
    // What was kept, taken up again (ClassThrows::restore).
    void restore(const QStringList &saved);
    const ClassThrows &throws() const { return m_throws; }

    // A row, or a tally line, as if typed and entered: taken, or refused with the reason shown
    // and the text left in the entry.
    bool enter(const QString &text);
    // All rows of the file, or none and the reason.
    bool importFile(const QString &path);
    bool undo();
    // "Alle löschen": asks first unless told not to.
    void clearAll(bool ask = true);
    // The line under the entry: what was taken or why not.
    QString message() const;
    // Why what is entered is not kept between starts, shown above everything; empty: it is.
    void setRecordProblem(const QString &problem);
    QString recordProblem() const;

    // The figures as they are compared: "Klasse" and "Simulation".
    Snapshot snapshot() const;
    QString title() const;
    // The page as it is printed: the title, the provenance, the bars, the verdict.
    int paintPage(QPagedPaintDevice &device);
    QByteArray pdf();
    std::optional<QByteArray> file(spreadsheet::Type type, QString *error) const;

signals:
    // Something to keep changed: the rows, the tally, the rule, the entry or "alle 3 Würfel".
    void changed();
    void printClicked();
    void pdfClicked();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refresh();
    void say(const QString &text, bool refused);
    void chooseRule(int index);
    void askToSave();
    void askToImport();
    void followFont();

    dice::Faces m_faces;
    ClassThrows m_throws;
    RunHistory m_history;
    Snapshot m_shown;

    QComboBox *m_rule = nullptr;
    QComboBox *m_entryKind = nullptr;
    QCheckBox *m_allDice = nullptr;
    QComboBox *m_tallyDice = nullptr;
    QLabel *m_tallyDiceLabel = nullptr;
    QLineEdit *m_entry = nullptr;
    QLabel *m_message = nullptr;
    QLabel *m_recordProblem = nullptr;
    QTableView *m_rows = nullptr;
    RowsModel *m_rowsModel = nullptr;
    QPushButton *m_undo = nullptr;
    QPushButton *m_clear = nullptr;
    QChartView *m_plot = nullptr;
    QBarSet *m_classBars = nullptr;
    QBarSet *m_simulatedBars = nullptr;
    QScatterSeries *m_expected = nullptr;
    QValueAxis *m_numbersAxis = nullptr;
    QValueAxis *m_countsAxis = nullptr;
    QLabel *m_verdict = nullptr;
    QTableView *m_table = nullptr;
    SeriesModel *m_tableModel = nullptr;
    QLabel *m_historyNote = nullptr;
    HistoryWindow *m_historyView = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_pdf = nullptr;
};

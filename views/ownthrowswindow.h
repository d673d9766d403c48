#pragma once

#include "document/ownthrowsrecord.h"
#include "views/comparisonplot.h"
#include "views/sidewindow.h"

#include <memory>

class HistoryWindow;
class QChartView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class RowsModel;
class SeriesModel;

// "Eigene Würfe": what a class threw with real dice, typed in as it comes, row by row (the dice
// and faces of each throw, checked against the dice in use at once) or as a tally per number,
// read by the rule of a run of random throws, and set beside the exact chances and beside as many
// throws of the generator: their bars, the table of "Zahlen" with χ² and p and a sentence on what
// p says, and "Verlauf" of the rows. A view of the document's record (`OwnThrowsRecord`), which
// holds what was entered and is kept between starts.
class OwnThrowsWindow : public SideWindow
{
    Q_OBJECT

public:
    OwnThrowsWindow(OwnThrowsRecord &record, QWidget *owner);
    ~OwnThrowsWindow() override;
    const OwnThrowsRecord &record() const { return m_record; }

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
    QString title() const override;

protected:
    QStringList pageLines() const override;
    void paintFigures(QPainter &painter, const QRectF &area) const override;
    void followFont() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void say(const OwnThrowsRecord::Said &said);
    void chooseRule(int index);
    void askToImport();

    OwnThrowsRecord &m_record;

    QComboBox *m_rule = nullptr;
    QComboBox *m_entryKind = nullptr;
    QCheckBox *m_alle3 = nullptr;
    QComboBox *m_tallyDice = nullptr;
    QLabel *m_tallyDiceLabel = nullptr;
    QLineEdit *m_entry = nullptr;
    QLabel *m_message = nullptr;
    QLabel *m_recordProblem = nullptr;
    QTableView *m_rows = nullptr;
    RowsModel *m_rowsModel = nullptr;
    QPushButton *m_undo = nullptr;
    QPushButton *m_clear = nullptr;
    QChartView *m_plotView = nullptr;
    std::unique_ptr<ComparisonPlot> m_plot;
    QLabel *m_verdict = nullptr;
    QTableView *m_table = nullptr;
    SeriesModel *m_tableModel = nullptr;
    QLabel *m_historyNote = nullptr;
    HistoryWindow *m_historyView = nullptr;
};

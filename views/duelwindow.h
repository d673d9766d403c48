#pragma once

#include "report/spreadsheet.h"
#include "runs/duelrun.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <optional>

class Document;
class DuelCircle;
class QAbstractSeries;
class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QLineSeries;
class QLogValueAxis;
class QPagedPaintDevice;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QValueAxis;

// "Duell": two dice thrown against each other, live. The user picks the dice, the throws each
// side sums and how many duels; "Turnier" throws III-IV, IV-V and V-III in turns. It shows each
// duel, the tally, the running win share against the exact one and its 95 % band on a
// logarithmic axis, and the circle of III, IV and V with the pair being thrown lit up. A window
// of its own beside the main window: the duels draw nothing into the picture, and a class sees
// them best on a screen of their own.
class DuelWindow : public QWidget
{
    Q_OBJECT

public:
    DuelWindow(Document &document, QWidget *owner);
    ~DuelWindow() override;

    // The dice in use changed: the circle and the exact shares offered follow (duels that go on
    // keep the dice they started with).
    void setFaces(const dice::Faces &faces);
    // Starts the duels chosen in the window, or the tournament.
    void startDuel();
    void startTournament();
    // Shows what the duels have reached now, not at the next update.
    void refresh();
    // The page of the duels as it is printed: the title, the tally, the plot, the circle.
    int paintPage(QPagedPaintDevice &device);
    QByteArray pdf();
    // The tally and every duel as a file of this type.
    std::optional<QByteArray> file(spreadsheet::Type type, QString *error) const;
    bool hasDuels() const;
    QString title() const;

signals:
    void printClicked();
    void printPreviewClicked();
    void pdfClicked();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void start(duel::Settings settings);
    // Every series of the plot deleted.
    void clearPlot();
    void rebuildPlot();
    // After "Würfe je Seite" changed: the last duels shown if they were of that many throws,
    // else taken from view.
    void showDuelsOfChosenThrows();
    void followFont();
    void updateButtons();
    void askToSave();
    void announce(QWidget &widget, const QString &text);

    Document &m_document;
    QComboBox *m_first = nullptr;
    QComboBox *m_second = nullptr;
    QComboBox *m_throws = nullptr;
    QComboBox *m_count = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_tournament = nullptr;
    QPushButton *m_halt = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_pdf = nullptr;
    QLabel *m_latest = nullptr;
    QPlainTextEdit *m_list = nullptr;
    QTableWidget *m_tally = nullptr;
    QLabel *m_share = nullptr;
    QChartView *m_plot = nullptr;
    QLogValueAxis *m_duelsAxis = nullptr;
    QValueAxis *m_shareAxis = nullptr;
    // Per pair: the running share, the exact share, and (for one pair) the band.
    std::vector<QLineSeries *> m_running, m_exact;
    QLineSeries *m_bandHigh = nullptr;
    QLineSeries *m_bandLow = nullptr;
    DuelCircle *m_circle = nullptr;
    QLabel *m_circleText = nullptr;
    QTimer m_updates;
    int m_shownDuels = -1; // the duel the view showed last
    int m_listedDuels = 0; // the duels listed so far
    bool m_shownEnded = false;
};

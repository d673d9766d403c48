#pragma once

#include "runs/duelrun.h"
#include "views/duelplot.h"
#include "views/sidewindow.h"

#include <QTimer>
#include <memory>
#include <optional>

class Document;
class DuelCircle;
class QChartView;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// "Duell": two dice thrown against each other, live. The user picks the dice, the throws each
// side sums and how many duels; "Turnier" throws III-IV, IV-V and V-III in turns. It shows each
// duel, the tally, the running win share against the exact one and its 95 % band on a
// logarithmic axis, and the circle of III, IV and V with the pair being thrown lit up. A window
// of its own beside the main window: the duels draw nothing into the picture, and a class sees
// them best on a screen of their own.
class DuelWindow : public SideWindow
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
    bool hasDuels() const;
    QString title() const override;

protected:
    // The page: the tally, the circle in words, the seed; the plot and the circle drawn.
    QStringList pageLines() const override;
    void paintFigures(QPainter &painter, const QRectF &area) const override;
    void followFont() override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void start(duel::Settings settings);
    void rebuildPlot();
    // After "Würfe je Seite" changed: the last duels shown if they were of that many throws,
    // else taken from view.
    void showDuelsOfChosenThrows();
    void updateButtons();

    Document &m_document;
    QComboBox *m_first = nullptr;
    QComboBox *m_second = nullptr;
    QComboBox *m_throws = nullptr;
    QComboBox *m_count = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_tournament = nullptr;
    QPushButton *m_halt = nullptr;
    QPushButton *m_next = nullptr;
    QLabel *m_latest = nullptr;
    QPlainTextEdit *m_list = nullptr;
    QTableWidget *m_tally = nullptr;
    QLabel *m_share = nullptr;
    QChartView *m_plotView = nullptr;
    std::unique_ptr<DuelPlot> m_plot;
    DuelCircle *m_circle = nullptr;
    QLabel *m_circleText = nullptr;
    QTimer m_updates;
    int m_shownDuels = -1; // the duel the view showed last
    int m_listedDuels = 0; // the duels listed so far
    bool m_shownEnded = false;
};

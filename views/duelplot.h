#pragma once

#include "runs/duelrun.h"

#include <QString>
#include <vector>

class QChart;
class QFont;
class QLineSeries;
class QLogValueAxis;
class QPainter;
class QRectF;
class QValueAxis;

// The plot of "Duell": among the decided duels (a "pari" decides nothing), the running share of
// each side against a 50 % line, with its exact share and 95 % band, over the decided duels on a
// logarithmic axis. A single pair draws both sides, so the class sees who leads and by how
// much; a tournament draws one line per pair, the share of its first die, above 50 % where it
// wins. One drawing for the window and for its page: the window keeps one and updates it as the
// duels go on, the page builds one from the duels as they stand.
class DuelPlot
{
public:
    // Takes the chart's axes and title; the chart stays its owner's.
    explicit DuelPlot(QChart &chart);

    // The series of duels just started: the running and exact lines of both sides (one pair)
    // or of each pair's first die (a tournament), the bands and the 50 % line. `title` names a
    // single duel.
    void rebuild(const std::vector<duel::Standing> &standings, const QString &title);
    // Every series deleted.
    void clear();
    // The lines as the duels stand.
    void update(const std::vector<duel::Standing> &standings);
    // The chart's texts in this font (axes::setFonts).
    void setFonts(const QFont &font);
    QChart &chart() { return m_chart; }

    // The plot of these duels, drawn into `area` of a page.
    static void paint(QPainter &painter, const QRectF &area, const duel::DuelRun &duels,
                      const QString &title, const QFont &font);

private:
    // One side's lines: its running share, its exact share and the band around it.
    struct Side
    {
        QLineSeries *running = nullptr;
        QLineSeries *exact = nullptr;
        QLineSeries *bandHigh = nullptr;
        QLineSeries *bandLow = nullptr;
        std::size_t standing = 0;
        bool second = false; // the pair's second die: 100 % less the first's
    };

    QChart &m_chart;
    QLogValueAxis *m_duelsAxis = nullptr;
    QValueAxis *m_shareAxis = nullptr;
    std::vector<Side> m_sides;
    QLineSeries *m_half = nullptr; // 50 %
};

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

// The plot of "Duell": the running win share of each pair against its exact share, with the
// 95 % band for a single pair, over the duels on a logarithmic axis. One drawing for the window
// and for its page: the window keeps one and updates it as the duels go on, the page builds one
// from the duels as they stand.
class DuelPlot
{
public:
    // Takes the chart's axes and title; the chart stays its owner's.
    explicit DuelPlot(QChart &chart);

    // The series of duels just started: one running and one exact line per pair, and the band
    // of a single pair. `title` names a single duel.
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
    QChart &m_chart;
    QLogValueAxis *m_duelsAxis = nullptr;
    QValueAxis *m_shareAxis = nullptr;
    // Per pair: the running share, the exact share, and (for one pair) the band.
    std::vector<QLineSeries *> m_running, m_exact;
    QLineSeries *m_bandHigh = nullptr;
    QLineSeries *m_bandLow = nullptr;
};

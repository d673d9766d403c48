#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <optional>

class QChart;
class QLineSeries;
class QLogValueAxis;
class QValueAxis;
class RunHistory;

// The approach of a run, as "Verlauf" and the lesson view show it: the running mean over the
// numbers counted on a logarithmic axis, with the exact mean and its 95 % band, or the running
// share of one number picked, with its exact chance and band; and the distance of the shares from
// the exact chances in a plot of its own. One drawing for every window that shows it; each keeps
// its own charts.
class ApproachPlots
{
public:
    // Takes the two charts' series and axes; the charts stay their owner's.
    ApproachPlots(QChart &approach, QChart &distance);
    // The lines as the history stands.
    void update(const RunHistory &history);
    // The number whose share is drawn instead of the mean, or none for the mean. A walk, whose
    // throws are not kept one by one, always shows its mean.
    void setPicked(std::optional<int> value) { m_picked = value; }
    std::optional<int> picked() const { return m_picked; }
    // Whether the last update drew the picked number's share.
    bool showsShare() const { return m_showsShare; }

private:
    // The running line, the exact one and its band, as drawn.
    struct Lines
    {
        QList<QPointF> running, exact, high, low;
    };
    void drawMean(const RunHistory &history);
    void drawShare(const RunHistory &history, int value);
    void show(const Lines &lines, const QString &name, const QString &axisTitle, double highest,
              const QString &title);

    QChart &m_approach;
    std::optional<int> m_picked;
    bool m_showsShare = false;
    QChart &m_distanceChart;
    QLineSeries *m_mean = nullptr;
    QLineSeries *m_exactMean = nullptr;
    QLineSeries *m_bandHigh = nullptr;
    QLineSeries *m_bandLow = nullptr;
    QLineSeries *m_distance = nullptr;
    QLogValueAxis *m_iterationsAxis = nullptr;
    QValueAxis *m_meanAxis = nullptr;
    QLogValueAxis *m_distanceIterations = nullptr;
    QValueAxis *m_distanceAxis = nullptr;
};

// The 95 % band: the exact mean ± 1.96 standard errors.
inline constexpr double kBandWidth = 1.96;

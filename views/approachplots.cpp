/*
 * Turns the state of a RunHistory into two charts: the running value with its exact line and band,
 * and the distance from the exact chances. The constructor builds the series and axes once;
 * update() then exchanges points, scales and texts. It chooses drawShare() or drawMean(), which
 * both fill a Lines and hand it to show(), so share and mean run through the same four series. The
 * hover text reads m_showsShare, so it follows the last update(), not the last setPicked().
 */
#include "views/approachplots.h"

#include "canvas/palette.h"
#include "document/runhistory.h"
#include "report/numbers.h"
#include "views/axes.h"

#include <QCursor>
#include <QToolTip>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QLogValueAxis>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>

namespace {

// The history's points, and the latest count among them.
std::vector<RunHistory::Point> approachPoints(const RunHistory &history)
{
    std::vector<RunHistory::Point> points = history.points();
    // The recorded points may end before the current count; the present state is then added, so
    // the lines reach the newest number. Before anything is counted nothing is added, as a count
    // of 0 has no place on a logarithmic axis.
    if (history.counted() > 0 && (points.empty() || points.back().counted != history.counted()))
        points.push_back({history.counted(), history.mean(), history.distance()});
    return points;
}

} // namespace

// The charts take ownership of the series and axes added to them; the members are plain pointers
// for later updates. The hover connection ends with m_mean, not with this object, so this object
// has to live as long as the chart can report hovering.
ApproachPlots::ApproachPlots(QChart &approach, QChart &distance)
    : m_approach(approach), m_distanceChart(distance)
{
    m_mean = new QLineSeries;
    m_mean->setName(QStringLiteral("Mittelwert"));
    m_exactMean = new QLineSeries;
    m_exactMean->setName(QStringLiteral("exakt"));
    m_bandHigh = new QLineSeries;
    m_bandHigh->setName(QStringLiteral("95-%-Band"));
    m_bandLow = new QLineSeries;
    QPen band(QColor(palette::kBand), 1, Qt::DashLine);
    m_bandHigh->setPen(band);
    m_bandLow->setPen(band);
    for (QLineSeries *series : {m_mean, m_exactMean, m_bandHigh, m_bandLow})
        approach.addSeries(series);
    // Both band lines share one legend entry, that of m_bandHigh. The marker exists only once the
    // series is in the chart, so this has to follow addSeries().
    approach.legend()->markers(m_bandLow).constFirst()->setVisible(false);
    axes::speakGerman(approach);
    m_iterationsAxis = new QLogValueAxis;
    m_iterationsAxis->setTitleText(QStringLiteral("gezählte Zahlen"));
    m_meanAxis = new QValueAxis;
    m_meanAxis->setTitleText(QStringLiteral("Mittelwert"));
    approach.addAxis(m_iterationsAxis, Qt::AlignBottom);
    approach.addAxis(m_meanAxis, Qt::AlignLeft);
    // A series can be attached only to an axis its chart already has, hence after addAxis().
    for (QLineSeries *series : {m_mean, m_exactMean, m_bandHigh, m_bandLow}) {
        series->attachAxis(m_iterationsAxis);
        series->attachAxis(m_meanAxis);
    }

    m_distance = new QLineSeries;
    m_distance->setName(QStringLiteral("Abstand (%)"));
    distance.addSeries(m_distance);
    distance.legend()->hide();
    axes::speakGerman(distance);
    m_distanceIterations = new QLogValueAxis;
    m_distanceIterations->setTitleText(QStringLiteral("gezählte Zahlen"));
    m_distanceAxis = new QValueAxis;
    m_distanceAxis->setTitleText(QStringLiteral("Abstand (%)"));
    distance.addAxis(m_distanceIterations, Qt::AlignBottom);
    distance.addAxis(m_distanceAxis, Qt::AlignLeft);
    m_distance->attachAxis(m_distanceIterations);
    m_distance->attachAxis(m_distanceAxis);
    // The mean or share after so many numbers, where the pointer is.
    QObject::connect(
        m_mean, &QXYSeries::hovered, m_mean, [this](const QPointF &point, bool entered) {
            if (!entered) {
                QToolTip::hideText();
                return;
            }
            // The hovered point may lie on the line between two recorded ones, so its x need not
            // be whole and is rounded to a count.
            const QString counted = numbers::grouped(std::llround(point.x()));
            QToolTip::showText(QCursor::pos(),
                               m_showsShare
                                   ? QStringLiteral("nach %1 gezählten Zahlen: Anteil %2 %")
                                         .arg(counted, numbers::decimal(point.y(), 2))
                                   : QStringLiteral("nach %1 gezählten Zahlen: Mittelwert %2")
                                         .arg(counted, numbers::decimal(point.y(), 1)));
        });
}

void ApproachPlots::update(const RunHistory &history)
{
    // Settled before drawing: a picked number counts only while the history is random(), otherwise
    // the mean is drawn and the pick is kept for later.
    m_showsShare = m_picked && history.random();
    if (m_showsShare)
        drawShare(history, *m_picked);
    else
        drawMean(history);
    axes::setDecades(*m_iterationsAxis, double(history.counted()));

    QList<QPointF> distance;
    double farthest = 0;
    for (const RunHistory::Point &p : approachPoints(history)) {
        distance << QPointF(double(p.counted), 100.0 * p.distance);
        farthest = std::max(farthest, 100.0 * p.distance);
    }
    m_distance->replace(distance);
    axes::setDecades(*m_distanceIterations, double(history.counted()));
    // The largest distance sets the top, taken as 100 % at most: 100 gives an axis to 120 in steps
    // of 20. With no points it stays 0, and roundScale() answers with an axis to 1.
    axes::setScale(*m_distanceAxis, axes::roundScale(std::min(100.0, farthest)));
    m_distanceChart.setTitle(
        QStringLiteral("%1: Abstand von den exakten Wahrscheinlichkeiten").arg(history.caption()));
}

// The band narrows with the root of the count: with sigma 2 it reaches 0.392 to either side after
// 100 numbers and 0.0392 after 10,000. Each point's count has to be above 0, as the root divides.
void ApproachPlots::drawMean(const RunHistory &history)
{
    const double mu = history.exact().mean(), sigma = history.exact().standardDeviation();
    QList<QPointF> mean, exactMean, high, low;
    double highest = mu;
    for (const RunHistory::Point &p : approachPoints(history)) {
        const double x = double(p.counted);
        const double half = kBandWidth * sigma / std::sqrt(x);
        mean << QPointF(x, p.mean);
        exactMean << QPointF(x, mu);
        high << QPointF(x, mu + half);
        low << QPointF(x, mu - half); // what falls below 0 lies under the axis
        // The band's upper edge counts at each point, so the wide early band usually sets the top
        // of the axis; drawShare() leaves the early points out.
        highest = std::max({highest, p.mean, mu + half});
    }
    // No number is negative: the axis starts at 0.
    show({mean, exactMean, high, low}, QStringLiteral("Mittelwert"), QStringLiteral("Mittelwert"),
         highest, QStringLiteral("%1: Mittelwert über die Würfe").arg(history.caption()));
}

// The same series carry mean or share, so the legend name and the axis title are set anew along
// with the points; otherwise a switch would leave the old wording.
void ApproachPlots::show(const Lines &lines, const QString &name, const QString &axisTitle,
                         double highest, const QString &title)
{
    m_mean->setName(name);
    m_mean->replace(lines.running);
    m_exactMean->replace(lines.exact);
    m_bandHigh->replace(lines.high);
    m_bandLow->replace(lines.low);
    axes::setScale(*m_meanAxis, axes::roundScale(highest));
    m_meanAxis->setTitleText(axisTitle);
    m_approach.setTitle(title);
}

void ApproachPlots::drawShare(const RunHistory &history, int value)
{
    // In per cent: the share after n numbers against the exact chance p and p ± 1,96·√(p(1−p)/n).
    const rules::Distribution &exact = history.exact();
    // An empty distribution has no chances to ask for: p is then 0 and the band collapses onto the
    // zero line.
    const double p = exact.total > 0 ? exact.probability(value).value() : 0.0;
    QList<QPointF> share, chance, high, low;
    // Starts from the exact chance, so its line stays on the axis even when no point falls into
    // the last decade.
    double highest = 100.0 * p;
    for (const RunHistory::Hits &at : history.hitsOf(value)) {
        const double x = double(at.counted);
        const double s = 100.0 * double(at.hits) / x;
        // With p = 1/6 and 100 numbers: 196 · √(0.1389 / 100) ≈ 7.3, so the band runs from about
        // 9.4 % to 24.0 %. For small counts the lower edge can fall below 0 and then lies under
        // the axis.
        const double half = 100.0 * kBandWidth * std::sqrt(p * (1 - p) / x);
        share << QPointF(x, s);
        chance << QPointF(x, 100.0 * p);
        high << QPointF(x, 100.0 * p + half);
        low << QPointF(x, 100.0 * p - half);
        // The first throws swing far: the axis is made for the last decade of them.
        if (x >= double(history.counted()) / 10)
            highest = std::max({highest, s, std::min(100.0, 100.0 * p + half)});
    }
    show({share, chance, high, low}, QStringLiteral("Anteil der %1").arg(value),
         QStringLiteral("Anteil (%)"), highest,
         QStringLiteral("%1: Anteil der %2 über die Würfe").arg(history.caption()).arg(value));
}

#include "views/duelplot.h"

#include "canvas/palette.h"
#include "report/duelreport.h"
#include "report/figuretext.h"
#include "views/axes.h"

#include <QtCharts/QChart>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QLogValueAxis>
#include <QtCharts/QValueAxis>
#include <algorithm>

DuelPlot::DuelPlot(QChart &chart) : m_chart(chart)
{
    axes::speakGerman(chart);
    m_duelsAxis = new QLogValueAxis;
    m_duelsAxis->setTitleText(QStringLiteral("Duelle"));
    m_shareAxis = new QValueAxis;
    m_shareAxis->setTitleText(QStringLiteral("gewonnen (%)"));
    chart.addAxis(m_duelsAxis, Qt::AlignBottom);
    chart.addAxis(m_shareAxis, Qt::AlignLeft);
    axes::setDecades(*m_duelsAxis, 10);
    axes::setScale(*m_shareAxis, axes::Scale{100, 20, 0});
    chart.legend()->setAlignment(Qt::AlignBottom);
    chart.setTitle(QStringLiteral("Anteil der gewonnenen Duelle"));
}

void DuelPlot::clear()
{
    for (QAbstractSeries *series : m_chart.series()) {
        m_chart.removeSeries(series);
        delete series;
    }
    m_running.clear();
    m_exact.clear();
    m_bandHigh = m_bandLow = nullptr;
}

void DuelPlot::rebuild(const std::vector<duel::Standing> &standings, const QString &title)
{
    // The series of the last duels go with them.
    clear();
    const bool single = standings.size() == 1;
    for (std::size_t i = 0; i < standings.size(); ++i) {
        const QColor colour(palette::kDuelPairs[i % palette::kDuelPairs.size()]);
        const QString name = duelreport::seriesName(standings[i].pair);
        auto *running = new QLineSeries;
        running->setName(
            single ? QStringLiteral("%1 gewinnt").arg(figuretext::dieText(standings[i].pair.first))
                   : name);
        running->setPen(QPen(colour, 2));
        auto *exact = new QLineSeries;
        exact->setName(single ? QStringLiteral("exakt") : QStringLiteral("%1 exakt").arg(name));
        exact->setPen(QPen(single ? QColor(palette::kBlack) : colour, 1.5, Qt::DashLine));
        m_running.push_back(running);
        m_exact.push_back(exact);
    }
    if (single) {
        m_bandHigh = new QLineSeries;
        m_bandHigh->setName(QStringLiteral("95-%-Band"));
        m_bandLow = new QLineSeries;
        const QPen band(QColor(palette::kBand), 1, Qt::DotLine);
        m_bandHigh->setPen(band);
        m_bandLow->setPen(band);
    }
    std::vector<QLineSeries *> all = m_running;
    all.insert(all.end(), m_exact.begin(), m_exact.end());
    if (single) {
        all.push_back(m_bandHigh);
        all.push_back(m_bandLow);
    }
    for (QLineSeries *series : all) {
        m_chart.addSeries(series);
        series->attachAxis(m_duelsAxis);
        series->attachAxis(m_shareAxis);
    }
    if (m_bandLow)
        m_chart.legend()->markers(m_bandLow).constFirst()->setVisible(false);
    // A tournament's exact lines are dashed in their pair's colour; the legend names the pairs.
    if (!single)
        for (QLineSeries *exact : m_exact)
            m_chart.legend()->markers(exact).constFirst()->setVisible(false);
    m_chart.legend()->setAlignment(Qt::AlignBottom);
    m_chart.setTitle(single ? title : QStringLiteral("Turnier: Anteil der gewonnenen Duelle"));
}

void DuelPlot::update(const std::vector<duel::Standing> &standings)
{
    std::int64_t most = 10;
    for (std::size_t i = 0; i < standings.size(); ++i) {
        const duel::Standing &s = standings[i];
        most = std::max(most, s.tally.total());
        // The running share, the exact one and its band, in per cent.
        const std::vector<duel::SharePoint> curve = s.curve();
        const double p = 100.0 * s.exactShare();
        const double last = curve.empty() ? 1.0 : double(curve.back().duels);
        QList<QPointF> running, high, low;
        for (const duel::SharePoint &point : curve) {
            running << QPointF(point.duels, 100.0 * point.share);
            const double half = 100.0 * s.bandHalfWidth(point.duels);
            high << QPointF(point.duels, std::min(100.0, p + half));
            low << QPointF(point.duels, std::max(0.0, p - half));
        }
        if (i < m_running.size()) {
            m_running[i]->replace(running);
            m_exact[i]->replace({QPointF(1, p), QPointF(axes::decadeAbove(last), p)});
        }
        if (m_bandHigh && i == 0) {
            m_bandHigh->replace(high);
            m_bandLow->replace(low);
        }
    }
    axes::setDecades(*m_duelsAxis, double(most));
}

void DuelPlot::setFonts(const QFont &font)
{
    axes::setFonts(m_chart, font);
}

void DuelPlot::paint(QPainter &painter, const QRectF &area, const duel::DuelRun &duels,
                     const QString &title, const QFont &font)
{
    auto *chart = new QChart;
    DuelPlot plot(*chart);
    plot.rebuild(duels.standings(), title);
    plot.update(duels.standings());
    plot.setFonts(font);
    axes::paintChart(painter, area, chart);
}

/*
 * Draws how the share of won duels settles as more are decided, against the exact share and its 95
 * % band. rebuild() makes the line series for a set of standings and sorts out the legend;
 * update() then only replaces their points and fits the axes, so it can run again and again as
 * duels are added. The two are tied by position: each side remembers the index of its standing, so
 * update() needs the standings in the order rebuild() saw.
 */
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

// The axes are made once and pass to the chart, which must outlive this object. The series come
// later, with rebuild().
DuelPlot::DuelPlot(QChart &chart) : m_chart(chart)
{
    axes::speakGerman(chart);
    m_duelsAxis = new QLogValueAxis;
    m_duelsAxis->setTitleText(QStringLiteral("entschiedene Duelle"));
    m_shareAxis = new QValueAxis;
    m_shareAxis->setTitleText(QStringLiteral("gewonnen (%)"));
    chart.addAxis(m_duelsAxis, Qt::AlignBottom);
    chart.addAxis(m_shareAxis, Qt::AlignLeft);
    axes::setDecades(*m_duelsAxis, 10);
    axes::setScale(*m_shareAxis, axes::Scale{100, 20, 0});
    chart.legend()->setAlignment(Qt::AlignBottom);
    chart.setTitle(QStringLiteral("Wer gewinnt öfter?"));
}

// removeSeries() hands ownership back to the caller, hence the delete. The pointers kept here
// would dangle, so they go too; the axes stay for the next series.
void DuelPlot::clear()
{
    for (QAbstractSeries *series : m_chart.series()) {
        m_chart.removeSeries(series);
        delete series;
    }
    m_sides.clear();
    m_half = nullptr;
}

void DuelPlot::rebuild(const std::vector<duel::Standing> &standings, const QString &title)
{
    // The series of the last duels go with them.
    clear();
    const bool single = standings.size() == 1;
    for (std::size_t i = 0; i < standings.size(); ++i) {
        const duel::Pair pair = standings[i].pair;
        // A single pair gets two sides, one for each die, in the first two colours. With several
        // pairs each gets one side, its first die's, and the colours repeat once the palette is
        // used up.
        for (const bool second : single ? std::vector{false, true} : std::vector{false}) {
            const QColor colour(palette::kDuelPairs[(single ? std::size_t(second) : i) %
                                                    palette::kDuelPairs.size()]);
            const QString die = figuretext::dieText(second ? pair.second : pair.first);
            Side side{new QLineSeries, new QLineSeries, new QLineSeries, new QLineSeries, i,
                      second};
            side.running->setName(single ? QStringLiteral("%1 gewinnt").arg(die)
                                         : duelreport::seriesName(pair));
            side.running->setPen(QPen(colour, 2));
            side.exact->setName(
                QStringLiteral("%1 exakt").arg(single ? die : duelreport::seriesName(pair)));
            side.exact->setPen(QPen(colour, 1.5, Qt::DashLine));
            const QPen band(colour.lighter(150), 1, Qt::DotLine);
            side.bandHigh->setName(QStringLiteral("95-%-Band"));
            side.bandHigh->setPen(band);
            side.bandLow->setPen(band);
            m_sides.push_back(side);
        }
    }
    m_half = new QLineSeries;
    m_half->setName(QStringLiteral("50 %"));
    m_half->setPen(QPen(QColor(palette::kBlack), 1));
    std::vector<QLineSeries *> all{m_half};
    for (const Side &side : m_sides)
        all.insert(all.end(), {side.running, side.exact, side.bandHigh, side.bandLow});
    // A series can be attached to an axis only after it is in the chart, and its legend marker
    // exists only from then on, so the hiding follows this loop.
    for (QLineSeries *series : all) {
        m_chart.addSeries(series);
        series->attachAxis(m_duelsAxis);
        series->attachAxis(m_shareAxis);
    }
    // The legend names the running lines, the 50 % line and one band; the exact lines are
    // dashed in their side's colour.
    for (std::size_t i = 0; i < m_sides.size(); ++i) {
        m_chart.legend()->markers(m_sides[i].exact).constFirst()->setVisible(false);
        m_chart.legend()->markers(m_sides[i].bandLow).constFirst()->setVisible(false);
        if (i > 0)
            m_chart.legend()->markers(m_sides[i].bandHigh).constFirst()->setVisible(false);
    }
    m_chart.legend()->setAlignment(Qt::AlignBottom);
    m_chart.setTitle(single ? title : QStringLiteral("Turnier: wer gewinnt öfter?"));
}

// Without a rebuild() before it there are no sides to fill, and only the axes change.
void DuelPlot::update(const std::vector<duel::Standing> &standings)
{
    // The axis reaches the decade above the most decided duels of any pair.
    int most = 10;
    for (const duel::Standing &s : standings)
        most = std::max(most, int(s.tally.wins + s.tally.losses));
    const double right = axes::decadeAbove(most);
    double reach = 2; // how far from 50 % the lines go, in per cent
    for (const Side &side : m_sides) {
        if (side.standing >= standings.size())
            continue;
        const duel::Standing &s = standings[side.standing];
        // The running share, the exact one and its band, in per cent.
        const auto ofSide = [&side](double share) {
            return 100.0 * (side.second ? 1 - share : share);
        };
        const double p = ofSide(s.exactDecidedShare());
        QList<QPointF> running, high, low;
        for (const duel::DecidedPoint &point : s.decidedCurve()) {
            const double x = point.decided;
            // The band narrows around the exact share, not around the running one, and is cut at 0
            // and 100: 90 with a half width of 15 runs from 75 to 100.
            const double half = 100.0 * s.decidedBandHalfWidth(point.decided);
            running << QPointF(x, ofSide(point.share()));
            high << QPointF(x, std::min(100.0, p + half));
            low << QPointF(x, std::max(0.0, p - half));
            // The first few duels swing far either way: the axis is made for what follows.
            if (point.decided >= 10)
                reach = std::max(reach, std::abs(ofSide(point.share()) - 50));
        }
        // Twice the distance leaves room beyond the exact line: at 58 % the reach is at least 16.
        reach = std::max(reach, std::abs(p - 50) * 2);
        side.running->replace(running);
        // From 1, since a logarithmic axis has no zero.
        side.exact->replace({QPointF(1, p), QPointF(right, p)});
        side.bandHigh->replace(high);
        side.bandLow->replace(low);
    }
    if (m_half)
        m_half->replace({QPointF(1, 50), QPointF(right, 50)});
    axes::setDecades(*m_duelsAxis, double(most));
    // Beyond 25 the axis takes the fixed scale of the constructor, otherwise it closes in around
    // 50 %. An exact share of 65 % gives a reach of 30 and so the fixed scale.
    if (reach > 25)
        axes::setScale(*m_shareAxis, axes::Scale{100, 20, 0});
    else
        axes::setAround(*m_shareAxis, 50, reach);
}

void DuelPlot::setFonts(const QFont &font)
{
    axes::setFonts(m_chart, font);
}

// Works on a chart of its own, so the one in the window keeps its fonts and size. rebuild() has to
// come before update(), which fills the series it makes.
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

/*
 * Draws the counts of a class beside those of a simulation, with a mark for the count expected
 * exactly. The constructor sets up series and axes on a chart given to it, show() fills them from
 * a Snapshot, and paint() does both on a temporary chart for a page.
 */
#include "views/comparisonplot.h"

#include "canvas/palette.h"
#include "report/numbers.h"
#include "report/provenance.h"
#include "views/axes.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QScatterSeries>
#include <QValueAxis>

ComparisonPlot::ComparisonPlot(QChart &chart) : m_chart(chart)
{
    auto *bars = new QBarSeries;
    m_classBars = new QBarSet(QStringLiteral("Klasse"));
    m_classBars->setColor(QColor(palette::kClassBars));
    m_simulatedBars = new QBarSet(QStringLiteral("Simulation"));
    m_simulatedBars->setColor(QColor(palette::kSimulatedBars));
    bars->append(m_classBars);
    bars->append(m_simulatedBars);
    bars->setBarWidth(0.9);
    m_expected = new QScatterSeries;
    m_expected->setName(QStringLiteral("exakt erwartet"));
    m_expected->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    m_expected->setMarkerSize(5);
    m_expected->setColor(QColor(palette::kMark));
    m_expected->setBorderColor(QColor(palette::kMark));
    chart.addSeries(bars);
    chart.addSeries(m_expected);
    axes::speakGerman(chart);
    m_numbersAxis = new QValueAxis;
    m_numbersAxis->setTitleText(QStringLiteral("Zahl"));
    m_countsAxis = new QValueAxis;
    m_countsAxis->setTitleText(QStringLiteral("Anzahl"));
    chart.addAxis(m_numbersAxis, Qt::AlignBottom);
    chart.addAxis(m_countsAxis, Qt::AlignLeft);
    // Goes over all series in the chart, so any already there would be attached to these axes as
    // well.
    for (QAbstractSeries *series : chart.series()) {
        series->attachAxis(m_numbersAxis);
        series->attachAxis(m_countsAxis);
    }
}

void ComparisonPlot::show(const Snapshot &shown)
{
    // The first figure is taken as the class and the last as the simulation, so the list must not
    // be empty; with a single figure both would be the same.
    const Series &ours = shown.figures.front();
    const Series &simulated = shown.figures.back();
    QList<qreal> classCounts, simulatedCounts;
    m_expected->clear();
    // Starting at 1 keeps an axis from 0 to 2 when nothing has been counted.
    double highest = 1;
    const double n = double(ours.total());
    for (int v = ours.firstValue; v <= ours.lastValue(); ++v) {
        classCounts << double(ours.count(v));
        simulatedCounts << double(simulated.count(v));
        // Chance times the class's total: 1/6 of 120 numbers gives a mark at 20. Numbers that
        // cannot occur get no mark, though their counts are still taken over.
        const double expected = ours.exact.probability(v).value() * n;
        if (ours.exact.count(v) > 0)
            m_expected->append(v, expected);
        highest = std::max({highest, expected, double(ours.count(v)), double(simulated.count(v))});
    }
    // append() adds to what a set holds, so the old counts have to go first.
    m_classBars->remove(0, m_classBars->count());
    m_simulatedBars->remove(0, m_simulatedBars->count());
    m_classBars->append(classCounts);
    m_simulatedBars->append(simulatedCounts);
    axes::setValues(*m_numbersAxis, ours.firstValue, ours.lastValue());
    axes::setScale(*m_countsAxis, axes::countScale(highest));
    m_chart.setTitle(shown.heading() + QStringLiteral(", n = ") + numbers::grouped(ours.total()));
}

void ComparisonPlot::paint(QPainter &painter, const QRectF &area, const Snapshot &shown,
                           const QFont &font)
{
    auto *chart = new QChart;
    ComparisonPlot plot(*chart);
    plot.show(shown);
    // setFonts() reaches only axes already in the chart, so it follows the construction of plot.
    // paintChart() then deletes the chart, after which plot must not be used.
    axes::setFonts(*chart, font);
    axes::paintChart(painter, area, chart);
}

#pragma once

class QBarSet;
class QChart;
class QFont;
class QPainter;
class QRectF;
class QScatterSeries;
class QValueAxis;
struct Snapshot;

// The bars of "Eigene Würfe": the class's counts beside as many numbers of the generator, and the
// counts expected exactly, over the numbers of the rule. One drawing for the window and for its
// page.
class ComparisonPlot
{
public:
    // Takes the chart's series and axes; the chart stays its owner's.
    explicit ComparisonPlot(QChart &chart);
    // The figures of "Klasse" and "Simulation" (OwnThrowsRecord::shown).
    void show(const Snapshot &shown);
    QChart &chart() { return m_chart; }

    // The plot of these figures, drawn into `area` of a page.
    static void paint(QPainter &painter, const QRectF &area, const Snapshot &shown,
                      const QFont &font);

private:
    QChart &m_chart;
    QBarSet *m_classBars = nullptr;
    QBarSet *m_simulatedBars = nullptr;
    QScatterSeries *m_expected = nullptr;
    QValueAxis *m_numbersAxis = nullptr;
    QValueAxis *m_countsAxis = nullptr;
};

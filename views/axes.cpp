/*
 * Computes round axis scales, applies them to Qt Charts axes and paints charts onto pages.
 * roundScale() is the base: countScale(), setAround() and setValues() build on its result, while
 * steppedScale() searches for its own top. Linear axes get their range and ticks through
 * setRangeAndStep(), which picks the cheaper order of the two changes.
 */
#include "views/axes.h"

#include "report/numbers.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QLogValueAxis>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>

namespace axes {

// Tries steps of 1, 2, 5, 10 … until few enough ticks reach past the value. For 6 in at most 6
// steps: step 1 needs 7 ticks, step 2 needs 4, so the axis ends at 8.
Scale roundScale(double highest, int steps)
{
    // Written as a negation so that NaN lands here too; the logarithm below needs a positive
    // value.
    if (!(highest > 0))
        return {1, 0.2, 1};
    // 1, 2 and 5 times each power of ten, from one small enough for the first to fit.
    for (int power = int(std::floor(std::log10(highest / steps))) - 1;; ++power) {
        for (const int mantissa : {1, 2, 5}) {
            const double step = mantissa * std::pow(10.0, power);
            // Above the largest value, also when it falls on a tick; the small slack keeps a
            // quotient such as 0.6 / 0.2 from reading as 2.999….
            const double ticks = std::floor(highest / step + 1e-9) + 1;
            if (ticks <= steps)
                return {ticks * step, step, std::max(0, -power)};
        }
    }
}

Scale countScale(double highest, int steps)
{
    const Scale scale = roundScale(highest, steps);
    if (scale.step >= 1)
        return scale;
    // Small counts would get fractions: for 2, roundScale() gives steps of 0.5 up to 2.5, and this
    // gives steps of 1 up to 3.
    return {std::floor(std::max(0.0, highest) + 1e-9) + 1, 1, 0};
}

Scale steppedScale(const Scale &now, double highest, bool whole)
{
    // A new top is at most 2.5 times the value, well inside this range, so small changes do not
    // flip the axis back. A top of 100 holds for 21 to 99; 100 leads to 200, and 20 to 50.
    if (highest < now.top && highest > now.top / 5)
        return now;
    if (!(highest > 0))
        return whole ? Scale{1, 1, 0} : Scale{1, 0.2, 1};
    for (int power = int(std::floor(std::log10(highest))) - 1;; ++power) {
        for (const int mantissa : {1, 2, 5}) {
            const double top = mantissa * std::pow(10.0, power);
            if (top <= highest * (1 + 1e-9))
                continue;
            // Fourths of a 2 give steps of 5 (200 in steps of 50), where fifths would give 4.
            double step = top / (mantissa == 2 ? 4 : 5);
            if (whole)
                step = std::max(step, 1.0);
            // The slack keeps a step of 0.1, whose logarithm may come out just below −1, at one
            // decimal.
            return {top, step, std::max(0, int(-std::floor(std::log10(step) + 1e-9)))};
        }
    }
}

double decadeAbove(double n)
{
    // The slack keeps an exact power in place: 1000 stays 1000, 1001 gives 10,000. Anything below
    // 1 counts as 1, so 0 gives 10.
    return std::max(10.0, std::pow(10.0, std::ceil(std::log10(std::max(1.0, n)) - 1e-9)));
}

void setFonts(QChart &chart, const QFont &font)
{
    QFont title = font, axisTitle = font;
    title.setBold(true);
    // A font sized in pixels reports −1 points; its title is then bold but not enlarged.
    if (title.pointSizeF() > 0)
        title.setPointSizeF(title.pointSizeF() * 1.15);
    axisTitle.setBold(true);
    chart.setTitleFont(title);
    chart.legend()->setFont(font);
    for (QAbstractAxis *axis : chart.axes()) {
        axis->setLabelsFont(font);
        axis->setTitleFont(axisTitle);
    }
}

void speakGerman(QChart &chart)
{
    chart.setLocale(numbers::german());
    chart.setLocalizeNumbers(true);
}

namespace {

// Qt Charts lays the axis out anew at each change, one label per tick: the range and the tick
// interval go in the order whose state between them has the fewer ticks (a range of 20.000
// with the old interval of 1 would lay out 20.000 labels first).
void setRangeAndStep(QValueAxis &axis, double low, double high, double step)
{
    const bool dynamic = axis.tickType() == QValueAxis::TicksDynamic && axis.tickInterval() > 0;
    const double rangeFirst = dynamic ? (high - low) / axis.tickInterval() : 0;
    const double stepFirst = (axis.max() - axis.min()) / step;
    // From 0..10 in steps of 2 to 0..20,000 in steps of 5000, the range first would mean 10,000
    // ticks, so the step goes first; on the way back the range does.
    if (dynamic && rangeFirst <= stepFirst) {
        axis.setRange(low, high);
        axis.setTickInterval(step);
    } else {
        axis.setTickInterval(step);
        axis.setTickType(QValueAxis::TicksDynamic);
        axis.setRange(low, high);
    }
    axis.setTickType(QValueAxis::TicksDynamic);
    axis.setTickAnchor(0);
}

} // namespace

void setScale(QValueAxis &axis, const Scale &scale)
{
    setRangeAndStep(axis, 0, scale.top, scale.step);
    axis.setLabelFormat(QStringLiteral("%.%1f").arg(scale.decimals));
}

void setAround(QValueAxis &axis, double centre, double reach)
{
    const Scale scale = roundScale(reach, 3);
    setRangeAndStep(axis, centre - scale.top, centre + scale.top, scale.step);
    // setRangeAndStep() anchors the ticks at 0, so the centre has to be set after it. Around 50
    // with a reach of 7 the axis runs from 40 to 60 in steps of 5.
    axis.setTickAnchor(centre);
    axis.setLabelFormat(QStringLiteral("%.%1f").arg(scale.decimals));
}

void setValues(QValueAxis &axis, int first, int last)
{
    // For 2 to 12 the step is 2, as steps of 1 would need 11 ticks.
    const Scale scale = roundScale(std::max(1, last - first), 10);
    setRangeAndStep(axis, first - 0.5, last + 0.5, scale.step);
    axis.setLabelFormat(QStringLiteral("%.0f"));
}

void setDecades(QLogValueAxis &axis, double n)
{
    axis.setBase(10);
    axis.setRange(1, decadeAbove(n));
    axis.setLabelFormat(QStringLiteral("%.0f"));
}

QChartView *chartView(QChart *chart, const QString &objectName, const QString &accessibleName,
                      QWidget *parent)
{
    auto *view = new QChartView(chart, parent);
    view->setObjectName(objectName);
    view->setAccessibleName(accessibleName);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

// The scene deletes the chart on return, so it must be allocated with new and not used afterwards.
// An area of 500 × 250 is laid out as 1000 × 500 and drawn at half size, texts included; the
// area's width must not be 0.
void paintChart(QPainter &painter, const QRectF &area, QChart *chart)
{
    QGraphicsScene scene; // owns the chart from here
    painter.setRenderHint(QPainter::Antialiasing);
    scene.addItem(chart);
    const QRectF laidOut(QPointF(0, 0), QSizeF(1000, 1000 * area.height() / area.width()));
    chart->setGeometry(laidOut);
    scene.setSceneRect(laidOut);
    scene.render(&painter, area, laidOut);
}

} // namespace axes

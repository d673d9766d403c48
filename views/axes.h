#pragma once

#include <QString>

class QChart;
class QChartView;
class QFont;
class QWidget;
class QPainter;
class QRectF;
class QLogValueAxis;
class QValueAxis;

// Axes as a class reads them: from 0 to a round number above the largest value, in steps of 1, 2
// or 5 times a power of ten, labelled in German figures; a logarithmic axis labelled at every
// power of ten.
namespace axes {

struct Scale
{
    double top = 1;   // the axis ends here, above the largest value
    double step = 1;  // between two ticks
    int decimals = 0; // places its labels need
    bool operator==(const Scale &) const = default;
};

// The scale from 0 that ends above `highest` in at most `steps` round steps.
Scale roundScale(double highest, int steps = 6);
// The same for counts: no step smaller than one, as nobody throws half a number.
Scale countScale(double highest, int steps = 6);
// An axis that changes in steps, not with every throw: kept while the largest value stays below
// its top and above a fifth of it, else from 0 to the smallest 1, 2 or 5 times a power of ten
// above the largest value, ticked in fourths (2 …) or fifths (1 …, 5 …); `whole`: no step
// smaller than one.
Scale steppedScale(const Scale &now, double highest, bool whole);
// The power of ten at or above `n`, at least 10.
double decadeAbove(double n);

// The chart's labels in German figures: decimal commas, thousands grouped.
void speakGerman(QChart &chart);
// The chart's texts in this font: its title larger and bold, its axes' titles bold.
void setFonts(QChart &chart, const QFont &font);
// The axis from 0 to the scale's top, ticked at its steps.
void setScale(QValueAxis &axis, const Scale &scale);
// The axis from `centre` − top to `centre` + top for the round scale above `reach`, ticked from
// the centre: shares that differ from 50 % by a little or a lot, seen alike.
void setAround(QValueAxis &axis, double centre, double reach);
// The axis ticked every `step` values from 0, over first..last with half a step's room.
void setValues(QValueAxis &axis, int first, int last);
// The logarithmic axis from 1 to the decade at or above `n`, labelled at every power of ten.
void setDecades(QLogValueAxis &axis, double n);

// A view of the chart, antialiased, named for tests and for a screen reader.
QChartView *chartView(QChart *chart, const QString &objectName, const QString &accessibleName,
                      QWidget *parent);
// Draws `chart`, laid out for the area's proportions 1000 pixels wide, into `area` (a page), and
// deletes it: a page's plot drawn by the code that draws the window's, never a window resized.
void paintChart(QPainter &painter, const QRectF &area, QChart *chart);

} // namespace axes

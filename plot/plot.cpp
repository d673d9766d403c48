#include "plot/plot.h"

#include <algorithm>

namespace plot {

namespace {

using namespace palette;

struct AxisShape
{
    int units;        // values on the axis: 100 or 110
    int labelSkala;   // Skala for which the labels 0, 10, ... are written
    bool hundredsToo; // labels 0, 100, ... when Skala is 1000
    bool topLine;
};

void drawAxis(Canvas &canvas, const FormState &form, const AxisShape &shape)
{
    const double X = form.x_offs;
    canvas.Strichbreite(2);
    canvas.Linie(X, kBaseY, X + 100.0 * shape.units, kBaseY, kBlack);
    for (int i = 0; i <= shape.units; ++i)
        canvas.Linie(X + 100.0 * i, kBaseY, X + 100.0 * i, kBaseY - 100, kBlack);
    const int longTicks = shape.units / 10;
    for (int i = 0; i <= longTicks; ++i) {
        const double x = X + 1000.0 * i;
        canvas.Linie(x, kBaseY + 100, x, kBaseY - 200, kBlue);
        if (form.Skala == shape.labelSkala) {
            canvas.Punkt(x, kBaseY + 200);
            canvas.Ausgabe(10LL * i);
        }
        if (shape.hundredsToo && form.Skala == 1000) {
            canvas.Punkt(x, kBaseY + 200);
            canvas.Ausgabe(100LL * i);
        }
    }
    for (int i = 1; i <= longTicks; ++i) {
        const double x = X + 1000.0 * i - 500;
        canvas.Linie(x, kBaseY + 50, x, kBaseY - 150, kRed);
    }
    canvas.Strichbreite(1);
    if (shape.topLine)
        canvas.Linie(X, kTopLineY, X + 10000, kTopLineY, kBlack);
}

QRgb greenFor(const FormState &form)
{
    return form.alle_3 ? kLightGreen : kDarkGreen;
}

} // namespace

void Skala_zeichnen(Canvas &canvas, const FormState &form)
{
    drawAxis(canvas, form, {100, 100, true, true});
}

void Skala_110_zeichnen(Canvas &canvas, const FormState &form)
{
    drawAxis(canvas, form, {110, 110, false, false});
}

void Balken_eintragen(Canvas &canvas, FormState &form, int v)
{
    const FormState::Count h = ++form.Haeufigkeit.at(static_cast<std::size_t>(v));
    const BarLayout bars = runBars(form.x_offs, false);
    const double x = bars.barX(v);
    const double top = bars.barTop(double(h));
    canvas.Strichbreite(1);
    canvas.Linie(x, kBaseY, x, top, greenFor(form));
    if (v % 5 == 0) {
        canvas.Strichbreite(2);
        canvas.Linie(x, kBaseY, x, top, kRed);
    }
    if (v % 10 == 0)
        canvas.Linie(x, kBaseY, x, top, kBlue);
}

void Balken_1000_eintragen(Canvas &canvas, FormState &form, int v)
{
    const FormState::Count h = ++form.Haeufigkeit_1000.at(static_cast<std::size_t>(v));
    const BarLayout bars = runBars(form.x_offs, true);
    const double x = bars.barX(v);
    const double top = bars.barTop(double(h));
    canvas.Strichbreite(1);
    canvas.Linie(x, kBaseY, x, top, greenFor(form));
    if (v % 5 == 0)
        canvas.Linie(x, kBaseY, x, top, kRed);
    if (v % 100 == 0) {
        canvas.Strichbreite(2);
        canvas.Linie(x, kBaseY, x, top, kBlack);
        canvas.Strichbreite(1);
    }
    if (v > 100 && v % 10 == 0 && v % 100 != 0) {
        canvas.Strichbreite(2);
        canvas.Linie(x, kBaseY, x, top, kWhite);
        canvas.Strichbreite(1);
    }
}

} // namespace plot

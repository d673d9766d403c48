#include "charts/charts.h"

#include "rules/distributions.h"
#include "rules/probability.h"

namespace charts {

namespace {

using namespace palette;

Series toSeries(const QString &name, const std::vector<int> &table, int first, int last)
{
    Series series{name, first, {}};
    for (int v = first; v <= last; ++v)
        series.counts.push_back(v < static_cast<int>(table.size()) ? table[v] : 0);
    return series;
}

void label(Canvas &canvas, double x, double y, const Canvas::Value &value)
{
    canvas.Punkt(x, y);
    canvas.Ausgabe({value});
}

} // namespace

Figures zweiWuerfel(Canvas &canvas, const FormState &form)
{
    struct Panel
    {
        int firstDie, secondDie; // 0: the nine-valued die
        double base;
        const char *label;
        const char *dice; // as the figures name them
    };
    static constexpr std::array<Panel, 4> kPanels{{
        {1, 2, 10200, "tw III + tw IV", "III + IV"},
        {1, 3, 8200, "tw III + tw V", "III + V"},
        {2, 3, 6200, "tw IV + tw V", "IV + V"},
        {0, 0, 4200, "Zwei Zufällige", "tw_9 + tw_9"},
    }};
    // Each panel reaches up to the one above it.
    constexpr double kPanelHeight = 2000;
    const double X = form.x_offs;

    Figures figures;
    canvas.Leeren();
    canvas.Linie(X + 300, 10200, X + 300, 2100, kDarkGreen);
    for (std::size_t p = 0; p < kPanels.size(); ++p) {
        const Panel &panel = kPanels[p];
        const double B = panel.base;
        const std::vector<int> Summen = rules::twoDiceSums(panel.firstDie, panel.secondDie);
        auto baseLine = [&] { canvas.Linie(X + 300, B, X + 10000, B, kDarkGreen); };
        // The first panel paints its base line over each bar and label; the others draw it once,
        // under their bars.
        const bool baseLineOverBars = p == 0;
        if (!baseLineOverBars)
            baseLine();
        for (int s = 1; s <= 20; ++s) {
            canvas.Linie(X + 500 * s, B, X + 500 * s, B - 200.0 * Summen[s], kYellow);
            label(canvas, X + 500 * s - 200, B, (long long)s);
            if (baseLineOverBars)
                baseLine();
        }
        for (int i = 1; i <= 6; ++i) {
            canvas.Punkt(X + 200, B - 200 * i);
            canvas.Linie(X + 300, B - 200 * i, X + 10000, B - 200 * i, kDarkGreen);
        }
        const QString name = QString::fromUtf8(panel.label);
        label(canvas, X + 10300, B - 200, name);
        Series series = toSeries(name, Summen, 1, 20);
        series.label = QString::fromUtf8(panel.dice);
        series.valueLabel = QStringLiteral("Summe");
        series.exact = rules::twoDiceSumDistribution(panel.firstDie, panel.secondDie);
        series.bars = {X, 500, B, B - kPanelHeight, 200, 1, 20};
        figures.push_back(std::move(series));
    }
    return figures;
}

namespace {

struct ThreeDiceLayout
{
    bool nineValued;
    double sumBase, sumTop, sumUnits;
    int sumGrid;
    const char *sumLabel, *sumDice;
    double productBase, productTop, productUnits, productStep;
    int lastProduct, productGrid;
    QRgb productColour;
    const char *productLabel, *productDice;
};

void gridLine(Canvas &canvas, double X, double y)
{
    canvas.Punkt(X + 300, y);
    canvas.Linie(X + 300, y, X + 10000, y, kDarkGreen);
}

void redLine(Canvas &canvas, double X, double y)
{
    canvas.Linie(X + 300, y, X + 10000, y, kRed);
}

void sumBars(Canvas &canvas, double X, const std::vector<int> &Summen, double base, double units)
{
    for (int s = 1; s <= 27; ++s) {
        canvas.Linie(X + 300 * s, base, X + 300 * s, base - units * Summen[s], kYellow);
        label(canvas, X + 300 * s, base, (long long)s);
    }
}

void productBars(Canvas &canvas, double X, const std::vector<int> &Produkte,
                 const ThreeDiceLayout &layout)
{
    for (int p = 1; p <= layout.lastProduct; ++p) {
        const double x = X + 285 + layout.productStep * p;
        canvas.Linie(x, layout.productBase, x,
                     layout.productBase - layout.productUnits * Produkte[p], layout.productColour);
    }
}

Figures threeDiceFigures(const ThreeDiceLayout &layout, double X, const std::vector<int> &Summen,
                         const std::vector<int> &Produkte)
{
    Series sums = toSeries(QString::fromUtf8(layout.sumLabel), Summen, 1, 27);
    sums.label = QString::fromUtf8(layout.sumDice);
    sums.valueLabel = QStringLiteral("Summe");
    sums.exact = rules::threeDiceSumDistribution(layout.nineValued);
    sums.bars = {X, 300, layout.sumBase, layout.sumTop, layout.sumUnits, 1, 27};
    Series products =
        toSeries(QString::fromUtf8(layout.productLabel), Produkte, 1, layout.lastProduct);
    products.label = QString::fromUtf8(layout.productDice);
    products.valueLabel = QStringLiteral("Produkt");
    products.exact = rules::threeDiceProductDistribution(layout.nineValued);
    products.bars = {X + 285,           layout.productStep,  layout.productBase,
                     layout.productTop, layout.productUnits, 1,
                     layout.lastProduct};
    return {std::move(sums), std::move(products)};
}

} // namespace

Figures dreiWuerfel(Canvas &canvas, const FormState &form)
{
    static constexpr ThreeDiceLayout kLayout{.nineValued = false,
                                             .sumBase = 10200,
                                             .sumTop = 5200,
                                             .sumUnits = 200,
                                             .sumGrid = 20,
                                             .sumLabel = "tw_III + tw_IV + tw_V",
                                             .sumDice = "III + IV + V",
                                             .productBase = 5200,
                                             .productTop = 0,
                                             .productUnits = 500,
                                             .productStep = 15,
                                             .lastProduct = 650,
                                             .productGrid = 15,
                                             .productColour = kYellow,
                                             .productLabel = "tw_III * tw_IV * tw_V",
                                             .productDice = "III * IV * V"};
    const double X = form.x_offs;
    canvas.Leeren();
    canvas.Linie(X + 300, 10200, X + 300, 2100, kDarkGreen);
    const std::vector<int> Summen = rules::threeDiceSums(kLayout.nineValued);
    sumBars(canvas, X, Summen, kLayout.sumBase, kLayout.sumUnits);
    for (int i = 1; i <= kLayout.sumGrid; ++i)
        gridLine(canvas, X, kLayout.sumBase - 200 * i);
    canvas.Strichbreite(2);
    for (const double y : {8200.0, 6200.0, 10200.0})
        redLine(canvas, X, y);
    label(canvas, X + 9500, kLayout.sumBase, QString::fromUtf8(kLayout.sumLabel));

    canvas.Strichbreite(1);
    const std::vector<int> Produkte = rules::threeDiceProducts(kLayout.nineValued);
    productBars(canvas, X, Produkte, kLayout);
    redLine(canvas, X, 5200);
    for (int i = 1; i <= kLayout.productGrid; ++i)
        gridLine(canvas, X, kLayout.productBase - 200 * i);
    label(canvas, X + 9500, kLayout.productBase, QString::fromUtf8(kLayout.productLabel));
    return threeDiceFigures(kLayout, X, Summen, Produkte);
}

Figures zufallWuerfel(Canvas &canvas, const FormState &form)
{
    static constexpr ThreeDiceLayout kLayout{.nineValued = true,
                                             .sumBase = 4200,
                                             .sumTop = 0,
                                             .sumUnits = 50,
                                             .sumGrid = 16,
                                             .sumLabel = "tw_9 + tw_9 + tw_9",
                                             .sumDice = "tw_9 + tw_9 + tw_9",
                                             .productBase = 10200,
                                             .productTop = 4200,
                                             .productUnits = 200,
                                             .productStep = 13,
                                             .lastProduct = 750,
                                             .productGrid = 25,
                                             .productColour = kCyan,
                                             .productLabel = "tw_9 * tw_9 * tw_9",
                                             .productDice = "tw_9 * tw_9 * tw_9"};
    const double X = form.x_offs;
    canvas.Leeren();
    canvas.Linie(X + 300, 10000, X + 300, 1000, kDarkGreen);
    const std::vector<int> Summen = rules::threeDiceSums(kLayout.nineValued);
    sumBars(canvas, X, Summen, kLayout.sumBase, kLayout.sumUnits);
    for (int i = 1; i <= kLayout.sumGrid; ++i)
        gridLine(canvas, X, kLayout.sumBase - 200 * i);
    canvas.Strichbreite(2);
    for (const double y : {2200.0, 4200.0})
        redLine(canvas, X, y);
    label(canvas, X + 9500, kLayout.sumBase, QString::fromUtf8(kLayout.sumLabel));

    canvas.Strichbreite(1);
    const std::vector<int> Produkte = rules::threeDiceProducts(kLayout.nineValued);
    productBars(canvas, X, Produkte, kLayout);
    redLine(canvas, X, 10200);
    for (int i = 1; i <= kLayout.productGrid; ++i)
        gridLine(canvas, X, kLayout.productBase - 200 * i);
    canvas.Strichbreite(2);
    for (const double y : {8200.0, 6200.0, 10200.0})
        redLine(canvas, X, y);
    label(canvas, X + 9500, kLayout.productBase, QString::fromUtf8(kLayout.productLabel));
    return threeDiceFigures(kLayout, X, Summen, Produkte);
}

Figures doppelVergleich(Canvas &canvas, const FormState &form)
{
    struct Group
    {
        QRgb colour;
        int titleColour; // palette index
        const char *title;
        double offset; // the groups stand 4000 units apart
    };
    static constexpr std::array<Group, 3> kGroups{{
        {kBlue, 9, "2xIII<=>(IV+V)", 0},
        {kRed, 12, "2xIV<=>(III+V)", 4000},
        {kBlack, 0, "2xV<=>(III+IV)", 8000},
    }};
    constexpr double kRatioBase = 10200;
    constexpr double kGroupBase = 5000;
    constexpr double kUnitsPerCount = 30;
    const double X = form.x_offs;

    canvas.Leeren();
    canvas.Linie(X + 300, 10200, X + 300, 1800, kDarkGreen);
    canvas.Strichbreite(1);
    const rules::Comparison c = rules::compareDoubles();

    for (int b = 1; b <= 10; ++b) {
        for (int d = 0; d < 3; ++d) {
            const double x = X + 1000 * b + 100 * d;
            canvas.Linie(x, kRatioBase, x, kRatioBase - kUnitsPerCount * c.Quotient[d][b],
                         kGroups[d].colour);
        }
        label(canvas, X + 1000 * b - 200, kRatioBase, (long long)b);
    }

    for (int d = 1; d <= 3; ++d) {
        const Group &group = kGroups[d - 1];
        const double gx = X + group.offset;
        const std::array<int, 3> counts{c.Gewonnen[d], c.Pari[d], c.Verloren[d]};
        for (int n = 0; n < 3; ++n) {
            const double x = gx + 1100 + 900 * n;
            canvas.Linie(x, kGroupBase, x, kGroupBase - kUnitsPerCount * counts[n], group.colour);
        }
        for (int n = 0; n < 3; ++n)
            label(canvas, gx + 1100 + 900 * n, kGroupBase + 200, (long long)counts[n]);
        // The title's dot takes the colour in force before the title colour is set.
        canvas.Punkt(gx + 1200, 500);
        canvas.Textfarbe(group.titleColour);
        canvas.Ausgabe(QString::fromUtf8(group.title));
        canvas.Textfarbe(0);
        label(canvas, gx + 500, 1000, QStringLiteral("gewonnen"));
        label(canvas, gx + 1800, 1300, QStringLiteral("pari"));
        label(canvas, gx + 2400, 1600, QStringLiteral("verloren"));
    }

    for (int i = 1; i <= 11; ++i) {
        canvas.Linie(X + 300, 10500 - 300 * i, X + 10000, 10500 - 300 * i, kDarkGreen);
        canvas.Linie(X + 300, 5300 - 300 * i, X + 10900, 5300 - 300 * i, kDarkGreen);
    }
    label(canvas, X + 4000, 6500, QStringLiteral("2*tw_x / (tw_y + tw_z)"));

    constexpr double kRatioTop = 5300; // above it stand the won, draw and lost groups
    Figures figures;
    const std::array<const char *, 3> outcome{"gewonnen", "pari", "verloren"};
    const std::array<const std::array<int, 4> *, 3> outcomeTables{&c.Gewonnen, &c.Pari,
                                                                  &c.Verloren};
    for (int n = 0; n < 3; ++n) {
        const std::array<int, 4> &table = *outcomeTables[n];
        Series series{QString::fromUtf8(outcome[n]), 1, {table[1], table[2], table[3]}};
        series.label = series.name;
        for (const Group &group : kGroups)
            series.valueNames.push_back(QString::fromUtf8(group.title));
        // Each die against its own 216 triples.
        series.exact = {1, {table[1], table[2], table[3]}, 216};
        series.bars = {X + 1100 + 900 * n - 4000, 4000, kGroupBase, 0, kUnitsPerCount, 1, 3};
        figures.push_back(std::move(series));
    }
    const std::array<const char *, 3> ratioNames{"Quotient_III", "Quotient_IV", "Quotient_V"};
    for (int d = 0; d < 3; ++d) {
        Series series{QString::fromUtf8(ratioNames[d]), 0,
                      std::vector<std::int64_t>(c.Quotient[d].begin(), c.Quotient[d].end())};
        series.label = QString::fromUtf8(kGroups[d].title);
        series.valueLabel = QStringLiteral("Quotient");
        series.exact = {0, series.counts, 216};
        series.bars = {X + 100 * d, 1000, kRatioBase, kRatioTop, kUnitsPerCount, 1, 10};
        figures.push_back(std::move(series));
    }
    return figures;
}

} // namespace charts

/*
 * Turns a series of counts and its exact chances into table rows and into German sentences about
 * them. A table gets its rows first and then running sums over them from both ends. Both texts on
 * the fit take p from fitOf(): summary() by way of summaryOf(), and only for a random run,
 * pMeaning() directly. No state is kept between calls.
 */
#include "report/figuretable.h"

#include "report/figuretext.h"
#include "report/numbers.h"
#include "rules/statistics.h"

namespace figuretable {

QString Table::valueHeader() const
{
    return categorical() ? QStringLiteral("Würfel") : series.valueLabel;
}

QString Table::valueText(const Row &row) const
{
    return categorical() ? series.valueName(row.value) : QString::number(row.value);
}

Table tableOf(const Series &series, bool run)
{
    Table table;
    table.series = series;
    table.run = run;
    // expected() multiplies a chance by this whole, so for a run it has to be the counts so far,
    // not the number of combinations.
    table.counted = run ? series.total() : series.exact.total;
    // The range spans both sides, so a number that came without having a chance gets a row, and so
    // does a possible one that has not come yet. Counts for 2 to 4 against chances for 3 to 6 are
    // walked from 2 to 6.
    for (int v = std::min(series.firstValue, series.exact.first);
         v <= std::max(series.lastValue(), series.exact.last()); ++v)
        if (series.count(v) != 0 || series.exact.count(v) != 0)
            table.rows.push_back({v, series.count(v), series.exact.probability(v), 0, 0});
    // Values without a row count nothing, so they add nothing to the sums either.
    std::int64_t below = 0;
    for (Row &row : table.rows)
        row.atMost = below += row.count;
    std::int64_t above = 0;
    // Relies on the rows standing in ascending order. Counts 2, 3, 5 give atMost 2, 5, 10 and
    // atLeast 10, 8, 5; both include the row's own count, so atMost + atLeast - count is the sum
    // of all rows.
    for (auto row = table.rows.rbegin(); row != table.rows.rend(); ++row)
        row->atLeast = above += row->count;
    return table;
}

std::vector<Table> tablesOf(const Figures &figures, bool run)
{
    std::vector<Table> tables;
    for (const Series &series : figures)
        tables.push_back(tableOf(series, run));
    return tables;
}

Summary summaryOf(const Series &series, bool randomRun)
{
    const rules::Distribution observed{series.firstValue, series.counts, series.total()};
    Summary summary{observed.mean(),
                    series.exact.mean(),
                    observed.standardDeviation(),
                    series.exact.standardDeviation(),
                    randomRun,
                    std::nullopt};
    // An untested series has an empty fit too, so fitTested must be read first to tell it from one
    // with too few throws.
    if (randomRun)
        summary.fit = fitOf(series);
    return summary;
}

std::optional<rules::ChiSquare> fitOf(const Series &series)
{
    // A fit stored in the series goes first, so a p from simulated classes is not replaced by a
    // fresh test. The result can be empty either way.
    if (series.fit)
        return series.fit;
    return rules::chiSquareTest(series.firstValue, series.counts, series.exact);
}

namespace {

QString simulatedNote(const rules::ChiSquare &fit)
{
    return QStringLiteral("p aus %1 simulierten Klassen, die in jeder Zeile dieselben Würfel "
                          "warfen")
        .arg(numbers::grouped(fit.simulatedClasses));
}

} // namespace

QString summary(const Series &series, bool run, bool randomRun)
{
    // The values of a comparison stand for dice, so a mean over them would say nothing.
    if (!series.valueNames.empty())
        return QStringLiteral("Jeder Würfel gegen seine eigenen %1 Kombinationen.")
            .arg(series.exact.total);
    const Summary figures = summaryOf(series, run && randomRun);
    QString text =
        QStringLiteral("Mittelwert: beobachtet %1, exakt %2. "
                       "Standardabweichung: beobachtet %3, exakt %4.")
            .arg(numbers::decimal(figures.mean, 3), numbers::decimal(figures.exactMean, 3),
                 numbers::decimal(figures.spread, 3), numbers::decimal(figures.exactSpread, 3));
    if (figures.fitTested) {
        const std::optional<rules::ChiSquare> &fit = figures.fit;
        if (!fit) {
            text += QStringLiteral("\nχ²-Anpassungstest: noch zu wenige Würfe.");
        } else if (fit->degreesOfFreedom == 0) {
            // Without degrees of freedom there is no χ² to report; the sentence rests on the
            // impossible numbers alone.
            text += QStringLiteral("\nχ²-Anpassungstest: zu wenige mögliche Zahlen für einen Test. "
                                   "%1-mal kam eine unmögliche Zahl, darum passen die Würfe gar "
                                   "nicht zu diesen Würfeln (p = 0).")
                        .arg(fit->impossible);
        } else {
            // The χ² sentence is limited to the possible numbers once impossible ones came; the
            // verdict on all throws, p = 0, is added after it.
            const QString which =
                fit->impossible ? QStringLiteral("der möglichen Zahlen ") : QString();
            QString how = QStringLiteral("benachbarte Zahlen zusammengefasst, bis jede Gruppe "
                                         "mindestens 5 erwartet");
            if (fit->simulatedClasses)
                how += QStringLiteral("; ") + simulatedNote(*fit);
            text += QStringLiteral("\nχ²-Anpassungstest %1gegen die exakten Wahrscheinlichkeiten: "
                                   "χ² = %2 bei %3 Freiheitsgraden, p = %4 (%5).")
                        .arg(which, numbers::decimal(fit->statistic, 2))
                        .arg(fit->degreesOfFreedom)
                        .arg(numbers::decimal(fit->pValue, 4), how);
            if (fit->impossible)
                text += QStringLiteral(" Dazu kam %1-mal eine unmögliche Zahl, darum passen die "
                                       "Würfe insgesamt gar nicht zu diesen Würfeln (p = 0).")
                            .arg(fit->impossible);
        }
    }
    return text;
}

QString pMeaning(const Series &series, Counts counts)
{
    const std::optional<rules::ChiSquare> fit = fitOf(series);
    if (!fit)
        return QStringLiteral("Für den χ²-Test sind es noch zu wenige Würfe: er braucht "
                              "mindestens zwei Gruppen von Zahlen, die je 5 erwarten.");
    // Must come before p is read: p could look ordinary although some of the counts cannot have
    // come from these dice.
    if (fit->impossible)
        return QStringLiteral("%1-mal kam eine Zahl, die mit diesen Würfeln und dieser Regel gar "
                              "nicht kommen kann: Da wurde falsch gezählt oder getippt, oder es "
                              "waren andere Würfel.")
            .arg(fit->impossible);
    // p = 0.034 becomes 3.4 and reads as about 3 of 100 classes; 0.004 would round to 0 of 100, so
    // anything below 1 has its own wording.
    const double inHundred = fit->pValue * 100.0;
    const QString classes =
        inHundred < 1.0 ? QStringLiteral("weniger als 1 von 100 Klassen")
                        : QStringLiteral("etwa %1 von 100 Klassen").arg(std::lround(inHundred));
    QString text = QStringLiteral("p = %1: Würfelten viele Klassen ebenso oft mit fairen Würfeln, "
                                  "wichen %2 mindestens so weit von den exakten "
                                  "Wahrscheinlichkeiten ab. ")
                       .arg(numbers::decimal(fit->pValue, fit->pValue < 0.01 ? 4 : 2), classes);
    if (fit->simulatedClasses)
        text += QStringLiteral("(Das Programm hat dafür %1 Klassen simuliert, die in jeder Zeile "
                               "dieselben Würfel warfen.) ")
                    .arg(numbers::grouped(fit->simulatedClasses));
    // The unrounded p decides, and 0.05 itself still counts as ordinary. Who made the counts
    // changes only the conclusion, not the figures before it.
    if (fit->pValue >= 0.05)
        text += counts == Counts::Typed
                    ? QStringLiteral("So eine Abweichung ist gewöhnlicher Zufall: Die Würfe passen "
                                     "zu fairen Würfeln.")
                    : QStringLiteral("So eine Abweichung ist gewöhnlicher Zufall.");
    else if (counts == Counts::Typed)
        text += QStringLiteral("Das ist selten (p unter 0,05): Vielleicht ist ein Würfel nicht "
                               "fair, oder es wurde falsch gezählt oder getippt. Beweisen kann "
                               "p das nicht; seltenes kommt auch einmal vor.");
    else
        text += QStringLiteral("Das ist selten (p unter 0,05), kommt aber auch bei fairen Würfeln "
                               "vor: Das Programm wirft fair, und etwa 5 von 100 Simulationen "
                               "weichen so weit ab. „Neu simulieren“ wirft neu.");
    return text;
}

} // namespace figuretable

/*
 * Builds spreadsheet contents in memory as typed cells, leaving number formats, column widths and
 * file writing to the code that reads them. Figures and traced throws open with the same block of
 * rows saying what they are of, while duels are worked out here from the faces alone. Headings and
 * cells are matched by position only, so a condition that adds a column must hold alike for the
 * heading and for the rows beneath it.
 */
#include "report/sheets.h"

#include "report/figuretext.h"
#include "report/numbers.h"
#include "rules/distributions.h"
#include "rules/statistics.h"

namespace spreadsheet {

namespace {

using figuretable::Table;

// What the figures are of: the chart or run, its iterations, seed, dice and when.
void addProvenance(Sheet &sheet, const Provenance &provenance)
{
    const Snapshot &shown = provenance.shown;
    sheet.addHeading({QStringLiteral("Tarvo'sche Würfel")});
    sheet.addRow({Cell::ofText(QStringLiteral("Inhalt")), Cell::ofText(provenance.heading())});
    if (shown.isOwnThrows())
        sheet.addRow({Cell::ofText(QStringLiteral("Herkunft")), Cell::ofText(shown.origin())});
    if (shown.isRun())
        sheet.addRow({Cell::ofText(shown.isOwnThrows() ? QStringLiteral("Würfe der Klasse")
                                                       : QStringLiteral("Iterationen")),
                      Cell::ofInteger(shown.iterations)});
    // A seed has more digits than a spreadsheet's number keeps.
    if (!shown.isOwnThrows() || shown.figures.size() > 1)
        sheet.addRow({Cell::ofText(shown.isOwnThrows() ? QStringLiteral("Startwert der Simulation")
                                                       : QStringLiteral("Startwert")),
                      Cell::ofText(QString::number(shown.seed))});
    sheet.addRow({Cell::ofText(QStringLiteral("alle 3 Würfel")),
                  Cell::ofText(shown.alle3 ? QStringLiteral("ja") : QStringLiteral("nein"))});
    if (shown.faces != dice::kOwnFaces)
        sheet.addRow({Cell::ofText(QStringLiteral("eigene Würfel")),
                      Cell::ofText(figuretext::facesList(shown.faces))});
    sheet.addRow(
        {Cell::ofText(QStringLiteral("Stand")), Cell::ofText(numbers::dateTime(provenance.when))});
}

// Writes the provenance block, an empty row and then one row per numeric series. The last three
// headings and the request for a fit hang on the same isRandomRun(): a random run has eight
// headings, a walk or chart five.
Sheet summarySheet(const std::vector<Table> &tables, const Provenance &provenance)
{
    const Snapshot &shown = provenance.shown;
    Sheet sheet{QStringLiteral("Zusammenfassung"), {}, {}};
    addProvenance(sheet, provenance);
    sheet.addRow({});
    QStringList heading{QStringLiteral("Reihe"), QStringLiteral("Mittelwert (beobachtet)"),
                        QStringLiteral("Mittelwert (exakt)"),
                        QStringLiteral("Standardabweichung (beobachtet)"),
                        QStringLiteral("Standardabweichung (exakt)")};
    if (shown.isRandomRun())
        heading << QStringLiteral("χ²") << QStringLiteral("Freiheitsgrade") << QStringLiteral("p");
    sheet.addHeading(heading);
    for (const Table &table : tables) {
        const Series &series = table.series;
        // Categories get no mean or spread, so such a series has no row here, though it still gets
        // its own sheet.
        if (table.categorical())
            continue;
        const figuretable::Summary figures = figuretable::summaryOf(series, shown.isRandomRun());
        std::vector<Cell> row{Cell::ofText(series.label), Cell::ofDecimal(figures.mean),
                              Cell::ofDecimal(figures.exactMean), Cell::ofDecimal(figures.spread),
                              Cell::ofDecimal(figures.exactSpread)};
        // An untested series ends after its five figures. A tested one goes on with statistic,
        // degrees of freedom and p, or with a single text in the χ² column when there is no fit or
        // no degree of freedom.
        if (figures.fitTested) {
            if (const std::optional<rules::ChiSquare> &fit = figures.fit) {
                if (fit->degreesOfFreedom > 0)
                    row.insert(row.end(), {Cell::ofDecimal(fit->statistic),
                                           Cell::ofInteger(fit->degreesOfFreedom),
                                           Cell::ofDecimal(fit->pValue)});
                else
                    row.push_back(Cell::ofText(QStringLiteral("zu wenige mögliche Zahlen")));
                // At most one remark follows, impossible numbers before simulated classes. It has
                // no heading of its own: after three test cells it stands in the ninth column,
                // after the single text in the seventh.
                if (fit->impossible)
                    row.push_back(Cell::ofText(
                        QStringLiteral("dazu %1-mal eine unmögliche Zahl: die Würfe passen gar "
                                       "nicht (p = 0)")
                            .arg(fit->impossible)));
                else if (fit->simulatedClasses)
                    row.push_back(Cell::ofText(
                        QStringLiteral("p aus %1 simulierten Klassen mit denselben Würfeln je "
                                       "Zeile")
                            .arg(fit->simulatedClasses)));
            } else
                row.push_back(Cell::ofText(QStringLiteral("noch zu wenige Würfe")));
        }
        sheet.addRow(std::move(row));
    }
    return sheet;
}

// Five columns stand in each such sheet; a run adds the expected count, and numbers rather than
// categories add the two cumulative shares. A numeric run thus has 5 + 1 + 2 = 8 columns, a
// categorical chart 5. The rows repeat both conditions in the same order.
Sheet seriesSheet(const Table &table)
{
    Sheet sheet{table.series.label, {}, {}};
    QStringList heading{table.valueHeader(), QStringLiteral("Anzahl"), QStringLiteral("Anteil"),
                        QStringLiteral("Wahrscheinlichkeit"),
                        QStringLiteral("Wahrscheinlichkeit als Bruch")};
    if (table.run)
        heading << QStringLiteral("erwartet");
    if (!table.categorical())
        heading << QStringLiteral("höchstens") << QStringLiteral("mindestens");
    sheet.addHeading(heading);
    for (const figuretable::Row &r : table.rows) {
        // A number goes in as an integer so that the sheet can reckon with it, a category as text.
        // The chance stands twice, as a percentage and as a fraction, which needs a text cell
        // because a cell's number is a double.
        std::vector<Cell> row{
            table.categorical() ? Cell::ofText(table.valueText(r)) : Cell::ofInteger(r.value),
            Cell::ofInteger(r.count), Cell::ofPercent(table.share(r.count)),
            Cell::ofPercent(r.chance.value()), Cell::ofText(figuretext::fraction(r.chance))};
        if (table.run)
            row.push_back(Cell::ofDecimal(table.expected(r)));
        if (!table.categorical())
            row.insert(row.end(), {Cell::ofPercent(table.share(r.atMost)),
                                   Cell::ofPercent(table.share(r.atLeast))});
        sheet.addRow(std::move(row));
    }
    return sheet;
}

} // namespace

void Sheet::addHeading(const QStringList &texts)
{
    // Taken before the row is appended, since the size now is the index the row will get: with
    // three rows present, 3 is marked and the fourth row is bold.
    headings.insert(rows.size());
    std::vector<Cell> cells;
    for (const QString &text : texts)
        cells.push_back(Cell::ofText(text));
    rows.push_back(std::move(cells));
}

std::vector<Sheet> figureSheets(const Provenance &provenance)
{
    const std::vector<Table> tables =
        figuretable::tablesOf(provenance.shown.figures, provenance.shown.isRun());
    std::vector<Sheet> sheets{summarySheet(tables, provenance)};
    for (const Table &table : tables)
        sheets.push_back(seriesSheet(table));
    return sheets;
}

std::vector<Sheet> throwSheets(const Provenance &provenance, const std::vector<TracedThrow> &throws)
{
    Sheet summary{QStringLiteral("Zusammenfassung"), {}, {}};
    addProvenance(summary, provenance);
    summary.addRow({Cell::ofText(QStringLiteral("Würfe in der Datei")),
                    Cell::ofInteger(qint64(throws.size()))});
    Sheet rows{QStringLiteral("Würfe"), {}, {}};
    rows.addHeading({QStringLiteral("Iteration"), QStringLiteral("Würfel 1"),
                     QStringLiteral("Augen 1"), QStringLiteral("Würfel 2"),
                     QStringLiteral("Augen 2"), QStringLiteral("Würfel 3"),
                     QStringLiteral("Augen 3"), QStringLiteral("Zahl"), QStringLiteral("gezählt"),
                     figuretext::caseHeading()});
    for (const TracedThrow &traced : throws) {
        const runs::ThrowRecord &record = traced.record;
        std::vector<Cell> cells{Cell::ofInteger(traced.iteration)};
        // Dice are numbered from 1, and slot 0 of both arrays is left unread. A die that was not
        // thrown still takes two empty cells: with throws = 2 the third pair is blank and the
        // number stays in the eighth column, under its heading.
        for (int i = 1; i <= 3; ++i) {
            if (i > record.throws) {
                cells.push_back({});
                cells.push_back({});
                continue;
            }
            cells.push_back(Cell::ofText(figuretext::dieText(record.drawn.die[std::size_t(i)])));
            cells.push_back(Cell::ofInteger(record.values[std::size_t(i)]));
        }
        cells.push_back(Cell::ofInteger(record.reading.number));
        cells.push_back(
            Cell::ofText(record.counted ? QStringLiteral("ja") : QStringLiteral("nein")));
        // An uncounted throw shows this fixed reason instead of the rule's case, though its number
        // is still written in the column for it.
        cells.push_back(Cell::ofText(record.counted
                                         ? figuretext::caseText(record.reading.why)
                                         : QStringLiteral("drei Neunen: nicht gezählt")));
        rows.addRow(std::move(cells));
    }
    return {summary, rows};
}

std::vector<Sheet> duelSheets(const dice::Faces &faces)
{
    std::vector<Sheet> sheets;
    for (int throws = 1; throws <= 3; ++throws) {
        Sheet sheet{throws == 1 ? QStringLiteral("1 Wurf") : QStringLiteral("%1 Würfe").arg(throws),
                    {},
                    {}};
        // The rows below have ten cells, the last two under these added headings, so
        // figuretext::duelColumns() must name the first eight in the same order.
        sheet.addHeading(figuretext::duelColumns() << QStringLiteral("gewinnt (Bruch)")
                                                   << QStringLiteral("verliert (Bruch)"));
        const std::vector<rules::Duel> duels = rules::duels(faces, throws);
        for (const rules::Duel &d : duels) {
            // A double, so that the shares are not cut to whole numbers: 20 wins of 36 give 0.556.
            // The fractions take the counts themselves.
            const double total = double(d.total());
            sheet.addRow({Cell::ofText(figuretext::dieText(d.die)),
                          Cell::ofText(figuretext::dieText(d.opponent)), Cell::ofInteger(d.wins),
                          Cell::ofInteger(d.draws), Cell::ofInteger(d.losses),
                          Cell::ofInteger(d.total()), Cell::ofPercent(double(d.wins) / total),
                          Cell::ofPercent(double(d.losses) / total),
                          Cell::ofText(figuretext::fraction({d.wins, d.total()})),
                          Cell::ofText(figuretext::fraction({d.losses, d.total()}))});
        }
        // Each line of the verdict gets a row to itself, because the workbook leaves rows of fewer
        // than two cells out of its column widths; a second cell beside a sentence would widen the
        // first column.
        sheet.addRow({});
        for (const QString &line : figuretext::duelVerdict(duels).split(QLatin1Char('\n')))
            sheet.addRow({Cell::ofText(line)});
        if (const QString note = figuretext::facesNote(faces); !note.isEmpty())
            sheet.addRow({Cell::ofText(note)});
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

} // namespace spreadsheet

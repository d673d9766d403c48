#pragma once

#include "report/figuretable.h"
#include "report/provenance.h"
#include "runs/runs.h"

#include <QString>
#include <QStringList>
#include <set>
#include <vector>

// What the spreadsheets hold: sheets of cells that are numbers where they are numbers, made once
// from the figures' tables and the duels, and written by the writers in `spreadsheet.h`.
namespace spreadsheet {

struct Cell
{
    enum class Kind { Empty, Text, Integer, Decimal, Percent };
    Kind kind = Kind::Empty;
    QString text;
    double number = 0; // a Percent's share: 0.25 is 25 %

    static Cell ofText(QString text) { return {Kind::Text, std::move(text), 0}; }
    static Cell ofInteger(qint64 n) { return {Kind::Integer, {}, double(n)}; }
    static Cell ofDecimal(double x) { return {Kind::Decimal, {}, x}; }
    static Cell ofPercent(double share) { return {Kind::Percent, {}, share}; }
};

struct Sheet
{
    QString name;
    std::vector<std::vector<Cell>> rows;
    std::set<std::size_t> headings; // rows written bold
    void addHeading(const QStringList &texts);
    void addRow(std::vector<Cell> cells) { rows.push_back(std::move(cells)); }
};

// The figures of a snapshot: a sheet "Zusammenfassung" with what they show (the run, iterations,
// seed, dice mode, the faces when they are not the program's own) and per series mean, spread
// and, for a random run, χ²; then one sheet per series with the columns of its table.
std::vector<Sheet> figureSheets(const Provenance &provenance);
// One throw of a run of random throws and its iteration, as a trace lists it.
struct TracedThrow
{
    int iteration = 0;
    runs::ThrowRecord record;
};

// The throws of a run: the summary of what run they are, then a sheet "Würfe" with a row per
// throw under German headings: the dice and faces, the number, whether it was counted and the
// rule's case that made it.
std::vector<Sheet> throwSheets(const Provenance &provenance,
                               const std::vector<TracedThrow> &throws);

// Who beats whom with these faces: one sheet per number of throws, with the verdict under the
// table and, for faces other than the program's own, the faces under it.
std::vector<Sheet> duelSheets(const dice::Faces &faces);

} // namespace spreadsheet

#pragma once

#include "runs/ownthrows.h"

#include <QString>
#include <vector>

// A class's throws read from a file: the program's own trace of a run's throws in any of its
// three forms (the CSV for programs, the German CSV, the workbook), or a plain CSV of rows
// "III,5,IV,3,V,8" (commas or semicolons). Every row is checked as a typed row is; one row that
// does not fit refuses the whole file, so nothing is ever taken in half.
namespace ownthrowsfile {

struct Imported
{
    std::vector<ownthrows::Row> rows;
    // Empty when every row was read; otherwise one German line, with the line's number where one
    // line is at fault: "Zeile 5: IV hat keine 2; seine Seiten sind 1 3 4 5 8 9."
    QString problem;
};

// The most rows a file may bring.
inline constexpr int kMostRows = 1'000'000;

Imported read(const QString &path, const ownthrows::Demand &demand, const dice::Faces &faces);
// A CSV file's contents, in any of the forms above.
Imported readCsv(const QByteArray &contents, const ownthrows::Demand &demand,
                 const dice::Faces &faces);

} // namespace ownthrowsfile

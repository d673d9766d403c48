#pragma once

#include "report/sheets.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// The writers of the sheets: an Excel workbook, or a CSV file that a German spreadsheet opens as
// it is (semicolons, decimal commas, German headers).
namespace spreadsheet {

// The sheets as one CSV text: each sheet's name on a line, its rows, an empty line.
QByteArray csv(const std::vector<Sheet> &sheets);
// The sheets as an Excel workbook (.xlsx) with this title and comment in its properties; on
// failure nothing and the reason.
std::optional<QByteArray> workbook(const std::vector<Sheet> &sheets, const QString &title,
                                   const QString &comments, QString *error);

// What a saved file of figures is, chosen by the file dialog's type or the name's suffix.
enum class Type { Workbook, SpreadsheetCsv, MachineCsv };
QString suffixOf(Type type);
// What batch mode writes to a path: a workbook for .xlsx, else the CSV for programs.
Type typeOfPath(const QString &path);
// The figures of a snapshot as a file of this type: the sheets of figureSheets, or the CSV for
// programs.
std::optional<QByteArray> figuresFile(Type type, const Provenance &provenance, QString *error);
// The throws of a run as a file of this type: the sheets of throwSheets, or the trace for
// programs (trace.h).
std::optional<QByteArray> throwsFile(Type type, const Provenance &provenance,
                                     const std::vector<TracedThrow> &throws, QString *error);
// Who beats whom with these faces as a file of this type.
std::optional<QByteArray> duelsFile(Type type, const dice::Faces &faces, QString *error);

} // namespace spreadsheet

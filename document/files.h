#pragma once

#include "report/exports.h"
#include "report/printout.h"
#include "report/spreadsheet.h"

#include <functional>
#include <optional>

class Document;
class OwnThrowsRecord;

// The document's files, written alike by the windows and by batch mode: the picture, its figures,
// the throws "Verlauf" keeps, the duels and a class's own throws. A file is made whole in memory
// (or its reason comes back), then put in place all at once; on failure nothing is left at the
// path and the reason, in German, comes back.
namespace files {

// A file's bytes, or nothing and the reason in `*error`.
using Maker = std::function<std::optional<QByteArray>(QString *error)>;
// Writes what `make` makes to `path`: the reason when it could not be made or written.
std::optional<QString> save(const QString &path, const Maker &make);

// The printed pages of the picture: its provenance, and its figures when `withFigures`.
printout::Content printContent(const Document &document, bool withFigures);
// The picture as a file of this format; a PDF page carries its heading, its line and (when
// `withFigures`) the figures. What was drawn is shown first.
QByteArray picture(Document &document, exports::Format format, bool withFigures = false);
// The picture as PNG, SVG or a PDF page by the path's suffix.
std::optional<QString> savePicture(Document &document, const QString &path,
                                   bool withFigures = false);

// The figures shown now, as `type` (by default by the suffix: .xlsx a workbook, anything else the
// CSV for programs).
std::optional<QString> saveFigures(const Document &document, const QString &path,
                                   std::optional<spreadsheet::Type> type = std::nullopt);
// The figures of a snapshot, as of now.
std::optional<QByteArray> figures(spreadsheet::Type type, const Snapshot &shown, QString *error);

// The throws "Verlauf" keeps of the run followed (each of a run of up to RunHistory::kKeptRows,
// the latest of a longer one).
std::optional<QByteArray> throws(const Document &document, spreadsheet::Type type, QString *error);

// The duels' tally, and with `everyDuel` every duel after it.
std::optional<QByteArray> duels(const Document &document, spreadsheet::Type type, bool everyDuel,
                                QString *error);

// What a class threw beside its simulation, as figures.
std::optional<QByteArray> ownThrows(const OwnThrowsRecord &record, spreadsheet::Type type,
                                    QString *error);
// A class's rows as the trace of a run's throws.
std::optional<QByteArray> ownThrowsRows(const OwnThrowsRecord &record, spreadsheet::Type type,
                                        QString *error);

// The run started last after 10, 100, 1000 and 10,000 throws, as one PDF page with its seed.
QByteArray comparison(const Document &document);
// What that page says under its heading.
QStringList comparisonLines(const Document &document);

} // namespace files

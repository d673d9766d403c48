/*
 * Gathers what a document or a class's record holds, adds its provenance and hands both to the
 * writers for pictures, tables and PDF pages. The makers of bytes know no path; `save` and
 * `savePicture` join bytes to a path. Two opposite conventions meet here: an empty optional of
 * bytes means failure, with the reason in `*error`, while an empty optional of text means success.
 * `picture` takes the document non-const because it brings the canvas up to date before reading
 * it.
 */
#include "document/files.h"

#include "canvas/emblem.h"
#include "document/document.h"
#include "document/ownthrowsrecord.h"
#include "report/duelreport.h"
#include "report/figuretext.h"
#include "report/numbers.h"

namespace files {

std::optional<QString> save(const QString &path, const Maker &make)
{
    QString error;
    // The bytes are complete before `writeFile` is reached, so a maker that fails never starts a
    // write.
    const std::optional<QByteArray> bytes = make(&error);
    if (!bytes)
        return exports::cannotWrite(path, error);
    return exports::writeFile(path, *bytes);
}

printout::Content printContent(const Document &document, bool withFigures)
{
    return {document.provenance(), withFigures, emblemArea()};
}

QByteArray picture(Document &document, exports::Format format, bool withFigures)
{
    document.refreshNow();
    if (format == exports::Format::Pdf)
        return printout::pdf(document.canvas(), printContent(document, withFigures));
    return exports::picture(document.canvas(), format,
                            figuretext::facesNote(document.snapshot().faces));
}

std::optional<QString> savePicture(Document &document, const QString &path, bool withFigures)
{
    // The suffix is settled first: an unknown one returns here, before the document is refreshed
    // or drawn.
    const std::optional<exports::Format> format = exports::formatFor(path);
    if (!format)
        return QStringLiteral("„%1“: ein Bild wird als .png, .svg oder .pdf gespeichert.")
            .arg(path);
    return exports::writeFile(path, picture(document, *format, withFigures));
}

std::optional<QByteArray> figures(spreadsheet::Type type, const Snapshot &shown, QString *error)
{
    return spreadsheet::figuresFile(type, Provenance{shown, QDateTime::currentDateTime()}, error);
}

std::optional<QString> saveFigures(const Document &document, const QString &path,
                                   std::optional<spreadsheet::Type> type)
{
    // The lambda borrows its arguments by reference, which holds because `save` calls it before
    // returning.
    return save(path, [&](QString *error) {
        return figures(type.value_or(spreadsheet::typeOfPath(path)), document.snapshot(), error);
    });
}

std::optional<QByteArray> throws(const Document &document, spreadsheet::Type type, QString *error)
{
    const RunHistory &history = document.history();
    std::vector<spreadsheet::TracedThrow> throws;
    throws.reserve(history.rowCount());
    // Turns the history's newest-first index round, so the trace starts with the oldest row kept:
    // with 3 rows `i` is 2, 1, 0. The test comes before the decrement, so the unsigned `i` cannot
    // wrap inside the body, and no rows means no pass.
    for (std::size_t i = history.rowCount(); i-- > 0;)
        throws.push_back({history.newest(i).iteration, history.newest(i).record});
    return spreadsheet::throwsFile(type, document.provenance(), throws, error);
}

std::optional<QByteArray> duels(const Document &document, spreadsheet::Type type, bool everyDuel,
                                QString *error)
{
    const duel::DuelRun &duels = document.duels();
    const duelreport::Context context = document.duelProvenance();
    if (!everyDuel)
        return duelreport::countsFile(type, context, duels.standings(), error);
    return duelreport::traceFile(type, context, duels.standings(), duels.records(), error);
}

std::optional<QByteArray> ownThrows(const OwnThrowsRecord &record, spreadsheet::Type type,
                                    QString *error)
{
    // Writes the snapshot the record already holds, so the simulation in the file is the one shown
    // and is not drawn again.
    return figures(type, record.shown(), error);
}

std::optional<QByteArray> ownThrowsRows(const OwnThrowsRecord &record, spreadsheet::Type type,
                                        QString *error)
{
    std::vector<spreadsheet::TracedThrow> traced;
    for (const runs::ThrowRecord &thrown : record.throws().records(record.faces()))
        traced.push_back({thrown.iteration, thrown});
    return spreadsheet::throwsFile(type, Provenance{record.shown(), QDateTime::currentDateTime()},
                                   traced, error);
}

QStringList comparisonLines(const Document &document)
{
    return {QStringLiteral("Anteile der gezählten Zahlen nach so vielen Würfen, auf einer Achse "
                           "für alle vier; die Striche sind die exakten Wahrscheinlichkeiten."),
            QStringLiteral("Startwert %1 · %2")
                .arg(QString::number(document.snapshot().seed),
                     numbers::dateTime(QDateTime::currentDateTime()))};
}

QByteArray comparison(const Document &document)
{
    return ::comparison::pdf(document.comparison(), comparisonLines(document));
}

} // namespace files

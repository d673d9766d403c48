#include "report/exports.h"

#include "canvas/canvas.h"
#include "report/figuretext.h"
#include "rules/statistics.h"

#include <QBuffer>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace exports {

QByteArray csvField(const QString &text, QChar separator)
{
    if (!text.contains(separator) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text.toUtf8();
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return (QLatin1Char('"') + quoted + QLatin1Char('"')).toUtf8();
}

QString inGerman(const QString &reason)
{
    // The system's and Qt's reasons come in the locale's language, English where it is C.
    static const std::pair<int, const char *> kReasons[] = {
        {ENOENT, "Datei oder Ordner nicht gefunden"},
        {EACCES, "keine Berechtigung"},
        {EPERM, "Vorgang nicht erlaubt"},
        {ENOSPC, "kein Platz mehr auf dem Gerät"},
        {EDQUOT, "Speicherkontingent überschritten"},
        {EROFS, "das Dateisystem ist nur lesbar"},
        {EISDIR, "das ist ein Ordner"},
        {ENOTDIR, "ein Teil des Pfads ist kein Ordner"},
        {ENAMETOOLONG, "der Dateiname ist zu lang"},
        {EEXIST, "die Datei gibt es schon"},
        {EIO, "Ein-/Ausgabefehler"},
        {EFBIG, "die Datei ist zu groß"},
        {EMFILE, "zu viele offene Dateien"},
        {ENFILE, "zu viele offene Dateien im System"},
        {EBUSY, "Gerät oder Ressource belegt"},
        {ELOOP, "zu viele symbolische Links hintereinander"},
        {EINVAL, "ungültiges Argument"},
        {EPIPE, "die Gegenseite nimmt nichts mehr an"},
    };
    for (const auto &[cause, german] : kReasons)
        if (reason == QString::fromLocal8Bit(std::strerror(cause)))
            return QString::fromUtf8(german);
    // Qt's own words for a file it will not replace, when its German texts are not loaded yet
    // (batch mode checks its outputs before that).
    if (reason.startsWith(QLatin1String("Existing file ")) &&
        reason.endsWith(QLatin1String(" is not writable")))
        return QStringLiteral("die Datei ist schreibgeschützt");
    if (reason.isEmpty() || reason == QLatin1String("Unknown error"))
        return QStringLiteral("unbekannter Fehler");
    return reason;
}

QString cannotWrite(const QString &path, const QString &reason)
{
    return QStringLiteral("„%1“ kann nicht geschrieben werden: %2").arg(path, inGerman(reason));
}

QByteArray figuresCsv(const Figures &figures)
{
    QByteArray out = "series,value,count,probability\n";
    for (const Series &series : figures) {
        const QByteArray name = csvField(series.label);
        for (int v = series.firstValue; v <= series.lastValue(); ++v) {
            // 15 significant digits: exact to the last digit a double holds without noise.
            const double p = series.exact.probability(v).value();
            // A series of the dice against each other names each die.
            const QByteArray value = series.valueNames.empty() ? QByteArray::number(v)
                                                               : csvField(figuretext::dieText(v));
            out += name + ',' + value + ',' +
                   QByteArray::number(static_cast<qlonglong>(series.count(v))) + ',' +
                   QByteArray::number(p, 'g', 15) + '\n';
        }
    }
    return out;
}

QByteArray duelsCsv(const dice::Faces &faces)
{
    QByteArray out = "throws,die,opponent,wins,draws,losses,total\n";
    for (int throws = 1; throws <= 3; ++throws)
        for (const rules::Duel &duel : rules::duels(faces, throws))
            out += QByteArray::number(throws) + ',' + figuretext::dieText(duel.die).toUtf8() + ',' +
                   figuretext::dieText(duel.opponent).toUtf8() + ',' +
                   QByteArray::number(qlonglong(duel.wins)) + ',' +
                   QByteArray::number(qlonglong(duel.draws)) + ',' +
                   QByteArray::number(qlonglong(duel.losses)) + ',' +
                   QByteArray::number(qlonglong(duel.total())) + '\n';
    return out;
}

QByteArray png(const Canvas &canvas, const QString &description)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage image = canvas.image(); // shared, copied only when a description is set
    if (!description.isEmpty())
        image.setText(QStringLiteral("Description"), description);
    image.save(&buffer, "PNG");
    return bytes;
}

std::optional<Format> formatFor(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return Format::Png;
    if (suffix == QLatin1String("svg"))
        return Format::Svg;
    if (suffix == QLatin1String("pdf"))
        return Format::Pdf;
    return std::nullopt;
}

QByteArray picture(const Canvas &canvas, Format format, const QString &description)
{
    return format == Format::Svg ? canvas.svg(description) : png(canvas, description);
}

std::optional<QString> stage(QSaveFile &file, const QByteArray &data)
{
    // The write is buffered: a full disk may only show when the buffer goes out, so every step
    // is checked, and the file is only put in place when all of it is on disk.
    errno = 0;
    if (file.write(data) != data.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        // The system's own words say more than Qt's "unknown error": a full disk, a size limit.
        const int cause = errno;
        const QString reason =
            cause ? QString::fromLocal8Bit(std::strerror(cause)) : file.errorString();
        file.cancelWriting();
        file.commit();
        return cannotWrite(file.fileName(), reason);
    }
    return std::nullopt;
}

std::optional<QString> commit(QSaveFile &file, const QByteArray &data)
{
    if (std::optional<QString> problem = stage(file, data))
        return problem;
    if (!file.commit())
        return cannotWrite(file.fileName(), file.errorString());
    return std::nullopt;
}

std::optional<QString> unusablePath(const QString &path)
{
    if (path.isEmpty())
        return QStringLiteral("Es fehlt ein Dateiname.");
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return cannotWrite(path, info.isDir() ? QStringLiteral("das ist ein Ordner")
                                              : QStringLiteral("das ist keine gewöhnliche Datei"));
    return std::nullopt;
}

std::optional<QString> writeFile(const QString &path, const QByteArray &data)
{
    if (std::optional<QString> problem = unusablePath(path))
        return problem;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return cannotWrite(path, file.errorString());
    return commit(file, data);
}

} // namespace exports

/*
 * Puts a snapshot's kind, figures, seed and dice into the short German phrases that name a
 * picture. The line under the picture reuses the origin and dice mode phrases, so a change to
 * either shows there too.
 */
#include "report/provenance.h"

#include "report/figuretext.h"
#include "report/numbers.h"

#include <QStringList>

QString Snapshot::heading() const
{
    if (isEmpty())
        return QStringLiteral("Leere Zeichenfläche");
    // Asked before isRun(), which is true for own throws as well and would head them as a plain
    // run.
    if (isOwnThrows())
        return QStringLiteral("Eigene Würfe der Klasse nach „%1“").arg(caption);
    return (isRun() ? QStringLiteral("Lauf „%1“") : QStringLiteral("Diagramm „%1“")).arg(caption);
}

QString Snapshot::origin() const
{
    if (!isOwnThrows())
        return {};
    const QString n =
        QStringLiteral("eigene Würfe der Klasse, n = %1").arg(numbers::grouped(iterations));
    return diceChoice.isEmpty() ? n : n + QStringLiteral(", ") + diceChoice;
}

QString Snapshot::diceMode() const
{
    return alle3 ? QStringLiteral("alle 3 Würfel: ja") : QStringLiteral("alle 3 Würfel: nein");
}

QString Provenance::line() const
{
    QStringList parts;
    if (shown.isOwnThrows()) {
        parts << shown.origin();
        // With two or more series the seed is named as the simulation's, and the general seed
        // entry below is skipped for own throws.
        if (shown.figures.size() > 1)
            parts << QStringLiteral("Simulation: Startwert %1").arg(shown.seed);
    } else if (shown.isRun())
        parts << QStringLiteral("%1 Iterationen").arg(numbers::grouped(shown.iterations));
    else if (!shown.isEmpty())
        parts << QStringLiteral("exakt, alle Kombinationen");
    if (!shown.isOwnThrows())
        parts << QStringLiteral("Startwert %1").arg(shown.seed);
    parts << shown.diceMode();
    if (const QString note = figuretext::facesNote(shown.faces); !note.isEmpty())
        parts << note;
    parts << numbers::dateTime(when);
    return parts.join(QStringLiteral(" · "));
}

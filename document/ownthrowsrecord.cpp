/*
 * Puts the class's entry together with the dice in use and keeps a snapshot and a history worked
 * out from both. Edits change `m_throws` first and then go through `changedNow`, which rebuilds
 * both before it emits `changed`, so listeners find them up to date. `shownChanged` alone tells
 * that the view differs while the entry does not need keeping anew. Input that is refused comes
 * back as a text with the flag set.
 */
#include "document/ownthrowsrecord.h"

#include "report/figuretext.h"
#include "report/numbers.h"
#include "report/ownthrowsfile.h"

OwnThrowsRecord::OwnThrowsRecord(const dice::Faces &faces, Simulation simulation, QObject *parent)
    : QObject(parent), m_faces(faces), m_simulation(simulation)
{
    // The seed must be set before `update`, which draws the simulation from it.
    m_throws.setSimulationSeed(dice::SeededRandom::entropySeed());
    update();
}

void OwnThrowsRecord::setFaces(const dice::Faces &faces)
{
    if (faces == m_faces)
        return;
    m_faces = faces;
    update();
    // Other dice change the chances and the simulation but not what was entered, so `changed` is
    // not emitted.
    emit shownChanged();
}

OwnThrowsRecord::Said OwnThrowsRecord::enter(const QString &text)
{
    const bool tally = m_throws.entry() == OwnThrows::Entry::Tally;
    const QString problem =
        tally ? m_throws.addTally(text, m_faces) : m_throws.addRow(text, m_faces);
    // A refused line has changed nothing, so there is nothing to rebuild or signal.
    if (!problem.isEmpty())
        return {problem, true};
    Said said;
    if (tally) {
        const OwnThrows::TallyLine &line = m_throws.tally().back();
        said.text = QStringLiteral("Übernommen: %1-mal die %2.")
                        .arg(numbers::grouped(line.count))
                        .arg(line.number);
    } else {
        const ownthrows::Row &row = m_throws.rows().back();
        // The number of rows, with the new one in it, is the iteration this row also gets in
        // `records`.
        const runs::ThrowRecord record =
            ownthrows::recordOf(row, m_throws.rule(), m_faces, int(m_throws.rows().size()));
        said.text = record.counted ? QStringLiteral("Übernommen: %1 ergibt %2 (%3).")
                                         .arg(ownthrows::rowText(row))
                                         .arg(record.reading.number)
                                         .arg(figuretext::caseText(record.reading.why))
                                   : QStringLiteral("Übernommen: %1, drei Neunen, nicht gezählt.")
                                         .arg(ownthrows::rowText(row));
    }
    changedNow();
    return said;
}

OwnThrowsRecord::Said OwnThrowsRecord::importFile(const QString &path)
{
    // A file holds rows: the entry turns to rows, whatever the file holds.
    const bool wasTally = m_throws.entry() == OwnThrows::Entry::Tally;
    m_throws.setEntry(OwnThrows::Entry::Rows);
    const ownthrowsfile::Imported imported = ownthrowsfile::read(path, m_throws.demand(), m_faces);
    if (!imported.problem.isEmpty()) {
        // A failed import still leaves the entry on rows. That is a change only if the tally was
        // shown before, and only then is it signalled.
        if (wasTally)
            changedNow();
        return {imported.problem, true};
    }
    m_throws.addRows(imported.rows);
    changedNow();
    return {
        QStringLiteral("%1 Würfe importiert.").arg(numbers::grouped(qint64(imported.rows.size()))),
        false};
}

OwnThrowsRecord::Said OwnThrowsRecord::undo()
{
    if (!m_throws.undo())
        return {QStringLiteral("Nichts zurückzunehmen."), true};
    changedNow();
    return {QStringLiteral("Die letzte Zeile ist zurückgenommen."), false};
}

OwnThrowsRecord::Said OwnThrowsRecord::clear()
{
    // Clearing an empty record says nothing and emits nothing.
    if (m_throws.isEmpty())
        return {};
    m_throws.clear();
    changedNow();
    return {QStringLiteral("Alle Würfe gelöscht."), false};
}

void OwnThrowsRecord::resimulate()
{
    // Only the simulation is drawn anew; the class's own counts stay.
    m_throws.setSimulationSeed(dice::SeededRandom::entropySeed());
    changedNow();
}

OwnThrowsRecord::Said OwnThrowsRecord::setRule(runs::Kind rule)
{
    if (const QString problem = m_throws.setRule(rule); !problem.isEmpty())
        return {problem, true};
    changedNow();
    return {};
}

void OwnThrowsRecord::setEntry(OwnThrows::Entry entry)
{
    m_throws.setEntry(entry);
    changedNow();
}

void OwnThrowsRecord::setTallyDice(OwnThrows::TallyDice dice)
{
    m_throws.setTallyDice(dice);
    changedNow();
}

void OwnThrowsRecord::setAlle3(bool on)
{
    // Setting the same value again stops here, without a rebuild or a signal.
    if (on == m_throws.alle3())
        return;
    m_throws.setAlle3(on);
    changedNow();
}

void OwnThrowsRecord::restore(const QStringList &saved)
{
    m_throws.restore(saved);
    // A record kept before it kept its simulation's seed gets one now, kept from here on.
    const bool newSeed = m_throws.simulationSeed() == 0;
    if (newSeed)
        m_throws.setSimulationSeed(dice::SeededRandom::entropySeed());
    update();
    // `changed` goes out only when a record with entries got a new seed, which has to be kept for
    // the simulation to be the same next time. Otherwise the entry is just as it was read, and
    // `shownChanged` is enough.
    if (newSeed && !m_throws.isEmpty())
        emit changed();
    else
        emit shownChanged();
}

void OwnThrowsRecord::changedNow()
{
    update();
    emit changed();
}

void OwnThrowsRecord::update()
{
    // Without a seed the snapshot holds the class's series alone.
    m_shown = m_simulation == Simulation::Beside ? m_throws.snapshot(m_faces)
                                                 : m_throws.snapshot(m_faces, std::nullopt);
    // A tally knows no order of throws, so its history gets the caption and the chances but no
    // rows. `front` is there even for an empty record, as `snapshot` always puts in the class's
    // series first.
    if (m_throws.entry() == OwnThrows::Entry::Tally)
        m_history.start(m_shown.caption, m_shown.figures.front().exact, true);
    else
        m_throws.fillHistory(m_history, m_faces);
}

#pragma once

#include "document/ownthrows.h"
#include "document/runhistory.h"

#include <QObject>

// "Eigene Würfe" as the document holds it: what a class entered (`OwnThrows`), read with the
// dice in use, with the figures shown beside its simulation and the "Verlauf" of its rows. Its
// functions are the user's verbs (enter a line, import a file, take the last line back, clear,
// simulate anew, choose the rule, the entry, the tally's dice and "alle 3 Würfel"); each says
// what it did in the sentence the window shows under the entry. The window shows it and the
// settings keep it (`changed`); batch mode imports into it as the window does.
class OwnThrowsRecord : public QObject
{
    Q_OBJECT

public:
    // What a verb says: taken, or refused and why.
    struct Said
    {
        QString text;
        bool refused = false;
    };

    // Whether the figures shown carry "Simulation", as many throws of the generator, beside
    // the class's: the window's do, batch mode's files do not.
    enum class Simulation { Beside, None };

    // A simulation seed is chosen from the clock and the system; restore() or resimulate()
    // change it.
    explicit OwnThrowsRecord(const dice::Faces &faces, Simulation simulation = Simulation::Beside,
                             QObject *parent = nullptr);

    const OwnThrows &throws() const { return m_throws; }
    const dice::Faces &faces() const { return m_faces; }
    // The dice rows are checked against and read with from now on.
    void setFaces(const dice::Faces &faces);

    // A row, or a tally line, as typed: taken, or refused with the reason alone.
    Said enter(const QString &text);
    // All rows of the file, as rows, or none and the reason alone.
    Said importFile(const QString &path);
    // The last row, or the last tally line when the tally is entered, taken back.
    Said undo();
    Said clear();
    // The simulation with a new seed.
    void resimulate();
    Said setRule(runs::Kind rule);
    void setEntry(OwnThrows::Entry entry);
    void setTallyDice(OwnThrows::TallyDice dice);
    void setAlle3(bool on);
    // What was kept, taken up again (OwnThrows::restore); a record kept without its
    // simulation's seed is given one, and keeps it.
    void restore(const QStringList &saved);

    // The figures as they are compared, "Klasse" and "Simulation", as shown now.
    const Snapshot &shown() const { return m_shown; }
    // The rows as "Verlauf" shows them; for a tally only its chances.
    const RunHistory &history() const { return m_history; }

signals:
    // Something to keep changed: the rows, the tally, the rule, the entry, the dice or the seed.
    // The figures shown have been worked out anew.
    void changed();
    // The figures shown were worked out anew with nothing to keep changed (new dice).
    void shownChanged();

private:
    void update();
    void changedNow();

    dice::Faces m_faces;
    Simulation m_simulation;
    OwnThrows m_throws;
    RunHistory m_history;
    Snapshot m_shown;
};

#pragma once

#include "document/runhistory.h"
#include "report/provenance.h"
#include "runs/ownthrows.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

// What a class threw with real dice, as it is typed in: rows of throws, or, for a quick lesson,
// a tally of the numbers from a tally sheet; the rule they are read by; and the same number of
// throws of the generator beside them. A value: it knows neither the window nor the settings.
class OwnThrows
{
public:
    enum class Entry { Rows, Tally };
    // How the dice of a tally were chosen: as a run of random throws chooses them ("alle 3
    // Würfel" or not), or always III, IV, V in that order. Rows name their own dice.
    enum class TallyDice { AsRun, Fixed };
    // A line of the tally: this many more of this number.
    struct TallyLine
    {
        int number = 0;
        std::int64_t count = 0;
        bool operator==(const TallyLine &) const = default;
    };
    // The most a tally line adds, as a class counts by hand.
    static constexpr std::int64_t kMostTallied = 1'000'000;

    runs::Kind rule() const { return m_rule; }
    // Refuses, with the reason, a rule that cannot read the rows or the tally entered.
    QString setRule(runs::Kind rule);
    bool alle3() const { return m_alle3; }
    void setAlle3(bool on) { m_alle3 = on; }
    Entry entry() const { return m_entry; }
    void setEntry(Entry entry) { m_entry = entry; }
    TallyDice tallyDice() const { return m_tallyDice; }
    void setTallyDice(TallyDice dice) { m_tallyDice = dice; }
    // How the counts shown were thrown, in words for the window and the files: "Strichliste, Würfel
    // der Reihe nach III, IV, V"; empty for rows, which name their dice.
    QString diceChoice() const;

    // Where the simulation beside the class starts: kept with the record, so the simulation is
    // the same at every opening until it is drawn anew. 0 until one is chosen.
    quint64 simulationSeed() const { return m_simulationSeed; }
    void setSimulationSeed(quint64 seed) { m_simulationSeed = seed; }
    ownthrows::Demand demand() const { return {runs::throwsRead(m_rule), m_alle3}; }

    const std::vector<ownthrows::Row> &rows() const { return m_rows; }
    const std::vector<TallyLine> &tally() const { return m_tally; }
    bool isEmpty() const { return m_rows.empty() && m_tally.empty(); }

    // Takes the row typed, or leaves everything as it is and says why not.
    QString addRow(QStringView text, const dice::Faces &faces);
    // Rows checked already, as an import reads them: all of them.
    void addRows(const std::vector<ownthrows::Row> &rows);
    // A tally line typed as "37 4": the number, then how many more.
    QString addTally(QStringView text, const dice::Faces &faces);
    // Takes back the last row, or the last tally line when the tally is entered.
    bool undo();
    void clear();

    // The rule's chances the entry shown is set against: for rows those of their very dice, for
    // a tally those of a run of the rule with "alle 3 Würfel" as chosen, or of III, IV, V in
    // that order.
    rules::Distribution exact(const dice::Faces &faces) const;
    // Rows kept from other dice than those given, said before the figures, which they spoil:
    // "Achtung: 1 Zeile passt nicht …", ending in a line break; empty when every row fits.
    QString misfits(const dice::Faces &faces) const;
    // The rows as a run of the rule records its throws, iteration 1, 2, …
    std::vector<runs::ThrowRecord> records(const dice::Faces &faces) const;
    // The numbers of the entry shown: "Klasse", and, given a seed, beside it "Simulation", as
    // many numbers from the generator seeded with it: for rows the same dice thrown again, for a
    // tally a run's throws. Its iterations are the numbers the class counted.
    Snapshot snapshot(const dice::Faces &faces, std::optional<quint64> seed) const;
    // The same with the record's own simulation seed.
    Snapshot snapshot(const dice::Faces &faces) const { return snapshot(faces, m_simulationSeed); }
    // "Verlauf" of the rows, as if a run had thrown them.
    void fillHistory(RunHistory &history, const dice::Faces &faces) const;

    // What is kept between starts, as lines of text, and read back: what cannot be read is
    // left out, so a damaged setting loses no more than its own lines.
    QStringList saved() const;
    void restore(const QStringList &lines);

private:
    runs::Kind m_rule = runs::Kind::Random0To99;
    bool m_alle3 = false;
    Entry m_entry = Entry::Rows;
    TallyDice m_tallyDice = TallyDice::AsRun;
    quint64 m_simulationSeed = 0;
    std::vector<ownthrows::Row> m_rows;
    std::vector<TallyLine> m_tally;
    // The kept lines of the rows and of the tally (saved()), made as they come.
    QStringList m_rowLines, m_tallyLines;
    // What undo takes back: rows and tally lines in the order they came.
    std::vector<Entry> m_added;
};

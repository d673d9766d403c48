#pragma once

#include "dice/dice.h"
#include "plot/series.h"

#include <QDateTime>
#include <QString>

// What the window shows at one moment, as one value: every view, file and printout reads one
// snapshot, so what it says of the figures (which chart or run, how far it got, the dice and
// "alle 3 Würfel" they were made with, the seed) belongs to those very figures.
struct Snapshot
{
    // OwnThrows: what a class threw with real dice, read by a random run's rule, beside the
    // same number of throws of the generator.
    enum class Kind { Nothing, Chart, RandomRun, Walk, OwnThrows };
    Kind kind = Kind::Nothing;
    QString caption; // the chart's or run's caption; empty for nothing
    Figures figures;
    dice::Faces faces = dice::kOwnFaces; // the faces the figures were made with
    bool alle3 = false;                  // and "alle 3 Würfel" as it was for them
    qint64 iterations = 0;               // a run's iterations so far
    quint64 seed = 0;                    // where the random throws started from
    // How a class chose the dice of the counts, where their rows do not say it (a tally).
    QString diceChoice;

    bool isEmpty() const { return kind == Kind::Nothing; }
    bool isRun() const
    {
        return kind == Kind::RandomRun || kind == Kind::Walk || kind == Kind::OwnThrows;
    }
    // Counts of chance, tested against the exact chances.
    bool isRandomRun() const { return kind == Kind::RandomRun || kind == Kind::OwnThrows; }
    bool isOwnThrows() const { return kind == Kind::OwnThrows; }
    // "Lauf „0 - 99“", "Diagramm „2 Würfel“" or "Leere Zeichenfläche".
    QString heading() const;
    // Where counts of a class come from: "eigene Würfe der Klasse, n = 120", and for a tally how
    // its dice were chosen; empty otherwise.
    QString origin() const;
    // "alle 3 Würfel: ja" or "… nein".
    QString diceMode() const;
};

// What a saved or printed picture and its figures show, so that nobody takes them for another:
// the snapshot they were made from and when.
struct Provenance
{
    Snapshot shown;
    QDateTime when;

    QString heading() const { return shown.heading(); }
    // One line under the picture: "90.001 Iterationen · Startwert 7 · alle 3 Würfel: nein ·
    // 13.12.2026 10:45", with the faces before the date when they are not the program's own.
    QString line() const;
};

#pragma once

#include "dice/faces.h"
#include "plot/series.h"
#include "report/provenance.h"
#include "rules/statistics.h"
#include "runs/runs.h"

#include <QString>
#include <QStringList>

// The figures of one bar as the window writes them, in German.
namespace figuretext {

// "7/729", in lowest terms
QString fraction(const rules::Fraction &f);

// A chart bar: "III + IV, Summe 10: 6 von 36 = 16,67 %".
QString chartBar(const Series &series, int value);
// A run bar, its counts so far against the run's exact chances:
// "0 - 99, Zahl 42: 871 von 90001 = 0,97 % (erwartet 7/729 = 0,96 %, also 864,2)".
QString runBar(const QString &run, const Series &series, int value);

// A share as a percentage with its count of the whole beside it, unreduced so that shares of
// the same whole read side by side: "47,22 % (17 von 36)".
QString percentOf(std::int64_t part, std::int64_t total);
// What "pari" means, for whoever reads a table of duels.
QString pariMeaning();
// Whether a duel's pair is listed: each pair once, III-IV, III-V, III-tw_9, IV-V, IV-tw_9 and
// V-tw_9, the special die first.
bool listsPair(const rules::Duel &duel);
// The columns of a table of duels, as the window shows it and the workbook begins it: the die,
// its opponent, wins, draws, losses, of how many, and the shares of wins and losses.
QStringList duelColumns();
// Who beats whom in these duels (every ordered pair, as rules::duels gives them), each pair
// once, and whether the relation goes round in a circle; if it does not, the dice in order of
// strength, as far as there is one.
QString duelVerdict(const std::vector<rules::Duel> &duels);

// The rule by which a run makes a number of its throws, in a sentence or two; empty for a
// caption that is no run's.
QString ruleText(const QString &runCaption);
// What a printed picture shows, in German sentences for its legend: what the bars count, what
// their colours and the axis mean, and the run's rule.
QString legend(const Snapshot &shown);

// "III", "IV", "V", or "tw_9" for the nine-valued die (0), as the program writes it.
inline QString dieText(int die)
{
    return QString::fromLatin1(dice::dieName(die));
}
// The faces of the three dice: "III 1 2 5 6 7 9 · IV 1 3 4 5 8 9 · V 2 3 4 6 7 8".
QString facesList(const dice::Faces &faces);
// "eigene Würfel: III 2 2 4 4 9 9 · IV 1 1 6 6 8 8 · V 3 3 5 5 7 7", or nothing for the program's
// own dice.
QString facesNote(const dice::Faces &faces);
// Dice that beat each other round in a circle, as rules::beatingCircle gives them: "III schlägt
// IV, IV schlägt V, V schlägt III".
QString circleSteps(const std::vector<int> &circle);

// One throw and its number: "III 5 · IV 8 · V 2 → 58", or "… → nicht gezählt" for a throw the
// run sets aside.
QString throwText(const runs::ThrowRecord &record);
// Why a rule gave its number, in a few words: "3. Wurf wie 1. Wurf: Zehner 0".
QString caseText(rules::Case why);
// The heading of the rule's case wherever throws are listed: "Fall".
QString caseHeading();

} // namespace figuretext

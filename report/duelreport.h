#pragma once

#include "report/sheets.h"
#include "report/spreadsheet.h"
#include "runs/duelrun.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

// Duels as people and programs read them: each duel in a line, how each pair stands, and the
// files of the tally and of every duel.
namespace duelreport {

// What the duels were: their settings, the seed the generator had when they started, and when
// they were saved.
struct Context
{
    duel::Settings settings;
    quint64 seed = 0;
    QDateTime when;
    int done = 0;        // duels carried out
    bool halted = false; // before all were done
};

// "III gegen IV"
QString seriesName(const duel::Pair &pair);
// What the duels of these settings are, as a page's heading: "Duell: III gegen IV, 2 Würfe je
// Seite", "Turnier: III gegen IV, IV gegen V, V gegen III, 1 Wurf je Seite".
QString heading(const duel::Settings &settings);
// "III 5 + 2 = 7": the values one side threw and, for more than one throw, their sum.
QString sideText(const duel::Side &side, int throws);
// "III" or "pari"
QString winnerText(const duel::Record &record);
// "Duell 12: III 5 + 2 = 7 gegen IV 3 + 8 = 11 – IV gewinnt." (or "– pari.")
QString recordText(const duel::Record &record);
// "III gegen IV: 58 gewonnen (58,00 %), 3 pari (3,00 %), 39 verloren (39,00 %) nach 100 Duellen;
// exakt gewinnt III 58,33 %."
QString standingText(const duel::Standing &standing);
// Who leads among the decided duels, by how much exactly, and after how many decided duels the
// lead shows: "III gewinnt exakt 17 : 16 der entschiedenen Duelle (51,52 %). Das 95-%-Band
// verlässt die 50 % erst nach 4.180 entschiedenen Duellen; bis dahin kann auch IV vorn liegen."
QString edgeText(const duel::Standing &standing);
// Which of III, IV, V beats which at this many throws of these faces, and whether they go round
// in a circle, in a sentence.
QString circleText(const dice::Faces &faces, int throws);
// For dice that go round in a circle: after how many decided duels a pair the circle shows, and
// for more than a lesson's duels, which dice show it sooner. Empty for dice without a circle.
QString circleDuelsText(const dice::Faces &faces, int throws);

// The tally as the CSV for programs: `series,value,count,probability`, per pair the first die,
// "pari" and the second die, the probability exact.
QByteArray countsCsv(const std::vector<duel::Standing> &standings);
// Every duel as the CSV for programs: `duel,die1,faces1,sum1,die2,faces2,sum2,winner`, the faces
// separated by blanks.
QByteArray traceHeader();
QByteArray traceRow(const duel::Record &record);

// A summary (the dice, the throws, the seed, the duels) and the tally per pair with the exact
// shares; with `records`, a sheet "Duelle" with each of them.
std::vector<spreadsheet::Sheet> sheets(const Context &context,
                                       const std::vector<duel::Standing> &standings,
                                       const std::vector<duel::Record> *records);
// The tally as a file of this type; the workbook and the German CSV carry the summary.
std::optional<QByteArray> countsFile(spreadsheet::Type type, const Context &context,
                                     const std::vector<duel::Standing> &standings, QString *error);
// Every duel as a file of this type.
std::optional<QByteArray> traceFile(spreadsheet::Type type, const Context &context,
                                    const std::vector<duel::Standing> &standings,
                                    const std::vector<duel::Record> &records, QString *error);

} // namespace duelreport

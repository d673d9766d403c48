#include "report/duelreport.h"

#include "report/exports.h"
#include "report/figuretext.h"
#include "report/numbers.h"
#include "rules/statistics.h"

#include <algorithm>
#include <numeric>

namespace duelreport {

using spreadsheet::Cell;
using spreadsheet::Sheet;

namespace {

// About what a class throws in a lesson, per pair.
constexpr std::int64_t kLessonDuels = 1000;

QString duelsText(std::int64_t n)
{
    return n == 1 ? QStringLiteral("1 Duell")
                  : QStringLiteral("%1 Duellen").arg(numbers::grouped(n));
}

QString valuesText(const duel::Side &side, int throws, const QString &separator)
{
    QStringList values;
    for (int t = 0; t < throws; ++t)
        values << QString::number(side.values[std::size_t(t)]);
    return values.join(separator);
}

// The duels of III, IV and V against each other, the nine-valued die left out.
std::vector<rules::Duel> specialDuels(const dice::Faces &faces, int throws)
{
    std::vector<rules::Duel> all = rules::duels(faces, throws);
    std::erase_if(all, [](const rules::Duel &d) {
        return d.die == dice::kNineValued || d.opponent == dice::kNineValued;
    });
    return all;
}

} // namespace

QString seriesName(const duel::Pair &pair)
{
    return QStringLiteral("%1 gegen %2")
        .arg(figuretext::dieText(pair.first), figuretext::dieText(pair.second));
}

QString heading(const duel::Settings &settings)
{
    QStringList pairs;
    for (const duel::Pair &pair : settings.pairs)
        pairs << seriesName(pair);
    const int throws = settings.throws;
    return QStringLiteral("%1 %2, %3 je Seite")
        .arg(settings.pairs.size() > 1 ? QStringLiteral("Turnier:") : QStringLiteral("Duell:"),
             pairs.join(QStringLiteral(", ")),
             throws == 1 ? QStringLiteral("1 Wurf") : QStringLiteral("%1 Würfe").arg(throws));
}

QString sideText(const duel::Side &side, int throws)
{
    const QString die = figuretext::dieText(side.die);
    if (throws <= 1)
        return die + QLatin1Char(' ') + QString::number(side.values[0]);
    return QStringLiteral("%1 %2 = %3")
        .arg(die, valuesText(side, throws, QStringLiteral(" + ")))
        .arg(side.sum);
}

QString winnerText(const duel::Record &record)
{
    const int winner = record.winner();
    return winner == 0 ? QStringLiteral("pari")
                       : figuretext::dieText(winner > 0 ? record.first.die : record.second.die);
}

QString recordText(const duel::Record &record)
{
    const QString verdict = record.winner() == 0
                                ? QStringLiteral("pari")
                                : QStringLiteral("%1 gewinnt").arg(winnerText(record));
    return QStringLiteral("Duell %1: %2 gegen %3 – %4.")
        .arg(numbers::grouped(record.duel), sideText(record.first, record.throws),
             sideText(record.second, record.throws), verdict);
}

QString standingText(const duel::Standing &standing)
{
    const rules::Tally &t = standing.tally;
    const std::int64_t n = t.total();
    const auto share = [n](std::int64_t part) {
        return numbers::percent(n ? double(part) / double(n) : 0.0);
    };
    return QStringLiteral("%1: %2 gewonnen (%3), %4 pari (%5), %6 verloren (%7) nach %8; exakt "
                          "gewinnt %9 %10.")
        .arg(seriesName(standing.pair), numbers::grouped(t.wins), share(t.wins),
             numbers::grouped(t.draws), share(t.draws), numbers::grouped(t.losses), share(t.losses),
             duelsText(n), figuretext::dieText(standing.pair.first))
        .arg(numbers::percent(standing.exactShare()));
}

QString edgeText(const duel::Standing &standing)
{
    const std::int64_t w = standing.exact.wins, l = standing.exact.losses;
    const QString first = figuretext::dieText(standing.pair.first),
                  second = figuretext::dieText(standing.pair.second);
    if (w == l)
        return QStringLiteral("%1 und %2 sind gleich stark: Auf Dauer gewinnt jeder die Hälfte der "
                              "entschiedenen Duelle, und wer vorn liegt, liegt dort durch Zufall.")
            .arg(first, second);
    const bool firstLeads = w > l;
    const QString leader = firstLeads ? first : second, other = firstLeads ? second : first;
    const std::int64_t more = std::max(w, l), fewer = std::min(w, l);
    if (fewer == 0)
        return QStringLiteral("%1 gewinnt jedes entschiedene Duell.").arg(leader);
    const std::int64_t common = std::gcd(more, fewer);
    return QStringLiteral("%1 gewinnt exakt %2 : %3 der entschiedenen Duelle (%4). Das "
                          "95-%-Band verlässt die 50 % erst nach %5 entschiedenen Duellen; bis "
                          "dahin kann auch %6 vorn liegen.")
        .arg(leader, numbers::grouped(more / common), numbers::grouped(fewer / common),
             numbers::percent(double(more) / double(more + fewer)),
             numbers::grouped(*rules::decidedDuelsToShow(w, l)), other);
}

QString circleDuelsText(const dice::Faces &faces, int throws)
{
    const std::vector<rules::Duel> duels = specialDuels(faces, throws);
    if (!rules::beatingCircle(duels))
        return {};
    // The circle shows once the band of its weakest edge has left 50 %.
    std::int64_t needed = 0;
    for (const rules::Duel &d : duels)
        if (d.die < d.opponent)
            needed = std::max(needed, rules::decidedDuelsToShow(d.wins, d.losses).value_or(0));
    QString text = QStringLiteral("Der Kreis zeigt sich nach %1 entschiedenen Duellen je Paar.")
                       .arg(numbers::grouped(needed));
    if (needed > kLessonDuels)
        text +=
            QStringLiteral(" Schneller zeigen ihn Würfel mit größerem Vorsprung, etwa „Kreis zu "
                           "5/9“ unter „Eigene Würfel“: nach 308 je Paar bei 1 Wurf.");
    return text;
}

QString circleText(const dice::Faces &faces, int throws)
{
    const std::vector<rules::Duel> duels = specialDuels(faces, throws);
    QStringList beats;
    for (const rules::Duel &d : duels) {
        if (d.die > d.opponent)
            continue;
        const QString a = figuretext::dieText(d.die), b = figuretext::dieText(d.opponent);
        if (d.wins > d.losses)
            beats << QStringLiteral("%1 schlägt %2").arg(a, b);
        else if (d.wins < d.losses)
            beats << QStringLiteral("%1 schlägt %2").arg(b, a);
        else
            beats << QStringLiteral("%1 und %2 sind gleich stark").arg(a, b);
    }
    const QString at = QStringLiteral("Bei %1").arg(
        throws == 1 ? QStringLiteral("1 Wurf") : QStringLiteral("%1 Würfen").arg(throws));
    if (const auto circle = rules::beatingCircle(duels))
        return QStringLiteral("%1 geht es im Kreis: %2. Keiner der drei ist der beste.")
            .arg(at, figuretext::circleSteps(*circle));
    return QStringLiteral("%1 geht es nicht im Kreis: %2.")
        .arg(at, beats.join(QStringLiteral(", ")));
}

QByteArray countsCsv(const std::vector<duel::Standing> &standings)
{
    QByteArray out = "series,value,count,probability\n";
    for (const duel::Standing &s : standings) {
        const QByteArray name = exports::csvField(seriesName(s.pair));
        const double total = double(s.exact.total());
        const auto row = [&](const QString &value, std::int64_t count, std::int64_t ways) {
            out += name + ',' + exports::csvField(value) + ',' +
                   QByteArray::number(qlonglong(count)) + ',' +
                   QByteArray::number(total > 0 ? double(ways) / total : 0.0, 'g', 15) + '\n';
        };
        row(figuretext::dieText(s.pair.first), s.tally.wins, s.exact.wins);
        row(QStringLiteral("pari"), s.tally.draws, s.exact.draws);
        row(figuretext::dieText(s.pair.second), s.tally.losses, s.exact.losses);
    }
    return out;
}

QByteArray traceHeader()
{
    return "duel,die1,faces1,sum1,die2,faces2,sum2,winner\n";
}

QByteArray traceRow(const duel::Record &record)
{
    const QString space = QStringLiteral(" ");
    return QByteArray::number(record.duel) + ',' + figuretext::dieText(record.first.die).toUtf8() +
           ',' + valuesText(record.first, record.throws, space).toUtf8() + ',' +
           QByteArray::number(record.first.sum) + ',' +
           figuretext::dieText(record.second.die).toUtf8() + ',' +
           valuesText(record.second, record.throws, space).toUtf8() + ',' +
           QByteArray::number(record.second.sum) + ',' + winnerText(record).toUtf8() + '\n';
}

std::vector<Sheet> sheets(const Context &context, const std::vector<duel::Standing> &standings,
                          const std::vector<duel::Record> *records)
{
    const duel::Settings &settings = context.settings;
    Sheet summary{QStringLiteral("Zusammenfassung"), {}, {}};
    summary.addHeading({QStringLiteral("Tarvo'sche Würfel")});
    QStringList pairs;
    for (const duel::Pair &pair : settings.pairs)
        pairs << seriesName(pair);
    summary.addRow({Cell::ofText(QStringLiteral("Inhalt")),
                    Cell::ofText((settings.pairs.size() > 1 ? QStringLiteral("Turnier: ")
                                                            : QStringLiteral("Duell: ")) +
                                 pairs.join(QStringLiteral(", ")))});
    summary.addRow(
        {Cell::ofText(QStringLiteral("Würfe je Seite")), Cell::ofInteger(settings.throws)});
    summary.addRow({Cell::ofText(QStringLiteral("Duelle")), Cell::ofInteger(context.done)});
    if (context.halted)
        summary.addRow({Cell::ofText(QStringLiteral("angehalten")),
                        Cell::ofText(QStringLiteral("nach %1 von %2 Duellen")
                                         .arg(numbers::grouped(context.done),
                                              numbers::grouped(settings.total())))});
    // A seed has more digits than a spreadsheet's number keeps.
    summary.addRow(
        {Cell::ofText(QStringLiteral("Startwert")), Cell::ofText(QString::number(context.seed))});
    if (settings.faces != dice::kOwnFaces)
        summary.addRow({Cell::ofText(QStringLiteral("eigene Würfel")),
                        Cell::ofText(figuretext::facesList(settings.faces))});
    summary.addRow(
        {Cell::ofText(QStringLiteral("Stand")), Cell::ofText(numbers::dateTime(context.when))});
    summary.addRow({});
    summary.addHeading({QStringLiteral("Paar"), QStringLiteral("gewonnen"), QStringLiteral("pari"),
                        QStringLiteral("verloren"), QStringLiteral("Duelle"),
                        QStringLiteral("Anteil gewonnen"), QStringLiteral("exakt"),
                        QStringLiteral("95-%-Band von"), QStringLiteral("bis")});
    for (const duel::Standing &s : standings) {
        const std::int64_t n = s.tally.total();
        const double p = s.exactShare(), half = s.bandHalfWidth(int(n));
        summary.addRow(
            {Cell::ofText(seriesName(s.pair)), Cell::ofInteger(s.tally.wins),
             Cell::ofInteger(s.tally.draws), Cell::ofInteger(s.tally.losses), Cell::ofInteger(n),
             n ? Cell::ofPercent(double(s.tally.wins) / double(n)) : Cell{}, Cell::ofPercent(p),
             Cell::ofPercent(std::max(0.0, p - half)), Cell::ofPercent(std::min(1.0, p + half))});
    }
    summary.addRow({});
    summary.addRow({Cell::ofText(circleText(settings.faces, settings.throws))});
    summary.addRow({Cell::ofText(figuretext::pariMeaning())});
    std::vector<Sheet> result{summary};
    if (records) {
        Sheet rows{QStringLiteral("Duelle"), {}, {}};
        rows.addHeading({QStringLiteral("Duell"), QStringLiteral("Würfel 1"),
                         QStringLiteral("Augen 1"), QStringLiteral("Summe 1"),
                         QStringLiteral("Würfel 2"), QStringLiteral("Augen 2"),
                         QStringLiteral("Summe 2"), QStringLiteral("Sieger")});
        const QString space = QStringLiteral(" ");
        for (const duel::Record &r : *records)
            rows.addRow({Cell::ofInteger(r.duel), Cell::ofText(figuretext::dieText(r.first.die)),
                         Cell::ofText(valuesText(r.first, r.throws, space)),
                         Cell::ofInteger(r.first.sum),
                         Cell::ofText(figuretext::dieText(r.second.die)),
                         Cell::ofText(valuesText(r.second, r.throws, space)),
                         Cell::ofInteger(r.second.sum), Cell::ofText(winnerText(r))});
        result.push_back(rows);
    }
    return result;
}

namespace {

std::optional<QByteArray> sheetsFile(spreadsheet::Type type, const Context &context,
                                     const std::vector<duel::Standing> &standings,
                                     const std::vector<duel::Record> *records, QString *error)
{
    const std::vector<Sheet> all = sheets(context, standings, records);
    if (type == spreadsheet::Type::SpreadsheetCsv)
        return spreadsheet::csv(all);
    QStringList pairs;
    for (const duel::Pair &pair : context.settings.pairs)
        pairs << seriesName(pair);
    return spreadsheet::workbook(all, QStringLiteral("Duelle: ") + pairs.join(QStringLiteral(", ")),
                                 figuretext::facesNote(context.settings.faces), error);
}

} // namespace

std::optional<QByteArray> countsFile(spreadsheet::Type type, const Context &context,
                                     const std::vector<duel::Standing> &standings, QString *error)
{
    if (type == spreadsheet::Type::MachineCsv)
        return countsCsv(standings);
    return sheetsFile(type, context, standings, nullptr, error);
}

std::optional<QByteArray> traceFile(spreadsheet::Type type, const Context &context,
                                    const std::vector<duel::Standing> &standings,
                                    const std::vector<duel::Record> &records, QString *error)
{
    if (type == spreadsheet::Type::MachineCsv) {
        QByteArray out = traceHeader();
        for (const duel::Record &r : records)
            out += traceRow(r);
        return out;
    }
    return sheetsFile(type, context, standings, &records, error);
}

} // namespace duelreport

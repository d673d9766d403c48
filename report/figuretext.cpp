#include "report/figuretext.h"

#include "dice/dice.h"
#include "dice/faces.h"
#include "report/numbers.h"
#include "rules/statistics.h"

#include <QStringList>

namespace figuretext {

namespace {

double share(std::int64_t count, std::int64_t total)
{
    return total ? double(count) / double(total) : 0.0;
}

} // namespace

QString fraction(const rules::Fraction &f)
{
    const rules::Fraction r = f.reduced();
    if (r.num == 0)
        return QStringLiteral("0");
    return QStringLiteral("%1/%2").arg(r.num).arg(r.den);
}

QString chartBar(const Series &series, int value)
{
    const std::int64_t count = series.count(value);
    const std::int64_t total = series.exact.total;
    return QStringLiteral("%1, %2: %3 von %4 = %5")
        .arg(series.label, series.valueName(value))
        .arg(count)
        .arg(total)
        .arg(numbers::percent(share(count, total)));
}

QString runBar(const QString &run, const Series &series, int value)
{
    const std::int64_t count = series.count(value);
    const std::int64_t counted = series.total();
    const rules::Fraction chance = series.exact.probability(value);
    return QStringLiteral("%1, %2: %3 von %4 = %5 (erwartet %6 = %7, also %8)")
        .arg(run, series.valueName(value))
        .arg(count)
        .arg(counted)
        .arg(numbers::percent(share(count, counted)), fraction(chance),
             numbers::percent(chance.value()),
             numbers::decimal(chance.value() * double(counted), 1));
}

QString facesList(const dice::Faces &faces)
{
    QStringList names;
    for (int d = 1; d <= dice::kDieCount; ++d)
        names << dieText(d) + QLatin1Char(' ') +
                     QString::fromStdString(dice::dieText(faces.dice[std::size_t(d - 1)]));
    return names.join(QStringLiteral(" · "));
}

QString facesNote(const dice::Faces &faces)
{
    if (faces == dice::kOwnFaces)
        return {};
    return QStringLiteral("eigene Würfel: ") + facesList(faces);
}

QString throwText(const runs::ThrowRecord &record)
{
    QStringList throws;
    for (int i = 1; i <= record.throws; ++i)
        throws << dieText(record.drawn.die[std::size_t(i)]) + QLatin1Char(' ') +
                      QString::number(record.values[std::size_t(i)]);
    const QString number =
        record.counted ? QString::number(record.reading.number) : QStringLiteral("nicht gezählt");
    return throws.join(QStringLiteral(" · ")) + QStringLiteral(" → ") + number;
}

QString caseText(rules::Case why)
{
    using rules::Case;
    switch (why) {
    case Case::Plain:
        return QStringLiteral("Ziffern der Reihe nach");
    case Case::NineFirst:
        return QStringLiteral("9 zuerst: 2. Wurf gibt die Zehner");
    case Case::TwoNines:
        return QStringLiteral("zwei Neunen: 0");
    case Case::EightFirst:
        return QStringLiteral("8 zuerst: keine Zehner, 2. Wurf gibt die Einer");
    case Case::AllAlike:
        return QStringLiteral("drei gleiche: 0");
    case Case::ThirdLikeFirst:
        return QStringLiteral("3. Wurf wie 1. Wurf: Zehner 0");
    case Case::ThirdLikeSecond:
        return QStringLiteral("3. Wurf wie 2. Wurf: Einer 0");
    case Case::NineSecond:
        return QStringLiteral("9 als 2. Wurf: 3. Wurf gibt die Zehner");
    case Case::EightLeads:
        return QStringLiteral("8 zuerst: 2. Wurf gibt die Hunderter");
    case Case::NineLeads:
        return QStringLiteral("9 zuerst: 2. Wurf gibt die Hunderter");
    }
    return {};
}

QString percentAndFraction(std::int64_t part, std::int64_t total)
{
    return QStringLiteral("%1 (%2)").arg(numbers::percent(double(part) / double(total)),
                                         fraction({part, total}));
}

QStringList duelColumns()
{
    return {QStringLiteral("Würfel"),           QStringLiteral("gegen"),
            QStringLiteral("gewinnt"),          QStringLiteral("pari"),
            QStringLiteral("verliert"),         QStringLiteral("von"),
            QStringLiteral("gewinnt (Anteil)"), QStringLiteral("verliert (Anteil)")};
}

QString duelVerdict(const std::vector<rules::Duel> &duels)
{
    QStringList lines;
    for (const rules::Duel &d : duels) {
        // Each pair once: III-IV, III-V, III-tw_9, IV-V, IV-tw_9, V-tw_9.
        if (d.die == dice::kNineValued || (d.opponent != dice::kNineValued && d.opponent < d.die))
            continue;
        const QString a = figuretext::dieText(d.die), b = figuretext::dieText(d.opponent);
        if (d.wins > d.losses)
            lines << QStringLiteral("%1 schlägt %2: %3 gegen %4.")
                         .arg(a, b, percentAndFraction(d.wins, d.total()),
                              percentAndFraction(d.losses, d.total()));
        else if (d.wins < d.losses)
            lines << QStringLiteral("%2 schlägt %1: %3 gegen %4.")
                         .arg(a, b, percentAndFraction(d.losses, d.total()),
                              percentAndFraction(d.wins, d.total()));
        else
            lines << QStringLiteral("%1 und %2 sind gleich stark.").arg(a, b);
    }
    if (const auto circle = rules::beatingCircle(duels)) {
        QStringList steps;
        for (std::size_t i = 0; i < circle->size(); ++i)
            steps << QStringLiteral("%1 schlägt %2")
                         .arg(figuretext::dieText((*circle)[i]),
                              figuretext::dieText((*circle)[(i + 1) % circle->size()]));
        lines << QStringLiteral("Die Beziehung geht im Kreis: %1. Keiner der Würfel ist der "
                                "beste.")
                     .arg(steps.join(QStringLiteral(", ")));
    } else {
        lines << QStringLiteral("Die Beziehung geht nicht im Kreis: die Würfel lassen sich der "
                                "Stärke nach ordnen.");
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace figuretext

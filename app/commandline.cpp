/*
 * Reads the command line into a CommandLine or gives one German sentence that says why it cannot.
 * Qt's parser does the splitting; after that each option is converted and checked, then the
 * options against each other, and last the output paths against one another. The first problem
 * found ends the parse, so the order of the checks decides which message the user sees. Several
 * checks read fields set further up, such as result.duel, and so cannot move above them. Apart
 * from looking up what the paths refer to, nothing is opened or written here.
 */
#include "app/commandline.h"

#include "dice/faces.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <optional>
#include <tuple>

namespace {

// An option as the user wrote it: one letter after one dash, a word after two.
QString spelt(const QString &name)
{
    // Names come without dashes: "h" becomes "-h" and "seed" becomes "--seed".
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// The parser's complaint in German. Qt writes it in English, with the option in quotes.
QString germanParseError(const QCommandLineParser &parser)
{
    // Unknown options are asked for first because the parser hands them over as a list, which
    // needs no reading of its English text.
    const QStringList unknown = parser.unknownOptionNames();
    if (unknown.size() == 1)
        return QStringLiteral("unbekannte Option „%1“ (siehe --help).").arg(spelt(unknown[0]));
    if (unknown.size() > 1) {
        QStringList names;
        for (const QString &name : unknown)
            names << QStringLiteral("„%1“").arg(spelt(name));
        return QStringLiteral("unbekannte Optionen %1 (siehe --help).")
            .arg(names.join(QStringLiteral(", ")));
    }
    const QString text = parser.errorText();
    // Cuts out what stands between the first and the last quote. In "Missing value after
    // '--seed'." they are at 20 and 27, so 27 - 20 - 1 = 6 characters are taken from 21: "--seed".
    // Without a pair of quotes the whole text is kept.
    const qsizetype open = text.indexOf(QLatin1Char('\'')),
                    close = text.lastIndexOf(QLatin1Char('\''));
    const QString option = open >= 0 && close > open ? text.mid(open + 1, close - open - 1) : text;
    if (text.startsWith(QLatin1String("Missing value")))
        return QStringLiteral("„%1“ braucht einen Wert (siehe --help).").arg(option);
    if (text.startsWith(QLatin1String("Unexpected value")))
        return QStringLiteral("„%1“ nimmt keinen Wert an (siehe --help).").arg(option);
    // A complaint with another wording is passed on as Qt wrote it, so the reason is not lost.
    return QStringLiteral("die Befehlszeile lässt sich nicht lesen: %1").arg(text);
}

} // namespace

std::optional<CommandLine> parseCommandLine(const QStringList &arguments, QString *error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Tarvo'sche Würfel: Verteilungen und Läufe der Würfel III, IV und V.\n"
        "Mit --press werden Knöpfe der Reihe nach gedrückt, jeder bis zum Ende seines Laufs,\n"
        "danach endet das Programm. Eine Ausgabedatei darf - oder /dev/stdout sein\n"
        "(Standardausgabe).\n\n"
        "Spalten der CSV-Dateien:\n"
        "  --counts  series,value,count,probability\n"
        "  --duels   throws,die,opponent,wins,draws,losses,total\n"
        "  --trace   iteration,die1,face1,die2,face2,die3,face3,number,counted\n"
        "mit --duel:\n"
        "  --counts  series,value,count,probability\n"
        "  --trace   duel,die1,faces1,sum1,die2,faces2,sum2,winner\n"
        "mit --own-throws wie bei einem Lauf.\n\n"
        "Exit-Status: 0 fertig; 2 falsche Eingabe oder eine Datei, die sich nicht schreiben "
        "lässt\n(auch eine Standardausgabe, die nichts mehr annimmt); 3 unterbrochen: das "
        "Fenster wurde\ngeschlossen, ein Lauf angehalten oder ein Knopf dazwischen gedrückt; 4 "
        "keine Anzeige\nmöglich; 5 die Verbindung zur Anzeige ging verloren."));
    // Qt's own help and version options and its messages are English: these are the program's.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Help and version are ordinary flags here: parsing records them in the result, and printing
    // is left to the caller.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Diese Hilfe zeigen."));
    const QCommandLineOption helpAll(QStringLiteral("help-all"),
                                     QStringLiteral("Diese Hilfe zeigen (wie --help)."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Die Version zeigen."));
    const QCommandLineOption headless(QStringLiteral("headless"),
                                      QStringLiteral("Kein Fenster zeigen (keine Anzeige nötig)."));
    // A value name as the last argument makes an option take a value. The ones above have none and
    // are flags, so --headless=1 is refused as an unexpected value.
    const QCommandLineOption seed(
        QStringLiteral("seed"),
        QStringLiteral("Zufallswürfe mit diesem Startwert wiederholbar machen."),
        QStringLiteral("N"));
    const QCommandLineOption offset(QStringLiteral("offset"),
                                    QStringLiteral("Diesen Text vor dem ersten Druck in das "
                                                   "Offset-Feld (txt_10_90_offs) schreiben."),
                                    QStringLiteral("TEXT"));
    const QCommandLineOption faces(
        QStringLiteral("dice"),
        QStringLiteral("Eigene Würfel: je sechs Zahlen von 1 bis 9 für III, IV und V, getrennt "
                       "durch /, etwa \"1 2 5 6 7 9/1 3 4 5 8 9/2 3 4 6 7 8\"; gilt für alle "
                       "Diagramme, Läufe und --duels."),
        QStringLiteral("III/IV/V"));
    const QCommandLineOption press(QStringLiteral("press"),
                                   QStringLiteral("Den Knopf mit dieser Aufschrift oder diesem "
                                                  "Namen drücken (mehrmals möglich)."),
                                   QStringLiteral("AUFSCHRIFT"));
    const QCommandLineOption stopAfter(
        QStringLiteral("stop-after"),
        QStringLiteral("Jeden Lauf mit Zufallswürfen nach so vielen Würfen anhalten, wie es "
                       "„halt“ in dem Moment täte (wie „Anhalten nach“ im Fenster); mit --duel "
                       "die Zahl der Duelle."),
        QStringLiteral("N"));
    const QCommandLineOption duel(
        QStringLiteral("duel"),
        QStringLiteral("Zwei Würfel gegeneinander werfen statt Knöpfe zu drücken, etwa "
                       "\"III:IV\" (III, IV, V oder tw_9); --stop-after gibt die Zahl der "
                       "Duelle (sonst 1000), --counts den Stand, --trace jedes Duell."),
        QStringLiteral("WÜRFEL:WÜRFEL"));
    const QCommandLineOption throws(
        QStringLiteral("throws"),
        QStringLiteral("Beim Duell wirft jede Seite so oft und zählt die Augensumme, 1 bis 3 "
                       "(sonst 1)."),
        QStringLiteral("N"));
    const QCommandLineOption image(
        QStringLiteral("image"),
        QStringLiteral("Die Zeichenfläche am Ende speichern, als PNG, SVG oder PDF-Seite nach "
                       "der Endung."),
        QStringLiteral("DATEI.png|DATEI.svg|DATEI.pdf"));
    const QCommandLineOption scale(
        QStringLiteral("scale"),
        QStringLiteral("Das Bild von --image so viel mal größer zeichnen, von 1 bis 4 (etwa 2 "
                       "oder 1,5): Linien und Schrift bleiben scharf."),
        QStringLiteral("F"));
    const QCommandLineOption counts(QStringLiteral("counts"),
                                    QStringLiteral("Die Zahlen des letzten Diagramms oder Laufs "
                                                   "als CSV schreiben (Spalten oben), als "
                                                   "Excel-Arbeitsmappe für .xlsx."),
                                    QStringLiteral("DATEI.csv|DATEI.xlsx"));
    const QCommandLineOption duels(
        QStringLiteral("duels"),
        QStringLiteral("Wer schlägt wen? für 1, 2 und 3 Würfe als CSV schreiben (Spalten "
                       "oben), als Excel-Arbeitsmappe für .xlsx; braucht kein --press."),
        QStringLiteral("DATEI.csv|DATEI.xlsx"));
    const QCommandLineOption trace(
        QStringLiteral("trace"),
        QStringLiteral("Jeden Wurf des letzten Laufs als CSV schreiben, während er läuft "
                       "(Spalten oben), als Excel-Arbeitsmappe für .xlsx (deutsche Spalten, mit "
                       "dem Fall der Regel); der letzte Knopf muss ein Lauf mit Zufallswürfen "
                       "sein."),
        QStringLiteral("DATEI.csv|DATEI.xlsx"));
    const QCommandLineOption ownThrows(
        QStringLiteral("own-throws"),
        QStringLiteral("Die Würfe einer Klasse lesen statt Knöpfe zu drücken: eine Spur des "
                       "Programms (jede ihrer drei Formen) oder eine CSV mit Zeilen "
                       "\"III,5,IV,3,V,8\"; --counts schreibt ihre Zahlen, --trace ihre Würfe "
                       "mit Zahl und Fall. Braucht --rule."),
        QStringLiteral("DATEI"));
    const QCommandLineOption rule(
        QStringLiteral("rule"),
        QStringLiteral("Die Regel, nach der --own-throws die Würfe liest: „0 - 80“, „10 - 90“, "
                       "„0 - 90“ oder „0 - 99“."),
        QStringLiteral("AUFSCHRIFT"));
    const QCommandLineOption netsOption(
        QStringLiteral("nets"),
        QStringLiteral("Die Würfelnetze der Würfel III, IV und V (mit --dice die eigenen) als "
                       "PDF-Seite A4 schreiben, zum Ausschneiden und Kleben; braucht kein "
                       "--press."),
        QStringLiteral("DATEI.pdf"));
    const QCommandLineOption compare(
        QStringLiteral("compare"),
        QStringLiteral("Die Balken des zuletzt gedrückten Laufs mit Zufallswürfen nach 10, 100, "
                       "1.000 und 10.000 Würfen nebeneinander als PDF-Seite schreiben, als Anteile "
                       "auf einer Achse mit den exakten Wahrscheinlichkeiten."),
        QStringLiteral("DATEI.pdf"));
    // An option left out of this list would be reported as unknown. The help text shows them in
    // this order.
    parser.addOptions({help,  helpAll,   version,   headless, seed,       offset, faces,
                       press, stopAfter, duel,      throws,   image,      scale,  counts,
                       duels, trace,     ownThrows, rule,     netsOption, compare});

    // parse() reports failure and returns, where process() would print Qt's message and end the
    // program. It takes the first entry of the list for the program name and skips it.
    if (!parser.parse(arguments)) {
        *error = germanParseError(parser);
        return std::nullopt;
    }
    // Every input is given through an option, so a stray word, say a file name whose option was
    // forgotten, is refused instead of being ignored.
    if (!parser.positionalArguments().isEmpty()) {
        *error =
            QStringLiteral("Unerwartetes Argument: %1").arg(parser.positionalArguments().first());
        return std::nullopt;
    }

    // An option of one value given twice would leave the first silently unused.
    for (const QCommandLineOption *single : {&seed, &offset, &scale, &throws, &stopAfter}) {
        // values() holds every occurrence, while value() would give the last. --dice, --duel,
        // --own-throws, --rule and the outputs are counted further down with messages of their
        // own; --press is meant to be repeated.
        if (parser.values(*single).size() > 1) {
            *error = QStringLiteral("--%1 ist mehrmals angegeben; es gilt ein Wert.")
                         .arg(single->names().constFirst());
            return std::nullopt;
        }
    }
    // The offset box is read by "10-90-Allgem." alone; a duel or a class's throws never read it.
    if (parser.isSet(offset) && (parser.isSet(duel) || parser.isSet(ownThrows))) {
        *error = QStringLiteral("--offset gilt dem Feld neben „10-90-Allgem.“; %1 liest es nicht.")
                     .arg(parser.isSet(duel) ? QStringLiteral("--duel")
                                             : QStringLiteral("--own-throws"));
        return std::nullopt;
    }

    CommandLine result;
    // Setting this does not cut the parse short: the checks below still run, and a wrong value
    // beside --help is reported as an error.
    result.showHelp = parser.isSet(help) || parser.isSet(helpAll);
    result.showVersion = parser.isSet(version);
    // Qt's fixed English words are swapped in the finished text. Where a phrase does not occur,
    // replace() changes nothing and the rest still reads correctly.
    result.helpText =
        parser.helpText()
            .replace(QStringLiteral("<executable_name>"), QStringLiteral("tarvo-wuerfel"))
            .replace(QStringLiteral("Usage: "), QStringLiteral("Aufruf: "))
            .replace(QStringLiteral("[options]"), QStringLiteral("[Optionen]"))
            .replace(QStringLiteral("\nOptions:\n"), QStringLiteral("\nOptionen:\n"));
    result.headless = parser.isSet(headless);
    if (parser.isSet(seed)) {
        bool ok = false;
        // Surrounding blanks are allowed. The number must fit 64 bits without a sign:
        // 18446744073709551615 is the highest, and one more clears ok like any text that is no
        // number.
        result.seed = parser.value(seed).trimmed().toULongLong(&ok);
        if (!ok) {
            *error = QStringLiteral("--seed erwartet eine ganze Zahl ab 0, nicht „%1“.")
                         .arg(parser.value(seed));
            return std::nullopt;
        }
    }
    if (parser.isSet(offset)) {
        // Assigned even when the text is empty, so an empty --offset differs from none at all: the
        // optional has a value in the one case and not in the other.
        result.offset = parser.value(offset);
        // The box holds no more; cut, the text would be read as a different one.
        if (result.offset->size() > kOffsetBoxLength) {
            *error = QStringLiteral("--offset: der Text ist %1 Zeichen lang, das Feld fasst "
                                    "höchstens %2.")
                         .arg(result.offset->size())
                         .arg(kOffsetBoxLength);
            return std::nullopt;
        }
    }
    if (parser.isSet(faces)) {
        if (parser.values(faces).size() > 1) {
            *error = QStringLiteral("--dice ist mehrmals angegeben; es gilt ein Satz Würfel.");
            // Taking the last of two sets would run everything with dice the user may not have
            // meant.
            return std::nullopt;
        }
        // The reader returns either a value or a problem in words, and the problem is put behind
        // the text as it was typed.
        const dice::Read<dice::Faces> read = dice::readFaces(parser.value(faces).toStdString());
        if (!read.value) {
            *error = QStringLiteral("--dice „%1“: %2")
                         .arg(parser.value(faces), QString::fromStdString(read.problem));
            return std::nullopt;
        }
        result.faces = read.value;
    }
    if (parser.isSet(scale)) {
        bool ok = false;
        const double factor = QString(parser.value(scale))
                                  .replace(QLatin1Char(','), QLatin1Char('.'))
                                  .trimmed()
                                  .toDouble(&ok);
        if (!ok || !(factor >= 1.0 && factor <= 4.0)) {
            *error = QStringLiteral("--scale erwartet eine Zahl von 1 bis 4, nicht „%1“.")
                         .arg(parser.value(scale));
            return std::nullopt;
        }
        if (!parser.isSet(image)) {
            *error = QStringLiteral("--scale gilt dem Bild und braucht --image.");
            return std::nullopt;
        }
        // SVG and PDF stay vectors at any size: a factor would change nothing.
        const QString suffix = QFileInfo(parser.value(image)).suffix().toLower();
        // Any other ending passes here, and so does "-", which has none and is written as PNG.
        // Endings that are no picture format are refused later by Batch::prepare().
        if (suffix == QLatin1String("svg") || suffix == QLatin1String("pdf")) {
            *error = QStringLiteral("--scale gilt nur einem PNG-Bild; SVG und PDF sind Vektoren "
                                    "und lassen sich ohnehin beliebig groß zeigen.");
            return std::nullopt;
        }
        // Kept as whole hundredths, so 1,333 becomes 133; Batch::finish() divides by 100 again.
        // The accepted range gives 100 to 400.
        result.imageZoom = qRound(factor * 100);
    }
    if (parser.isSet(duel)) {
        if (parser.values(duel).size() > 1) {
            *error = QStringLiteral("--duel ist mehrmals angegeben; es gilt ein Duell.");
            return std::nullopt;
        }
        if (parser.isSet(press)) {
            *error = QStringLiteral("--duel wirft zwei Würfel gegeneinander und verträgt kein "
                                    "--press.");
            return std::nullopt;
        }
        // "III:IV" gives two names. "III" gives one and "III:IV:V" three, and in both cases the
        // numbers below stay empty and lead to the same message as an unknown die.
        const QStringList names = parser.value(duel).split(QLatin1Char(':'));
        std::optional<int> first, second;
        if (names.size() == 2) {
            first = dice::dieNumber(names[0].trimmed().toStdString());
            second = dice::dieNumber(names[1].trimmed().toStdString());
        }
        if (!first || !second) {
            *error = QStringLiteral("--duel „%1“: erwartet zwei der Würfel III, IV, V und tw_9, "
                                    "getrennt durch einen Doppelpunkt, etwa \"III:IV\".")
                         .arg(parser.value(duel));
            return std::nullopt;
        }
        // Compares the dice numbers and not the typed texts, so "III: III" is caught despite the
        // blank.
        if (*first == *second) {
            *error = QStringLiteral("--duel „%1“: ein Würfel kann nicht gegen sich selbst "
                                    "antreten; es braucht zwei verschiedene.")
                         .arg(parser.value(duel));
            return std::nullopt;
        }
        // Set before --throws, --stop-after and --own-throws are looked at, because their checks
        // depend on it.
        result.duel = true;
        result.duelFirst = *first;
        result.duelSecond = *second;
        // A duel leaves the canvas alone, so a picture would show something that has nothing to do
        // with the result.
        if (parser.isSet(image)) {
            *error = QStringLiteral("--image gilt der Zeichenfläche; ein Duell zeichnet nichts "
                                    "darauf.");
            return std::nullopt;
        }
    }
    if (parser.isSet(throws)) {
        bool ok = false;
        // toInt() gives 0 and clears ok for text such as "2x". The field is filled before the
        // test, which does no harm, since a refusal returns no result at all.
        result.duelThrows = parser.value(throws).trimmed().toInt(&ok);
        if (!ok || result.duelThrows < 1 || result.duelThrows > 3) {
            *error = QStringLiteral("--throws erwartet 1, 2 oder 3, nicht „%1“.")
                         .arg(parser.value(throws));
            return std::nullopt;
        }
        // Without a duel nothing would read the value, and the option would be silently without
        // effect.
        if (!result.duel) {
            *error = QStringLiteral("--throws gilt dem Duell und braucht --duel.");
            return std::nullopt;
        }
    }
    if (parser.isSet(stopAfter)) {
        bool ok = false;
        result.stopAfter = parser.value(stopAfter).trimmed().toInt(&ok);
        // Zero is refused because a stopAfter of 0 stands for "not given" in Batch::startDuels(),
        // which then takes its default.
        if (!ok || result.stopAfter < 1) {
            *error = QStringLiteral("--stop-after erwartet eine ganze Zahl ab 1, nicht „%1“.")
                         .arg(parser.value(stopAfter));
            return std::nullopt;
        }
        // The upper limit applies to duels alone; for runs any positive int is accepted. The
        // message spells the number out, so it has to be changed together with kMostDuels.
        if (result.duel && result.stopAfter > kMostDuels) {
            *error = QStringLiteral("--stop-after: mit --duel werden höchstens %1 Duelle "
                                    "geworfen, nicht „%2“.")
                         .arg(QStringLiteral("1.000.000"), parser.value(stopAfter));
            return std::nullopt;
        }
        // The number needs something to count: throws of a pressed run or duels.
        if (!parser.isSet(press) && !result.duel) {
            *error = QStringLiteral("--stop-after braucht ein --press (dann zählt es die Würfe "
                                    "jedes Laufs) oder ein --duel (dann die Duelle).");
            return std::nullopt;
        }
    }
    if (parser.isSet(ownThrows)) {
        if (parser.values(ownThrows).size() > 1) {
            *error = QStringLiteral("--own-throws ist mehrmals angegeben; es gilt eine Datei.");
            return std::nullopt;
        }
        // The class's throws take the place of a run, so no button and no duel may supply results
        // beside them. Both would compete for --counts and --trace.
        if (parser.isSet(press) || result.duel) {
            *error = QStringLiteral("--own-throws liest die Würfe einer Klasse und verträgt "
                                    "kein --press und kein --duel.");
            return std::nullopt;
        }
        if (parser.isSet(image) || parser.isSet(stopAfter)) {
            *error = QStringLiteral("--own-throws zeichnet nichts und hält nichts an: --image "
                                    "und --stop-after gelten den Läufen.");
            return std::nullopt;
        }
        // windowlessOutputs() takes the rule's value without testing for it, so a missing one has
        // to be stopped here.
        if (!parser.isSet(rule)) {
            *error = QStringLiteral("--own-throws braucht --rule: „0 - 80“, „10 - 90“, „0 - 90“ "
                                    "oder „0 - 99“.");
            return std::nullopt;
        }
        result.ownThrowsPath = parser.value(ownThrows);
        // An empty path means "not asked for" to all later code. Let through, --own-throws= would
        // be skipped without a word instead of reading a file.
        if (result.ownThrowsPath.isEmpty()) {
            *error = QStringLiteral("--own-throws braucht einen Dateinamen.");
            return std::nullopt;
        }
    }
    if (parser.isSet(rule)) {
        // The counterpart of the check above: --own-throws and --rule go together, and either one
        // alone is refused.
        if (!parser.isSet(ownThrows)) {
            *error = QStringLiteral("--rule gilt den Würfen von --own-throws und braucht es.");
            return std::nullopt;
        }
        if (parser.values(rule).size() > 1) {
            *error = QStringLiteral("--rule ist mehrmals angegeben; es gilt eine Regel.");
            return std::nullopt;
        }
        result.ownRule = parser.value(rule).trimmed();
        const QStringList known{QStringLiteral("0 - 80"), QStringLiteral("10 - 90"),
                                QStringLiteral("0 - 90"), QStringLiteral("0 - 99")};
        // The caption must match exactly apart from blanks around it: " 0 - 80 " is accepted,
        // "0-80" is not.
        if (!known.contains(result.ownRule)) {
            *error = QStringLiteral("--rule „%1“: erwartet die Aufschrift eines Laufs mit "
                                    "Zufallswürfen: „0 - 80“, „10 - 90“, „0 - 90“ oder „0 - 99“.")
                         .arg(parser.value(rule));
            return std::nullopt;
        }
    }
    // The nets and the comparison are PDF pages: a name that says otherwise is refused.
    const auto notPdf = [&parser](const QCommandLineOption &option, const QString &path,
                                  const char *what) -> std::optional<QString> {
        // An empty path passes here on purpose, since the loop over all outputs below has the
        // better message for it. Upper and lower case count alike, so netze.PDF is accepted and
        // netze.png refused.
        if (!parser.isSet(option) || path.isEmpty() || isStandardOutput(path) ||
            path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            return std::nullopt;
        return QStringLiteral("--%1 „%2“: %3 als PDF geschrieben; der Name endet auf .pdf.")
            .arg(option.names().constFirst(), path, QString::fromUtf8(what));
    };
    // value() is empty for an option that was not given, and an empty path means "no such output"
    // from here on.
    result.netsPath = parser.value(netsOption);
    result.comparePath = parser.value(compare);
    for (const auto &[option, path, what] :
         {std::tuple{&netsOption, result.netsPath, "die Netze werden"},
          std::tuple{&compare, result.comparePath, "der Vergleich wird"}})
        if (const std::optional<QString> refusal = notPdf(*option, path, what)) {
            *error = *refusal;
            return std::nullopt;
        }
    // Kept in the order they were typed, which is the order in which the batch presses them.
    // Captions are looked up later, in Batch::prepare().
    result.presses = parser.values(press);
    result.imagePath = parser.value(image);
    result.countsPath = parser.value(counts);
    result.duelsPath = parser.value(duels);
    result.tracePath = parser.value(trace);
    // Every output names a file, once, and no two the same one, however it is spelt.
    QStringList outputs;
    for (const auto &[option, path] :
         {std::pair{&image, result.imagePath}, std::pair{&counts, result.countsPath},
          std::pair{&duels, result.duelsPath}, std::pair{&trace, result.tracePath},
          std::pair{&netsOption, result.netsPath}, std::pair{&compare, result.comparePath}}) {
        // Asks whether the option was given, not whether the path is empty: with --counts= it is
        // set and empty, and that has to reach the message below.
        if (!parser.isSet(*option))
            continue;
        const QString name = option->names().constFirst();
        // Counted before the path is looked at, because path holds just the last of several
        // values.
        if (parser.values(*option).size() > 1) {
            *error = QStringLiteral("--%1 ist mehrmals angegeben; jede Ausgabe geht in genau "
                                    "eine Datei.")
                         .arg(name);
            return std::nullopt;
        }
        if (path.isEmpty()) {
            *error = QStringLiteral("--%1 braucht einen Dateinamen (oder - für die "
                                    "Standardausgabe).")
                         .arg(name);
            return std::nullopt;
        }
        // Compares where a path leads instead of how it is written: a.csv and ./a.csv meet, and so
        // do - and /dev/stdout. Two outputs sharing a target would overwrite each other or run
        // together on standard output.
        const QString target = outputIdentity(path);
        if (outputs.contains(target)) {
            *error = QStringLiteral("--%1 „%2“: dorthin schreibt schon eine andere Ausgabe.")
                         .arg(name, path);
            return std::nullopt;
        }
        outputs << target;
    }
    // The class's file is read, never written: no output may be it.
    if (!result.ownThrowsPath.isEmpty() && outputs.contains(outputIdentity(result.ownThrowsPath))) {
        *error = QStringLiteral("--own-throws „%1“: aus dieser Datei wird gelesen; keine Ausgabe "
                                "darf sie überschreiben.")
                     .arg(result.ownThrowsPath);
        return std::nullopt;
    }
    // The comparison page shows a pressed run, so it needs a press. Whether the last button really
    // starts a random run is checked in Batch::prepare(), where the controls are known.
    if (!result.comparePath.isEmpty() && (result.presses.isEmpty() || result.duel)) {
        *error = QStringLiteral("--compare braucht ein --press eines Laufs mit Zufallswürfen "
                                "(„0 - 80“, „10 - 90“, „0 - 90“ oder „0 - 99“) und kein --duel.");
        return std::nullopt;
    }
    // These three describe a result, so something must produce one. --duels and --nets are absent
    // from the test because they follow from the dice alone.
    if ((!result.imagePath.isEmpty() || !result.countsPath.isEmpty() ||
         !result.tracePath.isEmpty()) &&
        result.presses.isEmpty() && !result.duel && result.ownThrowsPath.isEmpty()) {
        *error = QStringLiteral("--image, --counts und --trace brauchen mindestens ein --press "
                                "(--counts und --trace auch ein --duel oder --own-throws).");
        return std::nullopt;
    }
    // Without a window and without a task the program would have nothing to do. --image, --counts,
    // --trace and --compare need no mention, as the checks above already tie them to a press, a
    // duel or a class's throws.
    if (result.headless && result.presses.isEmpty() && result.duelsPath.isEmpty() && !result.duel &&
        result.ownThrowsPath.isEmpty() && result.netsPath.isEmpty()) {
        *error = QStringLiteral("--headless: nichts zu tun; es braucht mindestens ein --press, "
                                "--duel, --duels, --own-throws oder --nets.");
        return std::nullopt;
    }
    return result;
}

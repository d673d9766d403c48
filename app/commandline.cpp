#include "app/commandline.h"

#include <QCommandLineParser>
#include <QFileInfo>

std::optional<CommandLine> parseCommandLine(const QStringList &arguments, QString *error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Tarvo'sche Würfel: Verteilungen und Läufe der Würfel III, IV und V.\n"
        "Mit --press werden Knöpfe der Reihe nach gedrückt, jeder bis zum Ende seines Laufs,\n"
        "danach endet das Programm. Eine Ausgabedatei darf - sein (Standardausgabe).\n\n"
        "Exit-Status: 0 fertig; 2 falsche Eingabe oder eine Datei, die sich nicht schreiben "
        "lässt;\n3 das Fenster wurde vor dem Ende geschlossen; 4 keine Anzeige möglich."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption headless(QStringLiteral("headless"),
                                      QStringLiteral("Kein Fenster zeigen (keine Anzeige nötig)."));
    const QCommandLineOption seed(
        QStringLiteral("seed"),
        QStringLiteral("Zufallswürfe mit diesem Startwert wiederholbar machen."),
        QStringLiteral("N"));
    const QCommandLineOption offset(QStringLiteral("offset"),
                                    QStringLiteral("Diesen Text vor dem ersten Druck in das "
                                                   "Offset-Feld (txt_10_90_offs) schreiben."),
                                    QStringLiteral("TEXT"));
    const QCommandLineOption press(QStringLiteral("press"),
                                   QStringLiteral("Den Knopf mit dieser Aufschrift oder diesem "
                                                  "Namen drücken (mehrmals möglich)."),
                                   QStringLiteral("CAPTION"));
    const QCommandLineOption image(
        QStringLiteral("image"),
        QStringLiteral("Die Zeichenfläche am Ende speichern, als PNG oder SVG nach der Endung."),
        QStringLiteral("FILE.png|FILE.svg"));
    const QCommandLineOption counts(QStringLiteral("counts"),
                                    QStringLiteral("Die Zahlen des letzten Diagramms oder Laufs "
                                                   "als CSV schreiben (series,value,count,"
                                                   "probability)."),
                                    QStringLiteral("FILE.csv"));
    const QCommandLineOption duels(
        QStringLiteral("duels"),
        QStringLiteral("Wer schlägt wen? für 1, 2 und 3 Würfe als CSV schreiben "
                       "(throws,die,opponent,wins,draws,losses,total); braucht kein --press."),
        QStringLiteral("FILE.csv"));
    parser.addOptions({headless, seed, offset, press, image, counts, duels});

    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return std::nullopt;
    }
    if (!parser.positionalArguments().isEmpty()) {
        *error =
            QStringLiteral("Unerwartetes Argument: %1").arg(parser.positionalArguments().first());
        return std::nullopt;
    }

    CommandLine result;
    result.showHelp = parser.isSet(help);
    result.showVersion = parser.isSet(version);
    result.helpText = parser.helpText().replace(QStringLiteral("<executable_name>"),
                                                QStringLiteral("tarvo-wuerfel"));
    result.headless = parser.isSet(headless);
    if (parser.isSet(seed)) {
        bool ok = false;
        result.seed = parser.value(seed).trimmed().toULongLong(&ok);
        if (!ok) {
            *error = QStringLiteral("--seed erwartet eine ganze Zahl ab 0, nicht „%1“.")
                         .arg(parser.value(seed));
            return std::nullopt;
        }
    }
    if (parser.isSet(offset)) {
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
    result.presses = parser.values(press);
    result.imagePath = parser.value(image);
    result.countsPath = parser.value(counts);
    result.duelsPath = parser.value(duels);
    // Every output names a file, and no two the same one.
    QStringList outputs;
    for (const auto &[option, path] :
         {std::pair{&image, result.imagePath}, std::pair{&counts, result.countsPath},
          std::pair{&duels, result.duelsPath}}) {
        if (!parser.isSet(*option))
            continue;
        const QString name = option->names().constFirst();
        if (path.isEmpty()) {
            *error = QStringLiteral("--%1 braucht einen Dateinamen (oder - für die "
                                    "Standardausgabe).")
                         .arg(name);
            return std::nullopt;
        }
        const QString target =
            path == QLatin1String("-") ? path : QFileInfo(path).absoluteFilePath();
        if (outputs.contains(target)) {
            *error = QStringLiteral("--%1 „%2“: dorthin schreibt schon eine andere Ausgabe.")
                         .arg(name, path);
            return std::nullopt;
        }
        outputs << target;
    }
    if ((!result.imagePath.isEmpty() || !result.countsPath.isEmpty()) && result.presses.isEmpty()) {
        *error = QStringLiteral("--image und --counts brauchen mindestens ein --press.");
        return std::nullopt;
    }
    if (result.headless && result.presses.isEmpty() && result.duelsPath.isEmpty()) {
        *error = QStringLiteral("--headless: nichts zu tun; es braucht mindestens ein --press "
                                "oder --duels.");
        return std::nullopt;
    }
    return result;
}

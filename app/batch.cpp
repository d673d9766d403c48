#include "app/batch.h"

#include "window/controls.h"
#include "window/exports.h"
#include "window/mainwindow.h"

#include <QAbstractButton>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>
#include <QWindow>
#include <cstdio>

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

Batch::Batch(CommandLine commandLine, QObject *parent)
    : QObject(parent), m_commandLine(std::move(commandLine))
{}

Batch::~Batch() = default;

std::optional<QString> Batch::prepare()
{
    for (const QString &caption : std::as_const(m_commandLine.presses)) {
        const controls::Control *control = controls::find(caption.toStdString());
        if (!control) {
            QStringList captions;
            for (const controls::Control &known : controls::kControls)
                if (known.kind != controls::Kind::TextBox)
                    captions << QStringLiteral("„%1“").arg(QString::fromUtf8(known.caption));
            return QStringLiteral("--press „%1“: kein Knopf hat diese Aufschrift oder diesen "
                                  "Namen. Es gibt: %2.")
                .arg(caption, captions.join(QStringLiteral(", ")));
        }
        if (control->kind == controls::Kind::TextBox)
            return QStringLiteral("--press „%1“: das ist ein Textfeld, kein Knopf.").arg(caption);
    }
    // The files are opened now, so an unwritable path fails before any work; they are only put
    // in place, complete, at the end.
    auto open = [](const QString &path,
                   std::unique_ptr<QSaveFile> &file) -> std::optional<QString> {
        if (path.isEmpty() || path == QLatin1String("-"))
            return std::nullopt;
        if (std::optional<QString> problem = exports::unusablePath(path))
            return problem;
        file = std::make_unique<QSaveFile>(path);
        if (!file->open(QIODevice::WriteOnly))
            return QStringLiteral("„%1“ kann nicht geschrieben werden: %2")
                .arg(path, file->errorString());
        return std::nullopt;
    };
    if (!m_commandLine.imagePath.isEmpty() && m_commandLine.imagePath != QLatin1String("-") &&
        !exports::formatFor(m_commandLine.imagePath))
        return QStringLiteral("--image „%1“: das Bild wird als .png oder .svg gespeichert.")
            .arg(m_commandLine.imagePath);
    if (auto error = open(m_commandLine.imagePath, m_image))
        return error;
    return open(m_commandLine.countsPath, m_counts);
}

void Batch::start(MainWindow &window)
{
    m_window = &window;
    waitForExpose(500);
}

void Batch::waitForExpose(int triesLeft)
{
    // The first expose draws the emblem; the presses come after it, as a user's would.
    const QWindow *window = m_window->windowHandle();
    if ((window && window->isExposed()) || triesLeft <= 0) {
        QTimer::singleShot(0, this, &Batch::pressNext);
        return;
    }
    QTimer::singleShot(10, this, [this, triesLeft] { waitForExpose(triesLeft - 1); });
}

void Batch::pressNext()
{
    if (m_next >= m_commandLine.presses.size()) {
        finish();
        return;
    }
    auto *button =
        qobject_cast<QAbstractButton *>(m_window->findControl(m_commandLine.presses[m_next++]));
    button->click();
    if (m_window->runStack().isIdle()) {
        QTimer::singleShot(0, this, &Batch::pressNext);
        return;
    }
    connect(
        &m_window->runStack(), &RunStack::becameIdle, this,
        [this] { QTimer::singleShot(0, this, &Batch::pressNext); }, Qt::SingleShotConnection);
}

void Batch::windowClosed()
{
    if (m_finished)
        return;
    m_finished = true;
    emit finished(kInterrupted, QStringLiteral("das Fenster wurde geschlossen, bevor alle Knöpfe "
                                               "gedrückt waren; es wurde nichts geschrieben."));
}

std::optional<QString> Batch::write(const QString &path, QSaveFile *file, const QByteArray &data)
{
    if (file)
        return exports::commit(*file, data);
    if (path != QLatin1String("-"))
        return std::nullopt;
    // Standard output: all of it, or a message.
    if (std::fwrite(data.constData(), 1, std::size_t(data.size()), stdout) !=
            std::size_t(data.size()) ||
        std::fflush(stdout) != 0)
        return QStringLiteral("die Standardausgabe nimmt nichts mehr an.");
    return std::nullopt;
}

void Batch::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_window->refreshNow();
    const auto format = exports::formatFor(m_commandLine.imagePath);
    if (auto error = write(
            m_commandLine.imagePath, m_image.get(),
            m_commandLine.imagePath.isEmpty()
                ? QByteArray()
                : exports::picture(m_window->canvas(), format.value_or(exports::Format::Png)))) {
        emit finished(2, *error);
        return;
    }
    if (auto error = write(m_commandLine.countsPath, m_counts.get(),
                           exports::figuresCsv(m_window->lastFigures()))) {
        emit finished(2, *error);
        return;
    }
    emit finished(0, {});
}

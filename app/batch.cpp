/*
 * Carries out what a command line asks for on the main window and writes the results. A Batch goes
 * from prepare() through start() and the wait for the first expose to either the presses, one
 * after another, or the duels, and then to finish(). The steps follow each other through the event
 * loop, so the window keeps working in between. m_finished lets the first ending win, be it
 * finish(), a halted run, a foreign click or a closed window, so finished() is emitted once.
 * Results are gathered as Output and StagedOutput entries, which writeOutputs() releases together;
 * windowlessOutputs() fills the same kind of list without a Batch.
 */
#include "app/batch.h"

#include "document/files.h"
#include "document/ownthrowsrecord.h"
#include "report/duelreport.h"
#include "report/exports.h"
#include "report/nets.h"
#include "report/trace.h"
#include "window/controls.h"
#include "window/mainwindow.h"

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QSaveFile>
#include <QTimer>
#include <QWindow>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace {

const QString kStandardOutputFull =
    QStringLiteral("die Standardausgabe nimmt nichts mehr an; es wurde keine Datei geschrieben.");

// Copies all of `data` or what `source` holds to standard output.
bool writeToStandardOutput(const Output &output)
{
    const auto put = [](const char *bytes, qint64 size) {
        return std::fwrite(bytes, 1, std::size_t(size), stdout) == std::size_t(size);
    };
    // fwrite() may merely fill the stdio buffer, so a full disk or a broken pipe can first show at
    // fflush(). Success therefore needs both.
    if (!output.source)
        return put(output.data.constData(), output.data.size()) && std::fflush(stdout) == 0;
    if (!output.source->seek(0))
        return false;
    QByteArray chunk;
    // The source is copied in pieces of at most 65536 bytes, so a long trace is not held in memory
    // whole: 150000 bytes go out as 65536, 65536 and 18928. An empty piece before the end means
    // that reading failed.
    while (!output.source->atEnd()) {
        chunk = output.source->read(1 << 16);
        if (chunk.isEmpty() || !put(chunk.constData(), chunk.size()))
            return false;
    }
    return std::fflush(stdout) == 0;
}

} // namespace

std::optional<QString> checkOutputs(const QStringList &paths)
{
    for (const QString &path : paths) {
        // An empty path stands for an output that was not asked for. Standard output has no folder
        // to try.
        if (path.isEmpty() || isStandardOutput(path))
            continue;
        if (std::optional<QString> problem = exports::unusablePath(path))
            return problem;
        // Opened and given up again: the folder takes a file, and none is left there yet.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return exports::cannotWrite(path, file.errorString());
        // After cancelWriting(), commit() discards the temporary file instead of renaming it, so a
        // file already at the path keeps its contents. It reports false in that case, which is why
        // the result is not looked at.
        file.cancelWriting();
        file.commit();
    }
    return std::nullopt;
}

std::optional<QString> writeOutputs(const std::vector<Output> &outputs,
                                    std::vector<StagedOutput> staged)
{
    // Owns each file until its commit. Any early return below destroys the QSaveFile objects, and
    // one destroyed without commit() drops its temporary file and leaves the target as it was.
    std::vector<std::pair<QString, std::unique_ptr<QSaveFile>>> files;
    for (StagedOutput &output : staged) {
        // Cleared so that a value found afterwards stems from this flush. If an earlier write had
        // already failed, flush() is not called, errno stays 0 and Qt's text is used.
        errno = 0;
        if (output.file->error() != QFileDevice::NoError || !output.file->flush()) {
            // The system's words (a full disk) say more than Qt's "unknown error".
            const int cause = errno;
            return exports::cannotWrite(output.path,
                                        cause ? QString::fromLocal8Bit(std::strerror(cause))
                                              : output.file->errorString());
        }
        files.emplace_back(output.path, std::move(output.file));
    }
    for (const Output &output : outputs) {
        if (isStandardOutput(output.path))
            continue;
        if (std::optional<QString> problem = exports::unusablePath(output.path))
            return problem;
        auto file = std::make_unique<QSaveFile>(output.path);
        if (!file->open(QIODevice::WriteOnly))
            return exports::cannotWrite(output.path, file->errorString());
        if (std::optional<QString> problem = exports::stage(*file, output.data))
            return problem;
        files.emplace_back(output.path, std::move(file));
    }
    // Standard output gets its turn after every file has been written out and before the first
    // commit: bytes sent there cannot be taken back, while a staged file can still be dropped.
    for (const Output &output : outputs) {
        if (!isStandardOutput(output.path))
            continue;
        // Standard output: all of it, or a message, and then no file is put in place either.
        if (!writeToStandardOutput(output))
            return kStandardOutputFull;
    }
    QStringList done;
    // Commits are separate renames, so a late one can fail after earlier ones took effect. With
    // a.csv in place and b.csv failing, the message for b.csv ends by naming a.csv.
    for (auto &[path, file] : files) {
        if (!file->commit()) {
            QString message = exports::cannotWrite(path, file->errorString());
            if (!done.isEmpty())
                message +=
                    QStringLiteral("; schon geschrieben: %1").arg(done.join(QStringLiteral(", ")));
            return message;
        }
        done << path;
    }
    return std::nullopt;
}

std::optional<QString> windowlessOutputs(const CommandLine &commandLine,
                                         std::vector<Output> *outputs)
{
    // Without --dice the program's own dice apply to the duels table, the nets and the class's
    // throws alike.
    const dice::Faces faces = commandLine.faces.value_or(dice::kOwnFaces);
    QString error;
    if (const QString &path = commandLine.duelsPath; !path.isEmpty()) {
        const std::optional<QByteArray> duels =
            spreadsheet::duelsFile(spreadsheet::typeOfPath(path), faces, &error);
        if (!duels)
            return exports::cannotWrite(path, error);
        outputs->push_back({path, *duels});
    }
    if (const QString &path = commandLine.netsPath; !path.isEmpty())
        outputs->push_back({path, nets::pdf(faces)});
    if (const QString &path = commandLine.ownThrowsPath; !path.isEmpty()) {
        // value() throws on an empty result, so this relies on parseCommandLine() having let
        // through none but the four captions it knows.
        const runs::Kind rule = ownthrows::ruleNamed(commandLine.ownRule).value();
        // The rows name their dice; whether a die may come twice is the class's to choose.
        OwnThrowsRecord record(faces, OwnThrowsRecord::Simulation::None);
        // The rule is set before the import, so the record already has it when the file's rows
        // come in.
        record.setRule(rule);
        // A refused file ends the function before counts or trace are made from it. The full stop
        // is added where it is missing, since another sentence follows in the message.
        if (const OwnThrowsRecord::Said said = record.importFile(path); said.refused) {
            QString problem = said.text;
            if (!problem.endsWith(QLatin1Char('.')))
                problem += QLatin1Char('.');
            return QStringLiteral("--own-throws „%1“: %2 Es wurde nichts geschrieben.")
                .arg(path, problem);
        }
        if (const QString &counts = commandLine.countsPath; !counts.isEmpty()) {
            const std::optional<QByteArray> file =
                files::ownThrows(record, spreadsheet::typeOfPath(counts), &error);
            if (!file)
                return exports::cannotWrite(counts, error);
            outputs->push_back({counts, *file});
        }
        if (const QString &trace = commandLine.tracePath; !trace.isEmpty()) {
            const std::optional<QByteArray> file =
                files::ownThrowsRows(record, spreadsheet::typeOfPath(trace), &error);
            if (!file)
                return exports::cannotWrite(trace, error);
            outputs->push_back({trace, *file});
        }
    }
    return std::nullopt;
}

Batch::Batch(CommandLine commandLine, QObject *parent)
    : QObject(parent), m_commandLine(std::move(commandLine))
{}

Batch::~Batch() = default;

std::optional<QString> Batch::prepare()
{
    for (const QString &caption : std::as_const(m_commandLine.presses)) {
        // Every caption is looked up before the first press, so a misspelt third button does not
        // surface after two long runs. pressNext() relies on this and clicks what it finds without
        // another check.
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
    // The trace and the comparison are of the last run pressed, which must throw at random.
    const auto notRandom = [this](const char *option) -> std::optional<QString> {
        // Needs at least one press, as constLast() must not be called on an empty list. The lookup
        // after it finds a control, because the loop above has already returned for unknown
        // captions.
        const QString &last = m_commandLine.presses.constLast();
        const controls::Control *control = controls::find(last.toStdString());
        if (control->action.type == controls::Action::Type::Run &&
            runs::isRandom(control->action.run))
            return std::nullopt;
        return QStringLiteral("%1: der letzte Knopf, „%2“, startet keinen Lauf mit Zufallswürfen "
                              "(das tun „0 - 80“, „10 - 90“, „0 - 90“ und „0 - 99“).")
            .arg(QString::fromLatin1(option), last);
    };
    // With --duel the trace lists duels instead of throws, so no press has to qualify.
    if (!m_commandLine.tracePath.isEmpty() && !m_commandLine.duel)
        if (const std::optional<QString> refusal = notRandom("--trace"))
            return *refusal;
    if (!m_commandLine.comparePath.isEmpty())
        if (const std::optional<QString> refusal = notRandom("--compare"))
            return *refusal;
    // Standard output has no ending to tell the format by, so it is exempt here; finish() falls
    // back to PNG for it.
    if (!m_commandLine.imagePath.isEmpty() && !isStandardOutput(m_commandLine.imagePath) &&
        !exports::formatFor(m_commandLine.imagePath))
        return QStringLiteral("--image „%1“: das Bild wird als .png, .svg oder .pdf gespeichert.")
            .arg(m_commandLine.imagePath);
    // Checked now, so an unwritable path fails before any work; written only at the end.
    return checkOutputs({m_commandLine.imagePath, m_commandLine.countsPath, m_commandLine.duelsPath,
                         m_commandLine.tracePath, m_commandLine.netsPath,
                         m_commandLine.comparePath});
}

void Batch::start(MainWindow &window)
{
    m_window = &window;
    // The watchers are connected before the first press, so a click by the user during the wait
    // for the window already ends the batch.
    watchForInterruptions();
    waitForExpose(500);
}

void Batch::watchForInterruptions()
{
    for (const controls::Control &control : controls::kControls) {
        // "halt" ends the run, and that ending says what happened.
        if (control.action.type == controls::Action::Type::Halt)
            continue;
        auto *button = qobject_cast<QAbstractButton *>(
            m_window->findControl(QString::fromUtf8(control.caption)));
        // Text boxes are in the same table but are no buttons; the cast gives null for them and
        // they go unwatched.
        if (!button)
            continue;
        // click() emits clicked() before it returns, so m_pressing is true exactly while the
        // batch's own click is handled. A click that arrives at another time finds it false.
        connect(button, &QAbstractButton::clicked, this, [this, button] {
            if (!m_pressing)
                interrupted(QStringLiteral("„%1“ wurde gedrückt, während die Knöpfe der "
                                           "Befehlszeile an der Reihe waren")
                                .arg(button->text()));
        });
    }
    connect(&m_window->document().runStack(), &RunStack::runEnded, this,
            [this](const runs::Body &body, bool halted) {
                // "--stop-after" halts a run as "halt" would, and that is what was asked for.
                if (halted && !m_window->document().stoppedAtLimit())
                    interrupted(
                        QStringLiteral("der Lauf „%1“ wurde angehalten, bevor er fertig war")
                            .arg(QString::fromUtf8(runs::caption(body.kind()))));
            });
}

void Batch::interrupted(const QString &why)
{
    if (m_finished)
        return;
    // Set before the signal goes out, so whatever a receiver does in response, such as closing the
    // window, finds the batch already done and cannot end it again.
    m_finished = true;
    emit finished(kInterrupted, why + QStringLiteral("; es wurde nichts geschrieben."));
}

void Batch::waitForExpose(int triesLeft)
{
    // The first expose draws the emblem; the presses come after it, as a user's would.
    const QWindow *window = m_window->windowHandle();
    // Tries run out after about five seconds: 500 rounds of 10 ms each. The batch then goes on
    // without an exposed window instead of waiting forever.
    if ((window && window->isExposed()) || triesLeft <= 0) {
        QTimer::singleShot(0, this, m_commandLine.duel ? &Batch::startDuels : &Batch::pressNext);
        return;
    }
    QTimer::singleShot(10, this, [this, triesLeft] { waitForExpose(triesLeft - 1); });
}

void Batch::pressNext()
{
    if (m_finished) // interrupted: nothing more is pressed
        return;
    // Reached after the last press has come to rest, or at once when there are no presses.
    if (m_next >= m_commandLine.presses.size()) {
        finish();
        return;
    }
    // The index moves on here, so from this line m_next counts the buttons already taken. With
    // three presses it is 3 while the last one is handled, which is what the next test looks for.
    auto *button =
        qobject_cast<QAbstractButton *>(m_window->findControl(m_commandLine.presses[m_next++]));
    // The observer has to be in place before the click, or the run's first iterations could be
    // missing from the trace.
    if (m_next == m_commandLine.presses.size() && !m_commandLine.tracePath.isEmpty())
        startTrace();
    m_pressing = true;
    button->click();
    m_pressing = false;
    if (m_finished)
        return;
    // A button that starts no run, or one whose work ended within the click, leaves the stack
    // idle; becameIdle would then not come for it, so the next press is queued directly.
    if (m_window->document().runStack().isIdle()) {
        QTimer::singleShot(0, this, &Batch::pressNext);
        return;
    }
    // Single-shot, because each press makes its own connection: left standing, the ones from
    // earlier presses would fire again and skip ahead. The zero timer lets the stack finish its
    // signal before another button is clicked.
    connect(
        &m_window->document().runStack(), &RunStack::becameIdle, this,
        [this] { QTimer::singleShot(0, this, &Batch::pressNext); }, Qt::SingleShotConnection);
}

void Batch::startDuels()
{
    if (m_finished)
        return;
    duel::Settings settings;
    settings.pairs = {duel::Pair{m_commandLine.duelFirst, m_commandLine.duelSecond}};
    settings.throws = m_commandLine.duelThrows;
    // For a duel --stop-after is the number of duels; 0 means it was not given.
    settings.duelsPerPair = m_commandLine.stopAfter > 0 ? m_commandLine.stopAfter : kDefaultDuels;
    Document &document = m_window->document();
    // Connected before the duels start, so their end cannot be missed however soon it comes.
    connect(
        &document.duels(), &duel::DuelRun::ended, this,
        [this](bool halted) {
            if (halted)
                interrupted(QStringLiteral("die Duelle wurden angehalten, bevor sie fertig "
                                           "waren"));
            else
                QTimer::singleShot(0, this, &Batch::finish);
        },
        Qt::SingleShotConnection);
    document.startDuels(settings);
}

void Batch::startTrace()
{
    // A workbook is made at the end, of the throws kept until then.
    if (spreadsheet::typeOfPath(m_commandLine.tracePath) == spreadsheet::Type::Workbook) {
        m_traceWorkbook = true;
        m_window->document().runStack().addIterationObserver(
            [this](const runs::Body &body, int iteration) {
                // An iteration without a throw gives null and leaves no row.
                if (const runs::ThrowRecord *record = body.lastThrow())
                    m_throws.push_back({iteration, *record});
            });
        return;
    }
    QFileDevice *file = nullptr;
    // Exactly one of m_traceSpool and m_trace is set from here on. Open mode, error text and the
    // handling in finish() all depend on which one it is.
    if (isStandardOutput(m_commandLine.tracePath)) {
        m_traceSpool = std::make_unique<QTemporaryFile>();
        file = m_traceSpool.get();
    } else {
        m_trace = std::make_unique<QSaveFile>(m_commandLine.tracePath);
        file = m_trace.get();
    }
    // The spool is read back at the end.
    if (!file->open(m_traceSpool ? QIODevice::ReadWrite : QIODevice::WriteOnly))
        traceFailed(file->errorString());
    // The first failure sticks: later rows are dropped, so the file gets no gap in the middle and
    // the first reason is kept. The run itself goes on to its end. The lambda holds a plain
    // pointer, so m_trace or m_traceSpool must own the file while rows arrive.
    const auto write = [this, file](const QByteArray &bytes) {
        if (!m_traceError.isEmpty())
            return;
        errno = 0;
        if (file->write(bytes) != bytes.size()) {
            // The system's words (a full disk, a size limit) say more than Qt's.
            const int cause = errno;
            traceFailed(cause ? QString::fromLocal8Bit(std::strerror(cause)) : file->errorString());
        }
    };
    // Written before the observer is added, so the column names precede every row.
    write(trace::header());
    // The window lives as long as the batch, and the trace is of its last run.
    m_window->document().runStack().addIterationObserver(
        [write, rows = trace::RowWriter()](const runs::Body &body, int iteration) mutable {
            // One RowWriter lives in the closure and serves all rows of the run.
            if (const runs::ThrowRecord *record = body.lastThrow())
                write(rows.row(iteration, *record));
        });
}

void Batch::traceFailed(const QString &reason)
{
    m_traceError = m_traceSpool
                       ? QStringLiteral("die Spur für die Standardausgabe lässt sich in „%1“ nicht "
                                        "zwischenspeichern: %2; es wurde nichts geschrieben.")
                             .arg(QDir::tempPath(), exports::inGerman(reason))
                       : exports::cannotWrite(m_commandLine.tracePath, reason);
}

void Batch::windowClosed()
{
    if (m_finished)
        return;
    m_finished = true;
    emit finished(kInterrupted, QStringLiteral("das Fenster wurde geschlossen, bevor alle Knöpfe "
                                               "gedrückt waren; es wurde nichts geschrieben."));
}

void Batch::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    Document &document = m_window->document();
    document.refreshNow();
    // The picture drawn again at the size asked for, as the window draws it at that zoom.
    Canvas &canvas = document.canvas();
    // The zoom is in hundredths: --scale 1,5 is kept as 150, and on a screen with ratio 2 the
    // canvas is drawn at 2 * 150 / 100 = 3.
    canvas.setDevicePixelRatio(canvas.devicePixelRatio() * m_commandLine.imageZoom / 100.0);
    // Collected here first and written by the one call at the end, so a later output that cannot
    // be made leaves the earlier ones unwritten.
    std::vector<Output> outputs;
    if (!m_commandLine.imagePath.isEmpty())
        outputs.push_back(
            {m_commandLine.imagePath,
             files::picture(
                 document,
                 exports::formatFor(m_commandLine.imagePath).value_or(exports::Format::Png),
                 m_window->printFigures())});
    // Each file whole, or the batch ends with its reason.
    const auto add = [this, &outputs](const QString &path, const files::Maker &make) {
        // On failure this has already emitted finished(), so a caller that gets false must return
        // without emitting anything more.
        QString error;
        const std::optional<QByteArray> file = make(&error);
        if (!file) {
            emit finished(kUsageError, exports::cannotWrite(path, error));
            return false;
        }
        outputs.push_back({path, *file});
        return true;
    };
    const QString &counts = m_commandLine.countsPath;
    if (!counts.isEmpty() && !add(counts, [&](QString *error) {
            const spreadsheet::Type type = spreadsheet::typeOfPath(counts);
            // The flag tells the two duel tables apart: false for the counts here, true for the
            // trace further down.
            return m_commandLine.duel ? files::duels(document, type, false, error)
                                      : files::figures(type, document.lastResult(), error);
        }))
        return;
    if (const QString &path = m_commandLine.duelsPath;
        !path.isEmpty() && !add(path, [&](QString *error) {
            return spreadsheet::duelsFile(spreadsheet::typeOfPath(path), document.faces(), error);
        }))
        return;
    if (const QString &path = m_commandLine.netsPath; !path.isEmpty())
        outputs.push_back({path, nets::pdf(document.faces())});
    if (const QString &path = m_commandLine.comparePath; !path.isEmpty())
        outputs.push_back({path, files::comparison(document)});
    std::vector<StagedOutput> staged;
    const QString &trace = m_commandLine.tracePath;
    // A trace takes one of four ways: made now from the duels, made now from the kept throws,
    // moved along as a staged file, or read back from the spool.
    if (!trace.isEmpty() && m_commandLine.duel) {
        if (!add(trace, [&](QString *error) {
                return files::duels(document, spreadsheet::typeOfPath(trace), true, error);
            }))
            return;
    } else if (!trace.isEmpty() && m_traceWorkbook) {
        if (!add(trace, [&](QString *error) {
                return spreadsheet::throwsFile(spreadsheet::Type::Workbook, document.provenance(),
                                               m_throws, error);
            }))
            return;
    } else if (const QString &path = trace; !path.isEmpty()) {
        // Rows may still sit in Qt's buffer. Flushing now brings a full temporary folder to light
        // while no output has been let out yet.
        if (m_traceError.isEmpty() && m_traceSpool && !m_traceSpool->flush())
            traceFailed(QString::fromLocal8Bit(std::strerror(errno)));
        if (!m_traceError.isEmpty()) {
            emit finished(kUsageError, m_traceError);
            return;
        }
        // The staged file changes owner here, whereas the spool stays with the batch and is lent
        // as a plain pointer, which holds for the writeOutputs() call below.
        if (m_trace)
            staged.push_back({path, std::move(m_trace)});
        else
            outputs.push_back({path, {}, m_traceSpool.get()});
    }
    if (std::optional<QString> error = writeOutputs(outputs, std::move(staged))) {
        emit finished(kUsageError, *error);
        return;
    }
    emit finished(0, {});
}

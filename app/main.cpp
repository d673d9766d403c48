#include "app/batch.h"
#include "report/exports.h"
#include "report/spreadsheet.h"
#include "window/language.h"
#include "window/mainwindow.h"
#include "window/windowsystem.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QScopeGuard>
#include <csignal>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kMapThreshold = 256 * 1024;

// Every message is one line on stderr, whatever it quotes.
void say(const QString &message)
{
    std::fprintf(stderr, "tarvo-wuerfel: %s\n", qPrintable(oneLine(message)));
}

int fail(const QString &message, int status = kUsageError)
{
    say(message);
    return status;
}

// Qt ends the program with a fatal message when the display it is given cannot be used (no X
// server behind DISPLAY, an unknown platform). That is no crash but a wrong environment: one
// clear line, and the documented status.
// What Qt said while it started; its first warning names the cause.
QStringList startupMessages;

void reportFatal(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtFatalMsg) {
        startupMessages << message;
        return;
    }
    const QString cause = startupMessages.isEmpty() ? message : startupMessages.constFirst();
    say(QStringLiteral("keine Anzeige möglich: %1").arg(cause.section(QLatin1Char('\n'), 0, 0)));
    std::_Exit(kNoDisplay);
}

// Qt warns and ends the program with status 1 when the connection to the X server breaks. The
// warning is where the loss shows first: the program says so in German and ends with its own
// status. Nothing is half-written then: batch mode writes its files only at its very end.
const DisplayConnection *display = nullptr;
QtMessageHandler qtHandler = nullptr;

void reportLostDisplay(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (display && type != QtDebugMsg && type != QtInfoMsg && display->lost()) {
        say(QStringLiteral("die Verbindung zur Anzeige ging verloren; das Programm endet."));
        std::_Exit(kDisplayLost);
    }
    qtHandler(type, context, message);
}

bool hasDisplay()
{
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY") ||
           qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

// Without a runtime folder Qt warns on every start. The program's own, made once per user in the
// temporary folder and used again on every start, keeps batch mode silent and leaves nothing new
// behind however the program ends. It is taken only when it is this user's folder and no one
// else may enter it; otherwise Qt picks its own.
void provideRuntimeFolder()
{
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        return;
    const QByteArray path =
        QFile::encodeName(QDir::tempPath() + QStringLiteral("/tarvo-wuerfel-%1").arg(::getuid()));
    ::mkdir(path.constData(), 0700);
    struct stat status = {};
    if (::lstat(path.constData(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != ::getuid() || (status.st_mode & 0077) != 0)
        return;
    qputenv("XDG_RUNTIME_DIR", path);
}

} // namespace

int main(int argc, char *argv[])
{
    // A standard output that closes (a pipe into `head`) is a write that fails, reported in
    // one line with status 2, not a signal that ends the program without a word.
    std::signal(SIGPIPE, SIG_IGN);
    // glibc raises its threshold for mapping a block of its own to the size of the largest one
    // freed, so once the picture at 200 % has been replaced, pictures and tables of that size
    // come from the heap, and what they free stays with the process. A fixed threshold maps
    // every large block alone and gives it back when it is freed: memory stays flat.
    mallopt(M_MMAP_THRESHOLD, kMapThreshold);
    QCoreApplication::setApplicationName(QStringLiteral("tarvo-wuerfel"));
    QCoreApplication::setOrganizationName(QStringLiteral("tarvo-wuerfel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVO_VERSION));

    QList<QByteArray> rawArguments;
    for (int i = 0; i < argc; ++i)
        rawArguments << QByteArray(argv[i]);
    QString error;
    const std::optional<QStringList> arguments = decodeArguments(rawArguments, &error);
    if (!arguments)
        return fail(error);
    const std::optional<CommandLine> commandLine = parseCommandLine(*arguments, &error);
    if (!commandLine)
        return fail(error);
    if (commandLine->showHelp || commandLine->showVersion) {
        if (commandLine->showHelp)
            std::fputs(qPrintable(commandLine->helpText), stdout);
        else
            std::printf("tarvo-wuerfel %s\n", TARVO_VERSION);
        if (std::fflush(stdout) != 0 || std::ferror(stdout))
            return fail(QStringLiteral("die Standardausgabe nimmt nichts mehr an."));
        return 0;
    }

    // Who beats whom, the dice nets and a class's throws need no window.
    if (commandLine->windowless()) {
        // The nets are drawn with the system's fonts, which a GUI application finds.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        provideRuntimeFolder();
        const QGuiApplication app(argc, argv);
        std::vector<Output> outputs;
        if (const std::optional<QString> problem = windowlessOutputs(*commandLine, &outputs))
            return fail(*problem);
        if (const std::optional<QString> problem = writeOutputs(outputs))
            return fail(*problem);
        return 0;
    }

    // Bad presses and unwritable files are reported before anything starts.
    std::unique_ptr<Batch> batch;
    if (!commandLine->presses.isEmpty() || commandLine->duel) {
        batch = std::make_unique<Batch>(*commandLine);
        if (const std::optional<QString> problem = batch->prepare())
            return fail(*problem);
    }

    if (commandLine->headless)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    else if (!hasDisplay())
        return fail(QStringLiteral("keine Anzeige möglich: DISPLAY ist nicht gesetzt; ohne "
                                   "Anzeige geht es mit --headless (siehe --help)."),
                    kNoDisplay);

    provideRuntimeFolder();
    const QtMessageHandler previous = qInstallMessageHandler(reportFatal);
    QApplication app(argc, argv);
    qInstallMessageHandler(previous);
    for (const QString &message : std::as_const(startupMessages))
        qWarning("%s", qPrintable(message));
    const DisplayConnection connection;
    display = &connection;
    qtHandler = qInstallMessageHandler(reportLostDisplay);
    // The handler lets go of the connection before the application closes it.
    const auto forget = qScopeGuard([] {
        qInstallMessageHandler(qtHandler);
        display = nullptr;
    });

    QApplication::setWindowIcon(QIcon(QStringLiteral(":/tarvo-wuerfel.svg")));
    // Links the running window to its desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(TARVO_APP_ID));
    loadGermanQtTexts(app);
    // A batch neither reads nor keeps the user's settings: it runs the same everywhere.
    MainWindow window(batch ? Settings() : Settings::user());
    if (commandLine->seed)
        window.document().setSeed(*commandLine->seed);
    if (commandLine->stopAfter > 0 && !commandLine->duel)
        window.setStopAfter(commandLine->stopAfter, false);
    if (commandLine->offset)
        window.document().setOffsetText(*commandLine->offset);
    // Dice given on the command line are for this run of the program; the chosen ones stay.
    if (commandLine->faces)
        window.setFaces(*commandLine->faces, false);

    if (!batch) {
        window.show();
        return app.exec();
    }

    // Closed before it is done, a batch says so instead of ending as if it had succeeded.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, batch.get(), &Batch::windowClosed);
    QObject::connect(batch.get(), &Batch::finished, &app, [](int status, const QString &message) {
        if (!message.isEmpty())
            say(message);
        QCoreApplication::exit(status);
    });
    window.show();
    batch->start(window);
    return app.exec();
}

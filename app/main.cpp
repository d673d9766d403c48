#include "app/batch.h"
#include "window/exports.h"
#include "window/language.h"
#include "window/mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "tarvo-wuerfel: %s\n", qPrintable(message));
    return kUsageError;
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
    std::fprintf(stderr, "tarvo-wuerfel: keine Anzeige möglich: %s\n",
                 qPrintable(cause.section(QLatin1Char('\n'), 0, 0)));
    std::_Exit(kNoDisplay);
}

bool hasDisplay()
{
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY") ||
           qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("tarvo-wuerfel"));
    QCoreApplication::setOrganizationName(QStringLiteral("tarvo-wuerfel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVO_VERSION));

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QString error;
    const std::optional<CommandLine> commandLine = parseCommandLine(arguments, &error);
    if (!commandLine)
        return fail(error);
    if (commandLine->showHelp) {
        std::fputs(qPrintable(commandLine->helpText), stdout);
        return 0;
    }
    if (commandLine->showVersion) {
        std::printf("tarvo-wuerfel %s\n", TARVO_VERSION);
        return 0;
    }

    // Bad presses and unwritable files are reported before anything starts.
    std::unique_ptr<Batch> batch;
    if (!commandLine->presses.isEmpty()) {
        batch = std::make_unique<Batch>(*commandLine);
        if (const std::optional<QString> problem = batch->prepare())
            return fail(*problem);
    }

    // Who beats whom needs no window.
    if (!commandLine->duelsPath.isEmpty()) {
        if (const std::optional<QString> problem =
                exports::writeFile(commandLine->duelsPath, exports::duelsCsv()))
            return fail(*problem);
        if (commandLine->presses.isEmpty())
            return 0;
    }

    if (commandLine->headless)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    else if (!hasDisplay())
        return fail(QStringLiteral(
            "keine Anzeige gefunden (DISPLAY ist nicht gesetzt). Ohne Anzeige geht es so:\n"
            "  tarvo-wuerfel --headless --press \"2 Würfel\" --image bild.png --counts "
            "zahlen.csv"));

    // Without a runtime folder Qt warns on every start; a private one keeps batch mode silent.
    std::optional<QTemporaryDir> runtime;
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        runtime.emplace(QDir::tempPath() + QStringLiteral("/tarvo-wuerfel-XXXXXX"));
        if (runtime->isValid())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
    }
    const QtMessageHandler previous = qInstallMessageHandler(reportFatal);
    QApplication app(argc, argv);
    qInstallMessageHandler(previous);
    for (const QString &message : std::as_const(startupMessages))
        qWarning("%s", qPrintable(message));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/tarvo-wuerfel.svg")));
    // Links the running window to its desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(TARVO_APP_ID));
    loadGermanQtTexts(app);
    MainWindow window;
    if (commandLine->seed)
        window.setRandomSeed(*commandLine->seed);
    if (commandLine->offset)
        window.setOffset(*commandLine->offset);

    if (!batch) {
        window.show();
        return app.exec();
    }

    // Batch mode runs at full speed, whatever tempo the window was left at.
    window.setTempo(RunStack::Tempo::Sofort, false);
    // Closed before it is done, a batch says so instead of ending as if it had succeeded.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, batch.get(), &Batch::windowClosed);
    QObject::connect(batch.get(), &Batch::finished, &app, [](int status, const QString &message) {
        if (!message.isEmpty())
            std::fprintf(stderr, "tarvo-wuerfel: %s\n", qPrintable(message));
        QCoreApplication::exit(status);
    });
    window.show();
    batch->start(window);
    return app.exec();
}

#pragma once

#include "plot/series.h"

#include <QObject>
#include <QSaveFile>
#include <QStringList>
#include <memory>
#include <optional>

class MainWindow;

// What the command line asks for.
struct CommandLine
{
    bool headless = false;
    std::optional<quint64> seed;
    std::optional<QString> offset;
    QStringList presses;
    QString imagePath;
    QString countsPath;
    QString duelsPath;
    bool showHelp = false;
    bool showVersion = false;
    QString helpText;
};

// Parses the arguments (the program name first). On a malformed command line returns nothing and
// sets `error` to one clear sentence.
std::optional<CommandLine> parseCommandLine(const QStringList &arguments, QString *error);

// Plays the presses of the command line on the window, each carried out to its end, then writes
// the requested files. Emits finished() with the exit status.
class Batch : public QObject
{
    Q_OBJECT

public:
    explicit Batch(CommandLine commandLine, QObject *parent = nullptr);
    ~Batch() override;

    // Checks every press and opens the output files, before anything else starts; returns an
    // error sentence or nothing.
    std::optional<QString> prepare();
    // Plays the presses on the window once it is shown.
    void start(MainWindow &window);

signals:
    void finished(int exitStatus, const QString &error);

private:
    void waitForExpose(int triesLeft);
    void pressNext();
    void finish();

    MainWindow *m_window = nullptr;
    CommandLine m_commandLine;
    int m_next = 0;
    std::unique_ptr<QSaveFile> m_image;
    std::unique_ptr<QSaveFile> m_counts;
};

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

// Exit statuses: 0 done; 2 bad input or a file that cannot be written; 3 the window was closed
// before the batch was done; 4 no display to show the window on.
inline constexpr int kUsageError = 2;
inline constexpr int kInterrupted = 3;
inline constexpr int kNoDisplay = 4;
// The offset box holds at most this many characters, as any line edit does.
inline constexpr int kOffsetBoxLength = 32767;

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
    // The window was closed: unless the batch is done, it ends with kInterrupted.
    void windowClosed();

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
    bool m_finished = false;

    std::optional<QString> write(const QString &path, QSaveFile *file, const QByteArray &data);
};

#pragma once

#include <QString>
#include <QStringList>
#include <optional>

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

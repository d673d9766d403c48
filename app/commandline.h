#pragma once

#include "app/arguments.h"
#include "dice/dice.h"

#include <QString>
#include <QStringList>
#include <optional>

// What the command line asks for.
struct CommandLine
{
    bool headless = false;
    std::optional<quint64> seed;
    std::optional<QString> offset;
    std::optional<dice::Faces> faces; // --dice
    QStringList presses;
    int stopAfter = 0; // --stop-after: each random run halts after so many throws; 0: never
    // --duel: the two dice thrown against each other (0: tw_9, 1-3: III, IV, V), each summing
    // `duelThrows` throws, `stopAfter` duels (kDefaultDuels without it).
    bool duel = false;
    int duelFirst = 1, duelSecond = 2;
    int duelThrows = 1;
    // --own-throws: a class's throws, read by the rule of the random run captioned `ownRule`.
    QString ownThrowsPath;
    QString ownRule;
    QString netsPath; // --nets: the dice nets as a PDF page
    QString imagePath;
    int imageZoom = 100; // --scale, in percent
    QString countsPath;
    QString duelsPath;
    QString tracePath;
    // --compare: the last run pressed after 10, 100, 1000 and 10,000 throws, as a PDF page
    QString comparePath;
    // Outputs asked for and nothing to press or throw: they are made without the window.
    bool windowless() const
    {
        return presses.isEmpty() && !duel &&
               !(duelsPath.isEmpty() && netsPath.isEmpty() && ownThrowsPath.isEmpty());
    }
    bool showHelp = false;
    bool showVersion = false;
    QString helpText;
};

// Exit statuses: 0 done; 2 bad input or a file that cannot be written (standard output
// included); 3 the batch was interrupted before it was done: the window closed, a run halted or a
// control pressed in between; 4 no display to show the window on; 5 the connection to the
// display was lost while the program ran.
inline constexpr int kUsageError = 2;
inline constexpr int kInterrupted = 3;
inline constexpr int kNoDisplay = 4;
inline constexpr int kDisplayLost = 5;
// Duels of a batch without --stop-after, and the most one batch throws (every duel is kept for
// the files until the end).
inline constexpr int kDefaultDuels = 1000;
inline constexpr int kMostDuels = 1000000;
// The offset box holds at most this many characters, as any line edit does.
inline constexpr int kOffsetBoxLength = 32767;

// Parses the arguments (the program name first). On a malformed command line returns nothing and
// sets `error` to one clear sentence.
std::optional<CommandLine> parseCommandLine(const QStringList &arguments, QString *error);

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The command line's bytes as text, messages as one line, and output paths as the files they
// name (QtCore and POSIX only, so a fuzzer can build it with the parser).

// The arguments as the system gave them (the program name first), as text. An argument whose
// bytes are no valid text cannot be kept as given (a path would name another file): then returns
// nothing and sets `error`.
std::optional<QStringList> decodeArguments(const QList<QByteArray> &arguments, QString *error);

// `text` as one line: line breaks and other control characters written as escapes (\n, \x1b),
// so a message that quotes an argument stays one line.
QString oneLine(const QString &text);

// Whether `path` is standard output: "-", or a name of the file, pipe or terminal that standard
// output is (/dev/stdout, /proc/self/fd/1, the very file the shell redirected to).
bool isStandardOutput(const QString &path);

// The file `path` names, the same for every spelling of it: symbolic links followed, the folder
// made canonical; a file that exists is named by its device and inode, so hard links meet too.
QString outputIdentity(const QString &path);

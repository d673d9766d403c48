#pragma once

// Runs the built program (TARVO_BINARY) as a user would from a shell.

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace support {

struct Result
{
    int status = -1;
    QString err;
    QByteArray out;
};

// Runs the built program, in batch mode unless told otherwise, in an environment without the
// runtime folder that Qt would warn about.
inline Result runProgram(const QStringList &arguments, bool headless = true,
                         QProcessEnvironment environment = QProcessEnvironment::systemEnvironment())
{
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TARVO_BINARY),
                  (headless ? QStringList{"--headless"} : QStringList{}) + arguments);
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError()), process.readAllStandardOutput()};
}

inline QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace support

#include "window/settings.h"

#include "dice/faces.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>

namespace {

// How long a write waits for another program that holds the lock, at most.
constexpr int kLockWaitMs = 100;

QString lockPath(const QString &path)
{
    return path + QStringLiteral(".lock");
}

} // namespace

Settings::Settings(QString path) : m_path(std::move(path))
{
    // The class's record is a file of its own, whatever becomes of the settings'.
    readOwnThrows();
    if (const std::optional<QString> problem = problemWith(false)) {
        warnOnce(*problem, QStringLiteral("es gelten die Voreinstellungen"));
        return;
    }
    if (!QFileInfo::exists(m_path))
        return;
    const QSettings file(m_path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        warnOnce(QStringLiteral("lässt sich nicht lesen"),
                 QStringLiteral("es gelten die Voreinstellungen"));
        return;
    }
    m_tempo = RunStack::Tempo(read(file, kTempo));
    m_zoom = read(file, kZoom);
    m_printFigures = read(file, kPrintFigures) != 0;
    m_historyPanel = read(file, kHistoryPanel) != 0;
    m_stopAfter = read(file, kStopAfter);
    m_lessonSpeed = read(file, kLessonSpeed);
    m_historyGeometry = file.value(QLatin1String(kHistoryGeometry)).toByteArray();
    m_saveFolder = file.value(QLatin1String(kSaveFolder)).toString();
    const dice::Read<dice::Faces> faces =
        dice::readFaces(file.value(QLatin1String(kFaces)).toString().toStdString());
    if (faces.value)
        m_faces = *faces.value;
}

int Settings::read(const QSettings &file, const IntSetting &setting)
{
    bool ok = false;
    const int value = file.value(QLatin1String(setting.key)).toInt(&ok);
    return ok && value >= setting.lowest && value <= setting.highest ? value : setting.fallback;
}

QString Settings::userPath()
{
    // Where QSettings keeps an application's settings by default, so a file written before
    // stays in use.
    const QString organisation = QCoreApplication::organizationName();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QLatin1Char('/') +
           (organisation.isEmpty() ? QStringLiteral("Unknown Organization") : organisation) +
           QLatin1Char('/') + QCoreApplication::applicationName() + QStringLiteral(".conf");
}

Settings Settings::user()
{
    return Settings(userPath());
}

void Settings::setTempo(RunStack::Tempo tempo)
{
    m_tempo = tempo;
    write(kTempo.key, int(tempo));
}

void Settings::setZoom(int percent)
{
    if (percent == m_zoom)
        return;
    m_zoom = percent;
    write(kZoom.key, percent);
}

void Settings::setPrintFigures(bool on)
{
    if (on == m_printFigures)
        return;
    m_printFigures = on;
    write(kPrintFigures.key, int(on));
}

void Settings::setSaveFolder(const QString &folder)
{
    if (folder == m_saveFolder)
        return;
    m_saveFolder = folder;
    write(kSaveFolder, folder);
}

void Settings::setFaces(const dice::Faces &faces)
{
    if (faces == m_faces)
        return;
    m_faces = faces;
    write(kFaces, QString::fromStdString(dice::facesText(faces)));
}

void Settings::setHistoryPanel(bool on)
{
    if (on == m_historyPanel)
        return;
    m_historyPanel = on;
    write(kHistoryPanel.key, int(on));
}

void Settings::setStopAfter(int throws)
{
    if (throws == m_stopAfter)
        return;
    m_stopAfter = throws;
    write(kStopAfter.key, throws);
}

void Settings::setLessonSpeed(int throwsPerSecond)
{
    if (throwsPerSecond == m_lessonSpeed)
        return;
    m_lessonSpeed = throwsPerSecond;
    write(kLessonSpeed.key, throwsPerSecond);
}

void Settings::setHistoryGeometry(const QByteArray &geometry)
{
    if (geometry == m_historyGeometry)
        return;
    m_historyGeometry = geometry;
    write(kHistoryGeometry, geometry);
}

std::optional<QString> Settings::problemWith(bool writing) const
{
    if (m_path.isEmpty())
        return std::nullopt;
    // QSettings would wait for ever on a pipe's writer, read a device without end, and replace
    // either by a file when it writes.
    const QFileInfo file(m_path);
    if (file.exists() && !file.isFile())
        return file.isDir() ? QStringLiteral("ist ein Ordner")
                            : QStringLiteral("ist keine gewöhnliche Datei");
    if (file.exists() && !file.isReadable())
        return QStringLiteral("lässt sich nicht lesen");
    if (!writing)
        return std::nullopt;
    // QSettings waits for its lock without end, and a lock that is a folder never comes free.
    const QFileInfo lock(lockPath(m_path));
    if (lock.exists() && !lock.isFile())
        return QStringLiteral("die Sperrdatei „%1“ ist keine gewöhnliche Datei")
            .arg(lock.filePath());
    QLockFile probe(lockPath(m_path));
    if (!probe.tryLock(kLockWaitMs))
        return probe.error() == QLockFile::LockFailedError
                   ? QStringLiteral("die Sperrdatei „%1“ hält ein anderes Programm")
                         .arg(lock.filePath())
                   : QStringLiteral("die Sperrdatei „%1“ lässt sich nicht anlegen")
                         .arg(lock.filePath());
    return std::nullopt;
}

void Settings::write(const char *key, const QVariant &value)
{
    if (m_path.isEmpty())
        return;
    const QString keep = QStringLiteral("die Wahl gilt nur bis zum Ende des Programms");
    // The lock goes beside the file, so its folder is made first.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    if (const std::optional<QString> problem = problemWith(true)) {
        warnOnce(*problem, keep);
        return;
    }
    QSettings file(m_path, QSettings::IniFormat);
    file.setValue(QLatin1String(key), value);
    file.sync();
    if (file.status() != QSettings::NoError)
        warnOnce(QStringLiteral("lässt sich nicht schreiben"), keep);
}

QString Settings::ownThrowsPath() const
{
    return m_path.isEmpty()
               ? QString()
               : QFileInfo(m_path).absolutePath() + QStringLiteral("/eigene-wuerfe.txt");
}

void Settings::refuseOwnThrows(const QString &problem)
{
    m_ownThrowsWritable = false;
    m_ownThrowsProblem = problem;
    qWarning().noquote() << QStringLiteral("tarvo-wuerfel: %1").arg(problem);
}

void Settings::readOwnThrows()
{
    if (m_path.isEmpty())
        return;
    const QString path = ownThrowsPath();
    const QString notKept = QStringLiteral(" Was jetzt eingegeben wird, gilt nur bis zum Ende des "
                                           "Programms.");
    // Kept while the program runs, so a second copy reads the record but never writes over it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    m_ownThrowsLock = std::make_shared<QLockFile>(path + QStringLiteral(".lock"));
    m_ownThrowsLock->setStaleLockTime(0); // stale only when its program has ended
    const bool locked = m_ownThrowsLock->tryLock(0);
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        // A pipe would keep the program from starting, a device would never end.
        refuseOwnThrows(QStringLiteral("„%1“ ist keine gewöhnliche Datei; die eigenen Würfe "
                                       "bleiben leer und werden nicht aufbewahrt.")
                            .arg(path));
        return;
    }
    if (info.exists()) {
        QFile file(path);
        // As large as the largest file an import may read.
        constexpr qint64 kLargest = 256LL * 1024 * 1024;
        const QString tooLarge = QStringLiteral("„%1“ ist größer als 256 MB und wird nicht "
                                                "gelesen; sie bleibt, wie sie ist.")
                                     .arg(path) +
                                 notKept;
        if (info.size() > kLargest) {
            refuseOwnThrows(tooLarge);
            return;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            refuseOwnThrows(QStringLiteral("„%1“ lässt sich nicht lesen; die eigenen Würfe "
                                           "bleiben leer, die Datei bleibt, wie sie ist.")
                                .arg(path) +
                            notKept);
            return;
        }
        const QByteArray contents = file.read(kLargest + 1);
        if (contents.size() > kLargest) {
            refuseOwnThrows(tooLarge);
            return;
        }
        m_ownThrows = QString::fromUtf8(contents).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        m_ownThrowsWrittenSize = contents.size();
    }
    if (!locked) {
        refuseOwnThrows(m_ownThrowsLock->error() == QLockFile::LockFailedError
                            ? QStringLiteral("Die eigenen Würfe sind schon in einem anderen "
                                             "Fenster des Programms offen; nur dort werden sie "
                                             "aufbewahrt.") +
                                  notKept
                            : QStringLiteral("Die Sperrdatei „%1.lock“ lässt sich nicht "
                                             "anlegen.")
                                      .arg(path) +
                                  notKept);
        return;
    }
    m_ownThrowsWritable = true;
}

bool Settings::writeOwnThrows(const QStringList &lines)
{
    const QString path = ownThrowsPath();
    const QFileInfo info(path);
    // Rows added at the end of the record as it was written: only they are written, so a row
    // typed beside a million kept costs no more than the first.
    const bool grows = lines.size() > m_ownThrows.size() && m_ownThrowsWrittenSize >= 0 &&
                       info.isFile() && info.size() == m_ownThrowsWrittenSize &&
                       std::equal(m_ownThrows.cbegin(), m_ownThrows.cend(), lines.cbegin());
    if (grows) {
        QByteArray more;
        for (qsizetype i = m_ownThrows.size(); i < lines.size(); ++i)
            more += lines[i].toUtf8() + '\n';
        QFile file(path);
        if (!file.open(QIODevice::Append) || file.write(more) != more.size() || !file.flush()) {
            // What went out in part is cut off again, so the record stays as it was.
            file.resize(m_ownThrowsWrittenSize);
            return false;
        }
        m_ownThrowsWrittenSize += more.size();
        return true;
    }
    // The last rows taken back: the record is cut short by their lines.
    const bool shrinks = lines.size() < m_ownThrows.size() && !lines.isEmpty() &&
                         m_ownThrowsWrittenSize >= 0 && info.isFile() &&
                         info.size() == m_ownThrowsWrittenSize &&
                         std::equal(lines.cbegin(), lines.cend(), m_ownThrows.cbegin());
    if (shrinks) {
        qint64 size = m_ownThrowsWrittenSize;
        for (qsizetype i = lines.size(); i < m_ownThrows.size(); ++i)
            size -= m_ownThrows[i].toUtf8().size() + 1;
        QFile file(path);
        if (size >= 0 && file.resize(size)) {
            m_ownThrowsWrittenSize = size;
            return true;
        }
    }
    // Whole or not at all: a full disk leaves the rows of the last time in place.
    QSaveFile file(path);
    const QByteArray contents =
        lines.isEmpty() ? QByteArray() : lines.join(QLatin1Char('\n')).toUtf8() + '\n';
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() ||
        !file.commit())
        return false;
    m_ownThrowsWrittenSize = contents.size();
    return true;
}

void Settings::setOwnThrows(const QStringList &lines)
{
    if (lines == m_ownThrows)
        return;
    if (m_path.isEmpty() || !m_ownThrowsWritable) {
        m_ownThrows = lines;
        return;
    }
    if (!writeOwnThrows(lines)) {
        m_ownThrowsProblem = QStringLiteral("„%1“ lässt sich nicht schreiben; was jetzt eingegeben "
                                            "wird, gilt nur bis zum Ende des Programms.")
                                 .arg(ownThrowsPath());
        m_ownThrowsWrittenSize = -1; // written whole at the next change, if that succeeds
        warnOnce(QStringLiteral("„%1“ lässt sich nicht schreiben").arg(ownThrowsPath()),
                 QStringLiteral("die eigenen Würfe gelten nur bis zum Ende des Programms"));
    } else {
        m_ownThrowsProblem.clear();
    }
    m_ownThrows = lines;
}

void Settings::warnOnce(const QString &problem, const QString &consequence)
{
    if (m_warned)
        return;
    m_warned = true;
    qWarning().noquote() << QStringLiteral("tarvo-wuerfel: Einstellungen „%1“: %2; %3.")
                                .arg(m_path, problem, consequence);
}

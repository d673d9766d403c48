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
    if (const std::optional<QString> problem = problemWith(false)) {
        warnOnce(*problem, QStringLiteral("es gelten die Voreinstellungen"));
        return;
    }
    readClassThrows();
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

QString Settings::classThrowsPath() const
{
    return m_path.isEmpty()
               ? QString()
               : QFileInfo(m_path).absolutePath() + QStringLiteral("/eigene-wuerfe.txt");
}

void Settings::readClassThrows()
{
    QFile file(classThrowsPath());
    if (m_path.isEmpty() || !file.exists())
        return;
    // Rows typed by hand: a file larger than any class could type is no file of ours.
    constexpr qint64 kLargest = 64LL * 1024 * 1024;
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargest) {
        qWarning().noquote() << QStringLiteral("tarvo-wuerfel: „%1“ lässt sich nicht lesen; die "
                                               "eigenen Würfe bleiben leer.")
                                    .arg(file.fileName());
        return;
    }
    m_classThrows = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void Settings::setClassThrows(const QStringList &lines)
{
    if (lines == m_classThrows)
        return;
    m_classThrows = lines;
    if (m_path.isEmpty())
        return;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // Whole or not at all: a full disk leaves the rows of the last time in place.
    QSaveFile file(classThrowsPath());
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n') < 0 || !file.commit())
        warnOnce(QStringLiteral("„%1“ lässt sich nicht schreiben").arg(classThrowsPath()),
                 QStringLiteral("die eigenen Würfe gelten nur bis zum Ende des Programms"));
}

void Settings::warnOnce(const QString &problem, const QString &consequence)
{
    if (m_warned)
        return;
    m_warned = true;
    qWarning().noquote() << QStringLiteral("tarvo-wuerfel: Einstellungen „%1“: %2; %3.")
                                .arg(m_path, problem, consequence);
}

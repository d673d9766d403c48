#pragma once

#include "dice/dice.h"
#include "runs/runstack.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QLockFile;
class QSettings;
class QVariant;

// What the program keeps between two starts, each setting declared here once with its key,
// default and range, and read through a typed accessor. The settings live in one INI file in the
// user's configuration folder. It is read and written only while it is a plain file and its lock
// can be had at once: a pipe, a folder, a device, an unreadable file, a lock that is no file or
// that another program keeps, or a full disk leave the program working with the defaults (and
// what was chosen since, until it ends) and one warning line, never waiting.
class Settings
{
public:
    // Keeps nothing: the defaults, and whatever is chosen, for this run only.
    Settings() = default;
    // The settings in the file at `path`.
    explicit Settings(QString path);
    // The user's settings, where QSettings keeps them for this application.
    static Settings user();
    static QString userPath();

    RunStack::Tempo tempo() const { return m_tempo; }
    void setTempo(RunStack::Tempo tempo);
    // How large the window is shown, in percent of its own size.
    int zoom() const { return m_zoom; }
    void setZoom(int percent);
    // Whether the figures are printed after the picture.
    bool printFigures() const { return m_printFigures; }
    void setPrintFigures(bool on);
    // The folder a file was saved to last, or empty.
    QString saveFolder() const { return m_saveFolder; }
    void setSaveFolder(const QString &folder);
    // The faces of the dice in use; the program's own unless others were chosen. Faces in the
    // file that do not read as dice are taken for the program's own.
    const dice::Faces &faces() const { return m_faces; }
    void setFaces(const dice::Faces &faces);
    // Whether "Verlauf" is shown as a panel beside the picture.
    bool historyPanel() const { return m_historyPanel; }
    void setHistoryPanel(bool on);
    // "Anhalten nach": after how many throws each random run halts; 0: never.
    int stopAfter() const { return m_stopAfter; }
    void setStopAfter(int throws);
    // The lesson view's speed, in throws a second.
    int lessonSpeed() const { return m_lessonSpeed; }
    void setLessonSpeed(int throwsPerSecond);
    // Where "Verlauf" stood and how large it was (QWidget::saveGeometry), or empty.
    QByteArray historyGeometry() const { return m_historyGeometry; }
    void setHistoryGeometry(const QByteArray &geometry);

    // What a class entered in "Eigene Würfe" (OwnThrows::saved), kept until it is cleared. In
    // a file of its own beside the settings, "eigene-wuerfe.txt": the rows can be many. The
    // record is written only when it was read whole (or was not there yet) and this program
    // holds its lock, which it keeps while it runs: a second copy of the program, a record that
    // is no plain file, cannot be read or is too large is left as it is, never overwritten.
    const QStringList &ownThrows() const { return m_ownThrows; }
    void setOwnThrows(const QStringList &lines);
    QString ownThrowsPath() const;
    // Why what a class enters now is not kept, in one German sentence; empty while it is.
    QString ownThrowsProblem() const { return m_ownThrowsProblem; }

private:
    struct IntSetting
    {
        const char *key;
        int fallback;
        int lowest;
        int highest;
    };
    static constexpr IntSetting kTempo{"tempo", int(RunStack::Tempo::Instant),
                                       int(RunStack::Tempo::Instant),
                                       int(RunStack::Tempo::SingleStep)};

    static constexpr IntSetting kZoom{"zoom", 100, 100, 400};
    static constexpr IntSetting kPrintFigures{"printFigures", 1, 0, 1};
    static constexpr IntSetting kHistoryPanel{"verlauf/panel", 0, 0, 1};
    static constexpr IntSetting kStopAfter{"stopAfter", 0, 0, 10000};
    static constexpr IntSetting kLessonSpeed{"unterricht/speed", 2, 1, 1000};
    static constexpr const char *kSaveFolder = "saveFolder";
    static constexpr const char *kFaces = "dice";
    static constexpr const char *kHistoryGeometry = "verlauf/geometry";

    // The setting's value in the file, or its default when it is missing or out of range.
    static int read(const QSettings &file, const IntSetting &setting);
    void readOwnThrows();
    void refuseOwnThrows(const QString &problem);
    bool writeOwnThrows(const QStringList &lines);
    std::optional<QString> problemWith(bool writing) const;
    void write(const char *key, const QVariant &value);
    void warnOnce(const QString &problem, const QString &consequence);

    QString m_path;
    RunStack::Tempo m_tempo = RunStack::Tempo(kTempo.fallback);
    int m_zoom = kZoom.fallback;
    bool m_printFigures = kPrintFigures.fallback != 0;
    bool m_historyPanel = kHistoryPanel.fallback != 0;
    int m_stopAfter = kStopAfter.fallback;
    int m_lessonSpeed = kLessonSpeed.fallback;
    QString m_saveFolder;
    dice::Faces m_faces = dice::kOwnFaces;
    QByteArray m_historyGeometry;
    QStringList m_ownThrows;
    // Whether the record may be written, and what was written last (to add rows at its end).
    bool m_ownThrowsWritable = false;
    qint64 m_ownThrowsWrittenSize = -1;
    QString m_ownThrowsProblem;
    std::shared_ptr<QLockFile> m_ownThrowsLock;
    bool m_warned = false;
};

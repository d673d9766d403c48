#pragma once

#include "app/commandline.h"
#include "plot/series.h"

#include <QObject>
#include <QSaveFile>
#include <QStringList>
#include <memory>
#include <optional>

class MainWindow;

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

#pragma once

#include "app/commandline.h"
#include "report/sheets.h"

#include <QByteArray>
#include <QObject>
#include <QSaveFile>
#include <QString>
#include <QTemporaryFile>
#include <memory>
#include <optional>
#include <vector>

class MainWindow;

// One output of the command line: where it goes (a path, or standard output) and what it
// holds: `data`, or what `source` holds from its start when it is given.
struct Output
{
    QString path;
    QByteArray data;
    QIODevice *source = nullptr;
};

// A file written out beside its place while the batch went on, not yet put in place.
struct StagedOutput
{
    QString path;
    std::unique_ptr<QSaveFile> file;
};

// Checks before any work that every path can take its file, and leaves nothing behind.
std::optional<QString> checkOutputs(const QStringList &paths);
// Writes every output, all or nothing: each file is written out in full beside its place first,
// and they are only put in place, with the files staged already, once all of them (and standard
// output) succeeded. Should putting one in place still fail, the message names those already in
// place.
std::optional<QString> writeOutputs(const std::vector<Output> &outputs,
                                    std::vector<StagedOutput> staged = {});

// The outputs the command line asks for that need no window: who beats whom, the dice nets and a
// class's throws read from a file, made in full before anything is written; or why they cannot be.
std::optional<QString> windowlessOutputs(const CommandLine &commandLine,
                                         std::vector<Output> *outputs);

// Plays the presses of the command line on the window, each carried out to its end, then writes
// the requested files. Emits finished() with the exit status.
class Batch : public QObject
{
    Q_OBJECT

public:
    explicit Batch(CommandLine commandLine, QObject *parent = nullptr);
    ~Batch() override;

    // Checks every press and every output path, before anything else starts; returns an error
    // sentence or nothing. Nothing is written before the batch is done.
    std::optional<QString> prepare();
    // Plays the presses on the window once it is shown.
    void start(MainWindow &window);
    // The window was closed: unless the batch is done, it ends with kInterrupted.
    void windowClosed();
    // Something else than the batch's own presses touched its runs: it ends with kInterrupted.
    void interrupted(const QString &why);

signals:
    void finished(int exitStatus, const QString &error);

private:
    void waitForExpose(int triesLeft);
    void pressNext();
    // --duel: throws the two dice against each other, then finishes.
    void startDuels();
    // Writes every iteration of the run the last press starts, as it goes.
    void startTrace();
    // Ends the batch when a run is halted or a control is pressed that the batch did not press.
    void watchForInterruptions();
    // Keeps why the trace cannot be written; the batch ends with it.
    void traceFailed(const QString &reason);
    void finish();

    MainWindow *m_window = nullptr;
    CommandLine m_commandLine;
    int m_next = 0;
    bool m_finished = false;
    bool m_pressing = false; // the batch's own press is going on
    // The trace's file, put in place at the end; for standard output a temporary file, copied
    // there at the end: a batch that fails lets none of its outputs out.
    // A trace as a workbook: its throws, kept until the end.
    std::vector<spreadsheet::TracedThrow> m_throws;
    bool m_traceWorkbook = false;
    std::unique_ptr<QSaveFile> m_trace;
    std::unique_ptr<QTemporaryFile> m_traceSpool;
    QString m_traceError; // why the trace could not be written, once it could not
};

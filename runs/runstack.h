#pragma once

#include "runs/runs.h"

#include <QMetaMethod>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

// The run frame. A run started while another one is going is pushed on top and carried out to
// its end before the one below goes on; one pass of the event loop carries out one iteration of
// the top run, so every waiting event is handled between two iterations without any nested
// event loop.
class RunStack : public QObject
{
    Q_OBJECT

public:
    // How fast the runs go: as fast as the event loop turns, 1000 or 25 iterations a second, or
    // one iteration each time nextStep() is asked for.
    enum class Tempo { Instant, Brisk, Slow, SingleStep };

    explicit RunStack(runs::Context context, QObject *parent = nullptr);
    // Milliseconds between two iterations at this tempo; 0 for "sofort" (and "Einzelschritt",
    // which waits instead).
    static int intervalFor(Tempo tempo);
    ~RunStack() override;

    // Carries out the run's start steps at once and puts it on top of the stack.
    void start(std::unique_ptr<runs::Body> body);
    // Carries out the top run's iterations up to its next yield, or to its end.
    void stepTop();
    // Drops every run, as when the window closes.
    void stopAll();

    bool isIdle() const { return m_frames.empty(); }
    // The run whose iterations go on now, or nullptr.
    const runs::Body *top() const
    {
        return m_frames.empty() ? nullptr : m_frames.back().body.get();
    }
    int depth() const { return static_cast<int>(m_frames.size()); }
    // Drives the stack from the event loop (on by default; tests may step it by hand).
    void setAutoStep(bool on);

    void setTempo(Tempo tempo);
    Tempo tempo() const { return m_tempo; }
    // At "Einzelschritt": a run waits for its next iteration.
    bool waitsForStep() const;
    // Carries out the next iteration of a run that waits for it.
    void nextStep();
    // "halt": every run ends, paced and waiting ones now, not at their next turn. The flag is
    // set here alone.
    void halt();
    // The timer that carries out one iteration of the top run each time it fires; its interval
    // is the pace. Stopped while there is nothing to do or a run waits for its next step.
    const QTimer &stepTimer() const { return m_timer; }
    // Called after every iteration of the top run, whether it yields after it or not, with the
    // run and the iteration: a plain call, as cheap as a run's iteration needs. An observer must
    // not start or stop runs.
    using IterationObserver = std::function<void(const runs::Body &body, int iteration)>;
    void addIterationObserver(IterationObserver observer);

signals:
    // A run finished its last iteration or was halted; its figures are final.
    void runEnded(const runs::Body &body, bool halted);
    void becameIdle();
    // The top run has carried out `iteration` and yields to the event loop: whatever this
    // signal's receivers do happens between two iterations, as a click in the yield would.
    void yielded(int iteration);
    // Whether a run waits for nextStep() has changed.
    void waitsForStepChanged(bool waiting);

protected:
    // `yielded` is emitted only while somebody listens: per iteration it would cost a run more
    // than many of its iterations do.
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

private:
    struct Frame
    {
        std::unique_ptr<runs::Body> body;
        int W = 0; // wanted count
        int k = 0; // iteration counter
    };

    void drawAxis(const runs::Setup &settings);
    void finishTop(bool halted);
    void updateTimer();

    runs::Context m_context;
    std::vector<Frame> m_frames;
    std::vector<IterationObserver> m_iterationObservers;
    QTimer m_timer;
    bool m_autoStep = true;
    Tempo m_tempo = Tempo::Instant;
    bool m_waitingForStep = false;
    int m_yieldListeners = 0;
};

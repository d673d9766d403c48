#include "runs/runstack.h"

#include "plot/plot.h"

#include <algorithm>

int RunStack::intervalFor(Tempo tempo)
{
    switch (tempo) {
    case RunStack::Tempo::Brisk:
        return 1;
    case RunStack::Tempo::Slow:
        return 40;
    case RunStack::Tempo::Instant:
    case RunStack::Tempo::SingleStep:
        break;
    }
    return 0;
}

RunStack::RunStack(runs::Context context, QObject *parent) : QObject(parent), m_context(context)
{
    m_timer.setInterval(0);
    // A paced run sleeps between its iterations; a precise timer keeps its pace.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &RunStack::stepTop);
}

RunStack::~RunStack() = default;

void RunStack::drawAxis(const runs::Setup &settings)
{
    if (settings.axis == runs::Axis::Scale110)
        plot::Skala_110_zeichnen(m_context.canvas, m_context.form);
    else
        plot::Skala_zeichnen(m_context.canvas, m_context.form);
}

void RunStack::start(std::unique_ptr<runs::Body> body)
{
    const runs::Setup settings = body->setup();
    FormState &form = m_context.form;

    m_context.canvas.Leeren();
    body->afterClear(m_context);
    form.Skala = settings.Skala;
    drawAxis(settings);
    auto &table =
        settings.table == runs::CountsTable::Haeufigkeit ? form.Haeufigkeit : form.Haeufigkeit_1000;
    std::fill(table.begin(), table.begin() + settings.lastEntry + 1, 0);
    form.halt_flag = false;
    m_context.host.setWantedCount(settings.wanted);
    body->beforeIterations(m_context);

    m_frames.push_back({std::move(body), settings.wanted, 0});
    // A run that waits for its first step shows a counter of its own meanwhile.
    if (m_tempo == Tempo::SingleStep)
        m_context.host.showIteration(0);
    updateTimer();
}

void RunStack::stepTop()
{
    if (m_frames.empty())
        return;
    Frame &frame = m_frames.back();
    for (;;) {
        if (frame.k > frame.W) {
            if (frame.body->setup().closing == runs::Closing::Summary)
                runs::writeSummary(m_context.canvas, m_context.form);
            else
                drawAxis(frame.body->setup());
            finishTop(false);
            return;
        }
        ++frame.k;
        m_context.host.showIteration(frame.k);
        if (m_context.form.halt_flag) {
            finishTop(true);
            return;
        }
        const bool yields = frame.body->iterate(m_context);
        for (const IterationObserver &observe : m_iterationObservers)
            observe(*frame.body, frame.k);
        if (yields) {
            if (m_yieldListeners > 0)
                emit yielded(frame.k); // may start a run: `frame` is not touched again
            return;                    // the yield: back to the event loop
        }
    }
}

void RunStack::finishTop(bool halted)
{
    Frame frame = std::move(m_frames.back());
    m_frames.pop_back();
    updateTimer();
    emit runEnded(*frame.body, halted);
    if (m_frames.empty())
        emit becameIdle();
}

void RunStack::stopAll()
{
    m_frames.clear();
    updateTimer();
}

void RunStack::addIterationObserver(IterationObserver observer)
{
    m_iterationObservers.push_back(std::move(observer));
}

void RunStack::setAutoStep(bool on)
{
    m_autoStep = on;
    updateTimer();
}

void RunStack::setTempo(Tempo tempo)
{
    m_tempo = tempo;
    updateTimer();
}

bool RunStack::waitsForStep() const
{
    return m_tempo == Tempo::SingleStep && !m_frames.empty() && !m_context.form.halt_flag;
}

void RunStack::nextStep()
{
    if (waitsForStep())
        stepTop();
}

void RunStack::halt()
{
    m_context.form.halt_flag = true;
    updateTimer();
}

void RunStack::updateTimer()
{
    // Halting is never paced: every run ends at the next turn of the event loop.
    const bool halting = m_context.form.halt_flag;
    if (!m_autoStep || m_frames.empty() || (m_tempo == Tempo::SingleStep && !halting)) {
        m_timer.stop();
    } else {
        const int interval = halting ? 0 : intervalFor(m_tempo);
        if (!m_timer.isActive() || m_timer.interval() != interval)
            m_timer.start(interval);
    }
    if (const bool waiting = waitsForStep(); waiting != m_waitingForStep) {
        m_waitingForStep = waiting;
        emit waitsForStepChanged(waiting);
    }
}

void RunStack::connectNotify(const QMetaMethod &signal)
{
    if (signal == QMetaMethod::fromSignal(&RunStack::yielded))
        ++m_yieldListeners;
}

void RunStack::disconnectNotify(const QMetaMethod &signal)
{
    // Qt holds its connection lock here, so the count is kept by hand rather than asked for. A
    // disconnection of every signal at once (an invalid method) leaves it as it is: a signal sent
    // to nobody costs time, never a missed call.
    if (signal == QMetaMethod::fromSignal(&RunStack::yielded) && m_yieldListeners > 0)
        --m_yieldListeners;
}

#include "window/publisher.h"

#include "plot/plot.h"
#include "runs/runstack.h"
#include "window/controls.h"

FiguresPublisher::FiguresPublisher(const FormState &form, const RunStack &runs, QObject *parent)
    : QObject(parent), m_form(form), m_runs(runs)
{}

void FiguresPublisher::chartDrawn(Figures figures, const QString &caption)
{
    m_lastFigures = std::move(figures);
    m_shownRun.reset();
    publish(m_lastFigures, caption, {}, false);
}

FiguresPublisher::ShownRun FiguresPublisher::shownRunOf(const runs::Body &body) const
{
    const QString caption = QString::fromUtf8(controls::captionOf(body.kind()));
    return {caption,       body.settings(), body.exact(m_form), runs::isRandom(body.kind()),
            m_form.alle_3, m_form.faces};
}

void FiguresPublisher::followTopRun()
{
    if (const runs::Body *top = m_runs.top()) {
        m_shownRun = shownRunOf(*top);
        publish(runFigures(), m_shownRun->caption, m_shownRun->caption, false);
    }
}

void FiguresPublisher::runEnded(const runs::Body &body)
{
    // The chances of the run as it ended: a run may have been switched to all dice meanwhile.
    m_shownRun = shownRunOf(body);
    m_lastFigures = runFigures();
    publish(m_lastFigures, m_shownRun->caption, m_shownRun->caption, false);
    // The run below, if any, goes on drawing: the figures follow it.
    followTopRun();
}

void FiguresPublisher::refresh()
{
    const runs::Body *top = m_runs.top();
    if (!top || !m_shownRun)
        return;
    // A run's chances change only with "alle 3 Würfel" and the dice.
    if (m_shownRun->allDice != m_form.alle_3 || m_shownRun->faces != m_form.faces) {
        m_shownRun->exact = top->exact(m_form);
        m_shownRun->allDice = m_form.alle_3;
        m_shownRun->faces = m_form.faces;
    }
    publish(runFigures(), m_shownRun->caption, m_shownRun->caption, true);
}

std::optional<Figures> FiguresPublisher::liveFigures() const
{
    if (m_runs.top() && m_shownRun)
        return runFigures();
    return std::nullopt;
}

Figures FiguresPublisher::runFigures() const
{
    const runs::Settings &settings = m_shownRun->settings;
    const bool main = settings.table == runs::Table::Haeufigkeit;
    const auto &table = main ? m_form.Haeufigkeit : m_form.Haeufigkeit_1000;
    Series series{m_shownRun->caption, 0, {table.begin(), table.begin() + settings.lastEntry + 1}};
    series.valueLabel = QStringLiteral("Zahl");
    series.exact = m_shownRun->exact;
    series.bars = plot::runBars(m_form.x_offs, !main, settings.lastEntry);
    return {std::move(series)};
}

void FiguresPublisher::publish(Figures figures, const QString &title, const QString &run, bool live)
{
    // A chart is published right after it was drawn, with the dice in use.
    m_published = {std::move(figures),
                   title,
                   run,
                   m_shownRun && m_shownRun->random,
                   m_shownRun ? m_shownRun->faces : m_form.faces,
                   m_shownRun ? m_shownRun->allDice : m_form.alle_3};
    emit published(m_published.figures, title, run, m_published.randomRun, live);
}

#include "document/document.h"

#include "plot/plot.h"

Document::Document(qreal devicePixelRatio, const QFont &font, QObject *parent)
    : QObject(parent), m_seed(dice::SeededRandom::entropySeed()), m_canvas(devicePixelRatio, font),
      m_random(std::make_unique<dice::SeededRandom>(m_seed))
{
    m_runs = std::make_unique<RunStack>(runs::Context{m_canvas, m_form, *m_random, *this});
    m_duels = std::make_unique<duel::DuelRun>(*m_random);
    connect(m_runs.get(), &RunStack::runEnded, this,
            [this](const runs::Body &body, bool) { runEnded(body); });
    // The history follows while "Verlauf" is shown, and whenever the runs are paced: a run at
    // "zügig", "langsam" or "Einzelschritt" has all the time it needs, and whoever opens
    // "Verlauf" then finds every throw.
    m_runs->addIterationObserver([this](const runs::Body &run, int k) {
        m_iterated = k;
        if (&run == m_staged &&
            std::find(::comparison::kThrows.begin(), ::comparison::kThrows.end(), k) !=
                ::comparison::kThrows.end()) {
            const runs::Setup &setup = run.setup();
            const auto &table = setup.table == runs::CountsTable::Haeufigkeit
                                    ? m_form.Haeufigkeit
                                    : m_form.Haeufigkeit_1000;
            m_stages.push_back({k, {table.begin(), table.begin() + setup.lastEntry + 1}});
        }
        if (m_historyShown || m_runs->tempo() != RunStack::Tempo::Instant)
            m_history.observe(run, k, m_form);
        else
            m_historyBehind = true;
        if (m_stopAfter > 0 && k >= m_stopAfter && runs::isRandom(run.kind()) &&
            !m_form.halt_flag) {
            m_stoppedAtLimit = true;
            m_runs->halt();
        }
    });
    connect(&m_pacer, &RefreshPacer::refresh, this, &Document::refresh);
    m_canvas.setChangeHandler([this] { m_pacer.schedule(); });
}

Document::~Document()
{
    m_canvas.setChangeHandler({});
    m_runs->stopAll();
    m_duels->halt();
}

void Document::drawChart(Chart chart, const QString &caption)
{
    m_chart = ShownChart{chart, caption};
    m_shownRun.reset();
    Snapshot drawn;
    drawn.kind = Snapshot::Kind::Chart;
    drawn.caption = caption;
    drawn.figures = chart(m_canvas, m_form);
    drawn.faces = m_form.faces;
    drawn.alle3 = m_form.alle_3;
    drawn.seed = m_seed;
    m_lastResult = drawn;
    publish(std::move(drawn), false);
    refreshNow();
}

void Document::startRun(runs::Kind kind)
{
    m_chart.reset();
    m_stoppedAtLimit = false;
    m_iterated = 0;
    m_runs->start(runs::makeBody(kind));
    const runs::Body *run = m_runs->top();
    m_stages.clear();
    m_staged = runs::isRandom(kind) ? run : nullptr;
    followTopRun();
    m_history.follow(*run, m_shownRun->caption, m_shownRun->exact);
    m_historyBehind = false;
}

void Document::clear()
{
    m_chart.reset();
    m_canvas.Leeren();
    Snapshot nothing;
    nothing.seed = m_seed;
    publish(std::move(nothing), false);
}

void Document::halt()
{
    m_stoppedAtLimit = false;
    m_runs->halt();
    m_duels->halt();
}

void Document::startDuels(duel::Settings settings)
{
    settings.faces = m_form.faces;
    m_duelSeed = m_seed;
    m_duels->start(settings);
}

void Document::setTempo(RunStack::Tempo tempo)
{
    const bool changed = tempo != m_runs->tempo();
    m_runs->setTempo(tempo);
    m_duels->setTempo(tempo);
    if (changed)
        emit tempoChanged(tempo);
}

void Document::setStopAfter(int throws)
{
    throws = std::max(0, throws);
    if (throws == m_stopAfter)
        return;
    m_stopAfter = throws;
    emit stopAfterChanged(throws);
}

void Document::nextStep()
{
    // The run goes first: the duels wait while a run waits for its step.
    if (m_runs->waitsForStep())
        m_runs->nextStep();
    else
        m_duels->nextStep();
}

void Document::setFaces(const dice::Faces &faces)
{
    if (faces == m_form.faces)
        return;
    m_form.faces = faces;
    // A chart shows the dice it was drawn with: it is drawn again with the new ones.
    if (m_chart && !m_runs->top())
        drawChart(m_chart->draw, m_chart->caption);
    else
        chancesChanged();
    if (m_ownThrows)
        m_ownThrows->setFaces(faces);
    emit facesChanged(faces);
}

void Document::setAlle3Ticked(bool ticked)
{
    if (ticked == m_alle3Ticked)
        return;
    m_alle3Ticked = ticked;
    // Every change of the ticked state flips the mode; the state itself is not read.
    m_form.alle_3 = !m_form.alle_3;
    chancesChanged();
}

void Document::setSeed(quint64 seed)
{
    // The run stack keeps a reference to the generator, so it is reseeded in place.
    m_seed = seed;
    *m_random = dice::SeededRandom(seed);
}

void Document::setOffsetText(const QString &text)
{
    if (text == m_offsetText)
        return;
    m_offsetText = text;
    emit offsetTextChanged(text);
}

void Document::setWantedCount(int wanted)
{
    m_wanted = wanted;
    emit wantedCountChanged(wanted);
}

void Document::showIteration(int k)
{
    m_iteration = k;
    m_iterationPending = true;
    m_pacer.schedule();
}

void Document::tickAlle3()
{
    // A box already ticked stays so: nothing flips.
    if (m_alle3Ticked)
        return;
    setAlle3Ticked(true);
    emit alle3TickedChanged(true);
}

Document::ShownRun Document::shownRunOf(const runs::Body &body) const
{
    return {QString::fromUtf8(runs::caption(body.kind())),
            body.setup(),
            body.exact(m_form),
            runs::isRandom(body.kind()),
            m_form.alle_3,
            m_form.faces,
            m_seed};
}

Snapshot Document::runSnapshot() const
{
    const ShownRun &run = *m_shownRun;
    const runs::Setup &settings = run.settings;
    const bool main = settings.table == runs::CountsTable::Haeufigkeit;
    const auto &table = main ? m_form.Haeufigkeit : m_form.Haeufigkeit_1000;
    Series series{run.caption, 0, {table.begin(), table.begin() + settings.lastEntry + 1}};
    series.valueLabel = QStringLiteral("Zahl");
    series.exact = run.exact;
    series.bars = plot::runBars(m_form.x_offs, !main, settings.lastEntry);
    Snapshot shown;
    shown.kind = run.random ? Snapshot::Kind::RandomRun : Snapshot::Kind::Walk;
    shown.caption = run.caption;
    shown.figures = {std::move(series)};
    shown.faces = run.faces;
    shown.alle3 = run.alle3;
    // The iterations carried out: a halted run shows the next one in its box, but never threw it.
    shown.iterations = m_iterated;
    shown.seed = run.seed;
    return shown;
}

Snapshot Document::snapshot() const
{
    if (m_runs->top() && m_shownRun)
        return runSnapshot();
    return m_shown;
}

Provenance Document::provenance() const
{
    return {snapshot(), QDateTime::currentDateTime()};
}

void Document::followTopRun()
{
    if (const runs::Body *top = m_runs->top()) {
        m_shownRun = shownRunOf(*top);
        publish(runSnapshot(), false);
    }
}

void Document::runEnded(const runs::Body &body)
{
    // The chances of the run as it ended: a run may have been switched to all dice meanwhile.
    const quint64 seed = m_shownRun ? m_shownRun->seed : m_seed;
    m_shownRun = shownRunOf(body);
    m_shownRun->seed = seed;
    m_lastResult = runSnapshot();
    publish(m_lastResult, false);
    // The run below, if any, goes on drawing: the figures follow it.
    followTopRun();
    refreshNow();
}

void Document::chancesChanged()
{
    const runs::Body *top = m_runs->top();
    if (!top || !m_shownRun)
        return; // a chart or an ended run keeps the chances it was made with
    m_shownRun->exact = top->exact(m_form);
    m_shownRun->alle3 = m_form.alle_3;
    m_shownRun->faces = m_form.faces;
    if (m_history.follows(*top))
        m_history.setExact(m_shownRun->exact);
    publish(runSnapshot(), true);
}

void Document::setHistoryShown(bool shown)
{
    m_historyShown = shown;
    if (shown && m_historyBehind)
        m_history.resume(m_runs->top() && m_history.follows(*m_runs->top())
                             ? m_iteration
                             : m_history.iterations(),
                         m_form);
    m_historyBehind = false;
}

void Document::refresh()
{
    std::optional<int> iteration;
    if (m_iterationPending) {
        m_iterationPending = false;
        iteration = m_iteration;
    }
    emit refreshed(m_canvas.takeDirty(), iteration);
    // The bars' figures follow a run at the same pace as the picture.
    if (m_runs->top() && m_shownRun)
        publish(runSnapshot(), true);
}

void Document::publish(Snapshot snapshot, bool countsOnly)
{
    m_shown = std::move(snapshot);
    emit shown(m_shown, countsOnly);
}

duelreport::Context Document::duelProvenance() const
{
    return {m_duels->settings(), m_duelSeed, QDateTime::currentDateTime(), m_duels->done(),
            m_duels->halted()};
}

OwnThrowsRecord &Document::ownThrows()
{
    if (!m_ownThrows)
        m_ownThrows = std::make_unique<OwnThrowsRecord>(m_form.faces);
    return *m_ownThrows;
}

::comparison::Comparison Document::comparison() const
{
    ::comparison::Comparison compared;
    const Snapshot shown = snapshot();
    if (shown.kind != Snapshot::Kind::RandomRun || shown.figures.empty())
        return compared;
    const Series &series = shown.figures.front();
    compared.caption = shown.caption;
    compared.exact = series.exact;
    compared.first = series.firstValue;
    compared.last = series.lastValue();
    compared.stages = m_stages;
    return compared;
}

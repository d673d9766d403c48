/*
 * Runs duels between pairs of dice and keeps their figures. start() sets up one Standing per pair
 * with its exact tally. Each step() then takes the next pair in turn, throws both sides, counts
 * the result in that pair's standing, stores the record and emits it. finish() ends the run,
 * whether the last duel was thrown or halt() cut it short. updateTimer() must follow every change
 * of tempo, auto-stepping or m_going, because it alone starts and stops the timer that calls
 * step().
 */
#include "runs/duelrun.h"

#include "rules/statistics.h"

#include <cmath>

namespace duel {

namespace {

// The running share is kept at points 2 % apart on the logarithmic axis: a few hundred for
// 10,000 duels, however many there are.
constexpr double kSampleGrowth = 1.02;
// The 95 % band: the exact share ± 1.96 standard errors.
constexpr double kBandWidth = 1.96;

// `throws` must not exceed kMaxThrows, since the values go into an array of that fixed size.
Side throwSide(dice::RandomSource &random, const dice::Faces &faces, int die, int throws)
{
    Side side;
    side.die = die;
    const int n = dice::faceCount(die);
    for (int t = 0; t < throws; ++t) {
        // For a number from 0 up to but not including 1, the floor gives 0 to n-1 and the added 1
        // makes it a face: 0.5 with n = 6 gives face 4.
        const int face = static_cast<int>(std::floor(double(n) * random.next())) + 1;
        side.values[std::size_t(t)] = dice::faceValue(faces, die, face);
        side.sum += side.values[std::size_t(t)];
    }
    return side;
}

} // namespace

Record throwDuel(dice::RandomSource &random, const dice::Faces &faces, int first, int second,
                 int throws)
{
    Record record;
    record.throws = throws;
    // Both sides draw from the same generator, so swapping these two statements would change the
    // duels a given seed produces.
    record.first = throwSide(random, faces, first, throws);
    record.second = throwSide(random, faces, second, throws);
    return record;
}

std::vector<SharePoint> Standing::curve() const
{
    std::vector<SharePoint> all = points;
    // Sampled points lie ever further apart, so the present state is added to the copy unless it
    // was itself sampled; the stored points stay as they are.
    if (const auto n = int(tally.total()); n > 0 && (all.empty() || all.back().duels != n))
        all.push_back({n, double(tally.wins) / double(n)});
    return all;
}

double Standing::exactShare() const
{
    return exact.total() ? double(exact.wins) / double(exact.total()) : 0.0;
}

double Standing::bandHalfWidth(int n) const
{
    const double p = exactShare();
    // For p = 0.5 and n = 100 this is 1.96 · 0.05 = 0.098. A share of exactly 0 or 1 has no
    // spread, so the width is 0.
    return n > 0 ? kBandWidth * std::sqrt(p * (1.0 - p) / double(n)) : 0.0;
}

std::vector<DecidedPoint> Standing::decidedCurve() const
{
    std::vector<DecidedPoint> all = decidedPoints;
    const auto decided = int(tally.wins + tally.losses);
    if (decided > 0 && (all.empty() || all.back().decided != decided))
        all.push_back({decided, int(tally.wins)});
    return all;
}

double Standing::exactDecidedShare() const
{
    const std::int64_t decided = exact.wins + exact.losses;
    // Without any decided outcome neither side leads, hence one half and not 0.
    return decided ? double(exact.wins) / double(decided) : 0.5;
}

double Standing::decidedBandHalfWidth(int decided) const
{
    const double q = exactDecidedShare();
    return decided > 0 ? kBandWidth * std::sqrt(q * (1.0 - q) / double(decided)) : 0.0;
}

std::optional<std::int64_t> Standing::decidedDuelsToShow() const
{
    return rules::decidedDuelsToShow(exact.wins, exact.losses);
}

bool Standing::leadIsClear() const
{
    // Where no number of duels can be given, the lead never counts as clear.
    const std::optional<std::int64_t> needed = decidedDuelsToShow();
    return needed && tally.wins + tally.losses >= *needed;
}

DuelRun::DuelRun(dice::RandomSource &random, QObject *parent) : QObject(parent), m_random(random)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &DuelRun::step);
}

void DuelRun::start(const Settings &settings)
{
    m_settings = settings;
    m_standings.clear();
    const std::vector<rules::Duel> exact = rules::duels(settings.faces, settings.throws);
    for (const Pair &pair : settings.pairs) {
        Standing standing;
        standing.pair = pair;
        // A pair that duels() does not list keeps the default exact tally.
        for (const rules::Duel &d : exact)
            if (d.die == pair.first && d.opponent == pair.second)
                standing.exact = d;
        m_standings.push_back(standing);
    }
    m_done = 0;
    m_last.reset();
    m_records.clear();
    // A negative total cast to an unsigned size would ask for an enormous reserve, hence the lower
    // bound of 0.
    m_records.reserve(std::size_t(std::max(0, settings.total())));
    // step() takes m_done modulo the number of pairs, so a start without pairs must not get going.
    m_going = settings.total() > 0 && !settings.pairs.empty();
    m_halted = false;
    updateTimer();
    emit started();
}

void DuelRun::halt()
{
    if (m_going)
        finish(true);
}

void DuelRun::setTempo(RunStack::Tempo tempo)
{
    m_tempo = tempo;
    updateTimer();
}

void DuelRun::nextStep()
{
    if (waitsForStep())
        step();
}

void DuelRun::setAutoStep(bool on)
{
    m_autoStep = on;
    updateTimer();
}

void DuelRun::step()
{
    if (!m_going)
        return;
    // Read before m_done is raised: with three pairs, duels 1, 2, 3, 4 go to pairs 0, 1, 2, 0.
    const int pairIndex = m_done % int(m_settings.pairs.size());
    Standing &standing = m_standings[std::size_t(pairIndex)];
    Record record = throwDuel(m_random, m_settings.faces, standing.pair.first, standing.pair.second,
                              m_settings.throws);
    record.duel = ++m_done;
    record.pair = pairIndex;
    const int winner = record.winner();
    (winner > 0   ? standing.tally.wins
     : winner < 0 ? standing.tally.losses
                  : standing.tally.draws)++;
    const auto n = int(standing.tally.total());
    // Every duel is sampled up to the 51st; from there rounding up 51 · 1.02 = 52.02 makes 53 the
    // next.
    if (n >= standing.nextSample) {
        standing.points.push_back({n, double(standing.tally.wins) / double(n)});
        standing.nextSample = std::max(n + 1, int(std::ceil(double(n) * kSampleGrowth)));
    }
    if (const auto decided = int(standing.tally.wins + standing.tally.losses);
        winner != 0 && decided >= standing.nextDecided) {
        standing.decidedPoints.push_back({decided, int(standing.tally.wins)});
        standing.nextDecided =
            std::max(decided + 1, int(std::ceil(double(decided) * kSampleGrowth)));
    }
    // Stored before the signal, so that a slot finds this duel in last() and records() too.
    m_last = record;
    m_records.push_back(record);
    emit thrown(record);
    if (m_done >= m_settings.total())
        finish(false);
}

void DuelRun::finish(bool halted)
{
    // Cleared first, so that updateTimer() stops the timer and a slot of ended() may start anew.
    m_going = false;
    m_halted = halted;
    updateTimer();
    emit ended(halted);
}

void DuelRun::updateTimer()
{
    // An interval already running is left alone, since starting the timer again would put off the
    // next duel.
    if (!m_autoStep || !m_going || m_tempo == RunStack::Tempo::SingleStep)
        m_timer.stop();
    else if (const int interval = RunStack::intervalFor(m_tempo);
             !m_timer.isActive() || m_timer.interval() != interval)
        m_timer.start(interval);
    // m_waiting is the state last announced, so the signal goes out on changes alone.
    if (waitsForStep() != m_waiting) {
        m_waiting = waitsForStep();
        emit waitsForStepChanged(m_waiting);
    }
}

} // namespace duel

#pragma once

#include "dice/dice.h"
#include "dice/random.h"
#include "rules/distributions.h"
#include "runs/runstack.h"

#include <QObject>
#include <QTimer>
#include <array>
#include <optional>
#include <vector>

// Duels: two dice thrown against each other, each summing one to three throws, the higher sum
// winning. Carried out one duel per turn of the event loop at the runs' tempo, with the one
// seeded generator, and halted like a run; nothing of it touches the picture.
namespace duel {

inline constexpr int kMaxThrows = 3;

// One side of a duel: its die (0: the nine-valued die, 1-3: III, IV, V), the value each throw
// showed, and their sum.
struct Side
{
    int die = 0;
    std::array<int, kMaxThrows> values{};
    int sum = 0;
};

// One duel: its number (from 1), the pair it was of (an index into the settings' pairs) and both
// sides.
struct Record
{
    int duel = 0;
    int pair = 0;
    int throws = 1;
    Side first, second;
    // +1 the first side won, -1 the second, 0 "pari".
    int winner() const { return (first.sum > second.sum) - (first.sum < second.sum); }
};

// Throws both dice `throws` times each, the first die first, each face drawn uniformly.
Record throwDuel(dice::RandomSource &random, const dice::Faces &faces, int first, int second,
                 int throws);

struct Pair
{
    int first = 1, second = 2;
    bool operator==(const Pair &) const = default;
};

// III against IV, IV against V, V against III: the circle of the program's own dice.
inline constexpr std::array<Pair, 3> kTournament{{{1, 2}, {2, 3}, {3, 1}}};

// The running win share of the first die after `duels` duels.
struct SharePoint
{
    int duels = 0;
    double share = 0;
};

// The first die's wins after `decided` duels that were not "pari".
struct DecidedPoint
{
    int decided = 0;
    int wins = 0;
    double share() const { return decided ? double(wins) / double(decided) : 0.0; }
};

// How one pair stands: the tally so far, the exact tally over every outcome, the running win
// share at points spaced on a logarithmic axis, and the same among the decided duels alone.
struct Standing
{
    Pair pair;
    rules::Tally tally;
    rules::Tally exact;
    std::vector<SharePoint> points;
    int nextSample = 1;
    std::vector<DecidedPoint> decidedPoints;
    int nextDecided = 1;

    // The points and the latest share.
    std::vector<SharePoint> curve() const;
    // The exact chance that the first die wins, and the half width of the 95 % band of the win
    // share after n duels around it.
    double exactShare() const;
    double bandHalfWidth(int n) const;

    // Among the decided duels, where a lead shows: a share above 50 % is a win of the first die.
    std::vector<DecidedPoint> decidedCurve() const;
    double exactDecidedShare() const;
    double decidedBandHalfWidth(int decided) const;
    // The least number of decided duels after which the band leaves 50 %
    // (rules::decidedDuelsToShow).
    std::optional<std::int64_t> decidedDuelsToShow() const;
    // Whether that many decided duels have been thrown: the lead is clear.
    bool leadIsClear() const;
};

struct Settings
{
    std::vector<Pair> pairs{Pair{}}; // thrown in turns
    int throws = 1;                  // 1-3, each side sums so many
    int duelsPerPair = 100;
    dice::Faces faces = dice::kOwnFaces;
    int total() const { return duelsPerPair * int(pairs.size()); }
};

// The duels of one start: started, stepped by the event loop at the tempo, halted.
class DuelRun : public QObject
{
    Q_OBJECT

public:
    explicit DuelRun(dice::RandomSource &random, QObject *parent = nullptr);

    // Starts anew, dropping any duels that go on.
    void start(const Settings &settings);
    // Every duel left is dropped now; the figures stay.
    void halt();
    void setTempo(RunStack::Tempo tempo);
    // At "Einzelschritt": the next duel.
    void nextStep();
    // Carries out the next duel, whatever the tempo (tests, and the timer).
    void step();
    // Driven by the event loop (on by default; tests may step by hand).
    void setAutoStep(bool on);

    bool isGoing() const { return m_going; }
    bool waitsForStep() const { return m_going && m_tempo == RunStack::Tempo::SingleStep; }
    bool halted() const { return m_halted; }
    const Settings &settings() const { return m_settings; }
    const std::vector<Standing> &standings() const { return m_standings; }
    // The duels carried out so far, and the last of them.
    int done() const { return m_done; }
    const std::optional<Record> &last() const { return m_last; }
    // Every duel of this start, in order.
    const std::vector<Record> &records() const { return m_records; }

signals:
    void started();
    void thrown(const duel::Record &record);
    // The last duel was thrown, or the duels were halted.
    void ended(bool halted);
    void waitsForStepChanged(bool waiting);

private:
    void finish(bool halted);
    void updateTimer();

    dice::RandomSource &m_random;
    QTimer m_timer;
    RunStack::Tempo m_tempo = RunStack::Tempo::Instant;
    bool m_autoStep = true;
    bool m_going = false;
    bool m_halted = false;
    bool m_waiting = false;
    Settings m_settings;
    std::vector<Standing> m_standings;
    int m_done = 0;
    std::optional<Record> m_last;
    std::vector<Record> m_records;
};

} // namespace duel

#pragma once

#include "plot/formstate.h"
#include "rules/probability.h"
#include "runs/runs.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// What "Verlauf" shows of one run: its latest throws (or, for a walk, what each iteration
// added), the counts so far, and how the running mean and the shares approach the exact figures,
// at points spaced evenly on a logarithmic axis. Fed one iteration at a time, cheaply: nothing
// is formatted or drawn here. The counts are kept by value, so chances that change during the
// run (new dice, "alle 3 Würfel") are set against every number counted so far.
class RunHistory
{
public:
    // Throws older than this many rows scroll away.
    static constexpr std::size_t kKeptRows = 10000;

    struct Row
    {
        int iteration = 0;
        runs::ThrowRecord record; // a run of random throws
        std::int64_t added = 0;   // what the iteration counted in all
    };
    // The figures after `counted` numbers.
    struct Point
    {
        std::int64_t counted = 0;
        double mean = 0;     // of the numbers counted so far
        double distance = 0; // total variation distance of the shares from the chances, 0-1
    };

    // Follows `run` (just started, with this caption and these chances) from now on, and only it.
    void follow(const runs::Body &run, const QString &caption, const rules::Distribution &exact);
    bool follows(const runs::Body &run) const { return &run == m_run; }
    // Called after an iteration of the top run: takes those of the run followed.
    void observe(const runs::Body &run, int iteration, const FormState &form);
    // Takes up the run followed again after iterations it did not see: the counts so far are
    // those of the run's table; throws and points go on from here.
    void resume(int iteration, const FormState &form);

    // A new run: its caption, its exact chances, whether it throws at random.
    void start(const QString &caption, const rules::Distribution &exact, bool random);
    // The chances changed during the run (new dice, "alle 3 Würfel").
    void setExact(const rules::Distribution &exact);
    // One iteration of a run of random throws.
    void addThrow(int iteration, const runs::ThrowRecord &record);
    // One iteration of a walk: the run's counts table after it.
    void addStep(int iteration, std::span<const std::int64_t> table);

    const QString &caption() const { return m_caption; }
    bool random() const { return m_random; }
    const rules::Distribution &exact() const { return m_exact; }
    // How many rows are kept, and each of them, the newest first.
    std::size_t rowCount() const { return m_rowCount; }
    const Row &newest(std::size_t i) const
    {
        return m_rows[(m_nextRow + kKeptRows - 1 - i) % kKeptRows];
    }
    int iterations() const { return m_iterations; }
    // How often `value` was counted so far.
    std::int64_t count(int value) const
    {
        return value >= 0 && std::size_t(value) < m_counts.size() ? m_counts[std::size_t(value)]
                                                                  : 0;
    }
    std::int64_t counted() const { return m_counted; }
    double mean() const { return m_counted ? m_sum / double(m_counted) : 0.0; }
    // The distance of the shares so far from the chances (0-1).
    double distance() const;
    // Points spaced on a logarithmic axis, and the latest.
    const std::vector<Point> &points() const { return m_points; }
    // How often `value` had come after so many numbers counted.
    struct Hits
    {
        std::int64_t counted = 0;
        std::int64_t hits = 0;
    };
    // The running count of one number at the points and now, the oldest first, for a run of
    // random throws: worked back from the count now through the throws kept, so a number picked
    // at any time has its whole line as far back as the kept throws reach (all of them up to
    // kKeptRows throws). Empty for a walk, whose rows do not say which numbers they added.
    std::vector<Hits> hitsOf(int value) const;
    // How often the history changed: a window compares it to know whether to draw again.
    std::uint64_t version() const { return m_version; }

private:
    void count(int value, std::int64_t n);
    void sample();
    void keep(const Row &row);
    // The part of the form's counts table a run of this setup counts into.
    static std::span<const std::int64_t> tableOf(const runs::Setup &setup, const FormState &form);

    const runs::Body *m_run = nullptr;  // compared, never read: it may have ended
    std::optional<runs::Setup> m_setup; // the run's, kept for after it ended
    QString m_caption;
    bool m_random = false;
    rules::Distribution m_exact;

    std::vector<Row> m_rows = std::vector<Row>(kKeptRows); // a ring, m_nextRow its end
    std::size_t m_nextRow = 0;
    std::size_t m_rowCount = 0;
    int m_iterations = 0;
    // Counts by value: m_counts[v] is how often v was counted.
    std::vector<std::int64_t> m_counts;
    // A walk's counts table after its last iteration, value by value: what the next one added
    // is the difference.
    std::vector<std::int64_t> m_lastTable;
    std::int64_t m_counted = 0;
    double m_sum = 0;
    std::vector<Point> m_points;
    std::int64_t m_nextSample = 1;
    std::uint64_t m_version = 0;
};

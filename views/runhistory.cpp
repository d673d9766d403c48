/*
 * Turns the progress of a run into a history: a ring of the latest rows, counts per value, and
 * points that show how the mean and the distance from the exact chances develop. follow() picks
 * the run and starts afresh; observe() then takes each step of that run, either as a single throw
 * or as the growth of its table of counts. Both ways keep a row and count before they sample, so a
 * point includes the step that caused it, and then raise m_version.
 */
#include "views/runhistory.h"

#include <algorithm>
#include <cmath>

namespace {

// Points come this much further apart each time: about 350 of them over 90,001 throws.
constexpr double kSampleGrowth = 1.035;

} // namespace

void RunHistory::follow(const runs::Body &run, const QString &caption, const FormState &form)
{
    m_run = &run;
    start(caption, run.exact(form), run.lastThrow() != nullptr);
}

void RunHistory::observe(const runs::Body &run, int iteration, const FormState &form)
{
    if (&run != m_run)
        return;
    if (const runs::ThrowRecord *record = run.lastThrow()) {
        addThrow(iteration, *record);
        return;
    }
    // Without a last throw the step is read from the counts themselves, in the table the settings
    // name, up to and including lastEntry.
    const bool main = run.settings().table == runs::Table::Haeufigkeit;
    const auto &table = main ? form.Haeufigkeit : form.Haeufigkeit_1000;
    addStep(iteration, std::span(table.data(), std::size_t(run.settings().lastEntry) + 1));
}

void RunHistory::start(const QString &caption, const rules::Distribution &exact, bool random)
{
    m_caption = caption;
    m_random = random;
    m_exact = exact;
    m_nextRow = 0;
    m_rowCount = 0;
    m_iterations = 0;
    m_counts.assign(exact.counts.size(), 0);
    m_lastTable.clear();
    m_counted = 0;
    m_sum = 0;
    m_points.clear();
    m_nextSample = 1;
    ++m_version;
}

void RunHistory::addThrow(int iteration, const runs::ThrowRecord &record)
{
    m_iterations = iteration;
    keep({iteration, record, record.counted ? 1 : 0});
    if (record.counted)
        count(record.reading.number, 1);
    sample();
    ++m_version;
}

void RunHistory::addStep(int iteration, std::span<const std::int64_t> table)
{
    m_iterations = iteration;
    std::int64_t added = 0;
    // The table holds running totals, so a step is what was added since the last one: an entry
    // that goes from 4 to 7 counts 3. Entries seen for the first time start from 0.
    m_lastTable.resize(std::max(m_lastTable.size(), table.size()), 0);
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::int64_t before = m_lastTable[i];
        if (table[i] > before) {
            added += table[i] - before;
            count(int(i), table[i] - before);
        }
        m_lastTable[i] = table[i];
    }
    keep({iteration, {}, added});
    sample();
    ++m_version;
}

void RunHistory::keep(const Row &row)
{
    // Once the ring is full, m_nextRow is the slot of the oldest row, which the new one
    // overwrites.
    m_rows[m_nextRow] = row;
    m_nextRow = (m_nextRow + 1) % kKeptRows;
    m_rowCount = std::min(m_rowCount + 1, kKeptRows);
}

void RunHistory::count(int value, std::int64_t n)
{
    m_counted += n;
    m_sum += double(value) * double(n);
    // A value the chances say cannot come is counted nowhere in the shares; the mean has it.
    if (value >= m_exact.first && value <= m_exact.last())
        m_counts[std::size_t(value - m_exact.first)] += n;
}

double RunHistory::distance() const
{
    if (m_counted == 0 || m_exact.total == 0)
        return 0;
    double sum = 0;
    std::int64_t inRange = 0;
    for (std::size_t i = 0; i < m_counts.size(); ++i) {
        inRange += m_counts[i];
        sum += std::abs(double(m_counts[i]) / double(m_counted) -
                        double(m_exact.counts[i]) / double(m_exact.total));
    }
    // Counts outside the chances' range are shares with no chance at all.
    sum += double(m_counted - inRange) / double(m_counted);
    // Half the sum lies between 0 (equal shares) and 1 (nothing in common). With chances of 1/2
    // each and counts of 3 and 1, the sum is 0.25 + 0.25 and the distance 0.25.
    return sum / 2;
}

void RunHistory::sample()
{
    if (m_counted < m_nextSample)
        return;
    m_points.push_back({m_counted, mean(), distance()});
    // After a point at 100 the next is due at 104 (103.5 rounded up). It is at least one count
    // away, so a throw that is not counted does not repeat a point.
    m_nextSample =
        std::max(m_counted + 1, std::int64_t(std::ceil(double(m_counted) * kSampleGrowth)));
}

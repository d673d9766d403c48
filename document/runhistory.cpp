#include "document/runhistory.h"

#include <algorithm>
#include <cmath>

namespace {

// Points come this much further apart each time: about 350 of them over 90,001 throws.
constexpr double kSampleGrowth = 1.035;

} // namespace

void RunHistory::follow(const runs::Body &run, const QString &caption,
                        const rules::Distribution &exact)
{
    start(caption, exact, run.lastThrow() != nullptr);
    m_run = &run;
    m_setup = run.setup();
}

std::span<const std::int64_t> RunHistory::tableOf(const runs::Setup &setup, const FormState &form)
{
    const bool main = setup.table == runs::CountsTable::Haeufigkeit;
    const auto &table = main ? form.Haeufigkeit : form.Haeufigkeit_1000;
    return std::span(table.data(), std::size_t(setup.lastEntry) + 1);
}

void RunHistory::observe(const runs::Body &run, int iteration, const FormState &form)
{
    if (&run != m_run)
        return;
    if (const runs::ThrowRecord *record = run.lastThrow())
        addThrow(iteration, *record);
    else
        addStep(iteration, tableOf(run.setup(), form));
}

void RunHistory::resume(int iteration, const FormState &form)
{
    if (!m_setup)
        return;
    // The run may have ended: its table holds its counts until the next run clears it.
    const std::span<const std::int64_t> table = tableOf(*m_setup, form);
    m_iterations = iteration;
    m_counts.assign(table.begin(), table.end());
    m_lastTable.assign(table.begin(), table.end());
    m_counted = 0;
    m_sum = 0;
    for (std::size_t v = 0; v < table.size(); ++v) {
        m_counted += table[v];
        m_sum += double(v) * double(table[v]);
    }
    m_nextSample = std::max<std::int64_t>(m_counted, 1);
    sample();
    ++m_version;
}

void RunHistory::start(const QString &caption, const rules::Distribution &exact, bool random)
{
    m_run = nullptr;
    m_setup.reset();
    m_caption = caption;
    m_random = random;
    m_exact = exact;
    m_nextRow = 0;
    m_rowCount = 0;
    m_iterations = 0;
    m_counts.clear();
    m_lastTable.clear();
    m_counted = 0;
    m_sum = 0;
    m_points.clear();
    m_nextSample = 1;
    ++m_version;
}

void RunHistory::setExact(const rules::Distribution &exact)
{
    m_exact = exact;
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
    m_rows[m_nextRow] = row;
    m_nextRow = (m_nextRow + 1) % kKeptRows;
    m_rowCount = std::min(m_rowCount + 1, kKeptRows);
}

void RunHistory::count(int value, std::int64_t n)
{
    m_counted += n;
    m_sum += double(value) * double(n);
    if (value < 0)
        return; // no run counts below 0; the mean has it all the same
    if (std::size_t(value) >= m_counts.size())
        m_counts.resize(std::size_t(value) + 1, 0);
    m_counts[std::size_t(value)] += n;
}

double RunHistory::distance() const
{
    if (m_counted == 0 || m_exact.total == 0)
        return 0;
    double sum = 0;
    std::int64_t inRange = 0;
    for (int value = m_exact.first; value <= m_exact.last(); ++value) {
        const std::int64_t n = count(value);
        inRange += n;
        sum += std::abs(double(n) / double(m_counted) -
                        double(m_exact.count(value)) / double(m_exact.total));
    }
    // Counts outside the chances' range are shares with no chance at all.
    sum += double(m_counted - inRange) / double(m_counted);
    return sum / 2;
}

std::vector<RunHistory::Hits> RunHistory::hitsOf(int value) const
{
    std::vector<Hits> line;
    if (!m_random || m_counted == 0)
        return line;
    Hits at{m_counted, count(value)};
    line.push_back(at);
    std::size_t row = 0;
    int iteration = m_iterations; // one throw each: a gap in the rows ends the walk
    for (auto point = m_points.rbegin(); point != m_points.rend(); ++point) {
        if (point->counted >= line.back().counted)
            continue;
        // Back through the throws counted after this point.
        while (at.counted > point->counted && row < m_rowCount &&
               newest(row).iteration == iteration) {
            const Row &kept = newest(row++);
            --iteration;
            if (kept.added == 0)
                continue;
            --at.counted;
            if (kept.record.reading.number == value)
                --at.hits;
        }
        if (at.counted != point->counted)
            break; // older than the throws kept
        line.push_back(at);
    }
    std::reverse(line.begin(), line.end());
    return line;
}

void RunHistory::sample()
{
    if (m_counted < m_nextSample)
        return;
    m_points.push_back({m_counted, mean(), distance()});
    m_nextSample =
        std::max(m_counted + 1, std::int64_t(std::ceil(double(m_counted) * kSampleGrowth)));
}

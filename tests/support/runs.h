#pragma once

// What the run tests share: a window whose runs are stepped by hand, scripted throws, a host
// that records, and tables of counts.

#include "support/numbers.h"
#include "window/mainwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <map>
#include <set>
#include <vector>

namespace support {

using namespace expected;

using Table = std::map<int, long long>; // number: count, zeros left out

// `listed` counted `often` times, the other numbers of first..last `rest` times, all times `k`.
inline Table perIteration(const std::vector<int> &listed, int often, int first, int last, int rest,
                          long long k = 1)
{
    Table t;
    for (int n = first; n <= last; ++n)
        if (rest)
            t[n] = rest * k;
    for (int n : listed)
        if (often)
            t[n] = often * k;
        else
            t.erase(n);
    return t;
}

inline Table nonZero(const FormState::Counts &counts)
{
    Table t;
    for (std::size_t i = 0; i < counts.size(); ++i)
        if (counts[i])
            t[int(i)] = counts[i];
    return t;
}

inline long long total(const FormState::Counts &counts)
{
    return std::accumulate(counts.begin(), counts.end(), 0LL);
}

// A window whose runs are stepped by hand, one iteration (and its yield) per step.
struct Fixture
{
    MainWindow window;
    Fixture() { window.runStack().setAutoStep(false); }

    void press(const char *name)
    {
        window.findChild<QAbstractButton *>(QString::fromLatin1(name))->click();
    }
    void step(int iterations = 1)
    {
        for (int i = 0; i < iterations; ++i)
            window.runStack().stepTop();
    }
    void finish()
    {
        while (!window.runStack().isIdle())
            window.runStack().stepTop();
        window.refreshNow();
    }
    QString text(const char *name) const
    {
        return window.findChild<QLineEdit *>(QString::fromLatin1(name))->text();
    }
    void setText(const char *name, const QString &text)
    {
        window.findChild<QLineEdit *>(QString::fromLatin1(name))->setText(text);
    }
    void tick(bool on)
    {
        window.findChild<QCheckBox *>(QStringLiteral("check_alle_3"))->setChecked(on);
    }
    FormState &form() { return window.form(); }
};

inline Table zero099(long long k)
{
    Table t = perIteration(kEight099, 8, 1, 99, 7, k);
    t[0] = 9 * k;
    return t;
}

// Three-digit numbers of the all-dice walk, read plainly.
inline Table plainHundreds(long long k)
{
    Table t;
    allDiceCombinations([&](int a, int b, int c) { t[100 * a + 10 * b + c] += k; });
    return t;
}

// Throws (1, 1, 1), except (9, 9, 9) at the throws listed.
class ScriptedThrows final : public dice::RandomSource
{
public:
    explicit ScriptedThrows(std::set<int> nines) : m_nines(std::move(nines)) {}
    double next() override
    {
        const int throwIndex = m_draws / 6 + 1, draw = m_draws % 6;
        ++m_draws;
        // Die III (draw 0.0); face 1 (0.0) shows 1, face 6 (0.99) shows 9.
        return draw >= 3 && m_nines.count(throwIndex) ? 0.99 : 0.0;
    }

private:
    std::set<int> m_nines;
    int m_draws = 0;
};

struct RecordingHost final : runs::Host
{
    int wanted = -1;
    std::vector<int> shown;
    void setWantedCount(int w) override { wanted = w; }
    void showIteration(int k) override { shown.push_back(k); }
    QString offsetText() const override { return {}; }
    void setOffsetText(const QString &) override {}
    void tickAlle3() override {}
};

} // namespace support

Q_DECLARE_METATYPE(support::Table)

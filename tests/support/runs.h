#pragma once

// What the run tests share: a document whose runs are stepped by hand, scripted throws, a host
// that records, and tables of counts.

#include "document/document.h"
#include "support/numbers.h"
#include "window/controls.h"

#include <QTest>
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

// A document whose runs are stepped by hand, one iteration (and its yield) per step, driven by
// the names of the controls as the window's table gives them.
struct Fixture
{
    Document document{1.0, controls::standardFont()};
    Snapshot published; // what the document told its views last

    Fixture()
    {
        document.runStack().setAutoStep(false);
        QObject::connect(&document, &Document::shown, &document,
                         [this](const Snapshot &shown, bool) { published = shown; });
    }

    // What a click on the control of this name does.
    void press(const char *name)
    {
        const controls::Control *control = controls::find(name);
        QVERIFY2(control, name);
        using Type = controls::Action::Type;
        switch (control->action.type) {
        case Type::Chart:
            document.drawChart(control->action.chart, QString::fromUtf8(control->caption));
            break;
        case Type::Run:
            document.startRun(control->action.run);
            break;
        case Type::Halt:
            document.halt();
            break;
        case Type::Clear:
            document.clear();
            break;
        case Type::Alle3:
            document.setAlle3Ticked(!document.alle3Ticked());
            break;
        default:
            QFAIL(name);
        }
    }
    void step(int iterations = 1)
    {
        for (int i = 0; i < iterations; ++i)
            document.runStack().stepTop();
    }
    void finish()
    {
        while (!document.runStack().isIdle())
            document.runStack().stepTop();
        document.refreshNow();
    }
    // What the text box of this name says.
    QString text(const char *name) const
    {
        const QByteArray box(name);
        if (box == "txt_Wuerfe")
            return QString::number(document.wantedCount());
        if (box == "txt_Wuerfe_ist")
            return QString::number(document.iteration());
        return document.offsetText();
    }
    // Types into a text box: the offset box is the document's; what is typed into the others
    // the next run writes over, so the document keeps none of it.
    void setText(const char *name, const QString &text)
    {
        if (QByteArray(name) == "txt_10_90_offs")
            document.setOffsetText(text);
    }
    void tick(bool on) { document.setAlle3Ticked(on); }
    FormState &form() { return document.form(); }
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
    alle3Combinations([&](int a, int b, int c) { t[100 * a + 10 * b + c] += k; });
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

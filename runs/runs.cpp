/*
 * Supplies the behaviour behind each run kind: a handful of Body subclasses, several serving more
 * than one kind through constructor arguments, handed out by makeBody. The run frame reads
 * setup(), calls afterClear and then beforeIterations once, and after that iterate until the
 * wanted count is passed. An iteration puts its throw into the form's Wurf, turns it into a number
 * by a rules function and counts that number through plot. exact answers with the chances of the
 * same rule, so it has to follow every choice iterate makes, such as alle_3, the offset or the
 * passing over of 9, 9, 9.
 */
#include "runs/runs.h"

#include "plot/plot.h"
#include "rules/probability.h"
#include "rules/rules.h"

namespace runs {

namespace {

using plot::Balken_eintragen;

// Shared by the four random runs. The frame stops only once its counter exceeds wanted, so 90000
// gives 90001 iterations; lastEntry 100 clears 101 entries, 0 to 100.
constexpr Setup kRandom{.wanted = 90000,
                        .Skala = 100,
                        .axis = Axis::Scale100,
                        .table = CountsTable::Haeufigkeit,
                        .lastEntry = 100,
                        .closing = Closing::Axis};

// Throws are stored from index 1, and entry 0 is left alone. Wurf[3] keeps whatever an earlier
// throw left there, so code running after a two-throw rule must not read it as part of the throw.
void setThrow(FormState &form, int w1, int w2)
{
    form.Wurf[1] = static_cast<std::int16_t>(w1);
    form.Wurf[2] = static_cast<std::int16_t>(w2);
}

void setThrow(FormState &form, int w1, int w2, int w3)
{
    setThrow(form, w1, w2);
    form.Wurf[3] = static_cast<std::int16_t>(w3);
}

// "0 - 80", "10 - 90", "0 - 90", "0 - 99": one random throw per iteration.
class RandomRun final : public Body
{
public:
    using Rule = int (*)(int, int, int);
    using Reader = rules::Reading (*)(int, int, int);
    // `rule` feeds exact and `read` feeds iterate: both must give the same number for the same
    // throw, or the counts would be set against the wrong chances. `throws` is only recorded for
    // whoever looks at the throw; it does not change how many dice are drawn.
    RandomRun(Rule rule, Reader read, int throws, bool skipTripleNine)
        : Body(kRandom), m_rule(rule), m_read(read), m_skip(skipTripleNine)
    {
        m_last.throws = throws;
    }

    bool iterate(Context &c) override
    {
        // Counted before the draw, so the first throw is number 1, and a throw that is set aside
        // has its number too.
        ++m_last.iteration;
        dice::Zufallswurf(c.random, c.form.faces, c.form.alle_3, c.form.Wurf, &m_last.drawn);
        const int w1 = c.form.Wurf[1], w2 = c.form.Wurf[2], w3 = c.form.Wurf[3];
        m_last.values = c.form.Wurf;
        m_last.reading = m_read(w1, w2, w3);
        // The reading is recorded even for a throw that is not counted, so an observer can still
        // show what was thrown.
        m_last.counted = !(m_skip && rules::isTripleNine(w1, w2, w3));
        // On false the frame goes straight on to its next iteration in the same step. Its counter
        // has moved already, so a 9, 9, 9 uses up one of the iterations and the total counted ends
        // below the number carried out.
        if (!m_last.counted)
            return false; // this iteration counts nothing and does not yield
        Balken_eintragen(c.canvas, c.form, m_last.reading.number);
        return true;
    }

    rules::Distribution exact(const FormState &form) const override
    {
        // alle_3 is taken from the form as it stands, because iterate also passes it afresh with
        // every throw.
        return rules::randomThrow(form.faces, m_rule, form.alle_3, m_skip);
    }

    // Points into this object: the next iterate overwrites the record, and it dies with the run.
    // Copy it to keep it.
    const ThrowRecord *lastThrow() const override { return &m_last; }

private:
    Rule m_rule;
    Reader m_read;
    bool m_skip;
    ThrowRecord m_last;
};

// "10-90-Allgem.": 9 * first + second + an offset from the box.
class General10To90Run final : public Body
{
public:
    // It can count up to 150 + 90: clearing all of that keeps no stale bars of an earlier run.
    General10To90Run()
        : Body({.wanted = 1000,
                .Skala = 100,
                .axis = Axis::Scale100,
                .table = CountsTable::Haeufigkeit,
                .lastEntry = 240,
                .closing = Closing::Axis})
    {}

    // The offset is read once, so editing the box during a run changes nothing until the next
    // start. When readOffset supplies a new text, the box is rewritten to show it.
    void beforeIterations(Context &c) override
    {
        const rules::Offset offset = rules::readOffset(c.host.offsetText().toStdString());
        if (offset.newText)
            c.host.setOffsetText(QString::fromStdString(*offset.newText));
        m_offset = offset.value;
    }

    bool iterate(Context &c) override
    {
        rules::forEachNinePair([&](int f, int s) {
            setThrow(c.form, f, s);
            // With an offset of 0, a first throw of 4 and a second of 7 give 9 * 4 + 7 = 43.
            Balken_eintragen(c.canvas, c.form, 9 * f + s + m_offset);
        });
        return true;
    }

    rules::Distribution exact(const FormState &) const override
    {
        // Needs no form, since this walk does not depend on the dice faces; before
        // beforeIterations it answers for an offset of 0.
        return rules::freeWalk(m_offset);
    }

private:
    int m_offset = 0;
};

// "10-90-System", "0-80-System": two throws, the walk chosen once per run.
class TwoThrowSystem final : public Body
{
public:
    using Rule = int (*)(int, int);
    explicit TwoThrowSystem(Rule rule)
        : Body({.wanted = 1000,
                .Skala = 100,
                .axis = Axis::Scale100,
                .table = CountsTable::Haeufigkeit,
                .lastEntry = 100,
                .closing = Closing::Axis}),
          m_rule(rule)
    {}

    // Held for the whole run: ticking the box midway would otherwise mix two different walks in
    // one table, and exact could describe neither.
    void beforeIterations(Context &c) override { m_alle3 = c.form.alle_3; }

    bool iterate(Context &c) override
    {
        auto count = [&](int w1, int w2) {
            setThrow(c.form, w1, w2);
            Balken_eintragen(c.canvas, c.form, m_rule(w1, w2));
        };
        if (m_alle3)
            rules::forEachOrderedDicePair(c.form.faces, count);
        else
            rules::forEachNinePair(count);
        return true;
    }

    rules::Distribution exact(const FormState &form) const override
    {
        return m_alle3 ? rules::dicePairWalk(form.faces, m_rule) : rules::ninePairWalk(m_rule);
    }

private:
    Rule m_rule;
    bool m_alle3 = false;
};

// "0-90-System", "0-99-System" and "0-107-System": three throws, the walk chosen every iteration.
class ThreeThrowSystem final : public Body
{
public:
    enum class Rule { Upto90, Upto99, Upto107 };

    explicit ThreeThrowSystem(Rule rule) : Body(setupFor(rule)), m_rule(rule) {}

    void afterClear(Context &c) override
    {
        if (m_rule == Rule::Upto107) {
            m_replacement = rules::Replacement{}; // Ersatz_Zaehler, all zero at every click
            c.host.tickAlle3();
        }
    }

    // alle_3 is looked up at every iteration, so a tick during the run switches the walk from the
    // next iteration on, with both walks counting into the same table. Each call goes through one
    // complete walk before it yields.
    bool iterate(Context &c) override
    {
        if (c.form.alle_3) {
            rules::forEachOrderedDiceTriple(c.form.faces, [&](int w1, int w2, int w3) {
                setThrow(c.form, w1, w2, w3);
                if (m_rule == Rule::Upto90) {
                    // 0-90 passes 9, 9, 9 over, whichever dice carry the 9s.
                    if (!rules::isTripleNine(w1, w2, w3))
                        Balken_eintragen(c.canvas, c.form, rules::Zahl_0_90(w1, w2, w3));
                } else if (m_rule == Rule::Upto99)
                    Balken_eintragen(c.canvas, c.form, rules::Zahl_0_99(w1, w2, w3));
                else
                    Balken_eintragen(c.canvas, c.form,
                                     m_replacement.apply(rules::Zahl_0_99(w1, w2, w3)));
            });
        } else {
            rules::forEachNineTriple([&](int w1, int w2, int w3) {
                setThrow(c.form, w1, w2, w3);
                // Without alle_3 the 0-107 rule counts just as 0-99 does, and m_replacement takes
                // no part.
                if (m_rule != Rule::Upto90)
                    Balken_eintragen(c.canvas, c.form, rules::Zahl_0_99(w1, w2, w3));
                else if (!rules::isTripleNine(w1, w2, w3))
                    Balken_eintragen(c.canvas, c.form, rules::Zahl_0_90(w1, w2, w3));
            });
        }
        return true;
    }

    rules::Distribution exact(const FormState &form) const override
    {
        // Mirrors the branches of iterate, including 0-107 falling in with 0-99 here. The last
        // argument says whether 9, 9, 9 is left out, which only 0-90 does.
        if (!form.alle_3)
            return m_rule == Rule::Upto90 ? rules::nineTripleWalk(rules::Zahl_0_90, true)
                                          : rules::nineTripleWalk(rules::Zahl_0_99, false);
        switch (m_rule) {
        case Rule::Upto90:
            return rules::diceTripleWalk(form.faces, rules::Zahl_0_90, true);
        case Rule::Upto99:
            return rules::diceTripleWalk(form.faces, rules::Zahl_0_99, false);
        case Rule::Upto107:
            break;
        }
        return rules::replacementWalk(form.faces);
    }

private:
    // Static because it runs while the base class is being constructed, before m_rule has a value;
    // the rule therefore comes in as an argument.
    static Setup setupFor(Rule rule)
    {
        switch (rule) {
        case Rule::Upto90:
            return {.wanted = 100,
                    .Skala = 100,
                    .axis = Axis::Scale100,
                    .table = CountsTable::Haeufigkeit,
                    .lastEntry = 100,
                    .closing = Closing::Axis};
        case Rule::Upto99:
            return {.wanted = 100,
                    .Skala = 100,
                    .axis = Axis::Scale100,
                    .table = CountsTable::Haeufigkeit,
                    .lastEntry = 100,
                    .closing = Closing::Summary};
        case Rule::Upto107:
            break;
        }
        return {.wanted = 100,
                .Skala = 110,
                .axis = Axis::Scale110,
                .table = CountsTable::Haeufigkeit,
                .lastEntry = 110,
                .closing = Closing::Summary};
    }

    Rule m_rule;
    // Belongs to the run, not to one walk: its state carries over from iteration to iteration and
    // is reset only in afterClear.
    rules::Replacement m_replacement;
};

// "100-900-System": three-digit numbers on the 0-1000 axis.
class System100900 final : public Body
{
public:
    // Counts into the table of its own for large numbers, so a run of the other kinds going on
    // beneath it keeps its Haeufigkeit entries.
    System100900()
        : Body({.wanted = 500,
                .Skala = 1000,
                .axis = Axis::Scale100,
                .table = CountsTable::Haeufigkeit_1000,
                .lastEntry = 1000,
                .closing = Closing::Axis})
    {}

    void beforeIterations(Context &c) override { m_alle3 = c.form.alle_3; }

    bool iterate(Context &c) override
    {
        if (m_alle3) {
            // Each order's three dice once, the number read plainly: 1296 counts.
            rules::forEachOrderedDiceTriple(c.form.faces, [&](int w1, int w2, int w3) {
                setThrow(c.form, w1, w2, w3);
                // Throws of 3, 5 and 8 count as 358. The 1296 come from 6 orders times 6 * 6 * 6
                // faces.
                plot::Balken_1000_eintragen(c.canvas, c.form, 100 * w1 + 10 * w2 + w3);
            });
        } else {
            rules::forEachNineTriple([&](int w1, int w2, int w3) {
                setThrow(c.form, w1, w2, w3);
                plot::Balken_1000_eintragen(c.canvas, c.form, rules::Zahl_100_900(w1, w2, w3));
            });
        }
        return true;
    }

    rules::Distribution exact(const FormState &form) const override
    {
        return m_alle3 ? rules::plainHundredsWalk(form.faces)
                       : rules::nineTripleWalk(rules::Zahl_100_900, false);
    }

private:
    bool m_alle3 = false;
};

// These adapters give the two-throw rules the three-argument shape RandomRun stores; the third
// value is dropped, so it may be anything.
int rule_0_80(int w1, int w2, int)
{
    return rules::Zahl_0_80(w1, w2);
}
int rule_10_90(int w1, int w2, int)
{
    return rules::Zahl_10_90(w1, w2);
}
rules::Reading read_0_80(int w1, int w2, int)
{
    return rules::reading0To80(w1, w2);
}
rules::Reading read_10_90(int w1, int w2, int)
{
    return rules::reading10To90(w1, w2);
}

} // namespace

// Must name the same readers as create, so that a throw typed in by hand is read as a run would
// read it. Any kind without a case of its own gets the 0-99 reading instead of an error.
rules::Reading readThrow(Kind kind, int w1, int w2, int w3)
{
    switch (kind) {
    case Kind::Random0To80:
        return read_0_80(w1, w2, w3);
    case Kind::Random10To90:
        return read_10_90(w1, w2, w3);
    case Kind::Random0To90:
        return rules::reading0To90(w1, w2, w3);
    default:
        return rules::reading0To99(w1, w2, w3);
    }
}

bool countsThrow(Kind kind, int w1, int w2, int w3)
{
    // Has to agree with the skip flag create passes to RandomRun: 9, 9, 9 is refused for 0-90 but
    // counts for 0-99.
    return !(kind == Kind::Random0To90 && rules::isTripleNine(w1, w2, w3));
}

namespace {

// Every kind needs a case here, since makeBody writes through the result; the nullptr is reached
// only by a value that is no named kind.
std::unique_ptr<Body> create(Kind kind)
{
    using TT = ThreeThrowSystem::Rule;
    switch (kind) {
    case Kind::Random0To80:
        return std::make_unique<RandomRun>(rule_0_80, read_0_80, 2, false);
    case Kind::Random10To90:
        return std::make_unique<RandomRun>(rule_10_90, read_10_90, 2, false);
    case Kind::Random0To90:
        return std::make_unique<RandomRun>(rules::Zahl_0_90, rules::reading0To90, 3, true);
    case Kind::Random0To99:
        return std::make_unique<RandomRun>(rules::Zahl_0_99, rules::reading0To99, 3, false);
    case Kind::General10To90:
        return std::make_unique<General10To90Run>();
    case Kind::System10To90:
        return std::make_unique<TwoThrowSystem>(rules::Zahl_10_90);
    case Kind::System0To80:
        return std::make_unique<TwoThrowSystem>(rules::Zahl_0_80);
    case Kind::System0To90:
        return std::make_unique<ThreeThrowSystem>(TT::Upto90);
    case Kind::System0To99:
        return std::make_unique<ThreeThrowSystem>(TT::Upto99);
    case Kind::System0To107:
        return std::make_unique<ThreeThrowSystem>(TT::Upto107);
    case Kind::System100To900:
        return std::make_unique<System100900>();
    }
    return nullptr;
}

} // namespace

std::unique_ptr<Body> makeBody(Kind kind)
{
    std::unique_ptr<Body> body = create(kind);
    // Set after construction because one class serves several kinds and its constructor is not
    // told which; until then kind() would give the first enumerator.
    body->m_kind = kind;
    return body;
}

// Reads Haeufigkeit, the table both runs with a Summary closing count into. The frame calls it
// after the last iteration only; a halted run ends without it.
void writeSummary(Canvas &canvas, const FormState &form)
{
    const auto &H = form.Haeufigkeit;
    canvas.Punkt(200, 10);
    canvas.Ausgabe({H[0], H[1], H[5], H[10], H[11], H[12], H[15]});
}

} // namespace runs

#pragma once

#include "canvas/canvas.h"
#include "dice/random.h"
#include "plot/formstate.h"
#include "rules/probability.h"
#include "rules/rules.h"

#include <QString>
#include <memory>

// The eleven runs: what each one sets up and what one of its iterations does. The frame around
// them (clearing, counts, halt, one yield per iteration) is the run frame of the window.
namespace runs {

enum class Kind {
    Random0To80,
    Random10To90,
    Random0To90,
    Random0To99,
    General10To90,
    System10To90,
    System0To80,
    System0To90,
    System0To99,
    System0To107,
    System100To900,
};

// The parts of the window a run reaches besides the canvas and the form state.
class Host
{
public:
    virtual ~Host() = default;
    virtual void setWantedCount(int wanted) = 0; // txt_Wuerfe
    virtual void showIteration(int k) = 0;       // txt_Wuerfe_ist
    virtual QString offsetText() const = 0;      // txt_10_90_offs
    virtual void setOffsetText(const QString &text) = 0;
    virtual void tickAlle3() = 0; // ticks check_alle_3, which raises its own handler
};

struct Context
{
    Canvas &canvas;
    FormState &form;
    dice::RandomSource &random;
    Host &host;
};

enum class Axis { Scale100, Scale110 };
enum class CountsTable { Haeufigkeit, Haeufigkeit_1000 };
enum class Closing { Axis, Summary };

struct Setup
{
    int wanted; // W: a run carries out W + 1 iterations
    int Skala;
    Axis axis;
    CountsTable table;
    int lastEntry; // the run clears and can count into entries 0..lastEntry
    Closing closing;
};

// One iteration of a run of random throws: the dice and faces drawn, the number the rule read
// from them and why, and whether it was counted ("0 - 90" sets 9, 9, 9 aside).
struct ThrowRecord
{
    int iteration = 0; // of the run; 0 before its first
    dice::Drawn drawn;
    dice::Throw values{};
    int throws = 3; // 2 for the rules that read two throws
    rules::Reading reading{0, rules::Case::Plain};
    bool counted = true;
};

class Body
{
public:
    explicit Body(Setup setup) : m_setup(setup) {}
    virtual ~Body() = default;
    const Setup &setup() const { return m_setup; }
    Kind kind() const { return m_kind; }

    // Right after the canvas has been cleared.
    virtual void afterClear(Context &) {}
    // After the wanted count has been written, before the first iteration.
    virtual void beforeIterations(Context &) {}
    // One iteration's work. Returns false when the iteration ends without its yield.
    virtual bool iterate(Context &context) = 0;
    // The chance of each number that one iteration counts, as the run draws or walks it now.
    virtual rules::Distribution exact(const FormState &form) const = 0;
    // The last iteration's throw, for the runs of random throws; nothing for the walks.
    virtual const ThrowRecord *lastThrow() const { return nullptr; }

private:
    friend std::unique_ptr<Body> makeBody(Kind kind);

    Setup m_setup;
    Kind m_kind{};
};

std::unique_ptr<Body> makeBody(Kind kind);

// The runs that throw the dice at random, as against those that walk every combination.
constexpr bool isRandom(Kind kind)
{
    return kind == Kind::Random0To80 || kind == Kind::Random10To90 || kind == Kind::Random0To90 ||
           kind == Kind::Random0To99;
}

// The caption of the button that starts the run of this kind (UTF-8): "0 - 99", "0-99-System", …
// It names the run wherever the run is shown or saved.
constexpr const char *caption(Kind kind)
{
    switch (kind) {
    case Kind::Random0To80:
        return "0 - 80";
    case Kind::Random10To90:
        return "10 - 90";
    case Kind::Random0To90:
        return "0 - 90";
    case Kind::Random0To99:
        return "0 - 99";
    case Kind::General10To90:
        return "10-90-Allgem.";
    case Kind::System10To90:
        return "10-90-System";
    case Kind::System0To80:
        return "0-80-System";
    case Kind::System0To90:
        return "0-90-System";
    case Kind::System0To99:
        return "0-99-System";
    case Kind::System0To107:
        return "0-107-System";
    case Kind::System100To900:
        return "100-900-System";
    }
    return "";
}

// What a run of random throws reads from one throw of values 1-9: the number and its case (a
// rule of two throws reads w1 and w2 alone), whether the run counts it ("0 - 90" throws 9, 9, 9
// again), and how many throws the rule reads. Only for the kinds isRandom names.
rules::Reading readThrow(Kind kind, int w1, int w2, int w3);
bool countsThrow(Kind kind, int w1, int w2, int w3);
constexpr int throwsRead(Kind kind)
{
    return kind == Kind::Random0To80 || kind == Kind::Random10To90 ? 2 : 3;
}

// The line of seven counts that closes the 0-99 and 0-107 systems.
void writeSummary(Canvas &canvas, const FormState &form);

} // namespace runs

#pragma once

#include "charts/charts.h"
#include "runs/runs.h"

#include <QFont>
#include <array>
#include <string_view>

class QWidget;

// The window's 21 controls: names, captions, what each one does, places in twips, keyboard order
// and tooltips. The window builds and wires its controls from this table alone.
namespace controls {

enum class Kind { Button, TextBox, CheckBox };

using ChartFunction = Figures (*)(Canvas &, const FormState &);

// What a control does: the handler a click runs, or the figure a text box holds.
struct Action
{
    enum class Type {
        Chart,        // draws an exact chart in full
        Run,          // starts a run
        Halt,         // asks every run to stop
        Clear,        // "putzen"
        Alle3,        // "alle 3 Würfel": flips alle_3 at every change of its ticked state
        WantedBox,    // shows the iterations the last run started wants
        IterationBox, // shows the current iteration
        OffsetBox,    // the offset the free 10-90 system reads
    };
    Type type;
    ChartFunction chart = nullptr; // Type::Chart
    runs::Kind run{};              // Type::Run
};

constexpr Action chart(ChartFunction draw)
{
    return {Action::Type::Chart, draw};
}
constexpr Action run(runs::Kind kind)
{
    return {Action::Type::Run, nullptr, kind};
}
constexpr Action does(Action::Type type)
{
    return {type};
}

struct Control
{
    const char *name;
    Kind kind;
    const char *caption; // caption, or the initial text of a text box
    Action action;
    int left, top, width, height; // twips
    int tabIndex;
    const char *toolTip; // empty: none
};

inline constexpr std::array<Control, 21> kControls{{
    {"cmd_2_W", Kind::Button, "2 Würfel", chart(charts::twoDice), 8160, 120, 975, 375, 1,
     "Summen zweier Würfel"},
    {"cmd_3_W", Kind::Button, "3 Würfel", chart(charts::threeDice), 9360, 120, 855, 375, 12,
     "Summe + Produkt aller drei Tarvo'scher Würfel"},
    {"cmd_zufall_Wuerfel", Kind::Button, "zufälliger Würfel", chart(charts::nineValuedDice), 8160,
     600, 2052, 375, 0, "Summe + Produkt dreier zufälliger Tarvo'scher Würfel"},
    {"cmd_2x_1", Kind::Button, "2 x tw_x : (tw_y + tw_z)", chart(charts::doubledAgainstSum), 8160,
     1080, 2055, 375, 3, "Das Doppelte eines Würfels zur Summe der beiden übrigen"},
    {"txt_10_90_offs", Kind::TextBox, "0", does(Action::Type::OffsetBox), 8160, 1800, 735, 345, 19,
     "offset zu 10-90 allgemein"},
    {"cmd_10_90_allgemein", Kind::Button, runs::caption(runs::Kind::General10To90),
     run(runs::Kind::General10To90), 9000, 1800, 1215, 375, 18, "9 * 1.Zahl + 2.Zahl + Konstante"},
    {"cmd_0_80", Kind::Button, runs::caption(runs::Kind::Random0To80), run(runs::Kind::Random0To80),
     8160, 2280, 735, 375, 17, "Zahlen 0 bis 80, mit 2 Würfen, zufällig"},
    {"cmd_0_80_system", Kind::Button, runs::caption(runs::Kind::System0To80),
     run(runs::Kind::System0To80), 9000, 2280, 1215, 375, 16,
     "Zahlen 0 bis 80, 2 Würfe | 1. Wurf = 10er, 2. Wurf = 1er | 1. Wurf = 9 : 10er = 2. Wurf, "
     "1er = 0, 2. Wurf auch 9: 10er = 0, 1er = 0, dh: Zahl = 0 | 1. Wurf = 8: 10er = 0, "
     "1er = 2. Wurf"},
    {"cmd_10_90", Kind::Button, runs::caption(runs::Kind::Random10To90),
     run(runs::Kind::Random10To90), 8160, 2760, 735, 375, 13,
     "Zahlen 10 bis 90, mit 2 Würfen, zufällig"},
    {"cmd_10_90_system", Kind::Button, runs::caption(runs::Kind::System10To90),
     run(runs::Kind::System10To90), 9000, 2760, 1215, 375, 14,
     "Zahlen 10 bis 90, 2 Würfe | 1. Wurf = 10er, 2. Wurf = 1er | 1. Wurf = 9 : 10er = 2. Wurf, "
     "1er = 0"},
    {"cmd_0_90", Kind::Button, runs::caption(runs::Kind::Random0To90), run(runs::Kind::Random0To90),
     8160, 3240, 735, 375, 9, "Zahlen 0 bis 90, mit 3 Würfen, zufällig"},
    {"cmd_0_90_system", Kind::Button, runs::caption(runs::Kind::System0To90),
     run(runs::Kind::System0To90), 9000, 3240, 1215, 375, 11,
     "0 bis 90, 3 Würfe | 1.:= 10er, 2.:= 1er, 3.:= Pasch mit 1. Wurf: 10er = 0 | 3 gleiche: "
     "Zahl=0 | 1. Wurf = 9: 2. Wurf = 10er, 1er = 0 | alle 3 Würfe 9: Wiederholung"},
    {"cmd_0_99", Kind::Button, runs::caption(runs::Kind::Random0To99), run(runs::Kind::Random0To99),
     8160, 3720, 735, 375, 2, "Zahlen 0 bis 99, mit 3 Würfen zufällig"},
    {"cmd_0_99_system", Kind::Button, runs::caption(runs::Kind::System0To99),
     run(runs::Kind::System0To99), 9000, 3720, 1215, 375, 10,
     "Zahlen 0 bis 99, mit 3 Würfen | 1. Wurf = 10er, 2. Wurf = 1er | gibt es einen Pasch mit "
     "drittem Wurf, ist dieser Wert 0"},
    {"cmd_0_107_system", Kind::Button, runs::caption(runs::Kind::System0To107),
     run(runs::Kind::System0To107), 9000, 4200, 1215, 375, 20,
     "Geht aus 0-99 mit Check-Box (alle 3 Würfel)!!! hervor, wenn jeder 7. Wert der zu großen "
     "Häufigkeiten eines Zehner-Blocks durch eine neue Zahl ersetzt wird, zB: aus "
     "12/7+13/7+14/7+16/7+17/7+18/7 wird 0"},
    {"cmd_100_900_system", Kind::Button, runs::caption(runs::Kind::System100To900),
     run(runs::Kind::System100To900), 8160, 4680, 2055, 375, 15, "noch nicht ganz fertig"},
    {"cmd_Halt", Kind::Button, "halt", does(Action::Type::Halt), 8160, 5760, 975, 615, 7, ""},
    {"cmd_cls", Kind::Button, "putzen", does(Action::Type::Clear), 9360, 5760, 972, 612, 4, ""},
    {"txt_Wuerfe", Kind::TextBox, "90000", does(Action::Type::WantedBox), 4680, 5880, 735, 285, 6,
     "gewünschte Iterationen, können geändert werden"},
    {"txt_Wuerfe_ist", Kind::TextBox, "0", does(Action::Type::IterationBox), 5640, 5880, 855, 285,
     8, "aktuelle Iterationen"},
    {"check_alle_3", Kind::CheckBox, "alle 3 Würfel", does(Action::Type::Alle3), 6720, 5880, 1212,
     192, 5, "Alle drei Würfel kommen dran"},
}};

// The control with this caption or name (UTF-8), or nullptr. A text box's text is no caption.
constexpr const Control *find(std::string_view captionOrName)
{
    for (const Control &control : kControls)
        if (captionOrName == control.name ||
            (control.kind != Kind::TextBox && captionOrName == control.caption))
            return &control;
    return nullptr;
}

// A sans-serif with the narrow metrics of the classic dialog fonts, so every caption fits the
// controls' fixed sizes; fontconfig stands in another sans-serif where it is missing.
inline constexpr const char *kFontFamily = "Liberation Sans";
// The window's standard font, used by every control but the offset box and by the canvas's text;
// `zoom` times as large.
QFont standardFont(qreal zoom = 1.0);

// The control's widget, named, placed, sized and with its tooltip; not yet wired.
QWidget *make(const Control &control, QWidget *parent);
// Places and sizes the control's widget `zoom` times as large as the table says, its own font
// with it.
void place(QWidget &widget, const Control &control, qreal zoom);

} // namespace controls

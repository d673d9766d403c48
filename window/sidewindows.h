#pragma once

#include <QObject>
#include <QSize>
#include <array>

class Document;
class MainWindow;
class QMetaObject;
class QWidget;
class SideWindow;

// The windows beside the main window, one row each, as the controls and the canvas menu are
// tables: the canvas menu's entry, the window's size, what it is and how it is made. The main
// window makes a window when it is first wanted, shares the program's keys with it, places it
// beside itself and keeps it (`MainWindow::showSideWindow`). Adding a window is a row here and
// the window's own files.
struct SideWindowKind
{
    const char *action;      // the canvas menu's entry: "act_Duell"
    const char *menuText;    // its text, with its letter: "&Duell…"
    QSize size;              // at 100 %, as the screen beside the main window allows
    QSize least;             // the least it is made where there is less room beside
    const QMetaObject *type; // what it is: MainWindow::view<DuelWindow>() finds it by this
    // Makes it, a view of the document.
    SideWindow *(*make)(Document &document, QWidget *owner);
    // What the main window keeps of it beyond the document (its settings, the panel); or none.
    void (*tie)(SideWindow &window, MainWindow &main) = nullptr;
    // Opens where it stood last (kept in the settings) while that is beside the main window.
    bool remembersPlace = false;
    // Its context menu offers the tempo, as the canvas menu does.
    bool tempoMenu = false;
    // The menu entry's key, which the window itself takes to leave again; 0: none.
    int key = 0;
    // Shown full screen (for the projector) rather than beside the main window.
    bool fullScreen = false;
};

namespace sidewindows {

extern const std::array<SideWindowKind, 4> kAll;
// The row of this type of window.
const SideWindowKind &of(const QMetaObject &type);

// Moves the window back onto its screen if it reaches off it; a window of its own larger than
// the screen is first made as small as the screen (`mayShrink`), so its buttons stay in reach.
void keepOnScreen(QWidget &window, bool mayShrink);

} // namespace sidewindows

// The side windows of one main window: made from the table when first wanted, then kept and
// shown again.
class SideWindows
{
public:
    explicit SideWindows(MainWindow &main) : m_main(main) {}

    // The window of this row, made now if it was not yet.
    SideWindow &window(const SideWindowKind &kind);
    // Shows it: a panel takes the focus; a window of its own opens where it stood last if it
    // remembers that and it is still beside the main window, else beside the main window as
    // large as there is room, or over the picture with the controls in view.
    void show(const SideWindowKind &kind);
    // The window that is a `View`, made now if it was not yet.
    template <class View> View &view()
    {
        return static_cast<View &>(window(sidewindows::of(View::staticMetaObject)));
    }
    template <class View> void show() { show(sidewindows::of(View::staticMetaObject)); }
    // The window of this row if it was made.
    SideWindow *made(const SideWindowKind &kind) const;

private:
    // Shows a window of its own beside the main window, `size` at 100 % where the screen has
    // room, down to `least`; where there is none, over the picture, leaving the controls in view.
    void placeBeside(QWidget &window, QSize size, QSize least);

    MainWindow &m_main;
    std::array<SideWindow *, sidewindows::kAll.size()> m_made{};
};

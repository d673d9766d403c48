#pragma once

#include <QKeySequence>
#include <functional>
#include <span>

class QActionGroup;
class QMenu;

// One entry of a menu, as a table lists it: an action, a check item, a submenu or, without a
// name, a separator.
struct MenuItem
{
    const char *name = nullptr; // the object name
    const char *text = nullptr;
    QKeySequence shortcut = {};
    std::function<void()> triggered = {};
    std::function<void(bool)> toggled = {};    // a check item
    std::function<void(QMenu &)> submenu = {}; // fills a submenu
};

// Adds the items to the menu, in their order.
void addMenuItems(QMenu &menu, std::span<const MenuItem> items);

// One choice of a group of which one is checked: its value and text.
struct MenuChoice
{
    int value;
    const char *text;
};

// Adds the choices to the menu as a group, the one of value `current` checked; choosing one
// calls `chosen` with its value. The actions keep their values as data.
QActionGroup *addChoices(QMenu &menu, std::initializer_list<MenuChoice> choices, int current,
                         std::function<void(int)> chosen);

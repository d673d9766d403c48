/*
 * Builds Qt menus from tables: addMenuItems makes separators, submenus and actions, addChoices a
 * group of checkable actions. The menu is the context of every connection, so the handlers go with
 * it.
 */
#include "window/menus.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

void addMenuItems(QMenu &menu, std::span<const MenuItem> items)
{
    for (const MenuItem &item : items) {
        if (!item.name) {
            menu.addSeparator();
            continue;
        }
        const QString text = QString::fromUtf8(item.text);
        if (item.submenu) {
            QMenu *submenu = menu.addMenu(text);
            submenu->setObjectName(QString::fromUtf8(item.name));
            // Filled at once, before the next item is added.
            item.submenu(*submenu);
            continue;
        }
        QAction *action = menu.addAction(text);
        action->setObjectName(QString::fromUtf8(item.name));
        action->setShortcut(item.shortcut);
        // An item with both handlers becomes a check item, and its triggered is not connected.
        if (item.toggled) {
            action->setCheckable(true);
            QObject::connect(action, &QAction::toggled, &menu, item.toggled);
        } else {
            QObject::connect(action, &QAction::triggered, &menu, item.triggered);
        }
    }
}

QActionGroup *addChoices(QMenu &menu, std::initializer_list<MenuChoice> choices, int current,
                         std::function<void(int)> chosen)
{
    auto *group = new QActionGroup(&menu);
    for (const MenuChoice &choice : choices) {
        QAction *action = menu.addAction(QString::fromUtf8(choice.text));
        action->setCheckable(true);
        action->setData(choice.value);
        action->setChecked(choice.value == current);
        group->addAction(action);
        // Setting the check from code does not emit triggered, so chosen runs only on the user's
        // choice. A current that matches no value leaves all unchecked.
        QObject::connect(action, &QAction::triggered, &menu,
                         [chosen, value = choice.value] { chosen(value); });
    }
    return group;
}

/*
 * Builds the canvas's context menu from tables of entries and ties its actions to the state of the
 * document. The submenus are filled by functions given in their entries; only after addMenuItems()
 * has run can single actions be found by object name and connected. Every action with a shortcut
 * is also added to the window, and a few are collected in m_sharedKeys, which shareKeys() hands to
 * the other windows. It must therefore be called after the menu is built, or the other window gets
 * no keys.
 */
#include "document/files.h"
#include "report/nets.h"
#include "views/dialogs.h"
#include "views/facesdialog.h"
#include "window/canvaswidget.h"
#include "window/mainwindow.h"
#include "window/menus.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <iterator>
#include <vector>

// The canvas's context menu, one row per entry: what each entry says, its shortcut and what it
// does. Its shortcuts work from anywhere in the window.
void MainWindow::buildCanvasMenu()
{
    // These functions capture only `this`, because the handlers inside them run long after
    // buildCanvasMenu() has returned.
    const auto tempoMenu = [this](QMenu &menu) {
        m_tempoActions = addChoices(menu,
                                    {{int(RunStack::Tempo::Instant), "so&fort"},
                                     {int(RunStack::Tempo::Brisk), "&zügig"},
                                     {int(RunStack::Tempo::Slow), "&langsam"},
                                     {int(RunStack::Tempo::SingleStep), "&Einzelschritt"}},
                                    int(m_document.runStack().tempo()),
                                    [this](int pace) { setTempo(RunStack::Tempo(pace), true); });
    };
    const auto stopAfterMenu = [this](QMenu &menu) {
        // The value 0 stands for never halting by itself.
        m_stopAfterActions =
            addChoices(menu,
                       {{0, "&nie"},
                        {10, "&10 Würfen"},
                        {100, "10&0 Würfen"},
                        {1000, "1.&000 Würfen"},
                        {10000, "10.00&0 Würfen"}},
                       m_document.stopAfter(), [this](int throws) { setStopAfter(throws, true); });
    };
    const auto zoomMenu = [this](QMenu &menu) {
        m_zoomActions =
            addChoices(menu, {{100, "&100 %"}, {125, "12&5 %"}, {150, "15&0 %"}, {200, "&200 %"}},
                       m_zoom, [this](int percent) { setZoom(percent, true); });
        // This counts on 100 % being the first choice in the list above, as does the last line of
        // buildCanvasMenu().
        m_zoomActions->actions().constFirst()->setShortcut(Qt::CTRL | Qt::Key_0);
        // A size too large for the screen says so when pointed at.
        menu.setToolTipsVisible(true);
        // Checked each time the submenu opens, not once when it is built.
        connect(&menu, &QMenu::aboutToShow, this, &MainWindow::offerFittingZooms);
        menu.addSeparator();
        const MenuItem steps[] = {
            {"act_Groesser", "&Größer", QKeySequence::ZoomIn, [this] { stepZoom(+1); }},
            {"act_Kleiner", "&Kleiner", QKeySequence::ZoomOut, [this] { stepZoom(-1); }},
        };
        addMenuItems(menu, steps);
        // Their shortcuts work from anywhere in the window, as the other entries' do.
        addActions(menu.actions());
    };
    const auto printMenu = [this](QMenu &menu) {
        const MenuItem entries[] = {
            {"act_Drucken", "&Drucken…", QKeySequence::Print, [this] { print(); }},
            {"act_Druckvorschau", "Druck&vorschau…", {}, [this] { printPreview(); }},
            {"act_Als_PDF_speichern",
             "Als &PDF speichern…",
             {},
             [this] {
                 // The picture and printFigures() are read when a path has been chosen, so the
                 // file follows the settings of that moment and not those at the time the menu was
                 // built.
                 dialogs::savePicture(
                     this, QStringLiteral("Als PDF speichern"), true, [this](const QString &path) {
                         return files::savePicture(m_document, path, printFigures());
                     });
             }},
            {},
            {"act_Wuerfelnetze_drucken", "Würfel&netze drucken…", {}, [this] { printNets(); }},
            {"act_Wuerfelnetze_PDF",
             "Würfelnetze als PDF &speichern…",
             {},
             [this] {
                 dialogs::savePicture(this, QStringLiteral("Würfelnetze als PDF speichern"), true,
                                      [this](const QString &path) {
                                          return exports::writeFile(path,
                                                                    nets::pdf(m_document.faces()));
                                      });
             }},
            {},
            {"act_Zahlen_mitdrucken",
             "Zahlen &mitdrucken",
             {},
             {},
             [this](bool on) { m_settings.setPrintFigures(on); }},
        };
        // The entries must exist before the search by name below. Its result is used without a
        // check, so the name there and in the table have to change together.
        addMenuItems(menu, entries);
        menu.findChild<QAction *>(QStringLiteral("act_Zahlen_mitdrucken"))
            ->setChecked(printFigures());
        // The call for the whole menu further down covers its top-level actions only, so a submenu
        // has to add its own, here for the print shortcut.
        addActions(menu.actions());
    };
    // A vector, since the number of side windows comes from their table. Their handlers hold a
    // reference to the table's element, not a copy, so the table must live as long as the menu.
    std::vector<MenuItem> items{
        {"act_Zahlen", "&Zahlen…", {}, [this] { showFiguresDialog(); }},
        {"act_Wer_schlaegt_wen", "&Wer schlägt wen?…", {}, [this] { showDuelsDialog(); }},
    };
    // The windows beside this one, one entry each from their table.
    for (const SideWindowKind &kind : sidewindows::kAll)
        items.push_back({kind.action, kind.menuText,
                         kind.key ? QKeySequence(kind.key) : QKeySequence(),
                         [this, &kind] { m_sideWindows.show(kind); }});
    const MenuItem more[] = {
        {"act_Verlauf_neben_dem_Bild",
         "Verlauf neben dem &Bild",
         Qt::Key_F9,
         {},
         [this](bool on) { setHistoryPanelShown(on, true); }},
        {"act_Eigene_Wuerfel",
         "E&igene Würfel…",
         {},
         [this] {
             // An empty result leaves the dice as they are.
             if (const std::optional<dice::Faces> faces =
                     FacesDialog::ask(this, m_document.faces()))
                 setFaces(*faces, true);
         }},
        {"act_Erwartung",
         "&Erwartung einblenden",
         {},
         {},
         [this](bool on) { m_canvasWidget->setExpectationShown(on); }},
        {"menu_Groesse", "&Größe", {}, {}, {}, zoomMenu},
        {},
        {"act_Bild_speichern", "Bild &speichern…", QKeySequence::Save,
         [this] {
             dialogs::savePicture(this, QStringLiteral("Bild speichern"), false,
                                  [this](const QString &path) {
                                      return files::savePicture(m_document, path, printFigures());
                                  });
         }},
        {"act_Bild_kopieren",
         "Bild &kopieren",
         {},
         [this] { QGuiApplication::clipboard()->setImage(m_document.canvas().image()); }},
        {"act_Haeufigkeiten_speichern",
         "&Häufigkeiten speichern…",
         {},
         [this] { saveFiguresAs(); }},
        {"menu_Drucken", "Dr&ucken und PDF", {}, {}, {}, printMenu},
        {},
        {"menu_Tempo", "&Tempo", {}, {}, {}, tempoMenu},
        {"act_Naechster_Schritt", "&Nächster Schritt", Qt::Key_F8,
         [this] { m_document.nextStep(); }},
        {"menu_Anhalten_nach", "&Anhalten nach", {}, {}, {}, stopAfterMenu},
        {"act_Startwert",
         "Startwe&rt…",
         {},
         [this] {
             // The condition tests whether there is an answer, not the number, so a seed of 0 is
             // taken as well.
             if (const std::optional<quint64> seed = dialogs::askSeed(this, m_document.seed()))
                 m_document.setSeed(*seed);
         }},
        {},
        {"act_Hilfe", "Hi&lfe", QKeySequence::HelpContents, [this] { showHelp(); }},
        {"act_Ueber", "&Über Tarvo'sche Würfel", {}, [this] { dialogs::showAbout(this); }},
    };
    // `more` ends with this function; the entries are copied to put them after the side windows'
    // in one list.
    items.insert(items.end(), std::begin(more), std::end(more));
    m_canvasMenu = new QMenu(this);
    addMenuItems(*m_canvasMenu, items);

    auto *nextStep = m_canvasMenu->findChild<QAction *>(QStringLiteral("act_Naechster_Schritt"));
    // Nothing waits for a step yet; from here on the two signals below switch the action.
    nextStep->setEnabled(false);
    const auto waiting = [this, nextStep] {
        // Both sources are asked whichever one signalled: if the duels stop waiting while the run
        // stack still waits, F8 must stay enabled.
        nextStep->setEnabled(m_document.runStack().waitsForStep() ||
                             m_document.duels().waitsForStep());
    };
    connect(&m_document.runStack(), &RunStack::waitsForStepChanged, nextStep, waiting);
    connect(&m_document.duels(), &duel::DuelRun::waitsForStepChanged, nextStep, waiting);
    auto *saveFigures =
        m_canvasMenu->findChild<QAction *>(QStringLiteral("act_Haeufigkeiten_speichern"));
    // This entry has no shortcut and is reached only through the menu, so it is enough to check
    // for figures as the menu opens.
    connect(m_canvasMenu, &QMenu::aboutToShow, this, [this, saveFigures] {
        saveFigures->setEnabled(!m_document.snapshot().figures.empty());
    });
    // popup() takes a position on the screen, not in the widget, and returns at once, so a run can
    // go on while the menu is open.
    connect(m_canvasWidget, &CanvasWidget::contextMenuRequested, this,
            [this](QPoint at) { m_canvasMenu->popup(at); });
    m_panelAction =
        m_canvasMenu->findChild<QAction *>(QStringLiteral("act_Verlauf_neben_dem_Bild"));
    // Shortcuts work without the menu open, from anywhere in the window.
    addActions(m_canvasMenu->actions());

    // Esc is "halt" anywhere in the program while a run or the duels go; otherwise it is left to
    // the window it is pressed in, where it closes a dialog.
    auto *escape = new QAction(this);
    escape->setObjectName(QStringLiteral("act_Halt"));
    escape->setShortcut(Qt::Key_Escape);
    // A disabled action does not take its shortcut. Left enabled while idle, it would keep Esc
    // from dialogs and side windows.
    escape->setEnabled(false);
    connect(escape, &QAction::triggered, &m_document, &Document::halt);
    // Each signal asks isBusy() again instead of setting a fixed value, so the end of one activity
    // does not take Esc away from another that is still going.
    const auto running = [this, escape] { escape->setEnabled(m_document.isBusy()); };
    connect(&m_document, &Document::shown, escape, running);
    connect(&m_document.runStack(), &RunStack::becameIdle, escape, running);
    connect(&m_document.duels(), &duel::DuelRun::started, escape, running);
    connect(&m_document.duels(), &duel::DuelRun::ended, escape, running);
    addAction(escape);
    // The keys a lesson needs work from each of the program's windows as from this one.
    m_sharedKeys = {escape, nextStep, m_panelAction};
    // findChild() also searches the submenus, which is how the two zoom steps are found from the
    // top menu.
    for (const char *name : {"act_Hilfe", "act_Groesser", "act_Kleiner"})
        m_sharedKeys << m_canvasMenu->findChild<QAction *>(QString::fromUtf8(name));
    // The 100 % choice with Ctrl+0, taken by its place in the group.
    m_sharedKeys << m_zoomActions->actions().constFirst();
}

void MainWindow::shareKeys(QWidget &window)
{
    // The windows get the same actions, not copies, so enabling or disabling one, such as Esc,
    // takes effect everywhere at once.
    window.addActions(m_sharedKeys);
    // The main window is the program: closing it ends the program, whatever else is open.
    window.setAttribute(Qt::WA_QuitOnClose, false);
}

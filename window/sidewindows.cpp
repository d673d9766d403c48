#include "window/sidewindows.h"

#include "views/duelwindow.h"
#include "views/historywindow.h"
#include "views/lessonwindow.h"
#include "views/messages.h"
#include "views/ownthrowswindow.h"
#include "window/controls.h"
#include "window/mainwindow.h"
#include "window/placement.h"

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>

namespace {

void tieHistory(SideWindow &window, MainWindow &main)
{
    auto &history = static_cast<HistoryWindow &>(window);
    Document &document = main.document();
    Settings &settings = main.settings();
    // The bar just hit is marked at a pace one follows with the eyes.
    const auto markLatest = [&history](RunStack::Tempo tempo) {
        history.setLatestMarked(tempo == RunStack::Tempo::Slow ||
                                tempo == RunStack::Tempo::SingleStep);
    };
    markLatest(document.runStack().tempo());
    QObject::connect(&document, &Document::tempoChanged, &history, markLatest);
    history.setFile([&document](spreadsheet::Type type, QString *error) {
        return files::throws(document, type, error);
    });
    // Tied to the document: a panel hidden as the window goes finds it gone.
    QObject::connect(&history, &HistoryWindow::shownChanged, &document,
                     [&document, &history, &settings](bool shown) {
                         document.setHistoryShown(shown);
                         // Where its own window stood, for the next time it opens.
                         if (!shown && !history.isPanel())
                             settings.setHistoryGeometry(history.saveGeometry());
                     });
    if (!settings.historyGeometry().isEmpty())
        history.restoreGeometry(settings.historyGeometry());
    else
        history.resize(sidewindows::of(HistoryWindow::staticMetaObject).size *
                       (main.zoom() / 100.0));
    // "Schließen" on the panel takes the panel away.
    QObject::connect(&history, &SideWindow::closeClicked, &main, [&main, &history] {
        if (history.isPanel())
            main.setHistoryPanelShown(false, true);
    });
}

void tieOwnThrows(SideWindow &window, MainWindow &main)
{
    auto &own = static_cast<OwnThrowsWindow &>(window);
    OwnThrowsRecord &record = main.document().ownThrows();
    Settings &settings = main.settings();
    QObject::connect(&record, &OwnThrowsRecord::changed, &own, [&record, &own, &settings] {
        settings.setOwnThrows(record.throws().saved());
        own.setRecordProblem(settings.ownThrowsProblem());
    });
    // Restored after the connection: a record kept without its simulation's seed is given one,
    // and keeps it.
    record.restore(settings.ownThrows());
    own.setRecordProblem(settings.ownThrowsProblem());
}

void tieLesson(SideWindow &window, MainWindow &main)
{
    auto &lesson = static_cast<LessonWindow &>(window);
    Settings &settings = main.settings();
    lesson.setSpeed(settings.lessonSpeed());
    QObject::connect(&lesson, &LessonWindow::speedChanged, &lesson,
                     [&settings](int speed) { settings.setLessonSpeed(speed); });
    // "Anhalten nach" is the program's, chosen here or in the canvas menu.
    QObject::connect(&lesson, &LessonWindow::stopAfterChosen, &main,
                     [&main](int throws) { main.setStopAfter(throws, true); });
}

} // namespace

namespace sidewindows {

// Written out as many as there are, so a row missing from the table cannot go unnoticed.
constexpr auto kRows = std::to_array<SideWindowKind>({
    {"act_Duell",
     "&Duell…",
     {1100, 640},
     {600, 560},
     &DuelWindow::staticMetaObject,
     [](Document &document, QWidget *owner) -> SideWindow * {
         return new DuelWindow(document, owner);
     },
     nullptr,
     false,
     true},
    {"act_Eigene_Wuerfe",
     "Eigene Wür&fe…",
     {1200, 680},
     {900, 600},
     &OwnThrowsWindow::staticMetaObject,
     [](Document &document, QWidget *owner) -> SideWindow * {
         return new OwnThrowsWindow(document.ownThrows(), owner);
     },
     tieOwnThrows},
    {"act_Verlauf",
     "&Verlauf…",
     {640, 480},
     {400, 400},
     &HistoryWindow::staticMetaObject,
     [](Document &document, QWidget *owner) -> SideWindow * {
         return new HistoryWindow(document.history(), owner);
     },
     tieHistory,
     true},
    {"act_Unterrichtsansicht",
     "Unterri&chtsansicht",
     {1366, 768},
     {1000, 700},
     &LessonWindow::staticMetaObject,
     [](Document &document, QWidget *owner) -> SideWindow * {
         return new LessonWindow(document, owner);
     },
     tieLesson,
     false,
     false,
     Qt::Key_F11,
     true},
});
static_assert(kRows.size() == kAll.size());
const std::array<SideWindowKind, kRows.size()> kAll = kRows;

const SideWindowKind &of(const QMetaObject &type)
{
    return *std::find_if(kAll.begin(), kAll.end(),
                         [&type](const SideWindowKind &kind) { return kind.type == &type; });
}

void keepOnScreen(QWidget &window, bool mayShrink)
{
    const QScreen *shownOn = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!shownOn)
        return;
    const QRect screen = shownOn->availableGeometry();
    if (mayShrink) {
        const QSize frameSize = window.frameGeometry().size() - window.size();
        const QSize room = screen.size() - frameSize;
        if (window.width() > room.width() || window.height() > room.height())
            window.resize(window.size().boundedTo(room));
    }
    const QRect frame = window.frameGeometry();
    const QPoint at = placement::onScreen(frame, screen);
    if (at != frame.topLeft())
        window.move(at);
}

} // namespace sidewindows

SideWindow *SideWindows::made(const SideWindowKind &kind) const
{
    return m_made[std::size_t(&kind - sidewindows::kAll.data())];
}

SideWindow &SideWindows::window(const SideWindowKind &kind)
{
    SideWindow *&window = m_made[std::size_t(&kind - sidewindows::kAll.data())];
    if (window)
        return *window;
    window = kind.make(m_main.document(), &m_main);
    m_main.shareKeys(*window);
    if (kind.tempoMenu) {
        // The tempo is chosen where the window is watched, too.
        window->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(
            window, &QWidget::customContextMenuRequested, window, [this, window, &kind](QPoint at) {
                QMenu menu(window);
                menu.setObjectName(QStringLiteral("menu_") + QString::fromUtf8(kind.action + 4));
                QMenu *tempo = menu.addMenu(QStringLiteral("&Tempo"));
                tempo->addActions(m_main.canvasMenu()
                                      ->findChild<QMenu *>(QStringLiteral("menu_Tempo"))
                                      ->actions());
                menu.exec(window->mapToGlobal(at));
            });
    }
    if (kind.tie)
        kind.tie(*window, m_main);
    return *window;
}

void SideWindows::show(const SideWindowKind &kind)
{
    SideWindow &shown = window(kind);
    if (kind.fullScreen) {
        shown.showFullScreen();
        shown.raise();
        shown.activateWindow();
        return;
    }
    if (!shown.isWindow()) {
        shown.setFocus(Qt::OtherFocusReason);
        return;
    }
    const QRect screen = m_main.screen()->availableGeometry();
    const QRect frame = shown.frameGeometry();
    const bool keptPlace = !m_main.settings().historyGeometry().isEmpty() &&
                           !frame.intersects(m_main.frameGeometry()) && screen.contains(frame);
    if (kind.remembersPlace && (shown.isVisible() || keptPlace)) {
        shown.winId();
        if (QWindow *handle = shown.windowHandle())
            handle->setTransientParent(nullptr);
        bringToFront(shown);
        return;
    }
    placeBeside(shown, kind.size, kind.least);
}

void SideWindows::placeBeside(QWidget &window, QSize size, QSize least)
{
    if (!window.isVisible()) {
        // Beside the main window, as large as the screen leaves room for, never over it where
        // there is room; a window of its own that neither stays in front nor is minimised
        // with this one.
        window.winId();
        if (QWindow *handle = window.windowHandle())
            handle->setTransientParent(nullptr);
        const QRect screen = m_main.screen()->availableGeometry();
        const QRect mainFrame = m_main.frameGeometry();
        const qreal zoom = m_main.zoom() / 100.0;
        // Before it was first shown its frame is not known: taken as large as a title bar and
        // borders, with room for a grip a resizable window may get at its bottom; its title bar
        // as high as the one the window manager gave this window.
        const QPoint titleBar = m_main.geometry().topLeft() - mainFrame.topLeft();
        QSize frame = window.frameGeometry().size() - window.size();
        if (frame.isEmpty())
            frame = QSize(8, 34).expandedTo(mainFrame.size() - m_main.size());
        const QSize wanted = size * zoom + frame;
        const QSize smallest = window.minimumSizeHint().expandedTo(least * zoom) + frame;
        QRect placed = placement::besideShrinking(mainFrame, wanted,
                                                  smallest.boundedTo(screen.size()), screen);
        // Where it cannot stand beside this window, it covers the picture, which it does not
        // need, as far as it must, and leaves the controls in view.
        if (placed.intersects(mainFrame)) {
            // Left of all the controls if it can be as narrow as that, else left of the buttons
            // at least (the boxes of the iterations under the picture may then be covered).
            int controls = m_main.width(), buttons = m_main.width();
            for (const controls::Control &control : controls::kControls) {
                const int x = m_main.findChild<QWidget *>(QString::fromUtf8(control.name))->x();
                controls = std::min(controls, x);
                if (control.kind == controls::Kind::Button)
                    buttons = std::min(buttons, x);
            }
            // Here it may be as narrow as its layout allows, rather than hide the controls.
            const int narrowest =
                std::min(smallest.width(), window.minimumSizeHint().width() + frame.width());
            const int left = mainFrame.left() - screen.left();
            const int room = left + controls >= narrowest ? left + controls : left + buttons;
            placed.setSize(QSize(std::clamp(room, narrowest, std::max(narrowest, wanted.width())),
                                 wanted.height())
                               .boundedTo(screen.size()));
            placed.moveTopLeft(placement::onScreen(
                QRect(QPoint(screen.left() + std::max(0, room - placed.width()), placed.top()),
                      placed.size()),
                screen));
        }
        // The client's place, inside the frame: a window not framed yet that is moved has its
        // client put where its frame was meant to go, its title bar above the screen.
        const QPoint inside = window.frameGeometry().size() != window.size()
                                  ? window.geometry().topLeft() - window.frameGeometry().topLeft()
                                  : titleBar;
        window.setGeometry(QRect(placed.topLeft() + inside, placed.size() - frame));
    }
    bringToFront(window);
    // A window larger than the room left beside this one still stays on the screen.
    QTimer::singleShot(0, &window, [&window] { sidewindows::keepOnScreen(window, true); });
}

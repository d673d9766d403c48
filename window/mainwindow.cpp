#include "window/mainwindow.h"

#include "report/exports.h"
#include "report/figuretext.h"
#include "views/dialogs.h"
#include "views/duelsdialog.h"
#include "views/duelwindow.h"
#include "views/facesdialog.h"
#include "views/figuresdialog.h"
#include "views/historywindow.h"
#include "views/messages.h"
#include "views/ownthrowswindow.h"
#include "window/canvaswidget.h"
#include "window/controls.h"
#include "window/emblem.h"
#include "window/framehints.h"
#include "window/placement.h"
#include "window/windowsystem.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <vector>

MainWindow::MainWindow(Settings settings, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_settings(std::move(settings)),
      m_document(qApp->devicePixelRatio(), controls::standardFont())
{
    announceWindowsAsWindows();
    setObjectName(QStringLiteral("frm_Tarvosche_Wuerfel"));
    m_screenRatio = canvas().devicePixelRatio();
    setFont(canvas().font());
    setWindowTitle(QStringLiteral("Tarvo'sche Würfel"));
    setWindowIcon(QIcon(QStringLiteral(":/tarvo-wuerfel.svg")));
    setFixedSize(Canvas::kWidth, Canvas::kHeight);
    QPalette back = palette();
    back.setColor(QPalette::Window, QColor(palette::kBack));
    setPalette(back);
    setAutoFillBackground(true);

    m_canvasWidget = new CanvasWidget(canvas(), this);
    m_canvasWidget->move(0, 0);
    m_canvasWidget->setAccessibleName(QStringLiteral("Diagramm"));
    buildControls();
    mirrorDocument();
    buildCanvasMenu();
    // The tempo chosen last time.
    setTempo(m_settings.tempo(), false);
    setZoom(m_settings.zoom(), false);
    // A count the menu does not offer (a settings file may say 37) is taken for "nie".
    const int stopAfter = m_settings.stopAfter();
    setStopAfter(std::ranges::count(kStopAfterSteps, stopAfter) ? stopAfter : 0, false);
    if (m_settings.historyPanel())
        setHistoryPanelShown(true, false);
    // A size kept from a larger screen (a projector's) is brought down to one this screen holds.
    if (!zoomFits(m_zoom))
        setZoom(largestFittingZoom(m_zoom), false);
    offerFittingZooms();
    setFaces(m_settings.faces(), false);
    // The file dialogs open where a file was saved last, this time or before.
    dialogs::setSaveFolder(m_settings.saveFolder(),
                           [this](const QString &folder) { m_settings.setSaveFolder(folder); });
    showFirstStartHint();
    // The window manager's close works while a dialog of the window is open, too.
    honourCloseRequests(*this);
}

MainWindow::~MainWindow()
{
    // The program's other windows, menus and tooltips back at their own size.
    if (m_zoom != 100)
        zoomProgram(1.0, m_zoom / 100.0);
    dialogs::setSaveFolder(m_settings.saveFolder(), {});
    runStack().stopAll();
}

void MainWindow::mirrorDocument()
{
    connect(&m_document, &Document::shown, this, &MainWindow::showSnapshot);
    connect(&m_document, &Document::refreshed, this, &MainWindow::refreshed);
    connect(&runStack(), &RunStack::waitsForStepChanged, this, &MainWindow::updateNote);
    connect(&m_document, &Document::wantedCountChanged, m_wanted,
            [this](int wanted) { m_wanted->setText(QString::number(wanted)); });
    // The offset box and "alle 3 Würfel" are the document's, as typed or ticked; a run that
    // writes them shows here.
    connect(m_offset, &QLineEdit::textChanged, &m_document, &Document::setOffsetText);
    connect(&m_document, &Document::offsetTextChanged, m_offset, [this](const QString &text) {
        if (m_offset->text() != text)
            m_offset->setText(text);
    });
    connect(m_alle3, &QCheckBox::toggled, &m_document, &Document::setAllDiceTicked);
    connect(&m_document, &Document::allDiceTickedChanged, m_alle3, &QCheckBox::setChecked);
}

void MainWindow::buildControls()
{
    std::vector<std::pair<int, QWidget *>> tabOrder;
    for (const controls::Control &control : controls::kControls) {
        QWidget *widget = controls::make(control, this);
        tabOrder.emplace_back(control.tabIndex, widget);
        wire(control, widget);
    }
    std::sort(tabOrder.begin(), tabOrder.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
}

void MainWindow::wire(const controls::Control &control, QWidget *widget)
{
    const controls::Action &action = control.action;
    const QString caption = QString::fromUtf8(control.caption);
    using Type = controls::Action::Type;
    auto onClick = [this, widget](auto handler) {
        connect(qobject_cast<QAbstractButton *>(widget), &QAbstractButton::clicked, this, handler);
    };
    switch (action.type) {
    case Type::Chart:
        onClick([this, chart = action.chart, caption] { m_document.drawChart(chart, caption); });
        break;
    case Type::Run:
        onClick([this, kind = action.run] { m_document.startRun(kind); });
        break;
    case Type::Halt:
        onClick([this] { halt(); });
        break;
    case Type::Clear:
        onClick([this] { m_document.clear(); });
        break;
    case Type::AllDice:
        m_alle3 = qobject_cast<QCheckBox *>(widget);
        break;
    case Type::WantedBox:
        m_wanted = qobject_cast<QLineEdit *>(widget);
        m_wanted->setAccessibleName(QStringLiteral("gewünschte Iterationen"));
        break;
    case Type::IterationBox:
        m_iteration = qobject_cast<QLineEdit *>(widget);
        m_iteration->setAccessibleName(QStringLiteral("aktuelle Iterationen"));
        break;
    case Type::OffsetBox:
        m_offset = qobject_cast<QLineEdit *>(widget);
        m_offset->setAccessibleName(QStringLiteral("Offset"));
        break;
    }
}

void MainWindow::setFaces(const dice::Faces &faces, bool remember)
{
    if (remember)
        m_settings.setFaces(faces);
    setWindowTitle(faces == dice::kOwnFaces ? QStringLiteral("Tarvo'sche Würfel")
                                            : QStringLiteral("Tarvo'sche Würfel – eigene Würfel"));
    // The document tells every window that follows the dice (facesChanged).
    m_document.setFaces(faces);
}

void MainWindow::showFacesDialog()
{
    if (const std::optional<dice::Faces> faces = FacesDialog::ask(this, this->faces()))
        setFaces(*faces, true);
}

void MainWindow::showSnapshot(const Snapshot &shown, bool countsOnly)
{
    m_canvasWidget->setSnapshot(shown, countsOnly);
    // "Zahlen" keeps the figures of a picture that was cleared.
    if (m_figuresDialog && m_figuresDialog->isVisible() && !shown.isEmpty())
        m_figuresDialog->setSnapshot(shown, countsOnly);
}

FiguresDialog &MainWindow::figuresDialog()
{
    if (!m_figuresDialog) {
        m_figuresDialog = new FiguresDialog(this);
        shareKeys(*m_figuresDialog);
    }
    return *m_figuresDialog;
}

void MainWindow::showFiguresDialog()
{
    const Snapshot shown = m_document.snapshot();
    figuresDialog().setSnapshot(shown.isEmpty() ? m_document.lastResult() : shown);
    bringToFront(figuresDialog());
}

void MainWindow::showDuelsDialog()
{
    if (!m_duelsDialog) {
        m_duelsDialog = new DuelsDialog(faces(), this);
        connect(&m_document, &Document::facesChanged, m_duelsDialog, &DuelsDialog::setFaces);
        shareKeys(*m_duelsDialog);
    }
    bringToFront(*m_duelsDialog);
}

DuelWindow &MainWindow::duelWindow()
{
    if (!m_duelWindow) {
        m_duelWindow = new DuelWindow(m_document, this);
        shareKeys(*m_duelWindow);
        connect(m_duelWindow, &DuelWindow::printClicked, this, &MainWindow::printDuels);
        // The tempo of the duels is chosen where they are watched, too.
        m_duelWindow->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(m_duelWindow, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
            QMenu menu(m_duelWindow);
            menu.setObjectName(QStringLiteral("menu_Duell"));
            QMenu *tempo = menu.addMenu(QStringLiteral("&Tempo"));
            tempo->addActions(m_tempoActions->actions());
            menu.exec(m_duelWindow->mapToGlobal(at));
        });
        connect(m_duelWindow, &DuelWindow::pdfClicked, this, [this] {
            dialogs::savePicture(m_duelWindow, QStringLiteral("Duelle als PDF speichern"), true,
                                 [this](const QString &path) {
                                     return exports::writeFile(path, m_duelWindow->pdf());
                                 });
        });
    }
    return *m_duelWindow;
}

void MainWindow::showDuelWindow()
{
    placeBeside(duelWindow(), kDuelWindowSize, kDuelWindowLeast);
}

OwnThrowsWindow &MainWindow::ownThrowsWindow()
{
    if (!m_ownThrowsWindow) {
        m_ownThrowsWindow = new OwnThrowsWindow(faces(), this);
        shareKeys(*m_ownThrowsWindow);
        connect(&m_document, &Document::facesChanged, m_ownThrowsWindow,
                &OwnThrowsWindow::setFaces);
        connect(m_ownThrowsWindow, &OwnThrowsWindow::changed, this, [this] {
            m_settings.setClassThrows(m_ownThrowsWindow->throws().saved());
            m_ownThrowsWindow->setRecordProblem(m_settings.classThrowsProblem());
        });
        // Restored after the connection: a record kept without its simulation's seed is given
        // one, and keeps it.
        m_ownThrowsWindow->restore(m_settings.classThrows());
        m_ownThrowsWindow->setRecordProblem(m_settings.classThrowsProblem());
        connect(m_ownThrowsWindow, &OwnThrowsWindow::printClicked, this,
                &MainWindow::printOwnThrows);
        connect(m_ownThrowsWindow, &OwnThrowsWindow::pdfClicked, this, [this] {
            dialogs::savePicture(m_ownThrowsWindow,
                                 QStringLiteral("Eigene Würfe als PDF speichern"), true,
                                 [this](const QString &path) {
                                     return exports::writeFile(path, m_ownThrowsWindow->pdf());
                                 });
        });
    }
    return *m_ownThrowsWindow;
}

void MainWindow::showOwnThrowsWindow()
{
    placeBeside(ownThrowsWindow(), kOwnThrowsWindowSize, kOwnThrowsWindowLeast);
}

void MainWindow::placeBeside(QWidget &window, QSize size, QSize least)
{
    if (!window.isVisible()) {
        // Beside the main window, as large as the screen leaves room for, never over it where
        // there is room; a window of its own that neither stays in front nor is minimised
        // with this one.
        window.winId();
        if (QWindow *handle = window.windowHandle())
            handle->setTransientParent(nullptr);
        const QRect screen = this->screen()->availableGeometry();
        // Before it was first shown its frame is not known: taken as large as a title bar and
        // borders, with room for a grip a resizable window may get at its bottom; its title bar
        // as high as the one the window manager gave this window.
        const QPoint titleBar = geometry().topLeft() - frameGeometry().topLeft();
        QSize frame = window.frameGeometry().size() - window.size();
        if (frame.isEmpty())
            frame = QSize(8, 34).expandedTo(frameGeometry().size() - this->size());
        const QSize wanted = size * (m_zoom / 100.0) + frame;
        const QSize smallest =
            window.minimumSizeHint().expandedTo(least * (m_zoom / 100.0)) + frame;
        QRect placed = placement::besideShrinking(frameGeometry(), wanted,
                                                  smallest.boundedTo(screen.size()), screen);
        // Where it cannot stand beside this window, it covers the picture, which it does not
        // need, as far as it must, and leaves the controls in view.
        if (placed.intersects(frameGeometry())) {
            // Left of all the controls if it can be as narrow as that, else left of the buttons
            // at least (the boxes of the iterations under the picture may then be covered).
            int controls = width(), buttons = width();
            for (const controls::Control &control : controls::kControls) {
                const int x = findChild<QWidget *>(QString::fromUtf8(control.name))->x();
                controls = std::min(controls, x);
                if (control.kind == controls::Kind::Button)
                    buttons = std::min(buttons, x);
            }
            // Here it may be as narrow as its layout allows, rather than hide the controls.
            const int narrowest =
                std::min(smallest.width(), window.minimumSizeHint().width() + frame.width());
            const int left = frameGeometry().left() - screen.left();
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
    QTimer::singleShot(0, &window, [this, &window] { keepOnScreen(window); });
}

HistoryWindow &MainWindow::historyWindow()
{
    if (!m_historyWindow) {
        m_historyWindow = new HistoryWindow(m_document.history(), this);
        shareKeys(*m_historyWindow);
        m_historyWindow->setLatestMarked(marksLatest());
        // Tied to the document: a panel hidden as the window goes finds it gone.
        connect(m_historyWindow, &HistoryWindow::shownChanged, &m_document, [this](bool shown) {
            m_document.setHistoryShown(shown);
            // Where its own window stood, for the next time it opens.
            if (!shown && !m_historyPanel)
                m_settings.setHistoryGeometry(m_historyWindow->saveGeometry());
        });
        if (!m_settings.historyGeometry().isEmpty())
            m_historyWindow->restoreGeometry(m_settings.historyGeometry());
        else
            m_historyWindow->resize(kHistoryWindowSize * (m_zoom / 100.0));
        connect(m_historyWindow, &HistoryWindow::saveThrowsClicked, this, [this] {
            dialogs::saveFigures(m_historyWindow, QStringLiteral("Würfe speichern"),
                                 QStringLiteral("tarvo-wuerfel-wuerfe"), true,
                                 [this](const dialogs::FiguresTarget &target) {
                                     return saveThrows(target.path, target.type);
                                 });
        });
        connect(m_historyWindow, &HistoryWindow::closeClicked, this, [this] {
            if (m_historyWindow->isPanel())
                setHistoryPanelShown(false, true);
            else
                m_historyWindow->close();
        });
    }
    return *m_historyWindow;
}

bool MainWindow::marksLatest() const
{
    const RunStack::Tempo tempo = m_document.runStack().tempo();
    return tempo == RunStack::Tempo::Slow || tempo == RunStack::Tempo::SingleStep;
}

void MainWindow::showHistoryWindow()
{
    HistoryWindow &history = historyWindow();
    if (history.isPanel()) {
        history.setFocus(Qt::OtherFocusReason);
        return;
    }
    // Where it stood last time, if that is still beside this window on the screen; else beside
    // it as large as there is room, or over the picture with the controls in view.
    const QRect screen = this->screen()->availableGeometry();
    const QRect frame = history.frameGeometry();
    if (history.isVisible() || (!m_settings.historyGeometry().isEmpty() &&
                                !frame.intersects(frameGeometry()) && screen.contains(frame))) {
        history.winId();
        if (QWindow *handle = history.windowHandle())
            handle->setTransientParent(nullptr);
        bringToFront(history);
        return;
    }
    placeBeside(history, kHistoryWindowSize, kHistoryWindowLeast);
}

void MainWindow::setHistoryPanelShown(bool on, bool remember)
{
    if (remember)
        m_settings.setHistoryPanel(on);
    m_panelAction->setChecked(on);
    if (on == m_historyPanel)
        return;
    HistoryWindow &history = historyWindow();
    history.hide(); // its own window keeps its place as it goes; the panel has none to keep
    m_historyPanel = on;
    if (on) {
        history.setPanel(this);
    } else {
        history.setOwnWindow(this);
        if (!m_settings.historyGeometry().isEmpty())
            history.restoreGeometry(m_settings.historyGeometry());
    }
    layoutWindow();
    if (on)
        history.show();
    // Wider by the panel, the window may not fit at its zoom any more; without it, the size
    // chosen comes back as far as the screen holds it.
    if (!zoomFits(m_zoom))
        setZoom(largestFittingZoom(m_zoom), false);
    else if (!on && m_settings.zoom() > m_zoom)
        setZoom(largestFittingZoom(m_settings.zoom()), false);
    offerFittingZooms();
    if (isVisible())
        keepOnScreen(*this);
}

void MainWindow::layoutWindow()
{
    QSize size = m_canvasWidget->size();
    if (m_historyPanel) {
        const QRect panel(QPoint(size.width(), 0),
                          QSize(qRound(kPanelSize.width() * m_zoom / 100.0), size.height()));
        m_historyWindow->setGeometry(panel);
        size.rwidth() += panel.width();
    }
    setFixedSize(size);
    // Qt declares the window resizable again whenever its size limits change.
    if (windowHandle() && isVisible())
        declareFixedFrame(*windowHandle());
}

void MainWindow::showHelp()
{
    if (!m_help) {
        m_help = dialogs::makeHelp(this);
        shareKeys(*m_help);
    }
    bringToFront(*m_help);
}

void MainWindow::copyPicture()
{
    QGuiApplication::clipboard()->setImage(canvas().image());
}

void MainWindow::halt()
{
    m_document.halt();
}

void MainWindow::setTempo(RunStack::Tempo tempo, bool remember)
{
    m_document.setTempo(tempo);
    for (QAction *choice : m_tempoActions->actions())
        choice->setChecked(choice->data().toInt() == int(tempo));
    if (remember)
        m_settings.setTempo(tempo);
    if (m_historyWindow)
        m_historyWindow->setLatestMarked(marksLatest());
}

void MainWindow::setStopAfter(int throws, bool remember)
{
    if (remember)
        m_settings.setStopAfter(throws);
    m_document.setStopAfter(throws);
    for (QAction *choice : m_stopAfterActions->actions())
        choice->setChecked(choice->data().toInt() == throws);
}

QWidget *MainWindow::findControl(const QString &captionOrName) const
{
    const controls::Control *control = controls::find(captionOrName.toStdString());
    return control ? findChild<QWidget *>(QString::fromUtf8(control->name)) : nullptr;
}

void MainWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The native window exists by now and is mapped right after this event.
    if (!windowHandle())
        return;
    declareFixedFrame(*windowHandle());
    if (!m_watchingExposes) {
        drawEmblemOnExposes(*windowHandle(), canvas());
        m_watchingExposes = true;
        // Once the window manager has framed and placed it: whole on the screen, and the
        // sizes offered are the ones its screen holds.
        QTimer::singleShot(0, this, [this] {
            keepOnScreen(*this);
            offerFittingZooms();
        });
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Closing ends every run at once; nothing is kept but where "Verlauf" stood.
    runStack().stopAll();
    if (m_historyWindow && m_historyWindow->isVisible() && !m_historyWindow->isPanel())
        m_settings.setHistoryGeometry(m_historyWindow->saveGeometry());
    event->accept();
}

void MainWindow::refreshed(const QRect &dirty, std::optional<int> iteration)
{
    if (!dirty.isEmpty())
        m_canvasWidget->updatePicture(dirty);
    if (iteration)
        m_iteration->setText(QString::number(*iteration));
    updateNote();
}

const QString &MainWindow::firstStartHint()
{
    static const QString hint = QStringLiteral(
        "So geht es los:\n"
        "• „2 Würfel“, „3 Würfel“, „zufälliger Würfel“ und „2 x tw_x : (tw_y + tw_z)“ zeichnen "
        "exakte Verteilungen.\n"
        "• „0 - 80“, „10 - 90“, „0 - 90“ und „0 - 99“ würfeln zufällig; die Knöpfe "
        "„…-System“ und „10-90-Allgem.“ gehen alle Kombinationen durch.\n"
        "• Rechte Maustaste oder Umschalt+F10 auf dem Bild: mehr (Verlauf, Zahlen, Tempo, "
        "Größe, Drucken).\n"
        "• F1: Hilfe.");
    return hint;
}

void MainWindow::showFirstStartHint()
{
    // Until the first click anywhere in the window, or anything drawn.
    m_canvasWidget->setHint(firstStartHint());
    qApp->installEventFilter(this);
    connect(&m_document, &Document::shown, this, &MainWindow::dropFirstStartHint);
}

void MainWindow::dropFirstStartHint()
{
    if (m_canvasWidget->hint().isEmpty())
        return;
    m_canvasWidget->setHint({});
    qApp->removeEventFilter(this);
    disconnect(&m_document, &Document::shown, this, &MainWindow::dropFirstStartHint);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == this)
        dropFirstStartHint();
    return QWidget::eventFilter(watched, event);
}

void MainWindow::updateNote()
{
    // A slow run says what it threw last, and one that waits for its next step says so.
    const runs::Body *top = runStack().top();
    const bool waiting = runStack().waitsForStep();
    QStringList lines;
    if (top && waiting)
        lines << QStringLiteral("Einzelschritt – F8: nächster Schritt");
    const runs::ThrowRecord *record = top ? top->lastThrow() : nullptr;
    if (record && record->iteration > 0 && (waiting || runStack().tempo() == RunStack::Tempo::Slow))
        lines << figuretext::throwText(*record);
    m_canvasWidget->setNote(lines.join(QLatin1Char('\n')));
}

void MainWindow::setOffsetText(const QString &text)
{
    m_offset->setText(text);
}

#include "window/mainwindow.h"

#include "canvas/emblem.h"
#include "report/figuretext.h"
#include "views/dialogs.h"
#include "views/duelsdialog.h"
#include "views/figuresdialog.h"
#include "views/historywindow.h"
#include "views/messages.h"
#include "window/canvaswidget.h"
#include "window/controls.h"
#include "window/firststart.h"
#include "window/framehints.h"
#include "window/windowsystem.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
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
    m_screenRatio = m_document.canvas().devicePixelRatio();
    setFont(m_document.canvas().font());
    setWindowTitle(QStringLiteral("Tarvo'sche Würfel"));
    setWindowIcon(QIcon(QStringLiteral(":/tarvo-wuerfel.svg")));
    setFixedSize(Canvas::kWidth, Canvas::kHeight);
    QPalette back = palette();
    back.setColor(QPalette::Window, QColor(palette::kBack));
    setPalette(back);
    setAutoFillBackground(true);

    m_canvasWidget = new CanvasWidget(m_document.canvas(), this);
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
    // Until the first click anywhere in the window, or anything drawn.
    new FirstStartHint(*m_canvasWidget, m_document, this);
    // The window manager's close works while a dialog of the window is open, too.
    honourCloseRequests(*this);
}

MainWindow::~MainWindow()
{
    // The program's other windows, menus and tooltips back at their own size.
    if (m_zoom != 100)
        zoomProgram(1.0, m_zoom / 100.0);
    dialogs::setSaveFolder(m_settings.saveFolder(), {});
    m_document.runStack().stopAll();
}

void MainWindow::mirrorDocument()
{
    connect(&m_document, &Document::shown, this, &MainWindow::showSnapshot);
    connect(&m_document, &Document::refreshed, this, &MainWindow::refreshed);
    connect(&m_document.runStack(), &RunStack::waitsForStepChanged, this, &MainWindow::updateNote);
    connect(&m_document, &Document::tempoChanged, this, &MainWindow::showTempo);
    connect(&m_document, &Document::wantedCountChanged, m_wanted,
            [this](int wanted) { m_wanted->setText(QString::number(wanted)); });
    // The offset box and "alle 3 Würfel" are the document's, as typed or ticked; a run that
    // writes them shows here.
    connect(m_offset, &QLineEdit::textChanged, &m_document, &Document::setOffsetText);
    connect(&m_document, &Document::offsetTextChanged, m_offset, [this](const QString &text) {
        if (m_offset->text() != text)
            m_offset->setText(text);
    });
    connect(m_alle3, &QCheckBox::toggled, &m_document, &Document::setAlle3Ticked);
    connect(&m_document, &Document::alle3TickedChanged, m_alle3, &QCheckBox::setChecked);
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
        onClick([this] { m_document.halt(); });
        break;
    case Type::Clear:
        onClick([this] { m_document.clear(); });
        break;
    case Type::Alle3:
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
        m_duelsDialog = new DuelsDialog(m_document.faces(), this);
        connect(&m_document, &Document::facesChanged, m_duelsDialog, &DuelsDialog::setFaces);
        shareKeys(*m_duelsDialog);
    }
    bringToFront(*m_duelsDialog);
}

void MainWindow::showHelp()
{
    if (!m_help) {
        m_help = dialogs::makeHelp(this);
        shareKeys(*m_help);
    }
    bringToFront(*m_help);
}

void MainWindow::setTempo(RunStack::Tempo tempo, bool remember)
{
    if (remember)
        m_settings.setTempo(tempo);
    m_document.setTempo(tempo);
    showTempo(tempo);
}

void MainWindow::showTempo(RunStack::Tempo tempo)
{
    for (QAction *choice : m_tempoActions->actions())
        choice->setChecked(choice->data().toInt() == int(tempo));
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
        drawEmblemOnExposes(*windowHandle(), m_document.canvas());
        m_watchingExposes = true;
        // Once the window manager has framed and placed it: whole on the screen, and the
        // sizes offered are the ones its screen holds.
        QTimer::singleShot(0, this, [this] {
            sidewindows::keepOnScreen(*this, false);
            offerFittingZooms();
        });
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Closing ends every run at once; nothing is kept but where "Verlauf" stood.
    m_document.runStack().stopAll();
    if (SideWindow *history = m_sideWindows.made(sidewindows::of(HistoryWindow::staticMetaObject));
        history && history->isVisible() && history->isWindow())
        m_settings.setHistoryGeometry(history->saveGeometry());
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

void MainWindow::updateNote()
{
    // A slow run says what it threw last, and one that waits for its next step says so.
    const RunStack &runs = m_document.runStack();
    const runs::Body *top = runs.top();
    const bool waiting = runs.waitsForStep();
    QStringList lines;
    if (top && waiting)
        lines << QStringLiteral("Einzelschritt – F8: nächster Schritt");
    const runs::ThrowRecord *record = top ? top->lastThrow() : nullptr;
    if (record && record->iteration > 0 && (waiting || runs.tempo() == RunStack::Tempo::Slow))
        lines << figuretext::throwText(*record);
    m_canvasWidget->setNote(lines.join(QLatin1Char('\n')));
}

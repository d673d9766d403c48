#include "window/mainwindow.h"

#include "report/exports.h"
#include "report/figuretext.h"
#include "views/dialogs.h"
#include "views/duelsdialog.h"
#include "views/facesdialog.h"
#include "views/figuresdialog.h"
#include "views/historywindow.h"
#include "views/messages.h"
#include "window/canvaswidget.h"
#include "window/controls.h"
#include "window/emblem.h"
#include "window/framehints.h"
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
#include <QWindow>
#include <algorithm>
#include <vector>

MainWindow::MainWindow(Settings settings, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_settings(std::move(settings)), m_seed(dice::SeededRandom::entropySeed()),
      m_canvas(qApp->devicePixelRatio(), controls::standardFont()),
      m_random(std::make_unique<dice::SeededRandom>(m_seed))
{
    setObjectName(QStringLiteral("frm_Tarvosche_Wuerfel"));
    m_screenRatio = m_canvas.devicePixelRatio();
    setFont(m_canvas.font());
    setWindowTitle(QStringLiteral("Tarvo'sche Würfel"));
    setWindowIcon(QIcon(QStringLiteral(":/tarvo-wuerfel.svg")));
    setFixedSize(Canvas::kWidth, Canvas::kHeight);
    QPalette back = palette();
    back.setColor(QPalette::Window, QColor(palette::kBack));
    setPalette(back);
    setAutoFillBackground(true);

    m_runs = std::make_unique<RunStack>(runs::Context{m_canvas, m_form, *m_random, *this});
    m_publisher = new FiguresPublisher(m_form, *m_runs, this);
    connect(m_runs.get(), &RunStack::runEnded, this, [this](const runs::Body &body, bool) {
        m_publisher->runEnded(body);
        refreshNow();
    });
    connect(m_publisher, &FiguresPublisher::published, this, &MainWindow::showFigures);
    connect(m_runs.get(), &RunStack::waitsForStepChanged, this, &MainWindow::updateNote);
    m_runs->addIterationObserver(
        [this](const runs::Body &run, int k) { m_history.observe(run, k, m_form); });

    m_canvasWidget = new CanvasWidget(m_canvas, this);
    m_canvasWidget->move(0, 0);
    m_canvasWidget->setAccessibleName(QStringLiteral("Diagramm"));
    buildControls();
    buildCanvasMenu();
    // The tempo chosen last time.
    setTempo(m_settings.tempo(), false);
    setZoom(m_settings.zoom(), false);
    setFaces(m_settings.faces(), false);
    // The file dialogs open where a file was saved last, this time or before.
    dialogs::setSaveFolder(m_settings.saveFolder(),
                           [this](const QString &folder) { m_settings.setSaveFolder(folder); });
    // The window manager's close works while a dialog of the window is open, too.
    honourCloseRequests(*this);

    connect(&m_pacer, &RefreshPacer::refresh, this, &MainWindow::refresh);
    m_canvas.setChangeHandler([this] { m_pacer.schedule(); });
}

MainWindow::~MainWindow()
{
    dialogs::setSaveFolder(m_settings.saveFolder(), {});
    m_canvas.setChangeHandler({});
    m_runs->stopAll();
}

void MainWindow::setRandomSeed(quint64 seed)
{
    // The run stack keeps a reference to the generator, so it is reseeded in place.
    m_seed = seed;
    *m_random = dice::SeededRandom(seed);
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
        onClick([this, &control] { drawChart(control); });
        break;
    case Type::Run:
        onClick([this, kind = action.run] {
            m_shownChart = nullptr;
            m_runs->start(runs::makeBody(kind));
            m_publisher->followTopRun();
            m_history.follow(*m_runs->top(), QString::fromUtf8(controls::captionOf(kind)), m_form);
        });
        break;
    case Type::Halt:
        onClick([this] { halt(); });
        break;
    case Type::Clear:
        onClick([this] {
            m_shownChart = nullptr;
            m_canvas.Leeren();
            m_canvasWidget->clearFigures();
        });
        break;
    case Type::AllDice:
        m_alle3 = qobject_cast<QCheckBox *>(widget);
        // Every change of the ticked state, the program's own included; the state itself is not
        // read.
        connect(m_alle3, &QCheckBox::toggled, this, [this] { m_form.alle_3 = !m_form.alle_3; });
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

void MainWindow::drawChart(const controls::Control &control)
{
    m_shownChart = &control;
    m_publisher->chartDrawn(control.action.chart(m_canvas, m_form),
                            QString::fromUtf8(control.caption));
    refreshNow();
}

void MainWindow::setFaces(const dice::Faces &faces, bool remember)
{
    if (remember)
        m_settings.setFaces(faces);
    const bool changed = faces != m_form.faces;
    m_form.faces = faces;
    setWindowTitle(faces == dice::kOwnFaces ? QStringLiteral("Tarvo'sche Würfel")
                                            : QStringLiteral("Tarvo'sche Würfel – eigene Würfel"));
    if (!changed)
        return;
    if (m_duelsDialog)
        m_duelsDialog->setFaces(faces);
    // A chart shows the dice it was drawn with: it is drawn again with the new ones. A run that
    // goes on takes them at its next iteration, and its exact figures follow at the next refresh.
    if (m_shownChart && !m_runs->top())
        drawChart(*m_shownChart);
    else
        m_publisher->refresh();
}

void MainWindow::showFacesDialog()
{
    if (const std::optional<dice::Faces> faces = FacesDialog::ask(this, m_form.faces))
        setFaces(*faces, true);
}

void MainWindow::showFigures(const Figures &figures, const QString &title, const QString &run,
                             bool randomRun, bool live)
{
    m_canvasWidget->setFigures(figures, title, run, live);
    if (m_figuresDialog && m_figuresDialog->isVisible())
        m_figuresDialog->setFigures(figures, title, run, randomRun, live);
}

Figures MainWindow::currentFigures() const
{
    return m_publisher->liveFigures().value_or(m_canvasWidget->figures());
}

FiguresDialog &MainWindow::figuresDialog()
{
    if (!m_figuresDialog) {
        m_figuresDialog = new FiguresDialog(this);
        m_figuresDialog->setProvenanceSource([this] { return provenance(); });
    }
    return *m_figuresDialog;
}

void MainWindow::showFiguresDialog()
{
    const FiguresPublisher::Published &shown = m_publisher->lastPublished();
    figuresDialog().setFigures(shown.figures, shown.title, shown.run, shown.randomRun);
    bringToFront(figuresDialog());
}

void MainWindow::showDuelsDialog()
{
    if (!m_duelsDialog)
        m_duelsDialog = new DuelsDialog(m_form.faces, this);
    bringToFront(*m_duelsDialog);
}

HistoryWindow &MainWindow::historyWindow()
{
    if (!m_historyWindow) {
        m_historyWindow = new HistoryWindow(m_history, this);
        if (!m_settings.historyGeometry().isEmpty())
            m_historyWindow->restoreGeometry(m_settings.historyGeometry());
        connect(m_historyWindow, &QDialog::finished, this,
                [this] { m_settings.setHistoryGeometry(m_historyWindow->saveGeometry()); });
    }
    return *m_historyWindow;
}

void MainWindow::showHistoryWindow()
{
    bringToFront(historyWindow());
}

void MainWindow::showHelp()
{
    if (!m_help)
        m_help = dialogs::makeHelp(this);
    bringToFront(*m_help);
}

void MainWindow::copyPicture()
{
    QGuiApplication::clipboard()->setImage(m_canvas.image());
}

void MainWindow::halt()
{
    m_runs->halt();
}

void MainWindow::setTempo(RunStack::Tempo tempo, bool remember)
{
    m_runs->setTempo(tempo);
    for (QAction *choice : m_tempoActions->actions())
        choice->setChecked(choice->data().toInt() == int(tempo));
    if (remember)
        m_settings.setTempo(tempo);
}

void MainWindow::setZoom(int percent, bool remember)
{
    // Only the sizes the menu offers: a settings file may say 137 or 400. Halfway between two,
    // the smaller one.
    percent = *std::min_element(kZoomSteps.begin(), kZoomSteps.end(), [percent](int a, int b) {
        return std::abs(a - percent) < std::abs(b - percent);
    });
    if (remember)
        m_settings.setZoom(percent);
    for (QAction *choice : m_zoomActions->actions())
        choice->setChecked(choice->data().toInt() == percent);
    if (percent == m_zoom)
        return;
    m_zoom = percent;
    const qreal zoom = percent / 100.0;
    setFont(controls::standardFont(zoom));
    for (const controls::Control &control : controls::kControls)
        controls::place(*findChild<QWidget *>(QString::fromUtf8(control.name)), control, zoom);
    m_canvas.setDevicePixelRatio(m_screenRatio * zoom);
    m_canvasWidget->setZoom(zoom);
    setFixedSize(m_canvasWidget->size());
    m_canvas.takeDirty(); // all of it is shown anew
    // Qt declares the window resizable again whenever its size limits change.
    if (windowHandle() && isVisible())
        declareFixedFrame(*windowHandle());
}

void MainWindow::stepZoom(int direction)
{
    const auto next = std::find_if(kZoomSteps.begin(), kZoomSteps.end(),
                                   [this](int step) { return step > m_zoom; });
    const auto before = std::find_if(kZoomSteps.rbegin(), kZoomSteps.rend(),
                                     [this](int step) { return step < m_zoom; });
    if (direction > 0 && next != kZoomSteps.end())
        setZoom(*next, true);
    else if (direction < 0 && before != kZoomSteps.rend())
        setZoom(*before, true);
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
        drawEmblemOnExposes(*windowHandle(), m_canvas);
        m_watchingExposes = true;
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Closing ends every run at once; nothing is kept but where "Verlauf" stood.
    m_runs->stopAll();
    if (m_historyWindow && m_historyWindow->isVisible())
        m_settings.setHistoryGeometry(m_historyWindow->saveGeometry());
    event->accept();
}

void MainWindow::refresh()
{
    const QRect dirty = m_canvas.takeDirty();
    if (!dirty.isEmpty())
        m_canvasWidget->updatePicture(dirty);
    if (m_iterationPending) {
        m_iterationPending = false;
        m_iteration->setText(QString::number(m_shownIteration));
    }
    // The bars' figures follow a run at the same pace as the picture.
    m_publisher->refresh();
    updateNote();
}

void MainWindow::updateNote()
{
    // A slow run says what it threw last, and one that waits for its next step says so.
    const runs::Body *top = m_runs->top();
    const bool waiting = m_runs->waitsForStep();
    QStringList lines;
    if (top && waiting)
        lines << QStringLiteral("Einzelschritt – F8: nächster Schritt");
    const runs::ThrowRecord *record = top ? top->lastThrow() : nullptr;
    if (record && record->iteration > 0 && (waiting || m_runs->tempo() == RunStack::Tempo::Slow))
        lines << figuretext::throwText(*record);
    m_canvasWidget->setNote(lines.join(QLatin1Char('\n')));
}

void MainWindow::setWantedCount(int wanted)
{
    m_wanted->setText(QString::number(wanted));
}

void MainWindow::showIteration(int k)
{
    m_shownIteration = k;
    m_iterationPending = true;
    m_pacer.schedule();
}

QString MainWindow::offsetText() const
{
    return m_offset->text();
}

void MainWindow::setOffsetText(const QString &text)
{
    m_offset->setText(text);
}

void MainWindow::tickAlle3()
{
    m_alle3->setChecked(true);
}

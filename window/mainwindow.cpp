#include "window/mainwindow.h"

#include "plot/plot.h"
#include "window/canvaswidget.h"
#include "window/controls.h"
#include "views/duelsdialog.h"
#include "window/emblem.h"
#include "report/exports.h"
#include "views/figuresdialog.h"
#include "window/framehints.h"
#include "views/messages.h"
#include "window/windowsystem.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace {

// The emblem's place and size, as the paint handler draws it.
constexpr float kEmblemX = 12500;
constexpr float kEmblemY = 11000;
constexpr float kEmblemRadius = 100;
constexpr QRgb kEmblemColour = palette::kRed;

// A sans-serif with the narrow metrics of the classic dialog fonts, so every caption fits the
// controls' fixed sizes; fontconfig stands in another sans-serif where it is missing.
constexpr auto kFontFamily = "Liberation Sans";

// The window's standard font, used by every control but the offset box and by the canvas's text.
QFont standardFont()
{
    QFont font(QString::fromLatin1(kFontFamily));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.0);
    return font;
}

} // namespace

MainWindow::MainWindow(Settings settings, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_settings(std::move(settings)), m_seed(dice::SeededRandom::entropySeed()),
      m_canvas(qApp->devicePixelRatio(), standardFont()),
      m_random(std::make_unique<dice::SeededRandom>(m_seed))
{
    setObjectName(QStringLiteral("frm_Tarvosche_Wuerfel"));
    setFont(m_canvas.font());
    setWindowTitle(QStringLiteral("Tarvo'sche Würfel"));
    setWindowIcon(QIcon(QStringLiteral(":/tarvo-wuerfel.svg")));
    setFixedSize(Canvas::kWidth, Canvas::kHeight);
    QPalette back = palette();
    back.setColor(QPalette::Window, QColor(palette::kBack));
    setPalette(back);
    setAutoFillBackground(true);

    m_runs = std::make_unique<RunStack>(runs::Context{m_canvas, m_form, *m_random, *this});
    connect(m_runs.get(), &RunStack::runEnded, this,
            [this](const runs::Body &body, bool) { onRunEnded(body); });

    m_canvasWidget = new CanvasWidget(m_canvas, this);
    m_canvasWidget->move(0, 0);
    m_canvasWidget->setAccessibleName(QStringLiteral("Diagramm"));
    buildControls();
    buildCanvasMenu();
    // The tempo chosen last time.
    setTempo(m_settings.tempo(), false);
    // The window manager's close works while a dialog of the window is open, too.
    honourCloseRequests(*this);

    if (const QScreen *screen = QGuiApplication::primaryScreen();
        screen && screen->refreshRate() > 1)
        m_refreshInterval = std::max(1, qRound(1000.0 / screen->refreshRate()));
    m_refreshTimer.setSingleShot(true);
    // A coarse timer may fire a little early; the screen is refreshed at most once per frame.
    m_refreshTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_refreshTimer, &QTimer::timeout, this, &MainWindow::refreshNow);
    m_canvas.setChangeHandler([this] { scheduleRefresh(); });
    m_sinceRefresh.start();

    load();
}

MainWindow::~MainWindow()
{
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
        QWidget *widget = buildControl(control);
        widget->setObjectName(QString::fromUtf8(control.name));
        widget->setGeometry(twipsToPixels(control.left), twipsToPixels(control.top),
                            twipsToPixels(control.width), twipsToPixels(control.height));
        if (*control.toolTip)
            widget->setToolTip(QString::fromUtf8(control.toolTip));
        tabOrder.emplace_back(control.tabIndex, widget);
        wire(control, widget);
    }
    std::sort(tabOrder.begin(), tabOrder.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
}

QWidget *MainWindow::buildControl(const controls::Control &control)
{
    const QString caption = QString::fromUtf8(control.caption);
    switch (control.kind) {
    case controls::Kind::Button: {
        auto *button = new QPushButton(caption, this);
        button->setAutoDefault(false);
        button->setDefault(false);
        button->installEventFilter(this);
        return button;
    }
    case controls::Kind::TextBox:
        return new QLineEdit(caption, this);
    case controls::Kind::CheckBox: {
        auto *box = new QCheckBox(caption, this);
        // The box covers the canvas under it, the emblem included.
        box->setAutoFillBackground(true);
        QPalette boxPalette = box->palette();
        boxPalette.setColor(box->backgroundRole(), QColor(palette::kBack));
        box->setPalette(boxPalette);
        return box;
    }
    }
    Q_UNREACHABLE();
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
        onClick(
            [this, draw = action.chart, caption] { showChart(draw(m_canvas, m_form), caption); });
        break;
    case Type::Run:
        onClick([this, kind = action.run] {
            m_runs->start(runs::makeBody(kind));
            followTopRun();
        });
        break;
    case Type::Halt:
        onClick([this] { halt(); });
        break;
    case Type::Clear:
        onClick([this] {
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
    case Type::OffsetBox: {
        m_offset = qobject_cast<QLineEdit *>(widget);
        m_offset->setAccessibleName(QStringLiteral("Offset"));
        QFont offsetFont(QString::fromLatin1(kFontFamily), 12, QFont::Bold);
        offsetFont.setStyleHint(QFont::SansSerif);
        m_offset->setFont(offsetFont);
        m_offset->setAlignment(Qt::AlignCenter);
        break;
    }
    }
}

void MainWindow::publish(const Figures &figures, const QString &title, const QString &run,
                         bool live)
{
    m_published = {figures, title, run, m_shownRun && m_shownRun->random};
    m_canvasWidget->setFigures(figures, title, run, live);
    if (m_figuresDialog && m_figuresDialog->isVisible())
        m_figuresDialog->setFigures(figures, title, run, m_published.randomRun, live);
}

FiguresDialog &MainWindow::figuresDialog()
{
    if (!m_figuresDialog)
        m_figuresDialog = new FiguresDialog(this);
    return *m_figuresDialog;
}

void MainWindow::showFiguresDialog()
{
    FiguresDialog &dialog = figuresDialog();
    dialog.setFigures(m_published.figures, m_published.title, m_published.run,
                      m_published.randomRun);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
}

void MainWindow::buildCanvasMenu()
{
    m_canvasMenu = new QMenu(this);
    QAction *figures = m_canvasMenu->addAction(QStringLiteral("&Zahlen…"));
    figures->setObjectName(QStringLiteral("act_Zahlen"));
    connect(figures, &QAction::triggered, this, &MainWindow::showFiguresDialog);
    QAction *duels = m_canvasMenu->addAction(QStringLiteral("&Wer schlägt wen?…"));
    duels->setObjectName(QStringLiteral("act_Wer_schlaegt_wen"));
    connect(duels, &QAction::triggered, this, [this] {
        if (!m_duelsDialog)
            m_duelsDialog = new DuelsDialog(this);
        m_duelsDialog->show();
        m_duelsDialog->raise();
        m_duelsDialog->activateWindow();
    });
    QAction *expectation = m_canvasMenu->addAction(QStringLiteral("&Erwartung einblenden"));
    expectation->setObjectName(QStringLiteral("act_Erwartung"));
    expectation->setCheckable(true);
    connect(expectation, &QAction::toggled, m_canvasWidget, &CanvasWidget::setExpectationShown);
    m_canvasMenu->addSeparator();

    QAction *savePicture = m_canvasMenu->addAction(QStringLiteral("Bild &speichern…"));
    savePicture->setObjectName(QStringLiteral("act_Bild_speichern"));
    savePicture->setShortcut(QKeySequence::Save);
    connect(savePicture, &QAction::triggered, this, &MainWindow::askToSavePicture);
    QAction *copyPicture = m_canvasMenu->addAction(QStringLiteral("Bild &kopieren"));
    copyPicture->setObjectName(QStringLiteral("act_Bild_kopieren"));
    connect(copyPicture, &QAction::triggered, this, &MainWindow::copyPicture);
    QAction *saveFigures = m_canvasMenu->addAction(QStringLiteral("&Häufigkeiten speichern…"));
    saveFigures->setObjectName(QStringLiteral("act_Haeufigkeiten_speichern"));
    connect(saveFigures, &QAction::triggered, this, &MainWindow::askToSaveFigures);
    m_canvasMenu->addSeparator();
    QMenu *tempo = m_canvasMenu->addMenu(QStringLiteral("&Tempo"));
    tempo->setObjectName(QStringLiteral("menu_Tempo"));
    auto *tempos = new QActionGroup(tempo);
    const std::array<std::pair<RunStack::Tempo, const char *>, 4> kTempos{{
        {RunStack::Tempo::Sofort, "so&fort"},
        {RunStack::Tempo::Zuegig, "&zügig"},
        {RunStack::Tempo::Langsam, "&langsam"},
        {RunStack::Tempo::Einzelschritt, "&Einzelschritt"},
    }};
    for (const auto &[pace, text] : kTempos) {
        QAction *choice = tempo->addAction(QString::fromUtf8(text));
        choice->setCheckable(true);
        choice->setData(int(pace));
        choice->setChecked(pace == m_runs->tempo());
        tempos->addAction(choice);
        connect(choice, &QAction::triggered, this, [this, pace] { setTempo(pace, true); });
    }
    m_tempoActions = tempos;
    m_nextStep = m_canvasMenu->addAction(QStringLiteral("&Nächster Schritt"));
    m_nextStep->setObjectName(QStringLiteral("act_Naechster_Schritt"));
    m_nextStep->setShortcut(Qt::Key_F8);
    m_nextStep->setEnabled(false);
    connect(m_nextStep, &QAction::triggered, m_runs.get(), &RunStack::nextStep);
    connect(m_runs.get(), &RunStack::waitsForStepChanged, m_nextStep, &QAction::setEnabled);
    QAction *seed = m_canvasMenu->addAction(QStringLiteral("Startwe&rt…"));
    seed->setObjectName(QStringLiteral("act_Startwert"));
    connect(seed, &QAction::triggered, this, &MainWindow::askForSeed);
    m_canvasMenu->addSeparator();
    QAction *help = m_canvasMenu->addAction(QStringLiteral("Hi&lfe"));
    help->setObjectName(QStringLiteral("act_Hilfe"));
    help->setShortcut(QKeySequence::HelpContents);
    connect(help, &QAction::triggered, this, &MainWindow::showHelp);
    QAction *about = m_canvasMenu->addAction(QStringLiteral("Ü&ber Tarvo'sche Würfel"));
    about->setObjectName(QStringLiteral("act_Ueber"));
    connect(about, &QAction::triggered, this, &MainWindow::showAbout);

    // Shortcuts work without the menu open, from anywhere in the window.
    addActions(m_canvasMenu->actions());
    // Esc is "halt" anywhere in the window.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &MainWindow::halt);

    connect(m_canvasMenu, &QMenu::aboutToShow, this,
            [this, saveFigures] { saveFigures->setEnabled(!currentFigures().empty()); });
    connect(m_canvasWidget, &CanvasWidget::contextMenuRequested, this,
            [this](QPoint at) { m_canvasMenu->popup(at); });
}

Figures MainWindow::currentFigures() const
{
    if (m_runs->top() && m_shownRun)
        return runFigures();
    return m_canvasWidget->figures();
}

std::optional<QString> MainWindow::savePicture(const QString &path)
{
    const std::optional<exports::Format> format = exports::formatFor(path);
    if (!format)
        return QStringLiteral("„%1“: ein Bild wird als .png oder .svg gespeichert.").arg(path);
    refreshNow();
    return exports::writeFile(path, exports::picture(m_canvas, *format));
}

std::optional<QString> MainWindow::saveFigures(const QString &path)
{
    return exports::writeFile(path, exports::figuresCsv(currentFigures()));
}

void MainWindow::copyPicture()
{
    QGuiApplication::clipboard()->setImage(m_canvas.image());
}

namespace {

QString documentsFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder.isEmpty() ? QDir::homePath() : folder;
}

} // namespace

void MainWindow::askToSavePicture()
{
    QString filter = QStringLiteral("PNG-Bild (*.png)");
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Bild speichern"),
        QDir(documentsFolder()).filePath(QStringLiteral("tarvo-wuerfel.png")),
        QStringLiteral("PNG-Bild (*.png);;SVG-Grafik (*.svg)"), &filter);
    if (path.isEmpty())
        return;
    // A name without a known suffix takes the one of the chosen kind.
    QString target = path;
    if (!exports::formatFor(target))
        target += filter.startsWith(QLatin1String("SVG")) ? QStringLiteral(".svg")
                                                          : QStringLiteral(".png");
    if (const std::optional<QString> error = savePicture(target))
        warnPlain(this, QStringLiteral("Bild speichern"), *error);
}

void MainWindow::askToSaveFigures()
{
    QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Häufigkeiten speichern"),
        QDir(documentsFolder()).filePath(QStringLiteral("tarvo-wuerfel.csv")),
        QStringLiteral("CSV-Tabelle (*.csv)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    if (const std::optional<QString> error = saveFigures(path))
        warnPlain(this, QStringLiteral("Häufigkeiten speichern"), *error);
}

void MainWindow::halt()
{
    m_form.halt_flag = true;
    m_runs->haltRequested();
}

void MainWindow::setTempo(RunStack::Tempo tempo, bool remember)
{
    m_runs->setTempo(tempo);
    for (QAction *choice : m_tempoActions->actions())
        choice->setChecked(choice->data().toInt() == int(tempo));
    if (remember)
        m_settings.setTempo(tempo);
}

void MainWindow::askForSeed()
{
    bool ok = false;
    const QString text = QInputDialog::getText(
        this, QStringLiteral("Startwert"),
        QStringLiteral("Startwert der Zufallswürfe, eine ganze Zahl ab 0.\n"
                       "Derselbe Startwert und dieselben Klicks geben dasselbe Bild."),
        QLineEdit::Normal, QString::number(m_seed), &ok);
    if (!ok)
        return;
    if (const std::optional<quint64> seed = parseSeed(text))
        setRandomSeed(*seed);
    else
        warnPlain(this, QStringLiteral("Startwert"),
                  QStringLiteral("„%1“ ist keine ganze Zahl ab 0; der Startwert "
                                 "bleibt %2.")
                      .arg(text)
                      .arg(m_seed));
}

std::optional<quint64> MainWindow::parseSeed(const QString &text)
{
    bool ok = false;
    const quint64 seed = text.trimmed().toULongLong(&ok);
    return ok ? std::optional<quint64>(seed) : std::nullopt;
}

void MainWindow::showHelp()
{
    if (!m_help) {
        m_help = new QDialog(this);
        m_help->setObjectName(QStringLiteral("dlg_Hilfe"));
        m_help->setWindowTitle(QStringLiteral("Hilfe – Tarvo'sche Würfel"));
        m_help->resize(640, 560);
        auto *layout = new QVBoxLayout(m_help);
        auto *browser = new QTextBrowser(m_help);
        browser->setObjectName(QStringLiteral("txt_Hilfe"));
        browser->setAccessibleName(QStringLiteral("Hilfe"));
        browser->setSource(QUrl(QStringLiteral("qrc:/hilfe.html")));
        layout->addWidget(browser);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, m_help);
        buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Schl&ießen"));
        connect(buttons, &QDialogButtonBox::rejected, m_help, &QDialog::hide);
        layout->addWidget(buttons);
    }
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

void MainWindow::showAbout()
{
    QMessageBox::about(this, QStringLiteral("Über Tarvo'sche Würfel"), aboutText());
}

QString MainWindow::aboutText()
{
    return QStringLiteral(
               "<h3>Tarvo'sche Würfel %1</h3>"
               "<p>Verteilungen und Läufe der Würfel III, IV und V, verglichen mit einem "
               "Würfel mit neun Seiten.</p>"
               "<p>Lizenz: GNU General Public License, Version 3 oder später "
               "(GPL-3.0-or-later).</p>"
               "<p>Qt %2</p>")
        .arg(QCoreApplication::applicationVersion(), QString::fromLatin1(qVersion()));
}

void MainWindow::load()
{
    m_form.x_offs = 100;
    m_form.alle_3 = false;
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
    if (windowHandle())
        declareFixedFrame(*windowHandle());
    // The emblem belongs to the window system's exposes, not to our own refreshes, so it is
    // drawn from the top-level window's Expose events.
    if (!m_watchingExposes && windowHandle()) {
        windowHandle()->installEventFilter(this);
        m_watchingExposes = true;
    }
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Return and Enter press a focused button, as Space does.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        auto *button = qobject_cast<QPushButton *>(watched);
        if (button && key->modifiers() == Qt::NoModifier &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            button->click();
            return true;
        }
    }
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed())
        paintEmblem();
    return QWidget::eventFilter(watched, event);
}

void MainWindow::paintEmblem()
{
    Emblem_zeichnen(m_canvas, kEmblemX, kEmblemY, kEmblemRadius, qRed(kEmblemColour),
                    qGreen(kEmblemColour), qBlue(kEmblemColour));
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Closing ends every run at once; nothing is kept.
    m_runs->stopAll();
    event->accept();
}

void MainWindow::showChart(Figures figures, const QString &caption)
{
    m_lastFigures = std::move(figures);
    m_shownRun.reset();
    publish(m_lastFigures, caption, {});
    refreshNow();
}

QString MainWindow::captionOf(runs::Kind kind)
{
    for (const controls::Control &control : controls::kControls)
        if (control.action.type == controls::Action::Type::Run && control.action.run == kind)
            return QString::fromUtf8(control.caption);
    return {};
}

void MainWindow::followTopRun()
{
    const runs::Body *top = m_runs->top();
    if (!top)
        return;
    m_shownRun = ShownRun{captionOf(top->kind()), top->settings(), top->exact(m_form),
                          runs::isRandom(top->kind()), m_form.alle_3};
    publish(runFigures(), m_shownRun->caption, m_shownRun->caption);
}

Figures MainWindow::runFigures() const
{
    const runs::Settings &settings = m_shownRun->settings;
    const bool main = settings.table == runs::Table::Haeufigkeit;
    const auto &table = main ? m_form.Haeufigkeit : m_form.Haeufigkeit_1000;
    Series series{main ? QStringLiteral("Haeufigkeit") : QStringLiteral("Haeufigkeit_1000"),
                  0,
                  {table.begin(), table.begin() + settings.lastEntry + 1}};
    series.label = m_shownRun->caption;
    series.valueLabel = QStringLiteral("Zahl");
    series.exact = m_shownRun->exact;
    series.bars = {double(m_form.x_offs), main ? plot::kUnitsPerValue : plot::kUnitsPerValue1000,
                   plot::kBaseY,          0,
                   plot::kUnitsPerCount,  0,
                   settings.lastEntry};
    return {std::move(series)};
}

void MainWindow::onRunEnded(const runs::Body &body)
{
    // The chances of the run as it ended: a run may have been switched to all dice meanwhile.
    m_shownRun = ShownRun{captionOf(body.kind()), body.settings(), body.exact(m_form),
                          runs::isRandom(body.kind()), m_form.alle_3};
    m_lastFigures = runFigures();
    publish(m_lastFigures, m_shownRun->caption, m_shownRun->caption);
    // The run below, if any, goes on drawing: the figures follow it.
    followTopRun();
    refreshNow();
}

void MainWindow::scheduleRefresh()
{
    if (m_refreshTimer.isActive())
        return;
    const qint64 wait = m_refreshInterval - m_sinceRefresh.elapsed();
    m_refreshTimer.start(static_cast<int>(std::clamp<qint64>(wait, 0, m_refreshInterval)));
}

void MainWindow::refreshNow()
{
    m_refreshTimer.stop();
    m_sinceRefresh.restart();
    const QRect dirty = m_canvas.takeDirty();
    if (!dirty.isEmpty())
        m_canvasWidget->update(dirty);
    if (m_iterationPending) {
        m_iterationPending = false;
        m_iteration->setText(QString::number(m_shownIteration));
    }
    // The bars' figures follow a run at the same pace as the picture.
    if (const runs::Body *top = m_runs->top(); top && m_shownRun) {
        // A run's chances change only with "alle 3 Würfel".
        if (m_shownRun->allDice != m_form.alle_3) {
            m_shownRun->exact = top->exact(m_form);
            m_shownRun->allDice = m_form.alle_3;
        }
        publish(runFigures(), m_shownRun->caption, m_shownRun->caption, true);
    }
}

void MainWindow::setWantedCount(int wanted)
{
    m_wanted->setText(QString::number(wanted));
}

void MainWindow::showIteration(int k)
{
    m_shownIteration = k;
    m_iterationPending = true;
    scheduleRefresh();
}

void MainWindow::setOffset(const QString &text)
{
    m_offset->setText(text);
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

/*
 * Builds the large-type lesson view of a run and paces its throws. Buttons, keys and slider end in
 * throwMore, setRunning or setSpeed; the first two call ensureRun for a waiting run, then set the
 * counters that step works off at each turn of the timer. The document answers with snapshots, and
 * refresh redraws bars, markers, labels and approach plots from them. The throws pending, the
 * running flag, and the clock with its count of steps belong together: whoever stops the pace
 * clears the first two, and startPace restarts the last two together.
 */
#include "views/lessonwindow.h"

#include "canvas/palette.h"
#include "document/document.h"
#include "document/files.h"
#include "report/comparison.h"
#include "report/figuretext.h"
#include "report/numbers.h"
#include "runs/ownthrows.h"
#include "views/approachplots.h"
#include "views/messages.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QPainter>
#include <QPushButton>
#include <QScatterSeries>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace {

// The speed slider: 0 to 300 is 1 to 1000 throws a second, each hundred ten times as fast.
constexpr int kSliderSteps = 300;
// The most throws one turn of the pace catches up with.
constexpr std::int64_t kMostThrowsATurn = 250;

// The scale is logarithmic, rounded to whole throws: position 0 gives 1, 100 gives 10, 150 gives
// 32 (31.6 rounded), 300 gives 1000.
int speedAt(int position)
{
    return int(std::lround(std::pow(10.0, position / 100.0)));
}

// The inverse of speedAt, up to rounding. The clamp comes before the logarithm, which has no
// finite value for 0 or less: 1 gives 0, 2 gives 30, 1000 gives 300.
int positionOf(int speed)
{
    return int(std::lround(100.0 * std::log10(double(std::clamp(speed, 1, 1000)))));
}

QString speedText(int speed)
{
    return speed == 1 ? QStringLiteral("1 Wurf je Sekunde")
                      : QStringLiteral("%1 Würfe je Sekunde").arg(numbers::grouped(speed));
}

// The four histograms of "Vergleich", drawn by the code that draws them on paper.
class ComparisonView : public QWidget
{
public:
    ComparisonView(const Document &document, QWidget *parent)
        : QWidget(parent), m_document(document)
    {
        setObjectName(QStringLiteral("bild_Vergleich"));
        setAccessibleName(QStringLiteral("10, 100, 1.000 und 10.000 Würfe im Vergleich"));
        // Without this the widget would not fill its own background, and the white set below in
        // its palette would not be seen.
        setAutoFillBackground(true);
        QPalette white = palette();
        white.setColor(QPalette::Window, Qt::white);
        setPalette(white);
    }

    // What the screen reader hears: how far the run has come.
    void describe()
    {
        // The comparison is asked for anew here and again in paintEvent, so nothing is kept that
        // could fall behind the document.
        const comparison::Comparison compared = m_document.comparison();
        QStringList stages;
        for (const comparison::Stage &stage : compared.stages)
            stages << QStringLiteral("nach %1 Würfen %2 gezählt")
                          .arg(numbers::grouped(stage.throws), numbers::grouped(stage.counted()));
        setAccessibleDescription(stages.isEmpty()
                                     ? QStringLiteral("Noch keine 10 Würfe eines Laufs.")
                                     : stages.join(QStringLiteral(", ")) + QLatin1Char('.'));
        // Only asks for a repaint; the event loop calls paintEvent later, which reads the
        // comparison as it is by then.
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Half a line's height, so that the margin grows with the type followFont sets on the
        // window's body.
        const qreal margin = fontMetrics().height() * 0.5;
        comparison::paint(painter, QRectF(rect()).adjusted(margin, margin, -margin, -margin),
                          m_document.comparison(), font());
    }

private:
    // A reference, not a copy: the document has to outlive the view.
    const Document &m_document;
};

SideWindow::Texts lessonTexts()
{
    SideWindow::Texts texts{QStringLiteral("Vergleich"), QStringLiteral("tarvo-wuerfel-vergleich")};
    texts.print = QStringLiteral("Vergleich dr&ucken…");
    texts.pdf = QStringLiteral("Vergleich als P&DF speichern…");
    return texts;
}

} // namespace

// The order matters: the widgets get their first values before most signals are connected, so that
// building them sets off no handler, and followFont comes after the charts whose fonts it sets.
// The last refresh returns at once while the window is not yet visible; showEvent does the first
// real one.
LessonWindow::LessonWindow(Document &document, QWidget *owner)
    : SideWindow(lessonTexts(), owner), m_document(document)
{
    setObjectName(QStringLiteral("dlg_Unterrichtsansicht"));
    setAccessibleName(QStringLiteral("Unterrichtsansicht"));
    setWindowTitle(QStringLiteral("Unterrichtsansicht – Tarvo'sche Würfel"));
    auto *outer = new QVBoxLayout(this);
    m_body = new QWidget(this);
    outer->addWidget(m_body, 1);
    auto *layout = new QVBoxLayout(m_body);

    // n and the last throw, large enough for the back of the classroom.
    auto *headline = new QHBoxLayout;
    m_count = new QLabel(m_body);
    m_count->setObjectName(QStringLiteral("lbl_n"));
    m_count->setTextFormat(Qt::PlainText);
    m_throw = new QLabel(m_body);
    m_throw->setObjectName(QStringLiteral("lbl_Letzter_Wurf"));
    m_throw->setTextFormat(Qt::PlainText);
    m_throw->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The rule's case under the throw, in the text's size: long cases wrap, not the window.
    m_case = new QLabel(m_body);
    m_case->setObjectName(QStringLiteral("lbl_Fall"));
    m_case->setTextFormat(Qt::PlainText);
    m_case->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_case->setWordWrap(true);
    auto *lastThrow = new QVBoxLayout;
    lastThrow->addWidget(m_throw);
    lastThrow->addWidget(m_case);
    headline->addWidget(m_count, 0, Qt::AlignTop);
    headline->addStretch(1);
    headline->addLayout(lastThrow, 2);
    layout->addLayout(headline);

    // The histogram, the exact distribution over it, the bar just hit and the numbers that
    // cannot come.
    auto *chart = new QChart;
    auto *bars = new QBarSeries;
    m_bars = new QBarSet(QStringLiteral("geworfen"));
    m_bars->setColor(QColor(palette::kClassBars));
    m_bars->setSelectedColor(QColor(palette::kPicked));
    bars->append(m_bars);
    bars->setBarWidth(0.9);
    m_exact = new QScatterSeries;
    m_exact->setName(QStringLiteral("exakt erwartet"));
    m_exact->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    m_exact->setMarkerSize(7);
    m_exact->setColor(QColor(palette::kBlack));
    m_exact->setBorderColor(QColor(palette::kBlack));
    m_latest = new QScatterSeries;
    m_latest->setName(QStringLiteral("eben geworfen"));
    m_latest->setMarkerSize(16);
    m_latest->setColor(QColor(palette::kMark));
    m_impossible = new QScatterSeries;
    m_impossible->setName(QStringLiteral("kann nicht kommen"));
    m_impossible->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    m_impossible->setMarkerSize(6);
    m_impossible->setColor(QColor(palette::kImpossible));
    for (QAbstractSeries *series :
         {static_cast<QAbstractSeries *>(bars), static_cast<QAbstractSeries *>(m_exact),
          static_cast<QAbstractSeries *>(m_impossible), static_cast<QAbstractSeries *>(m_latest)})
        chart->addSeries(series);
    axes::speakGerman(*chart);
    m_numbersAxis = new QValueAxis;
    m_numbersAxis->setTitleText(QStringLiteral("Zahl"));
    m_valuesAxis = new QValueAxis;
    chart->addAxis(m_numbersAxis, Qt::AlignBottom);
    chart->addAxis(m_valuesAxis, Qt::AlignLeft);
    // A series can be attached only to an axis of the same chart, so this loop has to follow both
    // addSeries and addAxis. Bars and markers share both axes, which is what puts a marker exactly
    // on its bar.
    for (QAbstractSeries *series : chart->series()) {
        series->attachAxis(m_numbersAxis);
        series->attachAxis(m_valuesAxis);
    }
    chart->legend()->setAlignment(Qt::AlignTop);
    m_view = axes::chartView(chart, QStringLiteral("plot_Unterricht"),
                             QStringLiteral("Häufigkeiten des Laufs"), m_body);
    // Beside it the approach, as in "Verlauf": the mean settling into its band, and the distance.
    auto *approach = new QChart;
    auto *distance = new QChart;
    m_approach = std::make_unique<ApproachPlots>(*approach, *distance);
    m_approachView = axes::chartView(approach, QStringLiteral("plot_Annaeherung"),
                                     QStringLiteral("Annäherung"), m_body);
    m_distanceView = axes::chartView(distance, QStringLiteral("plot_Abstand"),
                                     QStringLiteral("Abstand"), m_body);
    auto *plots = new QHBoxLayout;
    auto *approaches = new QVBoxLayout;
    approaches->addWidget(m_approachView, 3);
    approaches->addWidget(m_distanceView, 2);
    plots->addWidget(m_view, 3);
    plots->addLayout(approaches, 2);
    // In place of them, on "Vergleich": the run after 10, 100, 1000 and 10,000 throws.
    m_plots = new QStackedWidget(m_body);
    auto *live = new QWidget(m_plots);
    // Setting the layout makes the three chart views children of this page instead of m_body, so
    // the stack shows and hides them together.
    live->setLayout(plots);
    plots->setContentsMargins(0, 0, 0, 0);
    // The order of the pages is relied on: index 0 is the live plots, index 1 the comparison, as
    // setComparing and isComparing take it.
    m_plots->addWidget(live);
    m_comparison = new ComparisonView(m_document, m_plots);
    m_plots->addWidget(m_comparison);
    layout->addWidget(m_plots, 1);

    // The controls a lesson needs.
    auto *choices = new QHBoxLayout;
    m_run = new QComboBox(m_body);
    m_run->setObjectName(QStringLiteral("cbo_Lauf"));
    m_run->setAccessibleName(QStringLiteral("Lauf"));
    for (const runs::Kind kind : ownthrows::kRules)
        m_run->addItem(QString::fromUtf8(runs::caption(kind)), int(kind));
    // Found by the kind stored with the item, not by its place, so the list may be put in another
    // order without changing the choice at the start.
    m_run->setCurrentIndex(m_run->findData(int(runs::Kind::Random0To99)));
    m_alle3 = new QCheckBox(QStringLiteral("alle &3 Würfel"), m_body);
    m_alle3->setObjectName(QStringLiteral("check_alle_3"));
    m_unit = new QComboBox(m_body);
    m_unit->setObjectName(QStringLiteral("cbo_Einheit"));
    m_unit->setAccessibleName(QStringLiteral("Balken als"));
    m_unit->addItems({QStringLiteral("Anzahl"), QStringLiteral("Anteil")});
    choices->addWidget(labelFor(QStringLiteral("&Lauf:"), m_run, m_body));
    choices->addWidget(m_run);
    choices->addWidget(m_alle3);
    choices->addSpacing(24);
    choices->addWidget(labelFor(QStringLiteral("&Balken als:"), m_unit, m_body));
    choices->addWidget(m_unit);
    choices->addSpacing(24);
    m_stopAfter = new QComboBox(m_body);
    m_stopAfter->setObjectName(QStringLiteral("cbo_Anhalten_nach"));
    m_stopAfter->setAccessibleName(QStringLiteral("Anhalten nach"));
    m_stopAfter->addItem(QStringLiteral("nie"), 0);
    for (const int throws : {10, 100, 1000, 10000})
        m_stopAfter->addItem(QStringLiteral("%1 Würfen").arg(numbers::grouped(throws)), throws);
    // findData gives -1 for a number that is not in the list, say 500; qMax turns that into 0, the
    // entry "nie", rather than an empty box.
    m_stopAfter->setCurrentIndex(qMax(0, m_stopAfter->findData(m_document.stopAfter())));
    choices->addWidget(labelFor(QStringLiteral("&Anhalten nach:"), m_stopAfter, m_body));
    choices->addWidget(m_stopAfter);
    choices->addStretch(1);
    layout->addLayout(choices);
    auto *pace = new QHBoxLayout;
    // The number whose share the approach follows: a click on its bar, or typed here.
    m_picked = new QSpinBox(m_body);
    m_picked->setObjectName(QStringLiteral("spn_Zahl"));
    m_picked->setAccessibleName(QStringLiteral("Annäherung zeigen für"));
    // Qt shows this text in place of the number while the value is the minimum. So the minimum
    // always has to lie one below the first number that can be picked.
    m_picked->setSpecialValueText(QStringLiteral("Mittelwert"));
    // A range for the time before the first run is drawn; refresh narrows it to the numbers of the
    // run shown.
    m_picked->setRange(-1, 999);
    m_picked->setValue(-1);
    m_picked->setToolTip(
        QStringLiteral("Der Anteil einer Zahl statt des Mittelwerts; ein Klick auf ihren Balken "
                       "wählt sie, ein zweiter wieder den Mittelwert"));

    auto *steering = new QHBoxLayout;
    // Each call adds its button at the end of the row, so the order of the calls is the order on
    // screen, and the stretch added between them pushes the later buttons to the right.
    const auto button = [this, steering](const QString &text, const char *name) {
        auto *made = new QPushButton(text, m_body);
        made->setObjectName(QString::fromUtf8(name));
        steering->addWidget(made);
        return made;
    };
    const std::pair<int, const char *> more[] = {{1, "btn_1_Wurf"},
                                                 {10, "btn_10_Wuerfe"},
                                                 {100, "btn_100_Wuerfe"},
                                                 {1000, "btn_1000_Wuerfe"}};
    for (const auto &[throws, name] : more) {
        QPushButton *made =
            button(throws == 1 ? QStringLiteral("1 Wurf")
                               : QStringLiteral("%1 Würfe").arg(numbers::grouped(throws)),
                   name);
        // The key named is the number of zeros: 10 gives 1, 100 gives 2, 1000 gives 3.
        // keyPressEvent works the same way back, so the two have to be changed together.
        made->setToolTip(throws == 1 ? QStringLiteral("Einen Wurf mehr (→ oder F8)")
                                     : QStringLiteral("%1 Würfe mehr (Taste %2)")
                                           .arg(numbers::grouped(throws))
                                           .arg(int(std::log10(throws))));
        // throws is a structured binding; the capture makes a copy of it under the same name,
        // which each button keeps after the loop has ended.
        connect(made, &QPushButton::clicked, this, [this, throws = throws] { throwMore(throws); });
    }
    m_go = button(QStringLiteral("Laufen lassen"), "btn_Laufen_lassen");
    m_go->setToolTip(QStringLiteral("Würfeln im eingestellten Tempo, bis „Anhalten“ (Leertaste)"));
    connect(m_go, &QPushButton::clicked, this, [this] { setRunning(!m_running); });
    m_speedSlider = new QSlider(Qt::Horizontal, m_body);
    m_speedSlider->setObjectName(QStringLiteral("sld_Tempo"));
    m_speedSlider->setAccessibleName(QStringLiteral("Tempo"));
    m_speedSlider->setRange(0, kSliderSteps);
    m_speedSlider->setToolTip(QStringLiteral("Würfe je Sekunde, von 1 bis 1.000 (+ und −)"));
    m_speedSlider->setMinimumWidth(200);
    m_speedText = new QLabel(m_body);
    m_speedText->setObjectName(QStringLiteral("lbl_Tempo"));
    pace->addWidget(labelFor(QStringLiteral("&Tempo:"), m_speedSlider, m_body));
    pace->addWidget(m_speedSlider, 1);
    pace->addWidget(m_speedText);
    pace->addSpacing(24);
    pace->addWidget(labelFor(QStringLiteral("&Annäherung:"), m_picked, m_body));
    pace->addWidget(m_picked);
    steering->addStretch(1);
    m_compare = button(QStringLiteral("&Vergleich 10 · 100 · 1.000 · 10.000"), "btn_Vergleich");
    m_compare->setCheckable(true);
    m_compare->setToolTip(QStringLiteral("Die Balken nach 10, 100, 1.000 und 10.000 Würfen "
                                         "nebeneinander, als Anteile auf einer Achse (Taste V)"));
    connect(m_compare, &QPushButton::toggled, this, &LessonWindow::setComparing);
    QPushButton *clear = button(QStringLiteral("putzen"), "btn_putzen");
    // The pace is stopped first, so that no turn of it throws into a run being halted and cleared.
    // m_last has to be reset by hand: refresh only ever replaces it, and would go on showing the
    // throw wiped away.
    connect(clear, &QPushButton::clicked, this, [this] {
        setRunning(false);
        m_document.halt();
        m_document.clear();
        m_last.reset();
        refresh(m_document.snapshot());
    });
    layout->addLayout(steering);
    layout->addLayout(pace);
    outer->addWidget(makeButtons());

    connect(m_speedSlider, &QSlider::valueChanged, this,
            [this](int position) { setSpeed(speedAt(position)); });
    connect(m_unit, &QComboBox::currentIndexChanged, this,
            [this](int index) { setShares(index == 1); });
    // activated comes only when the user chooses, not when the index is set in code. So the
    // handler of stopAfterChanged below can follow the document without sending the choice out
    // again.
    connect(m_stopAfter, &QComboBox::activated, this,
            [this](int index) { emit stopAfterChosen(m_stopAfter->itemData(index).toInt()); });
    connect(&m_document, &Document::stopAfterChanged, this, [this](int throws) {
        m_stopAfter->setCurrentIndex(qMax(0, m_stopAfter->findData(throws)));
    });
    // The minimum stands for the mean, any higher value for itself: with the range 0 to 6, 0 gives
    // no pick and 1 picks the 1.
    connect(m_picked, &QSpinBox::valueChanged, this, [this](int value) {
        pick(value < m_picked->minimum() + 1 ? std::nullopt : std::optional<int>(value));
    });
    // The index of a bar is its number, because refresh fills the set from 0 on.
    connect(m_bars, &QBarSet::clicked, this, [this](int index) {
        pick(picked() == index ? std::nullopt : std::optional<int>(index));
    });
    connect(m_alle3, &QCheckBox::toggled, &m_document, &Document::setAlle3Ticked);
    // Box and document follow each other. This comes to rest because setChecked emits toggled only
    // if the state really changes.
    connect(&m_document, &Document::alle3TickedChanged, m_alle3, &QCheckBox::setChecked);
    m_alle3->setChecked(m_document.alle3Ticked());
    // The document publishes what is shown at each refresh while a run goes: one snapshot per
    // screen refresh, taken as it comes.
    connect(&m_document, &Document::shown, this,
            [this](const Snapshot &shown) { refresh(shown); });
    // A run can also end by itself or from elsewhere; the throws still pending then must not carry
    // over into the next run.
    connect(&m_document.runStack(), &RunStack::becameIdle, this, [this] {
        m_pending = 0;
        m_running = false;
        m_pace.stop();
        updateControls();
    });
    connect(&m_pace, &QTimer::timeout, this, &LessonWindow::step);
    // Sets timer, slider and label from the speed already held. As the speed does not change,
    // speedChanged is not emitted.
    setSpeed(m_speed);
    followFont();
    refresh(m_document.snapshot());
}

LessonWindow::~LessonWindow() = default;

// Gives true only if the run on top waits for a step. Otherwise the callers return before they
// change anything, so no throws pile up for a run that cannot take them.
bool LessonWindow::ensureRun()
{
    // One throw at a time, paced here: a run that goes on at another tempo waits for its turn.
    m_document.setTempo(RunStack::Tempo::SingleStep);
    // The run chosen in the box counts only here, when none is going; a run under way is continued
    // whatever the box says.
    if (m_document.runStack().isIdle())
        m_document.startRun(runs::Kind(m_run->currentData().toInt()));
    return m_document.runStack().waitsForStep();
}

// The throws are added to those still pending, not put in their place: 100 asked for while 40 are
// left makes 140. They come at the speed set, so 1000 throws at 10 a second take about 100
// seconds.
void LessonWindow::throwMore(int throws)
{
    if (!ensureRun())
        return;
    m_pending += throws;
    // A pace already going keeps its clock; starting it again would forget the throws it is behind
    // with.
    if (!m_pace.isActive())
        startPace();
    // The first throw comes at once. Left to the timer, it would come a full second after the
    // click at one throw a second.
    step();
    if (m_pending == 0 && !m_running)
        m_pace.stop();
    updateControls();
}

void LessonWindow::setRunning(bool on)
{
    if (on && !ensureRun())
        return;
    // Set before step is called, which stops the timer and returns if nothing is pending and the
    // flag is off.
    m_running = on;
    if (on) {
        if (!m_pace.isActive())
            startPace();
        step();
    } else {
        // Stopping also drops what is left of an earlier throwMore, not only the endless run.
        m_pending = 0;
        m_pace.stop();
    }
    updateControls();
}

// Slider, keys and the constructor all come through here, so timer, slider, label and signal stay
// in step.
void LessonWindow::setSpeed(int throwsPerSecond)
{
    const int speed = std::clamp(throwsPerSecond, 1, 1000);
    const bool changed = speed != m_speed;
    m_speed = speed;
    m_pace.setInterval(std::max(1, int(std::lround(1000.0 / speed))));
    // step multiplies the whole time on the clock by the present speed, so a new speed needs a new
    // clock. Otherwise, after 10 seconds at 1 a second, a change to 1000 would make 10,000 − 10 =
    // 9,990 throws due at once.
    if (m_pace.isActive())
        startPace();
    {
        // Without the blocker, setValue would call setSpeed again through valueChanged.
        const QSignalBlocker quiet(m_speedSlider);
        // Speeds are whole numbers, so the slider can settle beside the place it was moved to:
        // position 18 means 2 throws a second and is written back as 30.
        m_speedSlider->setValue(positionOf(speed));
    }
    m_speedText->setText(speedText(speed));
    if (changed)
        emit speedChanged(speed);
}

void LessonWindow::setShares(bool on)
{
    m_shares = on;
    {
        const QSignalBlocker quiet(m_unit);
        m_unit->setCurrentIndex(on ? 1 : 0);
    }
    // The scale is carried from one refresh to the next. Counts in the hundreds and percentages
    // have no scale in common, so a change of unit starts afresh.
    m_scale = {1, 1, 0};
    refresh(m_document.snapshot());
}

// Bar clicks and the spin box both end here. The pick itself is kept by the approach plots, and
// picked reads it back from there, so there is no second copy to keep equal.
void LessonWindow::pick(std::optional<int> value)
{
    // The minimum stands for the mean and is therefore no number to pick: with the range 0 to 6,
    // the values 1 to 6 are kept and all others become no pick.
    if (value && (*value < m_picked->minimum() + 1 || *value > m_picked->maximum()))
        value.reset();
    m_approach->setPicked(value);
    {
        const QSignalBlocker quiet(m_picked);
        m_picked->setValue(value.value_or(m_picked->minimum()));
    }
    refresh(m_document.snapshot());
}

std::optional<int> LessonWindow::picked() const
{
    return m_approach->picked();
}

void LessonWindow::setComparing(bool on)
{
    {
        // The button's toggled signal leads back to this method; blocked, the keyboard can use the
        // same way in without a second call.
        const QSignalBlocker quiet(m_compare);
        m_compare->setChecked(on);
    }
    m_plots->setCurrentIndex(on ? 1 : 0);
    // The comparison is described only while it is in front, so it has to be brought up to date on
    // the change.
    refresh(m_document.snapshot());
}

bool LessonWindow::isComparing() const
{
    return m_plots->currentIndex() == 1;
}

// What is printed or saved is the comparison, also while the live plots are in front; pageLines
// and paintFigures do the same.
QString LessonWindow::title() const
{
    return comparison::title(m_document.comparison());
}

QStringList LessonWindow::pageLines() const
{
    return files::comparisonLines(m_document);
}

void LessonWindow::paintFigures(QPainter &painter, const QRectF &area) const
{
    QFont text = font();
    // The window's type is sized for a classroom; on paper a fixed 10 points takes its place.
    text.setPointSizeF(10);
    comparison::paint(painter, area, m_document.comparison(), text);
}

// The clock and the count of steps are set back together, since step takes the difference of the
// two as its arrears.
void LessonWindow::startPace()
{
    m_clock.start();
    m_stepped = 0;
    m_pace.start();
}

// One turn of the pace. At 200 a second, with 100 ms on the clock and 15 throws made, 100 × 200 /
// 1000 − 15 = 5 are due. At least one is always thrown, which also serves the direct calls right
// after startPace, when the clock stands near 0.
void LessonWindow::step()
{
    RunStack &runs = m_document.runStack();
    if (m_pending == 0 && !m_running) {
        m_pace.stop();
        return;
    }
    // The throws due at the speed set since the pace began: a refresh that took longer than the
    // pace's interval is made up at the next turn, a few hundred at most, so the event loop
    // keeps turning.
    const std::int64_t due = std::clamp<std::int64_t>(
        m_clock.elapsed() * m_speed / 1000 - m_stepped, 1, kMostThrowsATurn);
    // The conditions are read again before each throw, because a throw can end the run or leave it
    // not waiting for a step; the rest of the turn is then dropped.
    for (std::int64_t i = 0; i < due && (m_pending > 0 || m_running) && runs.waitsForStep(); ++i) {
        m_document.nextStep();
        ++m_stepped;
        // The handler of becameIdle can have set the count to 0 during nextStep; the check keeps
        // it from falling to -1.
        if (m_pending > 0)
            --m_pending;
    }
    // Reached when the run is over or the last throw asked for is made. An endless run still going
    // skips this, and its timer keeps ticking.
    if (runs.isIdle() || (m_pending == 0 && !m_running)) {
        m_pending = 0;
        m_running = m_running && !runs.isIdle();
        if (!m_running)
            m_pace.stop();
        updateControls();
    }
}

QString LessonWindow::countText() const
{
    return QStringLiteral("n = %1").arg(numbers::grouped(m_counted));
}

QString LessonWindow::throwText() const
{
    if (!m_last)
        return QStringLiteral("Noch kein Wurf");
    // A throw that does not count is given without a case.
    if (!m_last->counted)
        return figuretext::throwText(*m_last);
    // Both texts go in with one call of arg, so a percent sign in the first cannot be taken for a
    // place to fill.
    return QStringLiteral("%1 (%2)").arg(figuretext::throwText(*m_last),
                                         figuretext::caseText(m_last->reading.why));
}

// Everything is rebuilt from the snapshot, bars and markers included, so the result does not
// depend on what was drawn before. Only the last throw, the scale and the pick carry over from one
// call to the next.
void LessonWindow::refresh(const Snapshot &shown)
{
    // Hidden, it reads nothing; shown again, it catches up at once (showEvent).
    if (!isVisible())
        return;
    // A copy is kept, and only a record with an iteration above 0 replaces it. So the last throw
    // stays on show when the run has left the stack or a new one has not thrown yet.
    if (const runs::Body *top = m_document.runStack().top())
        if (const runs::ThrowRecord *record = top->lastThrow(); record && record->iteration > 0)
            m_last = *record;
    m_counted = 0;
    m_bars->remove(0, m_bars->count());
    m_exact->clear();
    m_latest->clear();
    m_impossible->clear();
    double highest = 0;
    // Only the first figure is drawn. With no figure, or with a chart, the bars stay empty and n
    // is 0.
    if (!shown.figures.empty() && shown.kind != Snapshot::Kind::Chart) {
        const Series &series = shown.figures.front();
        m_counted = series.total();
        const double n = double(m_counted);
        // The factor from a count to the height of its bar: with n = 200 a share is count × 0.5,
        // so 30 throws give 15 %. Before the first throw it is 0, which avoids dividing by zero.
        const double unit = m_shares ? (n > 0 ? 100.0 / n : 0.0) : 1.0;
        QList<qreal> values;
        // Bar k stands at x = k: the numbers below the first are empty bars out of view.
        for (int v = 0; v <= series.lastValue(); ++v) {
            const double value = v < series.firstValue ? 0.0 : double(series.count(v)) * unit;
            values << value;
            highest = std::max(highest, value);
            if (v < series.firstValue)
                continue;
            const double chance = series.exact.probability(v).value();
            // A number with no way to come gets its mark on the axis and no expected value.
            if (series.exact.count(v) == 0) {
                m_impossible->append(v, 0);
                continue;
            }
            const double expected = m_shares ? 100.0 * chance : chance * n;
            // As counts, all expected values are 0 before the first throw and would only lie on
            // the axis; as shares they hold from the start. With a chance of 0.01 and n = 200 the
            // mark stands at 2 throws, or at 1 %.
            if (n > 0 || m_shares)
                m_exact->append(v, expected);
            // The expected values count towards the height too, so a mark above all bars stays
            // within the plot.
            highest = std::max(highest, n > 0 || m_shares ? expected : 0.0);
        }
        m_bars->append(values);
        // The number picked stands out; its range is the run's.
        if (m_picked->minimum() != series.firstValue - 1 ||
            m_picked->maximum() != series.lastValue()) {
            const QSignalBlocker quiet(m_picked);
            m_picked->setRange(series.firstValue - 1, series.lastValue());
            // A pick left from a run with other numbers is dropped before the box is set. setRange
            // may have moved the box's own value, so it is written again from picked.
            if (const std::optional<int> value = picked();
                value && (*value < series.firstValue || *value > series.lastValue()))
                m_approach->setPicked(std::nullopt);
            m_picked->setValue(picked().value_or(series.firstValue - 1));
        }
        m_bars->deselectAllBars();
        // Bars are selected by index, so this has to come after append has put them back.
        if (const std::optional<int> value = picked())
            m_bars->selectBar(*value);
        // The last throw can belong to an earlier run with other numbers; only one within this
        // run's range is marked. The mark sits on top of its bar, in the same unit.
        if (m_last && m_last->counted && m_last->reading.number >= series.firstValue &&
            m_last->reading.number <= series.lastValue())
            m_latest->append(m_last->reading.number,
                             double(series.count(m_last->reading.number)) * unit);
        axes::setValues(*m_numbersAxis, series.firstValue, series.lastValue());
        m_view->setAccessibleDescription(
            QStringLiteral("„%1“: %2, zuletzt %3.").arg(shown.caption, countText(), throwText()));
    }
    // The old scale goes in and the new one comes out, so the axis moves in steps and not with
    // every throw.
    m_scale = axes::steppedScale(m_scale, highest, !m_shares);
    axes::setScale(*m_valuesAxis, m_scale);
    m_valuesAxis->setTitleText(m_shares ? QStringLiteral("Anteil (%)") : QStringLiteral("Anzahl"));
    m_approach->update(m_document.history());
    setFilesEnabled(!m_document.stages().empty());
    // Working out the comparison is left out while nobody sees it. The cast holds because the
    // constructor puts nothing but a ComparisonView there.
    if (isComparing())
        static_cast<ComparisonView *>(m_comparison)->describe();
    m_count->setText(countText());
    m_throw->setText(m_last ? figuretext::throwText(*m_last) : QStringLiteral("Noch kein Wurf"));
    m_case->setText(m_last && m_last->counted ? figuretext::caseText(m_last->reading.why)
                                              : QString());
    updateControls();
}

void LessonWindow::updateControls()
{
    const bool idle = m_document.runStack().isIdle();
    // The run is chosen before it starts; one that goes is followed, whichever it is.
    m_run->setEnabled(idle);
    m_go->setText(m_running ? QStringLiteral("Anhalten") : QStringLiteral("Laufen lassen"));
}

// Only keys the focused control has not used itself arrive here: with a button in focus, the space
// bar presses that button.
void LessonWindow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
        setRunning(!m_running);
        return;
    case Qt::Key_Right:
        throwMore(1);
        return;
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3:
        // The digit is the power of ten: key 2 gives 10² = 100 throws.
        throwMore(int(std::pow(10, event->key() - Qt::Key_0)));
        return;
    case Qt::Key_Plus:
        // 25 steps are a quarter of a tenfold, about 1.78 times as fast: from 100 a second to 178.
        setSpeed(speedAt(std::min(kSliderSteps, m_speedSlider->value() + 25)));
        return;
    case Qt::Key_Minus:
        setSpeed(speedAt(std::max(0, m_speedSlider->value() - 25)));
        return;
    case Qt::Key_F11:
        close();
        return;
    case Qt::Key_V:
        setComparing(!isComparing());
        return;
    default:
        SideWindow::keyPressEvent(event);
    }
}

void LessonWindow::showEvent(QShowEvent *event)
{
    SideWindow::showEvent(event);
    // While hidden, refresh skipped the snapshots that came, so a new one is fetched instead of
    // waiting for the next throw.
    refresh(m_document.snapshot());
}

void LessonWindow::hideEvent(QHideEvent *event)
{
    // Left, the view throws no more; the run waits for its next step in the main window.
    m_pending = 0;
    m_running = false;
    m_pace.stop();
    // The button has to read "Laufen lassen" again when the window comes back.
    updateControls();
    SideWindow::hideEvent(event);
}

void LessonWindow::followFont()
{
    // At least twice the main window's type, the headline three times as large again.
    QFont text = QApplication::font();
    // A main window at 9 points gives 18 here and 36 for the headline. A font set in pixels
    // reports -1 as its point size, and the lower limit then gives 16.
    text.setPointSizeF(std::max(16.0, 2 * text.pointSizeF()));
    m_body->setFont(text);
    QFont large = text;
    large.setPointSizeF(text.pointSizeF() * 2);
    large.setBold(true);
    // Set on the labels themselves, because they would otherwise take the smaller font just given
    // to m_body.
    m_count->setFont(large);
    m_throw->setFont(large);
    m_case->setFont(text);
    axes::setFonts(*m_view->chart(), text);
    QFont legend = text;
    legend.setPointSizeF(text.pointSizeF() * 0.8);
    m_view->chart()->legend()->setFont(legend);
    // The approach beside the bars is what the bars are not: it may be read from closer.
    QFont small = text;
    small.setPointSizeF(text.pointSizeF() * 0.6);
    for (QChartView *view : {m_approachView, m_distanceView})
        axes::setFonts(*view->chart(), small);
}

#include "views/historywindow.h"

#include "canvas/palette.h"
#include "report/figuretext.h"
#include "report/numbers.h"
#include "views/approachplots.h"
#include "views/axes.h"
#include "views/throwsmodels.h"

#include <QCursor>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QLogValueAxis>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>

namespace {

// How often a shown window looks at the history: a few times a second, as a person reads.
constexpr int kUpdateMs = 250;
// What the distance is, in one sentence a class understands.
const QString kDistanceMeaning = QStringLiteral(
    "Abstand: wie viel Prozent der gezählten Zahlen anders hätten fallen müssen, damit ihre "
    "Anteile genau die exakten Wahrscheinlichkeiten wären – je mehr Würfe, desto näher an 0.");

} // namespace

HistoryWindow::HistoryWindow(const RunHistory &history, QWidget *parent)
    : SideWindow({QStringLiteral("Würfe"), QStringLiteral("tarvo-wuerfel-wuerfe"),
                  QStringLiteral("Würfe &speichern…"),
                  QStringLiteral("Jeden Wurf des Laufs mit Zahl und Fall als Arbeitsmappe oder "
                                 "CSV-Datei speichern"),
                  QStringLiteral("btn_Wuerfe_speichern")},
                 parent),
      m_history(history)
{
    setObjectName(QStringLiteral("dlg_Verlauf"));
    setAccessibleName(QStringLiteral("Verlauf"));
    setWindowTitle(QStringLiteral("Verlauf – Tarvo'sche Würfel"));
    resize(640, 480);
    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    layout->addWidget(m_tabs);

    m_throws = new ThrowsModel(history, this);
    m_throwsView = new QTableView(this);
    m_throwsView->setObjectName(QStringLiteral("tbl_Wuerfe"));
    m_throwsView->setAccessibleName(QStringLiteral("Würfe"));
    m_throwsView->setModel(m_throws);
    m_throwsView->verticalHeader()->hide();
    m_throwsView->horizontalHeader()->setStretchLastSection(true);
    m_tabs->addTab(m_throwsView, QStringLiteral("&Würfe"));

    auto *shares = new QChart;
    shares->setTitle(QStringLiteral("Anteile bisher und exakte Wahrscheinlichkeiten"));
    m_shares = new QLineSeries;
    m_shares->setName(QStringLiteral("beobachtet"));
    m_chances = new QScatterSeries;
    m_chances->setName(QStringLiteral("exakt"));
    m_chances->setMarkerSize(6);
    m_impossible = new QScatterSeries;
    m_impossible->setName(QStringLiteral("kann nicht kommen"));
    m_impossible->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    m_impossible->setMarkerSize(5);
    m_impossible->setColor(QColor(palette::kImpossible));
    m_latest = new QScatterSeries;
    m_latest->setName(QStringLiteral("eben gezählt"));
    m_latest->setMarkerSize(11);
    m_latest->setColor(QColor(palette::kMark));
    for (QAbstractSeries *series :
         {static_cast<QAbstractSeries *>(m_shares), static_cast<QAbstractSeries *>(m_chances),
          static_cast<QAbstractSeries *>(m_impossible), static_cast<QAbstractSeries *>(m_latest)})
        shares->addSeries(series);
    shares->legend()->markers(m_latest).constFirst()->setVisible(false);
    axes::speakGerman(*shares);
    m_sharesX = new QValueAxis;
    m_sharesX->setTitleText(QStringLiteral("Zahl"));
    m_sharesY = new QValueAxis;
    m_sharesY->setTitleText(QStringLiteral("Anteil (%)"));
    shares->addAxis(m_sharesX, Qt::AlignBottom);
    shares->addAxis(m_sharesY, Qt::AlignLeft);
    for (QAbstractSeries *series : shares->series()) {
        series->attachAxis(m_sharesX);
        series->attachAxis(m_sharesY);
    }
    m_sharesView = axes::chartView(shares, QStringLiteral("plot_Haeufigkeiten"),
                                   QStringLiteral("Häufigkeiten"), this);
    m_tabs->addTab(m_sharesView, QStringLiteral("&Häufigkeiten"));

    auto *approach = new QChart;
    auto *distance = new QChart;
    m_approachPlots = std::make_unique<ApproachPlots>(*approach, *distance);
    m_approachView = axes::chartView(approach, QStringLiteral("plot_Annaeherung"),
                                     QStringLiteral("Annäherung"), this);
    m_tabs->addTab(m_approachView, QStringLiteral("&Annäherung"));

    // The distance in a plot of its own, with a sentence saying what it is.
    m_distanceView =
        axes::chartView(distance, QStringLiteral("plot_Abstand"), QStringLiteral("Abstand"), this);
    auto *distancePage = new QWidget(this);
    auto *distanceLayout = new QVBoxLayout(distancePage);
    distanceLayout->setContentsMargins(0, 0, 0, 0);
    distanceLayout->addWidget(m_distanceView, 1);
    auto *explanation = new QLabel(kDistanceMeaning, distancePage);
    explanation->setObjectName(QStringLiteral("lbl_Abstand"));
    explanation->setTextFormat(Qt::PlainText);
    explanation->setWordWrap(true);
    distanceLayout->addWidget(explanation);
    m_tabs->addTab(distancePage, QStringLiteral("A&bstand"));

    m_buttons = makeButtons();
    setFilesEnabled(false);
    layout->addWidget(m_buttons);

    // Tooltips: a value's share and chance, or the figures after so many numbers.
    const auto shareTip = [this](const QPointF &point, bool entered) {
        if (!entered) {
            QToolTip::hideText();
            return;
        }
        QToolTip::showText(QCursor::pos(), valueTip(int(std::lround(point.x()))), m_sharesView);
    };
    for (QXYSeries *series :
         {static_cast<QXYSeries *>(m_shares), static_cast<QXYSeries *>(m_chances),
          static_cast<QXYSeries *>(m_impossible)})
        connect(series, &QXYSeries::hovered, this, shareTip);

    followFont();
    m_updates.setInterval(kUpdateMs);
    connect(&m_updates, &QTimer::timeout, this, &HistoryWindow::refreshShownTab);
    connect(m_tabs, &QTabWidget::currentChanged, this, &HistoryWindow::refreshShownTab);
}

HistoryWindow::~HistoryWindow() = default;

void HistoryWindow::setPanel(QWidget *window)
{
    setParent(window, Qt::Widget);
    setAutoFillBackground(true);
}

void HistoryWindow::setOwnWindow(QWidget *owner)
{
    setParent(owner, Qt::Window);
}

void HistoryWindow::setButtonsShown(bool shown)
{
    m_buttons->setVisible(shown);
}

void HistoryWindow::showEvent(QShowEvent *event)
{
    SideWindow::showEvent(event);
    emit shownChanged(true);
    refreshShownTab();
    m_updates.start();
}

void HistoryWindow::hideEvent(QHideEvent *event)
{
    // Hidden, it reads nothing; shown again, it catches up at once.
    m_updates.stop();
    emit shownChanged(false);
    SideWindow::hideEvent(event);
}

void HistoryWindow::followFont()
{
    // The columns of "Würfe" as wide as their words at this size.
    const QFontMetrics metrics(font());
    const int padding = metrics.horizontalAdvance(QLatin1Char('M')) * 2;
    m_throwsView->setColumnWidth(0,
                                 metrics.horizontalAdvance(QStringLiteral("Iteration")) + padding);
    m_throwsView->setColumnWidth(
        1, metrics.horizontalAdvance(QStringLiteral("III 9 · IV 9 · V 9")) + padding);
    m_throwsView->setColumnWidth(2, metrics.horizontalAdvance(QStringLiteral("1.000 gezählt")) +
                                        padding);
    for (const QChartView *view : {m_sharesView, m_approachView, m_distanceView})
        axes::setFonts(*view->chart(), font());
}

void HistoryWindow::refresh()
{
    m_throws->reload();
    setFilesEnabled(m_history.random() && m_history.rowCount() > 0);
    refreshShares();
    refreshApproach();
    m_shownVersions.fill(m_history.version());
}

void HistoryWindow::refreshShownTab()
{
    // Only the tab in view is laid out again; another one catches up when it is chosen.
    const int tab = m_tabs->currentIndex();
    if (tab < 0 || m_shownVersions[std::size_t(tab)] == m_history.version())
        return;
    switch (tab) {
    case 0:
        m_throws->reload();
        setFilesEnabled(m_history.random() && m_history.rowCount() > 0);
        break;
    case 1:
        refreshShares();
        break;
    default: // "Annäherung" and "Abstand" are drawn together
        refreshApproach();
        break;
    }
    m_shownVersions[std::size_t(tab)] = m_history.version();
}

void HistoryWindow::setLatestMarked(bool on)
{
    if (on == m_latestMarked)
        return;
    m_latestMarked = on;
    m_shownVersions[1] = ~0ULL;
    refreshShownTab();
}

std::optional<int> HistoryWindow::latestValue() const
{
    if (!m_latestMarked || !m_history.random() || m_history.rowCount() == 0)
        return std::nullopt;
    const runs::ThrowRecord &record = m_history.newest(0).record;
    if (!record.counted)
        return std::nullopt;
    return record.reading.number;
}

void HistoryWindow::refreshShares()
{
    const rules::Distribution &exact = m_history.exact();
    const double n = double(m_history.counted());
    const auto shareOf = [this, n](int value) {
        return n > 0 ? 100.0 * double(m_history.count(value)) / n : 0.0;
    };
    QList<QPointF> bars, chances, impossible, latest;
    double highest = 0;
    for (std::size_t i = 0; i < exact.counts.size(); ++i) {
        const int value = exact.first + int(i);
        const double x = value;
        const double share = shareOf(value);
        const double chance = 100.0 * double(exact.counts[i]) / double(exact.total);
        // Each value's bar is a line up from the axis and down again.
        bars << QPointF(x, 0) << QPointF(x, share) << QPointF(x, 0);
        if (exact.counts[i] > 0)
            chances << QPointF(x, chance);
        else
            impossible << QPointF(x, 0);
        highest = std::max({highest, share, chance});
    }
    // At a pace one follows with the eyes, the bar just hit is marked.
    if (const std::optional<int> value = latestValue())
        latest << QPointF(*value, shareOf(*value));
    m_shares->replace(bars);
    m_chances->replace(chances);
    m_impossible->replace(impossible);
    m_latest->replace(latest);
    axes::setValues(*m_sharesX, exact.first, exact.last());
    // The scale grows with the data: the first throw is already a full bar.
    axes::setScale(*m_sharesY, axes::roundScale(highest));
    m_sharesView->chart()->setTitle(
        QStringLiteral("%1: Anteile nach %2 gezählten Zahlen")
            .arg(m_history.caption(), numbers::grouped(m_history.counted())));
    m_sharesView->setAccessibleDescription(sharesDescription());
}

void HistoryWindow::refreshApproach()
{
    m_approachPlots->update(m_history);
    m_approachView->setAccessibleDescription(approachDescription());
    m_distanceView->setAccessibleDescription(distanceDescription());
}

QString HistoryWindow::valueTip(int value) const
{
    const rules::Distribution &exact = m_history.exact();
    if (value < exact.first || value > exact.last())
        return {};
    const std::int64_t count = m_history.count(value);
    if (exact.count(value) == 0)
        return QStringLiteral("%1: kann nicht kommen").arg(value);
    const double n = double(std::max<std::int64_t>(1, m_history.counted()));
    return QStringLiteral("%1: %2 mal, %3 (exakt %4)")
        .arg(value)
        .arg(numbers::grouped(count), numbers::percent(double(count) / n),
             numbers::percent(double(exact.count(value)) / double(exact.total)));
}

QString HistoryWindow::sharesDescription() const
{
    const rules::Distribution &exact = m_history.exact();
    if (m_history.counted() == 0)
        return QStringLiteral("%1: noch nichts gezählt").arg(m_history.caption());
    const auto counts = [this, &exact](std::size_t i) {
        return m_history.count(exact.first + int(i));
    };
    std::size_t top = 0, came = 0, possible = 0;
    for (std::size_t i = 0; i < exact.counts.size(); ++i) {
        came += counts(i) > 0;
        possible += exact.counts[i] > 0;
        if (counts(i) > counts(top))
            top = i;
    }
    const double n = double(m_history.counted());
    return QStringLiteral("nach %1 gezählten Zahlen: %2 von %3 möglichen Zahlen kamen schon; "
                          "am häufigsten %4 mit %5 (exakt %6)")
        .arg(numbers::grouped(m_history.counted()))
        .arg(came)
        .arg(possible)
        .arg(exact.first + int(top))
        .arg(numbers::percent(double(counts(top)) / n),
             numbers::percent(double(exact.counts[top]) / double(exact.total)));
}

QString HistoryWindow::distanceDescription() const
{
    const std::int64_t n = m_history.counted();
    if (n == 0)
        return QStringLiteral("%1: noch nichts gezählt").arg(m_history.caption());
    return QStringLiteral("nach %1 gezählten Zahlen: Abstand %2. %3")
        .arg(numbers::grouped(n), numbers::percent(m_history.distance(), 1), kDistanceMeaning);
}

QString HistoryWindow::approachDescription() const
{
    const std::int64_t n = m_history.counted();
    if (n == 0)
        return QStringLiteral("%1: noch nichts gezählt").arg(m_history.caption());
    const double sigma = m_history.exact().standardDeviation();
    return QStringLiteral("nach %1 gezählten Zahlen: Mittelwert %2, exakt %3, Band ± %4; "
                          "Abstand %5")
        .arg(numbers::grouped(n), numbers::decimal(m_history.mean(), 1),
             numbers::decimal(m_history.exact().mean(), 1),
             numbers::decimal(kBandWidth * sigma / std::sqrt(double(n)), 1),
             numbers::percent(m_history.distance(), 1));
}

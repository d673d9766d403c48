#include "views/duelwindow.h"

#include "document/document.h"
#include "report/duelreport.h"
#include "report/exports.h"
#include "report/figuretext.h"
#include "report/numbers.h"
#include "report/printout.h"
#include "views/axes.h"
#include "views/dialogs.h"
#include "views/duelcircle.h"
#include "views/messages.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QLogValueAxis>
#include <QtCharts/QValueAxis>
#include <algorithm>

namespace {

// Updates a few times a second at "sofort" and "zügig"; at "langsam" and "Einzelschritt" every
// duel is shown as it comes.
constexpr int kUpdateMs = 150;
// The duels listed under the latest; older ones scroll away.
constexpr int kListedDuels = 500;
// The colours of the three pairs of a tournament, and of a single duel's share.
const std::array<QColor, 3> kPairColours{QColor(0x1f, 0x5f, 0xb4), QColor(0xc0, 0x30, 0x10),
                                         QColor(0x2e, 0x8b, 0x3a)};

QComboBox *dieChoice(int chosen, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    for (const int die : {1, 2, 3, int(dice::kNineValued)})
        box->addItem(figuretext::dieText(die), die);
    box->setCurrentIndex(box->findData(chosen));
    return box;
}

QLabel *labelFor(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

DuelWindow::DuelWindow(Document &document, QWidget *owner)
    : QWidget(owner, Qt::Window), m_document(document)
{
    setObjectName(QStringLiteral("dlg_Duell"));
    setWindowTitle(QStringLiteral("Duell"));
    auto *layout = new QVBoxLayout(this);

    auto *choices = new QHBoxLayout;
    m_first = dieChoice(1, this);
    m_first->setObjectName(QStringLiteral("cbo_Wuerfel_1"));
    m_second = dieChoice(2, this);
    m_second->setObjectName(QStringLiteral("cbo_Wuerfel_2"));
    m_throws = new QComboBox(this);
    m_throws->setObjectName(QStringLiteral("cbo_Wuerfe"));
    for (int t = 1; t <= duel::kMaxThrows; ++t)
        m_throws->addItem(QString::number(t), t);
    m_count = new QComboBox(this);
    m_count->setObjectName(QStringLiteral("cbo_Duelle"));
    for (const int n : {10, 100, 1000, 10000})
        m_count->addItem(numbers::grouped(n), n);
    m_count->setCurrentIndex(1);
    m_first->setToolTip(QStringLiteral("Der Würfel, dessen Gewinnanteil gezählt wird"));
    m_throws->setToolTip(QStringLiteral("So oft wirft jede Seite; die Augensumme entscheidet"));
    m_count->setToolTip(QStringLiteral("So viele Duelle, beim Turnier je Paar"));
    choices->addWidget(labelFor(QStringLiteral("&Würfel:"), m_first, this));
    choices->addWidget(m_first);
    choices->addWidget(labelFor(QStringLiteral("&gegen"), m_second, this));
    choices->addWidget(m_second);
    choices->addSpacing(12);
    choices->addWidget(labelFor(QStringLiteral("W&ürfe je Seite:"), m_throws, this));
    choices->addWidget(m_throws);
    choices->addSpacing(12);
    choices->addWidget(labelFor(QStringLiteral("&Duelle:"), m_count, this));
    choices->addWidget(m_count);
    choices->addSpacing(12);
    m_start = new QPushButton(QStringLiteral("Duell &starten"), this);
    m_start->setObjectName(QStringLiteral("btn_Duell_starten"));
    m_start->setToolTip(QStringLiteral("Die beiden Würfel so oft gegeneinander werfen, im "
                                       "gewählten Tempo"));
    m_tournament = new QPushButton(QStringLiteral("&Turnier"), this);
    m_tournament->setObjectName(QStringLiteral("btn_Turnier"));
    m_tournament->setToolTip(QStringLiteral("III gegen IV, IV gegen V und V gegen III "
                                            "abwechselnd, je so viele Duelle"));
    m_halt = new QPushButton(QStringLiteral("&halt"), this);
    m_halt->setObjectName(QStringLiteral("btn_Duell_halt"));
    m_halt->setToolTip(QStringLiteral("Die Duelle anhalten (Esc)"));
    m_next = new QPushButton(QStringLiteral("&Nächstes Duell"), this);
    m_next->setObjectName(QStringLiteral("btn_Naechstes_Duell"));
    m_next->setToolTip(QStringLiteral("Bei „Einzelschritt“: das nächste Duell (F8)"));
    choices->addStretch(1);
    layout->addLayout(choices);
    auto *steering = new QHBoxLayout;
    for (QPushButton *button : {m_start, m_tournament, m_halt, m_next})
        steering->addWidget(button);
    steering->addStretch(1);
    layout->addLayout(steering);

    m_latest = new QLabel(QStringLiteral("Noch kein Duell: Würfel wählen und „Duell starten“ "
                                         "oder „Turnier“."),
                          this);
    m_latest->setObjectName(QStringLiteral("lbl_Duell"));
    m_latest->setTextFormat(Qt::PlainText);
    m_latest->setWordWrap(true);
    layout->addWidget(m_latest);

    auto *chart = new QChart;
    axes::speakGerman(*chart);
    m_duelsAxis = new QLogValueAxis;
    m_duelsAxis->setTitleText(QStringLiteral("Duelle"));
    m_shareAxis = new QValueAxis;
    m_shareAxis->setTitleText(QStringLiteral("gewonnen (%)"));
    chart->addAxis(m_duelsAxis, Qt::AlignBottom);
    chart->addAxis(m_shareAxis, Qt::AlignLeft);
    axes::setDecades(*m_duelsAxis, 10);
    axes::setScale(*m_shareAxis, axes::Scale{100, 20, 0});
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setTitle(QStringLiteral("Anteil der gewonnenen Duelle"));
    m_plot = new QChartView(chart, this);
    m_plot->setObjectName(QStringLiteral("plot_Duell"));
    m_plot->setAccessibleName(QStringLiteral("Anteil der gewonnenen Duelle"));
    m_plot->setRenderHint(QPainter::Antialiasing);
    m_plot->setMinimumSize(320, 240);

    m_circle = new DuelCircle(this);
    m_circleText = new QLabel(this);
    m_circleText->setObjectName(QStringLiteral("lbl_Kreis"));
    m_circleText->setTextFormat(Qt::PlainText);
    m_circleText->setWordWrap(true);
    auto *circle = new QVBoxLayout;
    circle->addWidget(m_circle, 1);
    circle->addWidget(m_circleText);

    m_list = new QPlainTextEdit(this);
    m_list->setObjectName(QStringLiteral("txt_Duelle"));
    m_list->setAccessibleName(QStringLiteral("Die Duelle"));
    m_list->setReadOnly(true);
    m_list->setMaximumBlockCount(kListedDuels);
    // A duel of three throws a side is a long line: it wraps rather than run off the right.
    m_list->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_tally = new QTableWidget(0, 6, this);
    m_tally->setObjectName(QStringLiteral("tab_Stand"));
    m_tally->setAccessibleName(QStringLiteral("Stand"));
    m_tally->setHorizontalHeaderLabels(
        {QStringLiteral("Paar"), QStringLiteral("gewonnen"), QStringLiteral("pari"),
         QStringLiteral("verloren"), QStringLiteral("Anteil gewonnen"), QStringLiteral("exakt")});
    m_tally->verticalHeader()->hide();
    m_tally->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tally->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tally->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // As wide as its columns: the shares are what a class reads.
    m_tally->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_tally->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tally->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_share = new QLabel(this);
    m_share->setObjectName(QStringLiteral("lbl_Anteil"));
    m_share->setTextFormat(Qt::PlainText);
    m_share->setWordWrap(true);
    auto *standing = new QVBoxLayout;
    standing->addWidget(m_tally);
    standing->addWidget(m_share);
    standing->addStretch(1);

    // The plot and the circle large; the tally and the duels one by one under them.
    auto *body = new QGridLayout;
    body->addWidget(m_plot, 0, 0);
    body->addLayout(circle, 0, 1);
    body->addLayout(standing, 1, 0);
    body->addWidget(m_list, 1, 1);
    body->setColumnStretch(0, 3);
    body->setColumnStretch(1, 2);
    body->setRowStretch(0, 3);
    body->setRowStretch(1, 1);
    layout->addLayout(body, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Schl&ießen"));
    m_save = buttons->addButton(QStringLiteral("Spei&chern…"), QDialogButtonBox::ActionRole);
    m_save->setObjectName(QStringLiteral("btn_Speichern"));
    m_save->setToolTip(QStringLiteral("Stand und alle Duelle als Excel-Arbeitsmappe oder "
                                      "CSV-Datei speichern"));
    m_print = buttons->addButton(QStringLiteral("Dr&ucken…"), QDialogButtonBox::ActionRole);
    m_print->setObjectName(QStringLiteral("btn_Drucken"));
    m_pdf = buttons->addButton(QStringLiteral("Als &PDF speichern…"), QDialogButtonBox::ActionRole);
    m_pdf->setObjectName(QStringLiteral("btn_PDF"));
    connect(m_save, &QPushButton::clicked, this, &DuelWindow::askToSave);
    connect(m_print, &QPushButton::clicked, this, &DuelWindow::printClicked);
    connect(m_pdf, &QPushButton::clicked, this, &DuelWindow::pdfClicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
    layout->addWidget(buttons);

    connect(m_start, &QPushButton::clicked, this, &DuelWindow::startDuel);
    connect(m_tournament, &QPushButton::clicked, this, &DuelWindow::startTournament);
    connect(m_halt, &QPushButton::clicked, &m_document, &Document::halt);
    connect(m_next, &QPushButton::clicked, &m_document, &Document::nextStep);
    // The second die is never the first.
    const auto keepApart = [this](QComboBox *changed, QComboBox *other) {
        if (changed->currentData() == other->currentData())
            other->setCurrentIndex((other->currentIndex() + 1) % other->count());
    };
    connect(m_first, &QComboBox::currentIndexChanged, this,
            [this, keepApart] { keepApart(m_first, m_second); });
    connect(m_second, &QComboBox::currentIndexChanged, this,
            [this, keepApart] { keepApart(m_second, m_first); });
    connect(m_throws, &QComboBox::currentIndexChanged, this, [this] {
        if (m_document.duels().isGoing())
            return;
        setFaces(m_document.faces());
        showDuelsOfChosenThrows();
    });

    connect(&m_document, &Document::facesChanged, this, &DuelWindow::setFaces);
    duel::DuelRun &duels = m_document.duels();
    connect(&duels, &duel::DuelRun::thrown, this, [this] {
        // Paced, each duel is shown and read out as it comes; else a few times a second.
        const RunStack::Tempo tempo = m_document.runStack().tempo();
        if (tempo == RunStack::Tempo::Slow || tempo == RunStack::Tempo::SingleStep)
            refresh();
    });
    connect(&duels, &duel::DuelRun::started, this, [this] {
        rebuildPlot();
        refresh();
        updateButtons();
    });
    connect(&duels, &duel::DuelRun::ended, this, [this] {
        refresh();
        updateButtons();
    });
    connect(&duels, &duel::DuelRun::waitsForStepChanged, this, &DuelWindow::updateButtons);
    m_updates.setInterval(kUpdateMs);
    connect(&m_updates, &QTimer::timeout, this, [this] {
        if (m_document.duels().isGoing())
            refresh();
    });

    setFaces(m_document.faces());
    followFont();
    updateButtons();
}

DuelWindow::~DuelWindow() = default;

void DuelWindow::setFaces(const dice::Faces &faces)
{
    const duel::DuelRun &duels = m_document.duels();
    // Duels that go on keep the dice and throws they were started with; otherwise the circle is
    // that of the dice in use at the throws chosen.
    const bool going = duels.isGoing();
    const int throws = going ? duels.settings().throws : m_throws->currentData().toInt();
    const dice::Faces &thrown = going ? duels.settings().faces : faces;
    m_circle->setDuels(thrown, throws);
    m_circleText->setText(duelreport::circleText(thrown, throws) + QLatin1Char(' ') +
                          figuretext::facesNote(thrown));
}

void DuelWindow::showDuelsOfChosenThrows()
{
    const duel::DuelRun &duels = m_document.duels();
    if (duels.done() == 0)
        return;
    m_list->clear();
    m_listedDuels = 0;
    m_shownDuels = -1;
    const int chosen = m_throws->currentData().toInt(), thrown = duels.settings().throws;
    if (chosen == thrown) {
        rebuildPlot();
        refresh();
        return;
    }
    // The last duels were of another number of throws: their lines, tally and list are not
    // those of the circle now shown, so they go from view (the files still write them).
    clearPlot();
    m_tally->setRowCount(0);
    m_share->clear();
    m_circle->setHighlighted(std::nullopt);
    const auto throwsText = [](int n) {
        return n == 1 ? QStringLiteral("1 Wurf") : QStringLiteral("%1 Würfen").arg(n);
    };
    const QString note = QStringLiteral("Die letzten Duelle waren mit %1 je Seite; „Speichern…“ "
                                        "schreibt sie noch. Mit %2 je Seite: „Duell starten“ "
                                        "oder „Turnier“.")
                             .arg(throwsText(thrown), throwsText(chosen));
    m_latest->setText(note);
    m_plot->setAccessibleDescription(note);
}

void DuelWindow::startDuel()
{
    duel::Settings settings;
    settings.pairs = {duel::Pair{m_first->currentData().toInt(), m_second->currentData().toInt()}};
    start(settings);
}

void DuelWindow::startTournament()
{
    duel::Settings settings;
    settings.pairs.assign(duel::kTournament.begin(), duel::kTournament.end());
    start(settings);
}

void DuelWindow::start(duel::Settings settings)
{
    settings.throws = m_throws->currentData().toInt();
    settings.duelsPerPair = m_count->currentData().toInt();
    m_list->clear();
    m_listedDuels = 0;
    m_shownDuels = -1;
    m_document.startDuels(settings);
    setFaces(m_document.faces());
}

bool DuelWindow::hasDuels() const
{
    return m_document.duels().done() > 0;
}

QString DuelWindow::title() const
{
    const duel::DuelRun &duels = m_document.duels();
    QStringList pairs;
    for (const duel::Pair &pair : duels.settings().pairs)
        pairs << duelreport::seriesName(pair);
    const int throws = duels.settings().throws;
    return QStringLiteral("%1 %2, %3 je Seite")
        .arg(duels.settings().pairs.size() > 1 ? QStringLiteral("Turnier:")
                                               : QStringLiteral("Duell:"),
             pairs.join(QStringLiteral(", ")),
             throws == 1 ? QStringLiteral("1 Wurf") : QStringLiteral("%1 Würfe").arg(throws));
}

void DuelWindow::clearPlot()
{
    QChart *chart = m_plot->chart();
    for (QAbstractSeries *series : chart->series()) {
        chart->removeSeries(series);
        delete series;
    }
    m_running.clear();
    m_exact.clear();
    m_bandHigh = m_bandLow = nullptr;
}

void DuelWindow::rebuildPlot()
{
    // The series of the last duels go with them.
    clearPlot();
    QChart *chart = m_plot->chart();
    const std::vector<duel::Standing> &standings = m_document.duels().standings();
    const bool single = standings.size() == 1;
    for (std::size_t i = 0; i < standings.size(); ++i) {
        const QColor colour = kPairColours[i % kPairColours.size()];
        const QString name = duelreport::seriesName(standings[i].pair);
        auto *running = new QLineSeries;
        running->setName(
            single ? QStringLiteral("%1 gewinnt").arg(figuretext::dieText(standings[i].pair.first))
                   : name);
        running->setPen(QPen(colour, 2));
        auto *exact = new QLineSeries;
        exact->setName(single ? QStringLiteral("exakt") : QStringLiteral("%1 exakt").arg(name));
        exact->setPen(QPen(single ? Qt::black : colour, 1.5, Qt::DashLine));
        m_running.push_back(running);
        m_exact.push_back(exact);
    }
    if (single) {
        m_bandHigh = new QLineSeries;
        m_bandHigh->setName(QStringLiteral("95-%-Band"));
        m_bandLow = new QLineSeries;
        const QPen band(Qt::darkGray, 1, Qt::DotLine);
        m_bandHigh->setPen(band);
        m_bandLow->setPen(band);
    }
    std::vector<QLineSeries *> all = m_running;
    all.insert(all.end(), m_exact.begin(), m_exact.end());
    if (single) {
        all.push_back(m_bandHigh);
        all.push_back(m_bandLow);
    }
    for (QLineSeries *series : all) {
        chart->addSeries(series);
        series->attachAxis(m_duelsAxis);
        series->attachAxis(m_shareAxis);
    }
    if (m_bandLow)
        chart->legend()->markers(m_bandLow).constFirst()->setVisible(false);
    // A tournament's exact lines are dashed in their pair's colour; the legend names the pairs.
    if (!single)
        for (QLineSeries *exact : m_exact)
            chart->legend()->markers(exact).constFirst()->setVisible(false);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setTitle(single ? title() : QStringLiteral("Turnier: Anteil der gewonnenen Duelle"));
    followFont();
}

void DuelWindow::refresh()
{
    const duel::DuelRun &duels = m_document.duels();
    const std::vector<duel::Standing> &standings = duels.standings();
    const bool ended = !duels.isGoing();
    // Before the first duels the window keeps its word on how to start them.
    if (standings.empty() || (duels.done() == m_shownDuels && ended == m_shownEnded))
        return;
    m_shownDuels = duels.done();
    m_shownEnded = ended;
    updateButtons();

    // The duels since the last update, as far as the list keeps them.
    const std::vector<duel::Record> &records = duels.records();
    const auto from = std::max<std::size_t>(std::size_t(m_listedDuels),
                                            records.size() > std::size_t(kListedDuels)
                                                ? records.size() - std::size_t(kListedDuels)
                                                : 0);
    QStringList lines;
    for (std::size_t i = from; i < records.size(); ++i)
        lines << duelreport::recordText(records[i]);
    if (!lines.isEmpty())
        m_list->appendPlainText(lines.join(QLatin1Char('\n')));
    m_listedDuels = int(records.size());

    QString latest = duels.last() ? duelreport::recordText(*duels.last())
                                  : QStringLiteral("Die Duelle warten auf den ersten Wurf.");
    if (ended && duels.halted())
        latest +=
            QStringLiteral(" Angehalten nach %1 von %2 Duellen.")
                .arg(numbers::grouped(duels.done()), numbers::grouped(duels.settings().total()));
    else if (ended && duels.done() > 0)
        latest += QStringLiteral(" Fertig: %1 Duelle.").arg(numbers::grouped(duels.done()));
    m_latest->setText(latest);

    m_tally->setRowCount(int(standings.size()));
    QStringList shares;
    for (std::size_t i = 0; i < standings.size(); ++i) {
        const duel::Standing &s = standings[i];
        const std::int64_t n = s.tally.total();
        const QStringList cells{duelreport::seriesName(s.pair),
                                numbers::grouped(s.tally.wins),
                                numbers::grouped(s.tally.draws),
                                numbers::grouped(s.tally.losses),
                                n ? numbers::percent(double(s.tally.wins) / double(n))
                                  : QStringLiteral("–"),
                                numbers::percent(s.exactShare())};
        for (int c = 0; c < cells.size(); ++c) {
            QTableWidgetItem *item = m_tally->item(int(i), c);
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                              : Qt::AlignRight | Qt::AlignVCenter);
                m_tally->setItem(int(i), c, item);
            }
            item->setText(cells[c]);
        }
        shares << duelreport::standingText(s);

        // The running share, the exact one and its band, in per cent.
        const std::vector<duel::SharePoint> curve = s.curve();
        const double p = 100.0 * s.exactShare();
        const double last = curve.empty() ? 1.0 : double(curve.back().duels);
        QList<QPointF> running, high, low;
        for (const duel::SharePoint &point : curve) {
            running << QPointF(point.duels, 100.0 * point.share);
            const double half = 100.0 * s.bandHalfWidth(point.duels);
            high << QPointF(point.duels, std::min(100.0, p + half));
            low << QPointF(point.duels, std::max(0.0, p - half));
        }
        if (i < m_running.size()) {
            m_running[i]->replace(running);
            m_exact[i]->replace({QPointF(1, p), QPointF(axes::decadeAbove(last), p)});
        }
        if (m_bandHigh && i == 0) {
            m_bandHigh->replace(high);
            m_bandLow->replace(low);
        }
    }
    std::int64_t most = 10;
    for (const duel::Standing &s : standings)
        most = std::max(most, s.tally.total());
    axes::setDecades(*m_duelsAxis, double(most));
    m_share->setText(shares.join(QLatin1Char('\n')));
    m_plot->setAccessibleDescription(shares.join(QLatin1Char(' ')));
    if (const std::optional<duel::Record> &last = duels.last()) {
        const duel::Pair pair = duels.settings().pairs[std::size_t(last->pair)];
        const bool ofCircle = pair.first != dice::kNineValued && pair.second != dice::kNineValued;
        m_circle->setHighlighted(ofCircle && !ended ? std::optional(pair) : std::nullopt);
    } else {
        m_circle->setHighlighted(std::nullopt);
    }
}

void DuelWindow::updateButtons()
{
    const duel::DuelRun &duels = m_document.duels();
    m_halt->setEnabled(duels.isGoing());
    m_next->setEnabled(duels.waitsForStep());
    m_save->setEnabled(duels.done() > 0);
    m_print->setEnabled(duels.done() > 0);
    m_pdf->setEnabled(duels.done() > 0);
}

void DuelWindow::showEvent(QShowEvent *event)
{
    // Hidden, it reads nothing; shown again, it catches up at once.
    QWidget::showEvent(event);
    refresh();
    m_updates.start();
}

void DuelWindow::hideEvent(QHideEvent *event)
{
    m_updates.stop();
    QWidget::hideEvent(event);
}

void DuelWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        followFont();
}

void DuelWindow::followFont()
{
    // The latest duel large enough to be read from the back of a classroom.
    QFont large = font();
    if (large.pointSizeF() > 0)
        large.setPointSizeF(large.pointSizeF() * 1.6);
    large.setBold(true);
    m_latest->setFont(large);
    axes::setFonts(*m_plot->chart(), font());
}

void DuelWindow::keyPressEvent(QKeyEvent *event)
{
    // Esc closes the window as it closes a dialog (while duels go on, Esc is "halt").
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

std::optional<QByteArray> DuelWindow::file(spreadsheet::Type type, QString *error) const
{
    const duel::DuelRun &duels = m_document.duels();
    duelreport::Context context{duels.settings(), m_document.duelSeed(),
                                QDateTime::currentDateTime(), duels.done(), duels.halted()};
    if (type == spreadsheet::Type::MachineCsv)
        return duelreport::countsFile(type, context, duels.standings(), error);
    return duelreport::traceFile(type, context, duels.standings(), duels.records(), error);
}

void DuelWindow::askToSave()
{
    dialogs::saveFigures(this, QStringLiteral("Duelle speichern"),
                         QStringLiteral("tarvo-wuerfel-duelle"), true,
                         [this](const dialogs::FiguresTarget &target) -> std::optional<QString> {
                             QString error;
                             const std::optional<QByteArray> bytes = file(target.type, &error);
                             if (!bytes)
                                 return exports::cannotWrite(target.path, error);
                             return exports::writeFile(target.path, *bytes);
                         });
}

int DuelWindow::paintPage(QPagedPaintDevice &device)
{
    refresh();
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    const QRectF page(QPointF(0, 0), QSizeF(device.width(), device.height()));
    const qreal unit = page.width() / 100.0;
    QFont text = font();
    text.setPointSizeF(10);
    QFont heading = text;
    heading.setPointSizeF(14);
    heading.setBold(true);
    painter.setFont(heading);
    QRectF line(page.left(), page.top(), page.width(), QFontMetricsF(heading, &device).height());
    painter.drawText(line, Qt::AlignLeft | Qt::TextSingleLine, title());
    painter.setFont(text);
    const qreal lineHeight = QFontMetricsF(text, &device).height();
    const duel::DuelRun &duels = m_document.duels();
    QStringList lines;
    for (const duel::Standing &s : duels.standings())
        lines << duelreport::standingText(s);
    lines << duelreport::circleText(duels.settings().faces, duels.settings().throws);
    if (const QString note = figuretext::facesNote(duels.settings().faces); !note.isEmpty())
        lines << note;
    lines << figuretext::pariMeaning();
    lines << QStringLiteral("Startwert %1 · %2")
                 .arg(QString::number(m_document.duelSeed()),
                      numbers::dateTime(QDateTime::currentDateTime()));
    QRectF words(page.left(), line.bottom() + lineHeight * 0.5, page.width(),
                 lineHeight * (lines.size() + 2) * 1.4);
    painter.drawText(words, Qt::TextWordWrap | Qt::AlignTop | Qt::AlignLeft,
                     lines.join(QLatin1Char('\n')));
    const QRectF figures(page.left(), words.bottom() + unit, page.width(),
                         page.bottom() - words.bottom() - unit);
    const QRectF plotArea(figures.left(), figures.top(), figures.width() * 0.6, figures.height());
    m_plot->render(&painter, plotArea, m_plot->rect(), Qt::KeepAspectRatio);
    const qreal side = std::min(figures.width() * 0.38, figures.height());
    const QRectF circleArea(figures.right() - side, figures.top(), side, side);
    QFont circleFont = text;
    duelcircle::paint(painter, circleArea, m_circle->arrows(), std::nullopt, circleFont);
    return painter.end() ? 1 : 0;
}

QByteArray DuelWindow::pdf()
{
    return printout::pdfDocument(title(), printout::landscapePage(),
                                 [this](QPagedPaintDevice &device) { paintPage(device); });
}

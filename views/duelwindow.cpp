#include "views/duelwindow.h"

#include "document/document.h"
#include "report/duelreport.h"
#include "report/figuretext.h"
#include "report/numbers.h"
#include "views/axes.h"
#include "views/duelcircle.h"
#include "views/messages.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <algorithm>

namespace {

// Updates a few times a second at "sofort" and "zügig"; at "langsam" and "Einzelschritt" every
// duel is shown as it comes.
constexpr int kUpdateMs = 150;
// The duels listed under the latest; older ones scroll away.
constexpr int kListedDuels = 500;

QComboBox *dieChoice(int chosen, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    for (const int die : {1, 2, 3, int(dice::kNineValued)})
        box->addItem(figuretext::dieText(die), die);
    box->setCurrentIndex(box->findData(chosen));
    return box;
}

} // namespace

DuelWindow::DuelWindow(Document &document, QWidget *owner)
    : SideWindow({QStringLiteral("Duelle"), QStringLiteral("tarvo-wuerfel-duelle"),
                  QStringLiteral("Spei&chern…"),
                  QStringLiteral("Stand und alle Duelle als Excel-Arbeitsmappe oder CSV-Datei "
                                 "speichern"),
                  QStringLiteral("btn_Speichern"), QStringLiteral("Dr&ucken…"),
                  QStringLiteral("Als &PDF speichern…")},
                 owner),
      m_document(document)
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
    m_plot = std::make_unique<DuelPlot>(*chart);
    m_plotView = axes::chartView(chart, QStringLiteral("plot_Duell"),
                                 QStringLiteral("Anteil der gewonnenen Duelle"), this);
    m_plotView->setMinimumSize(320, 240);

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
    m_tally->setObjectName(QStringLiteral("tbl_Stand"));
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
    body->addWidget(m_plotView, 0, 0);
    body->addLayout(circle, 0, 1);
    body->addLayout(standing, 1, 0);
    body->addWidget(m_list, 1, 1);
    body->setColumnStretch(0, 3);
    body->setColumnStretch(1, 2);
    body->setRowStretch(0, 3);
    body->setRowStretch(1, 1);
    layout->addLayout(body, 1);

    QDialogButtonBox *buttons = makeButtons();
    setFile([this](spreadsheet::Type type, QString *error) {
        return files::duels(m_document, type, type != spreadsheet::Type::MachineCsv, error);
    });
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
    QStringList words{duelreport::circleText(thrown, throws),
                      duelreport::circleDuelsText(thrown, throws), figuretext::facesNote(thrown)};
    words.removeAll(QString());
    m_circleText->setText(words.join(QLatin1Char(' ')));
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
    m_plot->clear();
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
    m_plotView->setAccessibleDescription(note);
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
    return duelreport::heading(m_document.duels().settings());
}

void DuelWindow::rebuildPlot()
{
    m_plot->rebuild(m_document.duels().standings(), title());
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
        if (standings.size() == 1)
            shares << duelreport::edgeText(s);
    }
    m_plot->update(standings);
    m_share->setText(shares.join(QLatin1Char('\n')));
    m_plotView->setAccessibleDescription(shares.join(QLatin1Char(' ')));
    if (const std::optional<duel::Record> &last = duels.last()) {
        const duel::Pair pair = duels.settings().pairs[std::size_t(last->pair)];
        const bool ofCircle = pair.first != dice::kNineValued && pair.second != dice::kNineValued;
        m_circle->setHighlighted(ofCircle && !ended ? std::optional(pair) : std::nullopt);
    } else {
        m_circle->setHighlighted(std::nullopt);
    }
    // Pair by pair, the arrows whose lead the duels have shown.
    std::vector<duel::Pair> shown;
    for (const duel::Standing &s : standings)
        if (s.leadIsClear() && s.pair.first != dice::kNineValued &&
            s.pair.second != dice::kNineValued)
            shown.push_back(s.pair);
    m_circle->setShown(shown);
}

void DuelWindow::updateButtons()
{
    const duel::DuelRun &duels = m_document.duels();
    m_halt->setEnabled(duels.isGoing());
    m_next->setEnabled(duels.waitsForStep());
    setFilesEnabled(duels.done() > 0);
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

void DuelWindow::followFont()
{
    // The latest duel large enough to be read from the back of a classroom.
    QFont large = font();
    if (large.pointSizeF() > 0)
        large.setPointSizeF(large.pointSizeF() * 1.6);
    large.setBold(true);
    m_latest->setFont(large);
    m_plot->setFonts(font());
}

QStringList DuelWindow::pageLines() const
{
    const duel::DuelRun &duels = m_document.duels();
    QStringList lines;
    for (const duel::Standing &s : duels.standings())
        lines << duelreport::standingText(s);
    if (duels.standings().size() == 1)
        lines << duelreport::edgeText(duels.standings().front());
    lines << duelreport::circleText(duels.settings().faces, duels.settings().throws);
    if (const QString needed =
            duelreport::circleDuelsText(duels.settings().faces, duels.settings().throws);
        !needed.isEmpty())
        lines << needed;
    if (const QString note = figuretext::facesNote(duels.settings().faces); !note.isEmpty())
        lines << note;
    lines << figuretext::pariMeaning();
    lines << QStringLiteral("Startwert %1 · %2")
                 .arg(QString::number(m_document.duelSeed()),
                      numbers::dateTime(QDateTime::currentDateTime()));
    return lines;
}

void DuelWindow::paintFigures(QPainter &painter, const QRectF &area) const
{
    const duel::DuelRun &duels = m_document.duels();
    DuelPlot::paint(painter, QRectF(area.left(), area.top(), area.width() * 0.6, area.height()),
                    duels, title(), font());
    const qreal side = std::min(area.width() * 0.38, area.height());
    QFont text = font();
    text.setPointSizeF(10);
    duelcircle::paint(painter, QRectF(area.right() - side, area.top(), side, side),
                      duelcircle::arrows(duels.settings().faces, duels.settings().throws),
                      std::nullopt, text);
}

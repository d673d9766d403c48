#include "views/ownthrowswindow.h"

#include "report/exports.h"
#include "report/figuretable.h"
#include "report/figuretext.h"
#include "report/numbers.h"
#include "report/printout.h"
#include "report/throwsfile.h"
#include "views/axes.h"
#include "views/dialogs.h"
#include "views/figuresdialog.h"
#include "views/historywindow.h"
#include "views/messages.h"

#include <QAbstractTableModel>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QMessageBox>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPushButton>
#include <QScatterSeries>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>

// The rows or the tally lines as entered, newest last, each with what the rule read from it.
class RowsModel : public QAbstractTableModel
{
public:
    RowsModel(const ClassThrows &throws, const dice::Faces &faces, QObject *parent)
        : QAbstractTableModel(parent), m_throws(throws), m_faces(faces)
    {}
    void reload()
    {
        beginResetModel();
        m_tally = m_throws.entry() == ClassThrows::Entry::Tally;
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        if (parent.isValid())
            return 0;
        return int(m_tally ? m_throws.tally().size() : m_throws.rows().size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_tally ? 3 : 4;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        static const char *const rows[] = {"Nr.", "Wurf", "Zahl", "Fall"};
        static const char *const tally[] = {"Nr.", "Zahl", "Anzahl"};
        return QString::fromUtf8(m_tally ? tally[section] : rows[section]);
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
            return {};
        const std::size_t row = std::size_t(index.row());
        if (index.column() == 0)
            return index.row() + 1;
        if (m_tally) {
            const ClassThrows::TallyLine &line = m_throws.tally()[row];
            return index.column() == 1 ? QVariant(line.number)
                                       : QVariant(numbers::grouped(line.count));
        }
        const ownthrows::Row &entered = m_throws.rows()[row];
        if (index.column() == 1)
            return ownthrows::rowText(entered);
        const runs::ThrowRecord record =
            ownthrows::recordOf(entered, m_throws.rule(), m_faces, index.row() + 1);
        if (!record.counted)
            return index.column() == 2 ? QStringLiteral("–")
                                       : QStringLiteral("drei Neunen: nicht gezählt");
        return index.column() == 2 ? QVariant(record.reading.number)
                                   : QVariant(figuretext::caseText(record.reading.why));
    }
    void setFaces(const dice::Faces &faces) { m_faces = faces; }

private:
    const ClassThrows &m_throws;
    dice::Faces m_faces;
    bool m_tally = false;
};

namespace {

QString ruleCaption(runs::Kind rule)
{
    return QString::fromUtf8(runs::caption(rule));
}

// Rows kept from other dice than those in use now: said before the figures, which they spoil.
QString misfits(const std::vector<ownthrows::Row> &rows, const dice::Faces &faces)
{
    int count = 0;
    QString first;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QString problem = ownthrows::problemOf(rows[i], faces);
        if (problem.isEmpty())
            continue;
        if (count++ == 0)
            first = QStringLiteral("Zeile %1: %2").arg(i + 1).arg(problem);
    }
    if (count == 0)
        return {};
    if (count == 1)
        return QStringLiteral("Achtung: 1 Zeile passt nicht zu den Würfeln in Gebrauch (%1). Sie "
                              "wurde wohl mit anderen Würfeln geworfen.\n")
            .arg(first);
    return QStringLiteral("Achtung: %1 Zeilen passen nicht zu den Würfeln in Gebrauch (zuerst "
                          "%2). Sie wurden wohl mit anderen Würfeln geworfen.\n")
        .arg(count)
        .arg(first);
}

} // namespace

OwnThrowsWindow::OwnThrowsWindow(const dice::Faces &faces, QWidget *owner)
    : QWidget(owner, Qt::Window), m_faces(faces)
{
    setObjectName(QStringLiteral("dlg_Eigene_Wuerfe"));
    setAccessibleName(QStringLiteral("Eigene Würfe"));
    setWindowTitle(QStringLiteral("Eigene Würfe – Tarvo'sche Würfel"));
    auto *layout = new QVBoxLayout(this);
    m_recordProblem = new QLabel(this);
    m_recordProblem->setObjectName(QStringLiteral("lbl_Aufbewahrung"));
    m_recordProblem->setTextFormat(Qt::PlainText);
    m_recordProblem->setWordWrap(true);
    m_recordProblem->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_recordProblem->hide();
    layout->addWidget(m_recordProblem);

    // What is thrown, and how it is entered.
    auto *choices = new QHBoxLayout;
    m_rule = new QComboBox(this);
    m_rule->setObjectName(QStringLiteral("cbo_Regel"));
    m_rule->setAccessibleName(QStringLiteral("Regel"));
    for (const runs::Kind rule : ownthrows::kRules)
        m_rule->addItem(ruleCaption(rule), int(rule));
    m_rule->setToolTip(QStringLiteral("Nach welcher Regel aus jedem Wurf eine Zahl wird, wie "
                                      "bei dem Lauf dieser Aufschrift"));
    auto *ruleLabel = new QLabel(QStringLiteral("&Regel:"), this);
    ruleLabel->setBuddy(m_rule);
    m_entryKind = new QComboBox(this);
    m_entryKind->setObjectName(QStringLiteral("cbo_Eingabe"));
    m_entryKind->setAccessibleName(QStringLiteral("Eingabe"));
    m_entryKind->addItems({QStringLiteral("Würfe einzeln"), QStringLiteral("Strichliste")});
    m_entryKind->setToolTip(QStringLiteral("Jeden Wurf mit seinen Würfeln eingeben, oder "
                                           "gezählte Zahlen von einer Strichliste"));
    auto *entryLabel = new QLabel(QStringLiteral("E&ingabe:"), this);
    entryLabel->setBuddy(m_entryKind);
    m_allDice = new QCheckBox(QStringLiteral("alle &3 Würfel"), this);
    m_allDice->setObjectName(QStringLiteral("chk_alle_3"));
    m_allDice->setToolTip(QStringLiteral("Jeder Wurf nimmt jeden der Würfel III, IV und V "
                                         "einmal; die Augen allein dürfen dann in der "
                                         "Reihenfolge III, IV, V stehen"));
    choices->addWidget(ruleLabel);
    choices->addWidget(m_rule);
    choices->addSpacing(12);
    choices->addWidget(entryLabel);
    choices->addWidget(m_entryKind);
    choices->addSpacing(12);
    choices->addWidget(m_allDice);
    m_tallyDice = new QComboBox(this);
    m_tallyDice->setObjectName(QStringLiteral("cbo_Wuerfel_der_Strichliste"));
    m_tallyDice->setAccessibleName(QStringLiteral("Würfel der Strichliste"));
    m_tallyDice->addItems({QStringLiteral("zufällig gewählt, wie ein Lauf"),
                           QStringLiteral("der Reihe nach III, IV, V")});
    m_tallyDice->setToolTip(QStringLiteral("Wie die Klasse die Würfel der Strichliste wählte: "
                                           "wie ein Lauf (mit „alle 3 Würfel“ jeden einmal), "
                                           "oder immer III, dann IV, dann V"));
    m_tallyDiceLabel = new QLabel(QStringLiteral("&Würfel:"), this);
    m_tallyDiceLabel->setBuddy(m_tallyDice);
    choices->addSpacing(12);
    choices->addWidget(m_tallyDiceLabel);
    choices->addWidget(m_tallyDice);
    choices->addStretch();
    layout->addLayout(choices);

    auto *split = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(split, 1);

    // Left: the entry and what was entered.
    auto *left = new QWidget(split);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto *entryRow = new QHBoxLayout;
    m_entry = new QLineEdit(left);
    m_entry->setObjectName(QStringLiteral("txt_Wurf"));
    m_entry->setAccessibleName(QStringLiteral("Wurf eingeben"));
    m_entry->setClearButtonEnabled(true);
    auto *take = new QPushButton(QStringLiteral("Ü&bernehmen"), left);
    take->setObjectName(QStringLiteral("btn_Uebernehmen"));
    take->setToolTip(QStringLiteral("Die Zeile prüfen und übernehmen (Eingabetaste)"));
    entryRow->addWidget(m_entry, 1);
    entryRow->addWidget(take);
    leftLayout->addLayout(entryRow);
    m_message = new QLabel(left);
    m_message->setObjectName(QStringLiteral("lbl_Meldung"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    leftLayout->addWidget(m_message);
    m_rowsModel = new RowsModel(m_throws, m_faces, this);
    m_rows = new QTableView(left);
    m_rows->setObjectName(QStringLiteral("tbl_Eigene_Wuerfe"));
    m_rows->setAccessibleName(QStringLiteral("Eingegebene Würfe"));
    m_rows->setModel(m_rowsModel);
    m_rows->verticalHeader()->hide();
    m_rows->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_rows->horizontalHeader()->setStretchLastSection(true);
    m_rows->setSelectionBehavior(QAbstractItemView::SelectRows);
    leftLayout->addWidget(m_rows, 1);
    auto *rowButtons = new QHBoxLayout;
    m_undo = new QPushButton(QStringLiteral("&Letzte Zeile zurück"), left);
    m_undo->setObjectName(QStringLiteral("btn_Zurueck"));
    m_undo->setShortcut(QKeySequence::Undo);
    m_undo->setToolTip(QStringLiteral("Die zuletzt übernommene Zeile wieder herausnehmen "
                                      "(Strg+Z, auch im leeren Eingabefeld)"));
    m_clear = new QPushButton(QStringLiteral("Alle &löschen…"), left);
    m_clear->setObjectName(QStringLiteral("btn_Alle_loeschen"));
    auto *import = new QPushButton(QStringLiteral("I&mportieren…"), left);
    import->setObjectName(QStringLiteral("btn_Importieren"));
    import->setToolTip(QStringLiteral("Würfe aus einer Datei übernehmen: eine Spur des "
                                      "Programms oder eine CSV-Datei mit Zeilen wie "
                                      "„III,5,IV,3,V,8“"));
    rowButtons->addWidget(m_undo);
    rowButtons->addWidget(m_clear);
    rowButtons->addWidget(import);
    leftLayout->addLayout(rowButtons);

    // Right: the class beside the exact chances and the generator.
    auto *tabs = new QTabWidget(split);
    tabs->setObjectName(QStringLiteral("tabs_Vergleich"));
    auto *compare = new QWidget(tabs);
    auto *compareLayout = new QVBoxLayout(compare);
    compareLayout->setContentsMargins(0, 0, 0, 0);
    auto *chart = new QChart;
    auto *bars = new QBarSeries;
    m_classBars = new QBarSet(QStringLiteral("Klasse"));
    m_classBars->setColor(QColor(0, 90, 200));
    m_simulatedBars = new QBarSet(QStringLiteral("Simulation"));
    m_simulatedBars->setColor(QColor(170, 170, 170));
    bars->append(m_classBars);
    bars->append(m_simulatedBars);
    bars->setBarWidth(0.9);
    m_expected = new QScatterSeries;
    m_expected->setName(QStringLiteral("exakt erwartet"));
    m_expected->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    m_expected->setMarkerSize(5);
    m_expected->setColor(QColor(200, 0, 0));
    m_expected->setBorderColor(QColor(200, 0, 0));
    chart->addSeries(bars);
    chart->addSeries(m_expected);
    axes::speakGerman(*chart);
    m_numbersAxis = new QValueAxis;
    m_numbersAxis->setTitleText(QStringLiteral("Zahl"));
    m_countsAxis = new QValueAxis;
    m_countsAxis->setTitleText(QStringLiteral("Anzahl"));
    chart->addAxis(m_numbersAxis, Qt::AlignBottom);
    chart->addAxis(m_countsAxis, Qt::AlignLeft);
    for (QAbstractSeries *series : chart->series()) {
        series->attachAxis(m_numbersAxis);
        series->attachAxis(m_countsAxis);
    }
    m_plot = new QChartView(chart, compare);
    m_plot->setObjectName(QStringLiteral("plot_Vergleich"));
    m_plot->setAccessibleName(QStringLiteral("Klasse, Simulation und exakt erwartet"));
    m_plot->setRenderHint(QPainter::Antialiasing);
    m_plot->setMinimumHeight(220);
    compareLayout->addWidget(m_plot, 1);
    m_verdict = new QLabel(compare);
    m_verdict->setObjectName(QStringLiteral("lbl_Vergleich"));
    m_verdict->setTextFormat(Qt::PlainText);
    m_verdict->setWordWrap(true);
    m_verdict->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    compareLayout->addWidget(m_verdict);
    tabs->addTab(compare, QStringLiteral("&Vergleich"));

    m_tableModel = new SeriesModel(this);
    m_table = new QTableView(tabs);
    m_table->setObjectName(QStringLiteral("tbl_Zahlen"));
    m_table->setAccessibleName(QStringLiteral("Zahlen der Klasse"));
    m_table->setModel(m_tableModel);
    m_table->verticalHeader()->hide();
    tabs->addTab(m_table, QStringLiteral("&Zahlen"));

    auto *historyPage = new QWidget(tabs);
    auto *historyLayout = new QVBoxLayout(historyPage);
    historyLayout->setContentsMargins(0, 0, 0, 0);
    // A tally has no order of throws to follow: the tab says so rather than stay empty unasked.
    m_historyNote = new QLabel(QStringLiteral("Eine Strichliste sagt nicht, in welcher "
                                              "Reihenfolge die Zahlen kamen: der Verlauf zeigt "
                                              "nur Würfe, die einzeln eingetragen wurden."),
                               historyPage);
    m_historyNote->setObjectName(QStringLiteral("lbl_Verlauf_Strichliste"));
    m_historyNote->setTextFormat(Qt::PlainText);
    m_historyNote->setWordWrap(true);
    historyLayout->addWidget(m_historyNote);
    m_historyView = new HistoryWindow(m_history, historyPage);
    m_historyView->setPanel(historyPage);
    m_historyView->setButtonsShown(false);
    historyLayout->addWidget(m_historyView, 1);
    tabs->addTab(historyPage, QStringLiteral("Ver&lauf"));
    split->addWidget(left);
    split->addWidget(tabs);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Schl&ießen"));
    auto *again =
        buttons->addButton(QStringLiteral("&Neu simulieren"), QDialogButtonBox::ActionRole);
    again->setObjectName(QStringLiteral("btn_Neu_simulieren"));
    again->setToolTip(QStringLiteral("Die Simulation mit einem neuen Startwert wiederholen"));
    m_save = buttons->addButton(QStringLiteral("&Speichern…"), QDialogButtonBox::ActionRole);
    m_save->setObjectName(QStringLiteral("btn_Speichern"));
    m_print = buttons->addButton(QStringLiteral("&Drucken…"), QDialogButtonBox::ActionRole);
    m_print->setObjectName(QStringLiteral("btn_Drucken"));
    m_pdf = buttons->addButton(QStringLiteral("Als &PDF speichern…"), QDialogButtonBox::ActionRole);
    m_pdf->setObjectName(QStringLiteral("btn_PDF"));
    layout->addWidget(buttons);

    m_entry->installEventFilter(this);
    connect(m_entry, &QLineEdit::returnPressed, this, [this] { enter(m_entry->text()); });
    connect(take, &QPushButton::clicked, this, [this] { enter(m_entry->text()); });
    connect(m_undo, &QPushButton::clicked, this, &OwnThrowsWindow::undo);
    connect(m_clear, &QPushButton::clicked, this, [this] { clearAll(true); });
    connect(import, &QPushButton::clicked, this, &OwnThrowsWindow::askToImport);
    connect(again, &QPushButton::clicked, this, [this] {
        m_throws.setSimulationSeed(dice::SeededRandom::entropySeed());
        refresh();
        emit changed();
    });
    connect(m_save, &QPushButton::clicked, this, &OwnThrowsWindow::askToSave);
    connect(m_print, &QPushButton::clicked, this, &OwnThrowsWindow::printClicked);
    connect(m_pdf, &QPushButton::clicked, this, &OwnThrowsWindow::pdfClicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
    connect(m_rule, &QComboBox::activated, this, &OwnThrowsWindow::chooseRule);
    connect(m_entryKind, &QComboBox::activated, this, [this](int index) {
        // What was said of the last row or tally line belongs to the entry left.
        say(QString(), false);
        m_throws.setEntry(index == 1 ? ClassThrows::Entry::Tally : ClassThrows::Entry::Rows);
        refresh();
        emit changed();
    });
    connect(m_tallyDice, &QComboBox::activated, this, [this](int index) {
        m_throws.setTallyDice(index == 1 ? ClassThrows::TallyDice::Fixed
                                         : ClassThrows::TallyDice::AsRun);
        refresh();
        emit changed();
    });
    connect(m_allDice, &QCheckBox::toggled, this, [this](bool on) {
        if (on == m_throws.allDice())
            return;
        m_throws.setAllDice(on);
        refresh();
        emit changed();
    });
    followFont();
    m_throws.setSimulationSeed(dice::SeededRandom::entropySeed());
    refresh();
}

OwnThrowsWindow::~OwnThrowsWindow()
{
    // These views read the rows and the history, members that go before the widgets would.
    delete m_rows;
    delete m_historyView;
}

void OwnThrowsWindow::setFaces(const dice::Faces &faces)
{
    if (faces == m_faces)
        return;
    m_faces = faces;
    m_rowsModel->setFaces(faces);
    refresh();
}

void OwnThrowsWindow::restore(const QStringList &saved)
{
    m_throws.restore(saved);
    // A record kept before it kept its simulation's seed gets one now, kept from here on.
    const bool newSeed = m_throws.simulationSeed() == 0;
    if (newSeed)
        m_throws.setSimulationSeed(dice::SeededRandom::entropySeed());
    refresh();
    if (newSeed && !m_throws.isEmpty())
        emit changed();
}

bool OwnThrowsWindow::enter(const QString &text)
{
    const bool tally = m_throws.entry() == ClassThrows::Entry::Tally;
    const QString problem =
        tally ? m_throws.addTally(text, m_faces) : m_throws.addRow(text, m_faces);
    if (!problem.isEmpty()) {
        // The text stays where it was typed, to be mended.
        say(QStringLiteral("Nicht übernommen: %1").arg(problem), true);
        m_entry->setFocus();
        return false;
    }
    m_entry->clear();
    if (tally) {
        const ClassThrows::TallyLine &line = m_throws.tally().back();
        say(QStringLiteral("Übernommen: %1-mal die %2.")
                .arg(numbers::grouped(line.count))
                .arg(line.number),
            false);
    } else {
        const runs::ThrowRecord record = ownthrows::recordOf(
            m_throws.rows().back(), m_throws.rule(), m_faces, int(m_throws.rows().size()));
        say(record.counted ? QStringLiteral("Übernommen: %1 ergibt %2 (%3).")
                                 .arg(ownthrows::rowText(m_throws.rows().back()))
                                 .arg(record.reading.number)
                                 .arg(figuretext::caseText(record.reading.why))
                           : QStringLiteral("Übernommen: %1, drei Neunen, nicht gezählt.")
                                 .arg(ownthrows::rowText(m_throws.rows().back())),
            false);
    }
    refresh();
    m_rows->scrollToBottom();
    emit changed();
    return true;
}

bool OwnThrowsWindow::importFile(const QString &path)
{
    if (m_throws.entry() == ClassThrows::Entry::Tally) {
        m_throws.setEntry(ClassThrows::Entry::Rows);
        emit changed();
    }
    const throwsfile::Imported imported = throwsfile::read(path, m_throws.demand(), m_faces);
    if (!imported.problem.isEmpty()) {
        say(QStringLiteral("Nichts importiert: %1").arg(imported.problem), true);
        refresh();
        return false;
    }
    m_throws.addRows(imported.rows);
    say(QStringLiteral("%1 Würfe importiert.").arg(numbers::grouped(qint64(imported.rows.size()))),
        false);
    refresh();
    m_rows->scrollToBottom();
    emit changed();
    return true;
}

bool OwnThrowsWindow::undo()
{
    if (!m_throws.undo()) {
        say(QStringLiteral("Nichts zurückzunehmen."), true);
        return false;
    }
    say(QStringLiteral("Die letzte Zeile ist zurückgenommen."), false);
    refresh();
    emit changed();
    return true;
}

void OwnThrowsWindow::clearAll(bool ask)
{
    if (m_throws.isEmpty())
        return;
    if (ask && QMessageBox::question(this, QStringLiteral("Alle löschen"),
                                     QStringLiteral("Alle eingegebenen Würfe und die "
                                                    "Strichliste löschen?")) != QMessageBox::Yes)
        return;
    m_throws.clear();
    say(QStringLiteral("Alle Würfe gelöscht."), false);
    refresh();
    emit changed();
}

QString OwnThrowsWindow::message() const
{
    return m_message->text();
}

void OwnThrowsWindow::setRecordProblem(const QString &problem)
{
    m_recordProblem->setText(problem);
    m_recordProblem->setVisible(!problem.isEmpty());
}

QString OwnThrowsWindow::recordProblem() const
{
    return m_recordProblem->text();
}

Snapshot OwnThrowsWindow::snapshot() const
{
    return m_shown;
}

QString OwnThrowsWindow::title() const
{
    return m_shown.heading();
}

void OwnThrowsWindow::say(const QString &text, bool refused)
{
    m_message->setText(text);
    m_message->setStyleSheet(refused ? QStringLiteral("color: #b00000;") : QString());
    m_entry->setAccessibleDescription(text);
}

void OwnThrowsWindow::chooseRule(int index)
{
    const runs::Kind rule = runs::Kind(m_rule->itemData(index).toInt());
    if (const QString problem = m_throws.setRule(rule); !problem.isEmpty()) {
        say(problem, true);
        m_rule->setCurrentIndex(m_rule->findData(int(m_throws.rule())));
        return;
    }
    refresh();
    emit changed();
}

void OwnThrowsWindow::refresh()
{
    const bool tally = m_throws.entry() == ClassThrows::Entry::Tally;
    m_rule->setCurrentIndex(m_rule->findData(int(m_throws.rule())));
    m_entryKind->setCurrentIndex(tally ? 1 : 0);
    m_tallyDice->setCurrentIndex(m_throws.tallyDice() == ClassThrows::TallyDice::Fixed ? 1 : 0);
    m_tallyDice->setVisible(tally);
    m_tallyDiceLabel->setVisible(tally);
    // A tally of III, IV, V in that order has no choice of dice for "alle 3 Würfel" to make.
    m_allDice->setEnabled(!tally || m_throws.tallyDice() == ClassThrows::TallyDice::AsRun);
    {
        const QSignalBlocker quiet(m_allDice);
        m_allDice->setChecked(m_throws.allDice());
    }
    m_entry->setPlaceholderText(tally ? QStringLiteral("Zahl und Anzahl, etwa „37 4“")
                                : m_throws.allDice()
                                    ? QStringLiteral("etwa „III 5 IV 3 V 8“ oder nur „5 3 8“")
                                    : QStringLiteral("etwa „III 5 IV 3 V 8“"));
    if (runs::throwsRead(m_throws.rule()) == 2 && !tally)
        m_entry->setPlaceholderText(m_throws.allDice()
                                        ? QStringLiteral("etwa „III 5 IV 3“ oder nur „5 3“")
                                        : QStringLiteral("etwa „III 5 IV 3“"));
    m_undo->setText(tally ? QStringLiteral("&Letzten Strich zurück")
                          : QStringLiteral("&Letzte Zeile zurück"));
    m_undo->setEnabled(tally ? !m_throws.tally().empty() : !m_throws.rows().empty());
    m_clear->setEnabled(!m_throws.isEmpty());
    m_rowsModel->reload();

    m_shown = m_throws.snapshot(m_faces);
    const Series &ours = m_shown.figures.front();
    const Series &simulated = m_shown.figures.back();
    QList<qreal> classCounts, simulatedCounts;
    m_expected->clear();
    double highest = 1;
    const double n = double(ours.total());
    for (int v = ours.firstValue; v <= ours.lastValue(); ++v) {
        classCounts << double(ours.count(v));
        simulatedCounts << double(simulated.count(v));
        const double expected = ours.exact.probability(v).value() * n;
        if (ours.exact.count(v) > 0)
            m_expected->append(v, expected);
        highest = std::max({highest, expected, double(ours.count(v)), double(simulated.count(v))});
    }
    m_classBars->remove(0, m_classBars->count());
    m_simulatedBars->remove(0, m_simulatedBars->count());
    m_classBars->append(classCounts);
    m_simulatedBars->append(simulatedCounts);
    axes::setValues(*m_numbersAxis, ours.firstValue, ours.lastValue());
    axes::setScale(*m_countsAxis, axes::countScale(highest));
    m_plot->chart()->setTitle(m_shown.heading() + QStringLiteral(", n = ") +
                              numbers::grouped(ours.total()));
    m_plot->setAccessibleDescription(
        QStringLiteral("%1 Zahlen der Klasse nach „%2“ als Balken, daneben ebenso viele der "
                       "Simulation und die exakt erwarteten Anzahlen.")
            .arg(numbers::grouped(ours.total()), m_shown.caption));

    if (ours.total() == 0)
        m_verdict->setText(tally ? QStringLiteral("Noch keine Striche. Je Zeile die Zahl und "
                                                  "wie oft sie kam, dann die Eingabetaste.")
                                 : QStringLiteral("Noch keine Würfe. Je Zeile einen Wurf: die "
                                                  "Würfel und ihre Augen, dann die "
                                                  "Eingabetaste."));
    else
        m_verdict->setText(
            misfits(m_throws.rows(), m_faces) +
            (m_shown.diceChoice.isEmpty()
                 ? QString()
                 : m_shown.diceChoice + QLatin1Char('.') + QLatin1Char('\n')) +
            QStringLiteral("%1\n%2\nSimulation (ebenso viele Würfe des Programms): %3")
                .arg(figuretable::summary(ours, true, true), figuretable::pMeaning(ours),
                     figuretable::pMeaning(simulated, figuretable::Counts::Generated)));
    m_tableModel->setSeries(ours, true);

    m_historyNote->setVisible(tally);
    if (tally)
        m_history.start(m_shown.caption, ours.exact, true);
    else
        m_throws.fillHistory(m_history, m_faces);
    m_historyView->refresh();
    m_save->setEnabled(ours.total() > 0);
    m_print->setEnabled(ours.total() > 0);
    m_pdf->setEnabled(ours.total() > 0);
}

void OwnThrowsWindow::askToImport()
{
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Würfe importieren"), QString(),
        QStringLiteral("Würfe (*.csv *.xlsx *.txt);;Alle Dateien (*)"));
    if (!path.isEmpty())
        importFile(path);
}

void OwnThrowsWindow::askToSave()
{
    dialogs::saveFigures(this, QStringLiteral("Eigene Würfe speichern"),
                         QStringLiteral("tarvo-wuerfel-eigene-wuerfe"), true,
                         [this](const dialogs::FiguresTarget &target) -> std::optional<QString> {
                             QString error;
                             const std::optional<QByteArray> bytes = file(target.type, &error);
                             if (!bytes)
                                 return exports::cannotWrite(target.path, error);
                             return exports::writeFile(target.path, *bytes);
                         });
}

std::optional<QByteArray> OwnThrowsWindow::file(spreadsheet::Type type, QString *error) const
{
    return spreadsheet::figuresFile(type, Provenance{m_shown, QDateTime::currentDateTime()}, error);
}

int OwnThrowsWindow::paintPage(QPagedPaintDevice &device)
{
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    const QRectF page(QPointF(0, 0), QSizeF(device.width(), device.height()));
    QFont text = font();
    text.setPointSizeF(10);
    QFont heading = text;
    heading.setPointSizeF(14);
    heading.setBold(true);
    painter.setFont(heading);
    const qreal headingHeight = QFontMetricsF(heading, &device).height();
    painter.drawText(QRectF(page.left(), page.top(), page.width(), headingHeight),
                     Qt::AlignLeft | Qt::TextSingleLine, title());
    painter.setFont(text);
    const Provenance provenance{m_shown, QDateTime::currentDateTime()};
    const Series &ours = m_shown.figures.front();
    const QString words =
        QStringList{provenance.line(), figuretext::legend(m_shown),
                    figuretable::summary(ours, true, true), figuretable::pMeaning(ours)}
            .join(QLatin1Char('\n'));
    const QRectF wordsArea(page.left(), page.top() + headingHeight * 1.4, page.width(),
                           page.height() * 0.3);
    QRectF used;
    painter.drawText(wordsArea, Qt::TextWordWrap | Qt::AlignTop | Qt::AlignLeft, words, &used);
    const QRectF plotArea(page.left(), used.bottom() + headingHeight, page.width(),
                          page.bottom() - used.bottom() - headingHeight);
    // The chart laid out afresh in the page's proportions, 1000 pixels wide, then as it was.
    QChart *chart = m_plot->chart();
    const QSizeF shown = chart->size();
    chart->resize(QSizeF(1000, 1000 * plotArea.height() / plotArea.width()));
    m_plot->scene()->render(&painter, plotArea, QRectF(QPointF(0, 0), chart->size()));
    chart->resize(shown);
    return painter.end() ? 1 : 0;
}

QByteArray OwnThrowsWindow::pdf()
{
    return printout::pdfDocument(title(), printout::landscapePage(),
                                 [this](QPagedPaintDevice &device) { paintPage(device); });
}

void OwnThrowsWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Shown, it waits for the next throw.
    m_entry->setFocus();
}

bool OwnThrowsWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl+Z in the entry undoes the typing while there is some; in the empty entry it takes
    // back the last row, as the button does.
    if (watched == m_entry && m_entry->text().isEmpty() &&
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        static_cast<QKeyEvent *>(event)->matches(QKeySequence::Undo)) {
        if (event->type() == QEvent::KeyPress)
            undo();
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void OwnThrowsWindow::keyPressEvent(QKeyEvent *event)
{
    // Esc closes the window as it closes a dialog (while a run goes on, Esc is "halt").
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void OwnThrowsWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        followFont();
}

void OwnThrowsWindow::followFont()
{
    axes::setFonts(*m_plot->chart(), font());
    QFont large = font();
    large.setPointSizeF(font().pointSizeF() * 1.3);
    m_entry->setFont(large);
}

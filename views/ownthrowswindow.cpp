/*
 * Lets a class enter the throws of its own dice, one by one or as a tally, and sets them beside
 * the exact chances and a simulation of as many throws. The record passed in holds the state: the
 * controls hand each entry, choice or import to it, and its signals bring the window back to
 * refresh(), which redraws everything from what the record then says. Replies travel apart from
 * that, as a text with a refused flag that say() puts under the entry line. Printing and saving
 * read the same record. The record must outlive the window, which keeps only a reference to it.
 */
#include "views/ownthrowswindow.h"

#include "report/figuretable.h"
#include "report/figuretext.h"
#include "report/numbers.h"
#include "views/axes.h"
#include "views/figuresdialog.h"
#include "views/historywindow.h"
#include "views/messages.h"
#include "views/throwsmodels.h"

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
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QString ruleCaption(runs::Kind rule)
{
    return QString::fromUtf8(runs::caption(rule));
}

} // namespace

// Builds the controls from top to bottom, then connects them, and fills them last: followFont()
// and refresh() reach for the plot, the models and nearly all the widgets, so they can only run
// once these exist. What refresh() sets, such as the rule in force and the enabled buttons, is not
// set here.
OwnThrowsWindow::OwnThrowsWindow(OwnThrowsRecord &record, QWidget *owner)
    : SideWindow({QStringLiteral("Eigene Würfe"), QStringLiteral("tarvo-wuerfel-eigene-wuerfe"),
                  QStringLiteral("&Speichern…"), QString(), QStringLiteral("btn_Speichern"),
                  QStringLiteral("&Drucken…"), QStringLiteral("Als &PDF speichern…")},
                 owner),
      m_record(record)
{
    setObjectName(QStringLiteral("dlg_Eigene_Wuerfe"));
    setAccessibleName(QStringLiteral("Eigene Würfe"));
    setWindowTitle(QStringLiteral("Eigene Würfe – Tarvo'sche Würfel"));
    auto *layout = new QVBoxLayout(this);
    // Starts hidden and takes no room until setRecordProblem() is given a text.
    m_recordProblem = refusalLabel(QStringLiteral("lbl_Aufbewahrung"), this);
    layout->addWidget(m_recordProblem);

    // What is thrown, and how it is entered.
    auto *choices = new QHBoxLayout;
    m_rule = new QComboBox(this);
    m_rule->setObjectName(QStringLiteral("cbo_Regel"));
    m_rule->setAccessibleName(QStringLiteral("Regel"));
    // Each item carries its rule as data, so chooseRule() and refresh() find a rule by its value
    // and not by its place in the list. The order of the rules can change without touching either.
    for (const runs::Kind rule : ownthrows::kRules)
        m_rule->addItem(ruleCaption(rule), int(rule));
    m_rule->setToolTip(QStringLiteral("Nach welcher Regel aus jedem Wurf eine Zahl wird, wie "
                                      "bei dem Lauf dieser Aufschrift"));
    auto *ruleLabel = new QLabel(QStringLiteral("&Regel:"), this);
    ruleLabel->setBuddy(m_rule);
    m_entryKind = new QComboBox(this);
    m_entryKind->setObjectName(QStringLiteral("cbo_Eingabe"));
    m_entryKind->setAccessibleName(QStringLiteral("Eingabe"));
    // The order counts here: index 1 is read as the tally when the user chooses, and refresh()
    // sets 1 for a tally and 0 for single throws. A new item or another order needs both places
    // changed.
    m_entryKind->addItems({QStringLiteral("Würfe einzeln"), QStringLiteral("Strichliste")});
    m_entryKind->setToolTip(QStringLiteral("Jeden Wurf mit seinen Würfeln eingeben, oder "
                                           "gezählte Zahlen von einer Strichliste"));
    auto *entryLabel = new QLabel(QStringLiteral("E&ingabe:"), this);
    entryLabel->setBuddy(m_entryKind);
    m_alle3 = new QCheckBox(QStringLiteral("alle &3 Würfel"), this);
    m_alle3->setObjectName(QStringLiteral("check_alle_3"));
    m_alle3->setToolTip(QStringLiteral("Jeder Wurf nimmt jeden der Würfel III, IV und V "
                                       "einmal; die Augen allein dürfen dann in der "
                                       "Reihenfolge III, IV, V stehen"));
    choices->addWidget(ruleLabel);
    choices->addWidget(m_rule);
    choices->addSpacing(12);
    choices->addWidget(entryLabel);
    choices->addWidget(m_entryKind);
    choices->addSpacing(12);
    choices->addWidget(m_alle3);
    m_tallyDice = new QComboBox(this);
    m_tallyDice->setObjectName(QStringLiteral("cbo_Wuerfel_der_Strichliste"));
    m_tallyDice->setAccessibleName(QStringLiteral("Würfel der Strichliste"));
    // As with the kind of entry, the position carries the meaning: index 1 is the fixed order III,
    // IV, V, and any other index means dice chosen as in a run.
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
    // Left to itself QLabel guesses whether a text is markup, so a reply holding something like a
    // tag would lose it. Plain text shows the reply as it stands.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    leftLayout->addWidget(m_message);
    // The model reads the rows out of the record itself, so it has to be told of changes;
    // refresh() does this with reload().
    m_rowsModel = new RowsModel(m_record, this);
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
    m_plot = std::make_unique<ComparisonPlot>(*chart);
    m_plotView = axes::chartView(chart, QStringLiteral("plot_Vergleich"),
                                 QStringLiteral("Klasse, Simulation und exakt erwartet"), compare);
    m_plotView->setMinimumHeight(220);
    compareLayout->addWidget(m_plotView, 1);
    m_verdict = new QLabel(compare);
    m_verdict->setObjectName(QStringLiteral("lbl_Vergleich"));
    m_verdict->setTextFormat(Qt::PlainText);
    m_verdict->setWordWrap(true);
    // Selectable by mouse and keyboard, so that the figures can be copied out of the window.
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
    // Reads the record's own history, not a copy, which is why the destructor has to delete this
    // view early. It is brought up to date by refresh() along with the rest of the window.
    m_historyView = new HistoryWindow(m_record.history(), historyPage);
    m_historyView->setPanel(historyPage);
    m_historyView->setButtonsShown(false);
    historyLayout->addWidget(m_historyView, 1);
    tabs->addTab(historyPage, QStringLiteral("Ver&lauf"));
    split->addWidget(left);
    split->addWidget(tabs);
    // Room gained by widening the window is shared 2 to 3 between the entry and the comparison: of
    // 500 extra pixels, about 200 go left and 300 right.
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);

    QPushButton *again = nullptr;
    // The lambda writes the new button into the local variable `again`, captured by reference. It
    // therefore has to run before makeButtons() returns: the connection further down uses the
    // pointer, and the variable is gone when the constructor ends.
    QDialogButtonBox *buttons = makeButtons([this, &again](QDialogButtonBox &box) {
        again = addButton(box, QStringLiteral("&Neu simulieren"),
                          QStringLiteral("btn_Neu_simulieren"));
        again->setToolTip(QStringLiteral("Die Simulation mit einem neuen Startwert wiederholen"));
    });
    // The file is put together from the record when it is asked for, so it holds the throws as
    // they are then and not as they were when the window was built.
    setFile([this](spreadsheet::Type type, QString *error) {
        return files::ownThrows(m_record, type, error);
    });
    layout->addWidget(buttons);

    // Needed for undo in the empty entry: the line edit handles that key itself, and only a filter
    // sees it first. See eventFilter().
    m_entry->installEventFilter(this);
    // The Enter key and the button take the same path, so both check, clear and answer alike.
    connect(m_entry, &QLineEdit::returnPressed, this, [this] { enter(m_entry->text()); });
    connect(take, &QPushButton::clicked, this, [this] { enter(m_entry->text()); });
    connect(m_undo, &QPushButton::clicked, this, &OwnThrowsWindow::undo);
    connect(m_clear, &QPushButton::clicked, this, [this] { clearAll(true); });
    connect(import, &QPushButton::clicked, this, &OwnThrowsWindow::askToImport);
    connect(again, &QPushButton::clicked, &m_record, &OwnThrowsRecord::resimulate);
    // The three combo boxes are connected by activated, which Qt emits only when the user chooses.
    // The setCurrentIndex() calls in refresh() thus do not come back here as new choices. With
    // currentIndexChanged, showing the record's state would write to the record again.
    connect(m_rule, &QComboBox::activated, this, &OwnThrowsWindow::chooseRule);
    connect(m_entryKind, &QComboBox::activated, this, [this](int index) {
        // What was said of the last row or tally line belongs to the entry left.
        say({});
        m_record.setEntry(index == 1 ? OwnThrows::Entry::Tally : OwnThrows::Entry::Rows);
    });
    connect(m_tallyDice, &QComboBox::activated, this, [this](int index) {
        m_record.setTallyDice(index == 1 ? OwnThrows::TallyDice::Fixed
                                         : OwnThrows::TallyDice::AsRun);
    });
    // Unlike activated, toggled also fires when the program sets the box, so refresh() has to
    // block the signal while it does.
    connect(m_alle3, &QCheckBox::toggled, &m_record, &OwnThrowsRecord::setAlle3);
    connect(&m_record, &OwnThrowsRecord::changed, this, &OwnThrowsWindow::refresh);
    connect(&m_record, &OwnThrowsRecord::shownChanged, this, &OwnThrowsWindow::refresh);
    followFont();
    refresh();
}

OwnThrowsWindow::~OwnThrowsWindow()
{
    // These views read the rows and the history, members that go before the widgets would.
    delete m_rows;
    // Deleting a child widget takes it out of its parent's list, so the base class does not delete
    // these two a second time.
    delete m_historyView;
}

// Hands one typed line to the record, which alone decides whether it is taken. Returns true when
// it was. On refusal the reason is shown with a prefix and the focus goes back to the line; on
// success the line is emptied for the next throw and the table scrolls down to the new row.
bool OwnThrowsWindow::enter(const QString &text)
{
    OwnThrowsRecord::Said said = m_record.enter(text);
    if (said.refused) {
        // The text stays where it was typed, to be mended.
        said.text = QStringLiteral("Nicht übernommen: %1").arg(said.text);
        say(said);
        m_entry->setFocus();
        return false;
    }
    // Cleared only after the record has accepted the line; clearing earlier would lose the text
    // that a refusal leaves to be corrected.
    m_entry->clear();
    say(said);
    m_rows->scrollToBottom();
    return true;
}

// Same pattern as enter(), but the entry line is left alone, since the text in it has nothing to
// do with the file. Returns false when the record refused the import, with the reason shown in the
// message.
bool OwnThrowsWindow::importFile(const QString &path)
{
    OwnThrowsRecord::Said said = m_record.importFile(path);
    if (said.refused)
        said.text = QStringLiteral("Nichts importiert: %1").arg(said.text);
    else
        m_rows->scrollToBottom();
    say(said);
    return !said.refused;
}

// Shared by the button and by the key in the empty entry. The record chooses what to take back and
// words the reply, which is shown whether or not it refused.
bool OwnThrowsWindow::undo()
{
    const OwnThrowsRecord::Said said = m_record.undo();
    say(said);
    return !said.refused;
}

// The button passes true and so asks first; a caller passing false deletes without a question.
// With nothing entered it returns before asking and leaves the last message standing.
void OwnThrowsWindow::clearAll(bool ask)
{
    if (m_record.throws().isEmpty())
        return;
    // Anything but a plain yes keeps the throws, closing the question with Escape included.
    if (ask && QMessageBox::question(this, QStringLiteral("Alle löschen"),
                                     QStringLiteral("Alle eingegebenen Würfe und die "
                                                    "Strichliste löschen?")) != QMessageBox::Yes)
        return;
    say(m_record.clear());
}

QString OwnThrowsWindow::message() const
{
    return m_message->text();
}

// An empty text hides the label again, so the same call reports a problem and withdraws it.
void OwnThrowsWindow::setRecordProblem(const QString &problem)
{
    m_recordProblem->setText(problem);
    m_recordProblem->setVisible(!problem.isEmpty());
}

QString OwnThrowsWindow::recordProblem() const
{
    return m_recordProblem->text();
}

QString OwnThrowsWindow::title() const
{
    return m_record.shown().heading();
}

// The one place where a reply reaches the window. Text and colour are set together, so the warning
// colour of an earlier refusal goes with the next accepted reply, and an empty reply wipes the
// message.
void OwnThrowsWindow::say(const OwnThrowsRecord::Said &said)
{
    m_message->setText(said.text);
    markRefused(*m_message, said.refused);
    // The focus stays in the entry line while throws are typed, so the reply is also attached
    // there, where a screen reader can find it without leaving the line.
    m_entry->setAccessibleDescription(said.text);
}

// Asks the record to change the rule. By the time this runs the box already shows the new choice,
// so a refusal has to set it back to the rule the record still has; otherwise box and figures
// would disagree. An accepted change is not answered with a message.
void OwnThrowsWindow::chooseRule(int index)
{
    const OwnThrowsRecord::Said said =
        m_record.setRule(runs::Kind(m_rule->itemData(index).toInt()));
    if (said.refused) {
        say(said);
        m_rule->setCurrentIndex(m_rule->findData(int(m_record.throws().rule())));
    }
}

// Brings every control and figure in line with the record, from the constructor and after each of
// its two change signals. It must only read the record: a widget set here that wrote back would
// start another change from within this one.
void OwnThrowsWindow::refresh()
{
    const OwnThrows &throws = m_record.throws();
    const bool tally = throws.entry() == OwnThrows::Entry::Tally;
    m_rule->setCurrentIndex(m_rule->findData(int(throws.rule())));
    m_entryKind->setCurrentIndex(tally ? 1 : 0);
    m_tallyDice->setCurrentIndex(throws.tallyDice() == OwnThrows::TallyDice::Fixed ? 1 : 0);
    m_tallyDice->setVisible(tally);
    m_tallyDiceLabel->setVisible(tally);
    // A tally of III, IV, V in that order has no choice of dice for "alle 3 Würfel" to make.
    m_alle3->setEnabled(!tally || throws.tallyDice() == OwnThrows::TallyDice::AsRun);
    {
        // setChecked() would emit toggled and call setAlle3() on the record in the middle of
        // showing its state. The blocker ends with the braces, so the user's own clicks still get
        // through.
        const QSignalBlocker quiet(m_alle3);
        m_alle3->setChecked(throws.alle3());
    }
    m_entry->setPlaceholderText(tally ? QStringLiteral("Zahl und Anzahl, etwa „37 4“")
                                : throws.alle3()
                                    ? QStringLiteral("etwa „III 5 IV 3 V 8“ oder nur „5 3 8“")
                                    : QStringLiteral("etwa „III 5 IV 3 V 8“"));
    // Replaces the example just set when the rule reads two throws per number: „III 5 IV 3 V 8“
    // becomes „III 5 IV 3“, and the short form „5 3 8“ becomes „5 3“. The tally's example stays,
    // as a tally line names a number and a count whatever the rule.
    if (runs::throwsRead(throws.rule()) == 2 && !tally)
        m_entry->setPlaceholderText(throws.alle3()
                                        ? QStringLiteral("etwa „III 5 IV 3“ oder nur „5 3“")
                                        : QStringLiteral("etwa „III 5 IV 3“"));
    m_undo->setText(tally ? QStringLiteral("&Letzten Strich zurück")
                          : QStringLiteral("&Letzte Zeile zurück"));
    // Looks only at the kind of entry in use: during a tally, rows alone do not enable the button.
    // Deleting everything, below, goes by the record as a whole.
    m_undo->setEnabled(tally ? !throws.tally().empty() : !throws.rows().empty());
    m_clear->setEnabled(!throws.isEmpty());
    m_rowsModel->reload();

    const Snapshot &shown = m_record.shown();
    // The snapshot's series are told apart by place: the class comes first and the simulation
    // last. The list must not be empty, since front() and back() are undefined then.
    const Series &ours = shown.figures.front();
    const Series &simulated = shown.figures.back();
    m_plot->show(shown);
    m_plotView->setAccessibleDescription(
        QStringLiteral("%1 Zahlen der Klasse nach „%2“ als Balken, daneben ebenso viele der "
                       "Simulation und die exakt erwarteten Anzahlen.")
            .arg(numbers::grouped(ours.total()), shown.caption));

    // Without throws there is nothing to test, so a hint on how to enter them takes the place of
    // the verdict. Otherwise the text runs from throws that do not fit, through how the dice were
    // chosen if that is known, to the summary and the two p-value readings. One arg() call fills
    // all three places at once, so a percent sign with a digit inside one text is not taken for a
    // placeholder.
    if (ours.total() == 0)
        m_verdict->setText(tally ? QStringLiteral("Noch keine Striche. Je Zeile die Zahl und "
                                                  "wie oft sie kam, dann die Eingabetaste.")
                                 : QStringLiteral("Noch keine Würfe. Je Zeile einen Wurf: die "
                                                  "Würfel und ihre Augen, dann die "
                                                  "Eingabetaste."));
    else
        m_verdict->setText(
            throws.misfits(m_record.faces()) +
            (shown.diceChoice.isEmpty() ? QString()
                                        : shown.diceChoice + QLatin1Char('.') + QLatin1Char('\n')) +
            QStringLiteral("%1\n%2\nSimulation (ebenso viele Würfe des Programms): %3")
                .arg(figuretable::summary(ours, true, true), figuretable::pMeaning(ours),
                     figuretable::pMeaning(simulated, figuretable::Counts::Generated)));
    m_tableModel->setSeries(ours, true);

    m_historyNote->setVisible(tally);
    m_historyView->refresh();
    // With no throws there is nothing to save or print, so the file buttons are enabled only from
    // the first throw on.
    setFilesEnabled(ours.total() > 0);
}

void OwnThrowsWindow::askToImport()
{
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Würfe importieren"), QString(),
        QStringLiteral("Würfe (*.csv *.xlsx *.txt);;Alle Dateien (*)"));
    // The path is empty when the dialog was cancelled; the message and the record then stay as
    // they were.
    if (!path.isEmpty())
        importFile(path);
}

// The time in the first line is taken at the call, so a page bears the moment it was made and not
// that of the last throw. The other lines use the same series and calls as the verdict on screen,
// so both give the same figures.
QStringList OwnThrowsWindow::pageLines() const
{
    const Snapshot &shown = m_record.shown();
    const Series &ours = shown.figures.front();
    return {Provenance{shown, QDateTime::currentDateTime()}.line(), figuretext::legend(shown),
            figuretable::summary(ours, true, true), figuretable::pMeaning(ours)};
}

// Draws afresh from the snapshot into the given area instead of copying the chart on screen, so
// the page does not depend on the window's size or on which tab is open.
void OwnThrowsWindow::paintFigures(QPainter &painter, const QRectF &area) const
{
    ComparisonPlot::paint(painter, area, m_record.shown(), font());
}

void OwnThrowsWindow::showEvent(QShowEvent *event)
{
    SideWindow::showEvent(event);
    // Shown, it waits for the next throw.
    m_entry->setFocus();
}

// One press of the undo key reaches the entry as two events. Qt first asks with ShortcutOverride
// whether the widget wants the key for itself; accepting makes it arrive as an ordinary KeyPress
// instead of triggering a shortcut. The type is tested before the cast, because only these events
// are key events.
bool OwnThrowsWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl+Z in the entry undoes the typing while there is some; in the empty entry it takes
    // back the last row, as the button does.
    if (watched == m_entry && m_entry->text().isEmpty() &&
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        static_cast<QKeyEvent *>(event)->matches(QKeySequence::Undo)) {
        // Only the KeyPress takes something back. Acting on the ShortcutOverride too would remove
        // two rows for one press.
        if (event->type() == QEvent::KeyPress)
            undo();
        event->accept();
        return true;
    }
    // Everything else, including undo while the line still holds text, goes on its usual way, so
    // the line edit undoes the typing itself.
    return SideWindow::eventFilter(watched, event);
}

// Sets the fonts that do not follow the window's by themselves: those of the chart, and the
// entry's, which is kept 1.3 times as large, so 10 points give 13. It starts from the window's
// font each time, so repeated calls do not make the entry grow.
void OwnThrowsWindow::followFont()
{
    axes::setFonts(m_plot->chart(), font());
    QFont large = font();
    large.setPointSizeF(font().pointSizeF() * 1.3);
    m_entry->setFont(large);
}

#include "views/figuresdialog.h"

#include "report/exports.h"
#include "report/figuretext.h"
#include "report/numbers.h"
#include "rules/statistics.h"
#include "views/dialogs.h"
#include "views/messages.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The shortest time between two live updates of the tables, in milliseconds.
constexpr qint64 kLiveInterval = 250;

} // namespace

void SeriesModel::setSeries(const Series &series, bool run)
{
    figuretable::Table table = figuretable::tableOf(series, run);
    const bool sameRows = run == m_table.run && table.rows.size() == m_table.rows.size() &&
                          std::equal(table.rows.begin(), table.rows.end(), m_table.rows.begin(),
                                     [](const figuretable::Row &a, const figuretable::Row &b) {
                                         return a.value == b.value;
                                     });
    if (!sameRows)
        beginResetModel();
    m_table = std::move(table);
    if (sameRows)
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
    else
        endResetModel();
}

int SeriesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_table.rows.size());
}

int SeriesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString SeriesModel::text(int row, int column) const
{
    const figuretable::Row &r = m_table.rows[std::size_t(row)];
    const std::int64_t count = r.count;
    const std::int64_t n = m_table.counted;
    const rules::Fraction &chance = r.chance;
    const bool categorical = m_table.categorical();
    const auto percent = [](double p) { return numbers::percent(p); };
    switch (column) {
    case Value:
        return m_table.valueText(r);
    case Count:
        return QString::number(count);
    case Share:
        return QStringLiteral("%1/%2").arg(count).arg(n);
    case SharePercent:
        return percent(m_table.share(count));
    case Chance:
        return figuretext::fraction(chance);
    case ChancePercent:
        return percent(chance.value());
    case Expected:
        if (!m_table.run)
            return {};
        return numbers::decimal(m_table.expected(r), 1);
    case AtMost:
        return categorical ? QString() : percent(m_table.share(r.atMost));
    case AtLeast:
        return categorical ? QString() : percent(m_table.share(r.atLeast));
    }
    return {};
}

QVariant SeriesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant SeriesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Value:
        return m_table.valueHeader();
    case Count:
        return QStringLiteral("Anzahl");
    case Share:
        return QStringLiteral("Anteil");
    case SharePercent:
        return QStringLiteral("Anteil in %");
    case Chance:
        return QStringLiteral("Wahrscheinlichkeit");
    case ChancePercent:
        return QStringLiteral("Wahrscheinlichkeit in %");
    case Expected:
        return QStringLiteral("erwartet");
    case AtMost:
        return QStringLiteral("höchstens");
    case AtLeast:
        return QStringLiteral("mindestens");
    }
    return {};
}

QString SeriesModel::tabSeparated() const
{
    QStringList lines;
    QStringList header;
    for (int c = 0; c < ColumnCount; ++c)
        header << headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    lines << header.join(QLatin1Char('\t'));
    for (int r = 0; r < rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < ColumnCount; ++c)
            cells << text(r, c);
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

FiguresDialog::FiguresDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_Zahlen"));
    setWindowTitle(QStringLiteral("Zahlen"));
    setModal(false);
    resize(940, 520);
    auto *layout = new QVBoxLayout(this);
    m_heading = new QLabel(this);
    m_heading->setTextFormat(Qt::PlainText);
    layout->addWidget(m_heading);
    m_tabs = new QTabWidget(this);
    layout->addWidget(m_tabs, 1);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *copy =
        buttons->addButton(QStringLiteral("&Kopieren"), QDialogButtonBox::ActionRole);
    copy->setToolTip(QStringLiteral("Die Tabelle als Text mit Tabulatoren kopieren (Strg+C)"));
    QPushButton *save =
        buttons->addButton(QStringLiteral("&Speichern…"), QDialogButtonBox::ActionRole);
    save->setToolTip(QStringLiteral("Alle Tabellen als Excel-Arbeitsmappe oder CSV-Datei "
                                    "speichern"));
    QPushButton *close = buttons->addButton(QDialogButtonBox::Close);
    close->setText(QStringLiteral("Schl&ießen"));
    layout->addWidget(buttons);
    connect(copy, &QPushButton::clicked, this, &FiguresDialog::copyTable);
    connect(save, &QPushButton::clicked, this, &FiguresDialog::askToSave);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    m_liveTimer.setSingleShot(true);
    connect(&m_liveTimer, &QTimer::timeout, this, &FiguresDialog::showPending);
    auto *copyShortcut = new QShortcut(QKeySequence::Copy, this);
    connect(copyShortcut, &QShortcut::activated, this, &FiguresDialog::copyTable);
}

void FiguresDialog::setSnapshot(const Snapshot &shown, bool countsOnly)
{
    // A run refreshes the window up to sixty times a second; a table read by people needs a few.
    if (countsOnly && m_sinceShown.isValid() && m_sinceShown.elapsed() < kLiveInterval) {
        m_pending = shown;
        if (!m_liveTimer.isActive())
            m_liveTimer.start(int(kLiveInterval - m_sinceShown.elapsed()));
        return;
    }
    showSnapshot(shown);
}

void FiguresDialog::showPending()
{
    if (m_pending) {
        const Snapshot pending = std::move(*m_pending);
        m_pending.reset();
        showSnapshot(pending);
    }
}

void FiguresDialog::showSnapshot(const Snapshot &shown)
{
    m_liveTimer.stop();
    m_pending.reset();
    m_sinceShown.start();
    const Figures &figures = shown.figures;
    const bool sameSeries = static_cast<int>(figures.size()) == seriesCount() &&
                            shown.caption == m_shown.caption && shown.kind == m_shown.kind;
    m_shown = shown;
    m_heading->setText(shown.heading());
    // An empty canvas has no caption: the title is "Zahlen" alone, never "Zahlen – ".
    setWindowTitle(shown.caption.isEmpty() ? QStringLiteral("Zahlen")
                                           : QStringLiteral("Zahlen – %1").arg(shown.caption));
    if (!sameSeries) {
        // The old pages go with their views and models: QTabWidget::clear() would only hide
        // them, and every new chart or run would leave a table behind.
        while (m_tabs->count() > 0) {
            QWidget *page = m_tabs->widget(0);
            m_tabs->removeTab(0);
            delete page;
        }
        m_pages.clear();
        for (const Series &series : figures) {
            auto *page = new QWidget(m_tabs);
            auto *layout = new QVBoxLayout(page);
            auto *model = new SeriesModel(page);
            auto *view = new QTableView(page);
            view->setModel(model);
            view->verticalHeader()->hide();
            view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
            view->setSelectionBehavior(QAbstractItemView::SelectRows);

            auto *summary = new QLabel(page);
            summary->setWordWrap(true);
            summary->setTextFormat(Qt::PlainText);
            summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
            layout->addWidget(view, 1);
            layout->addWidget(summary);
            m_tabs->addTab(page, series.label);
            m_pages.push_back({model, view, summary});
        }
    }
    const bool isRun = shown.isRun();
    for (std::size_t i = 0; i < figures.size(); ++i) {
        Page &page = m_pages[i];
        const int rows = page.model->rowCount();
        page.model->setSeries(figures[i], isRun);
        page.view->setColumnHidden(SeriesModel::Expected, !isRun);
        page.summary->setText(figuretable::summary(figures[i], isRun, shown.isRandomRun()));
        // Sized to the contents when the rows change, not on every count: measuring every
        // cell costs more than the rest of a refresh. A column only ever grows.
        if (!sameSeries || rows != page.model->rowCount())
            page.view->resizeColumnsToContents();
    }
}

QString FiguresDialog::summary(int series) const
{
    return m_pages[std::size_t(series)].summary->text();
}

int FiguresDialog::currentSeries() const
{
    return m_tabs->currentIndex();
}

void FiguresDialog::copyTable()
{
    if (currentSeries() >= 0)
        QGuiApplication::clipboard()->setText(model(currentSeries()).tabSeparated());
}

std::optional<QString> FiguresDialog::saveTables(const QString &path, spreadsheet::Type type) const
{
    if (m_pages.empty())
        return QStringLiteral("Es gibt keine Tabelle zu speichern.");
    QString error;
    const std::optional<QByteArray> file =
        spreadsheet::figuresFile(type, Provenance{m_shown, QDateTime::currentDateTime()}, &error);
    if (!file)
        return exports::cannotWrite(path, error);
    return exports::writeFile(path, *file);
}

void FiguresDialog::askToSave()
{
    dialogs::saveFigures(this, QStringLiteral("Tabellen speichern"),
                         QStringLiteral("tarvo-wuerfel-zahlen"), true,
                         [this](const dialogs::FiguresTarget &target) {
                             return saveTables(target.path, target.type);
                         });
}

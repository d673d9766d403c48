#pragma once

#include "plot/series.h"
#include "report/figuretable.h"
#include "report/provenance.h"
#include "report/spreadsheet.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <optional>
#include <vector>

class QLabel;
class QTabWidget;
class QTableView;

// One series as a table: value, count, share, exact chance, expected count (runs), at most and
// at least. Only values that came or can come have a row.
class SeriesModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        Value,
        Count,
        Share,
        SharePercent,
        Chance,
        ChancePercent,
        Expected,
        AtMost,
        AtLeast,
        ColumnCount
    };

    explicit SeriesModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}
    void setSeries(const Series &series, bool run);
    const Series &series() const { return m_table.series; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The cell as the window shows it (German decimals).
    QString text(int row, int column) const;
    // The whole table with its header, tab-separated, as shown.
    QString tabSeparated() const;

private:
    figuretable::Table m_table;
};

// "Zahlen": the figures behind the last chart or run, per series a table and under it mean,
// spread and, for a random run, how well the counts fit the exact chances. Not modal; it follows
// the window's picture, live during a run.
class FiguresDialog : public QDialog
{
    Q_OBJECT

public:
    explicit FiguresDialog(QWidget *parent);

    // The figures of this snapshot; a random run gets the goodness of fit. `countsOnly`: the
    // counts of a run that goes on; they are shown a few times a second at most, the latest
    // always.
    void setSnapshot(const Snapshot &shown, bool countsOnly = false);
    const Snapshot &snapshot() const { return m_shown; }
    // A live update waits for its turn.
    bool updatePending() const { return m_pending.has_value(); }
    int seriesCount() const { return static_cast<int>(m_pages.size()); }
    const SeriesModel &model(int series) const { return *m_pages[std::size_t(series)].model; }
    QString summary(int series) const;
    int currentSeries() const;

    // Ctrl+C: the table on show, tab-separated, to the clipboard.
    void copyTable();
    // "Speichern…" without the file dialog: every table, as a workbook or CSV.
    std::optional<QString> saveTables(const QString &path, spreadsheet::Type type) const;

private:
    struct Page
    {
        SeriesModel *model;
        QTableView *view;
        QLabel *summary;
    };
    void askToSave();
    void showSnapshot(const Snapshot &shown);
    void showPending();

    QLabel *m_heading = nullptr;
    QTabWidget *m_tabs = nullptr;
    std::vector<Page> m_pages;
    Snapshot m_shown;
    // A live update that came too soon after the last one waits here for its turn.
    std::optional<Snapshot> m_pending;
    QTimer m_liveTimer;
    QElapsedTimer m_sinceShown;
};

#pragma once

#include "plot/series.h"
#include "report/figuretable.h"
#include "report/provenance.h"
#include "report/spreadsheet.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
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

    // `run` names the run whose figures these are, or is empty for a chart; a random run gets the
    // goodness of fit.
    // `live`: the counts of a run that goes on; they are shown a few times a second at most,
    // the latest always.
    void setFigures(const Figures &figures, const QString &title, const QString &run,
                    bool randomRun, bool live = false);
    // A live update waits for its turn.
    bool updatePending() const { return m_pending.has_value(); }
    int seriesCount() const { return static_cast<int>(m_pages.size()); }
    const SeriesModel &model(int series) const { return *m_pages[std::size_t(series)].model; }
    QString summary(int series) const;
    int currentSeries() const;

    // Ctrl+C: the table on show, tab-separated, to the clipboard.
    void copyTable();
    // What the figures show, for the files they are saved to; asked when they are saved.
    void setProvenanceSource(std::function<Provenance()> source)
    {
        m_provenance = std::move(source);
    }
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
    void showFigures(const Figures &figures, const QString &title, const QString &run,
                     bool randomRun);
    void showPending();

    QLabel *m_heading = nullptr;
    QTabWidget *m_tabs = nullptr;
    std::vector<Page> m_pages;
    QString m_title;
    QString m_run;
    bool m_randomRun = false;
    std::function<Provenance()> m_provenance;
    // A live update that came too soon after the last one waits here for its turn.
    struct Pending
    {
        Figures figures;
        QString title, run;
        bool randomRun = false;
    };
    std::optional<Pending> m_pending;
    QTimer m_liveTimer;
    QElapsedTimer m_sinceShown;
};

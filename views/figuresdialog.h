#pragma once

#include "plot/series.h"
#include "report/figuretable.h"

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
    const figuretable::Table &table() const { return m_table; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The cell as the window shows it (German decimals), or as a file for other programs has it
    // (a point, and no percent signs).
    QString text(int row, int column, bool forFiles) const;
    // The whole table with its header: tab-separated as shown, or CSV with points.
    QString tabSeparated() const;
    QByteArray csv() const;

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
    // "Speichern…" without the file dialog: the table on show as CSV.
    std::optional<QString> saveTable(const QString &path) const;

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

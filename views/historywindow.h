#pragma once

#include "document/runhistory.h"
#include "views/approachplots.h"
#include "views/sidewindow.h"

#include <QTimer>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class QAbstractTableModel;
class QDialogButtonBox;
class QChart;
class QChartView;
class QLineSeries;
class QScatterSeries;
class QTabWidget;
class QTableView;
class QValueAxis;
class QLogValueAxis;
class ThrowsModel;

// "Verlauf": the run followed as it goes and after it ended. "Würfe" lists its latest throws,
// newest on top, each with its number and why; "Häufigkeiten" shows the shares so far beside the
// exact chances, on a scale that grows with the data; "Annäherung" shows the running mean
// settling into its 95 % band and the distance of the shares from the chances, over the
// iterations on a logarithmic axis. It reads the history a few times a second, only while it is
// shown. It is a window of its own, or a panel inside another window.
class HistoryWindow : public SideWindow
{
    Q_OBJECT

public:
    HistoryWindow(const RunHistory &history, QWidget *parent = nullptr);
    ~HistoryWindow() override;

    // Shows what the history holds now, on every tab, not at the next update.
    void refresh();
    // The screen reader's words for the two plots.
    QString sharesDescription() const;
    QString approachDescription() const;
    QString distanceDescription() const;
    // Marks the bar just hit on "Häufigkeiten": at a pace one follows with the eyes.
    void setLatestMarked(bool on);
    // What the tooltip says of a value on "Häufigkeiten".
    QString valueTip(int value) const;

    // As a panel inside another window, or as a window of its own.
    void setPanel(QWidget *window);
    void setOwnWindow(QWidget *owner);
    // Shown inside another window, which has buttons of its own: without "Schließen" and
    // "Würfe speichern".
    void setButtonsShown(bool shown);
    bool isPanel() const { return !isWindow(); }

signals:
    // Shown or hidden: the history need only be followed while somebody looks at it.
    void shownChanged(bool shown);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void followFont() override;

private:
    void refreshShownTab();
    void refreshShares();
    void refreshApproach();
    // The value counted last, when it is marked.
    std::optional<int> latestValue() const;

    const RunHistory &m_history;
    // The history's version each tab shows: "Würfe", "Häufigkeiten", "Annäherung", "Abstand".
    std::array<std::uint64_t, 4> m_shownVersions{~0ULL, ~0ULL, ~0ULL, ~0ULL};
    bool m_latestMarked = false;
    QDialogButtonBox *m_buttons = nullptr;
    QTimer m_updates;
    QTabWidget *m_tabs = nullptr;
    ThrowsModel *m_throws = nullptr;
    QTableView *m_throwsView = nullptr;
    QChartView *m_sharesView = nullptr;
    QLineSeries *m_shares = nullptr;
    QScatterSeries *m_chances = nullptr;
    QScatterSeries *m_impossible = nullptr;
    QScatterSeries *m_latest = nullptr;
    QValueAxis *m_sharesX = nullptr;
    QValueAxis *m_sharesY = nullptr;
    QChartView *m_approachView = nullptr;
    std::unique_ptr<ApproachPlots> m_approachPlots;
    QChartView *m_distanceView = nullptr;
};

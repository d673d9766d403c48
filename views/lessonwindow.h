#pragma once

#include "runs/runs.h"
#include "views/axes.h"
#include "views/sidewindow.h"

#include <QElapsedTimer>
#include <QTimer>
#include <memory>
#include <optional>

class ApproachPlots;
class Document;
class QBarSet;
class QCheckBox;
class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QScatterSeries;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QValueAxis;

// "Unterrichtsansicht": the run as a class on a projector follows it, full screen. The histogram
// of what has been thrown so far on an axis that grows in steps with it, as counts or shares,
// with the exact distribution over it, the bar just hit lit and the numbers that cannot come
// marked; beside it the running mean in its band and the distance, as in "Verlauf"; n and the
// last throw with its rule's case in large type; and the controls a lesson needs: the run,
// "alle 3 Würfel", "Anhalten nach", 1, 10, 100 or 1000 more throws, "Laufen lassen" at a speed of
// 1 to 1000 throws a second, and "putzen". It drives the document's runs one throw at a time
// ("Einzelschritt"), so the counts, "Verlauf", "Zahlen" and the files are those of the main
// window, whose picture it leaves as it is.
class LessonWindow : public SideWindow
{
    Q_OBJECT

public:
    LessonWindow(Document &document, QWidget *owner);
    ~LessonWindow() override;

    // So many more throws of the run that goes, at the speed set; when none goes, the run chosen
    // is started first.
    void throwMore(int throws);
    // "Laufen lassen": throws at the speed set until the run ends or "Anhalten".
    void setRunning(bool on);
    bool isRunning() const { return m_running; }
    // Throws a second, 1 to 1000.
    void setSpeed(int throwsPerSecond);
    int speed() const { return m_speed; }
    // "Anteil": the bars and the exact distribution as shares in per cent, else as counts.
    void setShares(bool on);
    // The number whose running share the approach shows (a click on its bar), or none for the
    // running mean.
    void pick(std::optional<int> value);
    std::optional<int> picked() const;

    // What the large type says, as shown last: "n = 37", and "III 5 · IV 3 · V 8 → 53 (Ziffern der Reihe
    // nach)".
    QString countText() const;
    QString throwText() const;
    // The histogram's axis as it stands.
    axes::Scale scale() const { return m_scale; }
    // "Vergleich": the histograms after 10, 100, 1000 and 10,000 throws in place of the live one.
    void setComparing(bool on);
    bool isComparing() const;
    QString title() const override;

signals:
    void speedChanged(int throwsPerSecond);
    // "Anhalten nach" chosen here: 0 (nie), 10, 100, 1000 or 10000 throws.
    void stopAfterChosen(int throws);

protected:
    // The page is the comparison of 10, 100, 1000 and 10,000 throws.
    QStringList pageLines() const override;
    void paintFigures(QPainter &painter, const QRectF &area) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void followFont() override;

private:
    // The run chosen, started at "Einzelschritt" when none goes; false when none could be.
    bool ensureRun();
    // The pace begins now: the throws due are counted from here.
    void startPace();
    void step();
    // The bars, n and the last throw as `shown` has them.
    void refresh(const Snapshot &shown);
    void updateControls();

    Document &m_document;
    QTimer m_pace;
    QElapsedTimer m_clock;      // since the pace began or its speed changed
    std::int64_t m_stepped = 0; // throws since then
    int m_pending = 0; // throws still to come of "10 Würfe" and the like
    bool m_running = false;
    int m_speed = 2;
    bool m_shares = false;
    axes::Scale m_scale{1, 1, 0};
    std::optional<runs::ThrowRecord> m_last; // the last throw seen, kept once the run ended
    std::int64_t m_counted = 0;              // n, as shown

    QWidget *m_body = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_throw = nullptr;
    QLabel *m_case = nullptr;
    QComboBox *m_run = nullptr;
    QCheckBox *m_alle3 = nullptr;
    QPushButton *m_go = nullptr;
    QSlider *m_speedSlider = nullptr;
    QLabel *m_speedText = nullptr;
    QComboBox *m_unit = nullptr;
    QComboBox *m_stopAfter = nullptr;
    QSpinBox *m_picked = nullptr;
    QStackedWidget *m_plots = nullptr;
    QWidget *m_comparison = nullptr;
    QPushButton *m_compare = nullptr;
    QChartView *m_view = nullptr;
    QChartView *m_approachView = nullptr;
    QChartView *m_distanceView = nullptr;
    std::unique_ptr<ApproachPlots> m_approach;
    QBarSet *m_bars = nullptr;
    QScatterSeries *m_exact = nullptr;
    QScatterSeries *m_latest = nullptr;
    QScatterSeries *m_impossible = nullptr;
    QValueAxis *m_numbersAxis = nullptr;
    QValueAxis *m_valuesAxis = nullptr;
};

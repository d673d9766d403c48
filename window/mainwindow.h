#pragma once

#include "canvas/canvas.h"
#include "dice/random.h"
#include "plot/formstate.h"
#include "plot/series.h"
#include "runs/runs.h"
#include "runs/runstack.h"
#include "window/settings.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

class CanvasWidget;
class DuelsDialog;
class FiguresDialog;
namespace controls {
struct Action;
struct Control;
} // namespace controls
class QAbstractButton;
class QCheckBox;
class QAction;
class QActionGroup;
class QDialog;
class QLineEdit;
class QMenu;

// frm_Tarvosche_Wuerfel: the one window, its canvas, its controls and the state they share.
class MainWindow : public QWidget, private runs::Host
{
    Q_OBJECT

public:
    // `settings`: what the window reads at its start and keeps when the user chooses.
    explicit MainWindow(Settings settings = Settings::user(), QWidget *parent = nullptr);
    ~MainWindow() override;

    Canvas &canvas() { return m_canvas; }
    FormState &form() { return m_form; }
    RunStack &runStack() { return *m_runs; }
    // The figures behind the last chart drawn or run ended.
    const Figures &lastFigures() const { return m_lastFigures; }
    CanvasWidget &canvasWidget() { return *m_canvasWidget; }
    // Makes every random throw from now on reproducible.
    void setRandomSeed(quint64 seed);
    // The seed the random throws started from: chosen at start-up, or set since.
    quint64 randomSeed() const { return m_seed; }
    static std::optional<quint64> parseSeed(const QString &text);

    // "halt": every run ends, paced ones at once.
    void halt();
    // The pace of the runs; `remember` keeps it for the next start.
    void setTempo(RunStack::Tempo tempo, bool remember);
    void showHelp();
    void showAbout();
    static QString aboutText();

    // The control named `captionOrName` (its caption or its object name), or nullptr.
    QWidget *findControl(const QString &captionOrName) const;

    // The canvas's context menu.
    QMenu *canvasMenu() const { return m_canvasMenu; }
    // The figures behind what the canvas shows now, live during a run.
    Figures currentFigures() const;
    // Saves the picture as PNG or SVG by the path's suffix, or the figures as CSV; on failure
    // nothing is left at the path and the reason comes back.
    std::optional<QString> savePicture(const QString &path);
    std::optional<QString> saveFigures(const QString &path);
    void copyPicture();
    // The "Zahlen" dialog, made when first wanted.
    FiguresDialog &figuresDialog();
    void showFiguresDialog();

    // Types text into the offset box txt_10_90_offs.
    void setOffset(const QString &text);

    // Shows what has been drawn and the current iteration now, not at the next refresh.
    void refreshNow();
    // The shortest time between two refreshes of the screen during a run, in milliseconds.
    int refreshInterval() const { return m_refreshInterval; }
    // Fires for each refresh during a run, at most once per refresh interval.
    const QTimer &refreshTimer() const { return m_refreshTimer; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // runs::Host
    void setWantedCount(int wanted) override;
    void showIteration(int k) override;
    QString offsetText() const override;
    void setOffsetText(const QString &text) override;
    void tickAlle3() override;

    void buildControls();
    void buildCanvasMenu();
    // `live`: new counts of a run that goes on.
    void publish(const Figures &figures, const QString &title, const QString &run,
                 bool live = false);
    void askToSavePicture();
    void askToSaveFigures();
    void askForSeed();
    QWidget *buildControl(const controls::Control &control);
    // Connects the control's handler, or keeps the text box the window writes or reads.
    void wire(const controls::Control &control, QWidget *widget);
    void load();
    void paintEmblem();
    void showChart(Figures figures, const QString &caption);
    void onRunEnded(const runs::Body &body);
    // The canvas's figures follow the run whose bars grow now.
    void followTopRun();
    Figures runFigures() const;
    static QString captionOf(runs::Kind kind);
    void scheduleRefresh();

    Settings m_settings;
    FormState m_form;
    quint64 m_seed = 0;
    Canvas m_canvas;
    std::unique_ptr<dice::SeededRandom> m_random;
    std::unique_ptr<RunStack> m_runs;
    Figures m_lastFigures;
    // The run whose bars the canvas shows, while it goes on and after it ended.
    struct ShownRun
    {
        QString caption;
        runs::Settings settings;
        rules::Distribution exact;
        bool random = false;
        bool allDice = false; // the state of alle_3 the chances were worked out for
    };
    // What the window showed last: the "Zahlen" dialog follows it.
    struct Published
    {
        Figures figures;
        QString title;
        QString run;
        bool randomRun = false;
    };
    Published m_published;
    FiguresDialog *m_figuresDialog = nullptr;
    DuelsDialog *m_duelsDialog = nullptr;
    std::optional<ShownRun> m_shownRun;

    CanvasWidget *m_canvasWidget = nullptr;
    QMenu *m_canvasMenu = nullptr;
    QActionGroup *m_tempoActions = nullptr;
    QAction *m_nextStep = nullptr;
    QDialog *m_help = nullptr;
    QLineEdit *m_wanted = nullptr;    // txt_Wuerfe
    QLineEdit *m_iteration = nullptr; // txt_Wuerfe_ist
    QLineEdit *m_offset = nullptr;    // txt_10_90_offs
    QCheckBox *m_alle3 = nullptr;     // check_alle_3

    // The screen follows the drawing at most at the display's rate.
    QTimer m_refreshTimer;
    QElapsedTimer m_sinceRefresh;
    int m_refreshInterval = 16;
    int m_shownIteration = 0;
    bool m_iterationPending = false;
    bool m_watchingExposes = false;
};

#pragma once

#include "canvas/canvas.h"
#include "dice/random.h"
#include "document/ownthrowsrecord.h"
#include "document/refreshpacer.h"
#include "document/runhistory.h"
#include "plot/formstate.h"
#include "report/comparison.h"
#include "report/duelreport.h"
#include "report/provenance.h"
#include "runs/duelrun.h"
#include "runs/runs.h"
#include "runs/runstack.h"

#include <QObject>
#include <algorithm>
#include <memory>
#include <optional>

// What the window shows and works on, without the window: the form state, the canvas, the
// seeded generator, the runs, the history of the run started last, and the figures behind the
// picture. Its functions are the user's verbs (draw a chart, start a run, "putzen", "halt", new
// dice, "alle 3 Würfel", a seed); what is shown comes out as one `Snapshot` through `shown`, so
// every view and file describes one moment. A window mirrors it; tests drive it alone.
class Document : public QObject, private runs::Host
{
    Q_OBJECT

public:
    using Chart = Figures (*)(Canvas &, const FormState &);

    // The canvas's pixel ratio and text font; the seed is chosen from the clock and the system.
    Document(qreal devicePixelRatio, const QFont &font, QObject *parent = nullptr);
    ~Document() override;

    // Draws the chart and shows its figures; drawn again should the dice change.
    void drawChart(Chart chart, const QString &caption);
    // Starts the run of this kind on top of any that goes on.
    void startRun(runs::Kind kind);
    // "putzen": the picture is cleared; nothing shown has figures, until a run draws again.
    void clear();
    // "halt": every run ends, paced ones at once, and the duels.
    void halt();
    // Two dice thrown against each other with the dice in use and the one generator, at the
    // runs' tempo (setTempo); the duels start anew.
    void startDuels(duel::Settings settings);
    duel::DuelRun &duels() { return *m_duels; }
    const duel::DuelRun &duels() const { return *m_duels; }
    // The seed the generator had when the duels last started, for their files.
    quint64 duelSeed() const { return m_duelSeed; }
    // The duels as they stand and this moment, for a file or a printout: provenance()'s twin.
    duelreport::Context duelProvenance() const;
    // "Eigene Würfe": what a class threw with real dice, read with the dice in use; made when
    // first wanted.
    OwnThrowsRecord &ownThrows();
    // The tempo of the runs and the duels.
    void setTempo(RunStack::Tempo tempo);
    // At "Einzelschritt": the next iteration of the run, or the next duel, that waits for it.
    void nextStep();
    // Whether a run or the duels go on.
    bool isBusy() const { return !m_runs->isIdle() || m_duels->isGoing(); }
    // The faces of III, IV and V every throw, walk, chart and duel uses. A chart shown is drawn
    // again with them; a run that goes on throws them from its next iteration, and its chances
    // (figures and history alike) are worked out again at once.
    void setFaces(const dice::Faces &faces);
    const dice::Faces &faces() const { return m_form.faces; }
    // The check box "alle 3 Würfel", ticked or not: every change flips the dice mode.
    void setAlle3Ticked(bool ticked);
    bool alle3Ticked() const { return m_alle3Ticked; }
    // Makes every random throw from now on reproducible.
    void setSeed(quint64 seed);
    quint64 seed() const { return m_seed; }
    // The offset box's text, which the free 10-90 system reads.
    void setOffsetText(const QString &text) override;
    QString offsetText() const override { return m_offsetText; }
    // The iterations the last run started wants, and the one it has reached.
    int wantedCount() const { return m_wanted; }
    int iteration() const { return m_iteration; }

    // What is shown now: the chart drawn last, the run whose bars grow with its counts as they
    // stand, the run ended last, or nothing after "putzen".
    Snapshot snapshot() const;
    // The chart drawn or run ended last, as it was then; "putzen" leaves it.
    const Snapshot &lastResult() const { return m_lastResult; }
    // The snapshot and this moment, for a file or a printout.
    Provenance provenance() const;

    // "Anhalten nach": each run of random throws halts after this many throws, as if "halt" were
    // pressed right after that throw; a run already further when it is chosen halts after its
    // next one. 0: runs go as far as they are told.
    void setStopAfter(int throws);
    int stopAfter() const { return m_stopAfter; }
    // Whether the runs last halted were halted by that limit rather than by "halt".
    bool stoppedAtLimit() const { return m_stoppedAtLimit; }

    // "Verlauf" is shown or not: the history follows the run's iterations only while it is (or
    // while the runs are paced), and takes up the counts so far when it is shown again.
    void setHistoryShown(bool shown);
    const RunHistory &history() const { return m_history; }
    // The run of random throws started last as it stood after 10, 100, 1000 and 10,000 throws,
    // with the chances it is shown with: empty stages for a walk or before a run.
    comparison::Comparison comparison() const;
    const std::vector<::comparison::Stage> &stages() const { return m_stages; }

    // Shows what has been drawn and the current iteration now, not at the next refresh.
    void refreshNow() { m_pacer.refreshNow(); }
    const RefreshPacer &pacer() const { return m_pacer; }

    Canvas &canvas() { return m_canvas; }
    const Canvas &canvas() const { return m_canvas; }
    FormState &form() { return m_form; }
    RunStack &runStack() { return *m_runs; }
    const RunStack &runStack() const { return *m_runs; }

signals:
    // What is shown changed: a chart was drawn, a run started or ended, "putzen", chances that
    // changed. `countsOnly`: only a run's counts grew, as at each refresh while it goes on.
    void shown(const Snapshot &snapshot, bool countsOnly);
    // At most once per display frame while something is drawn, and at once when asked: the part
    // of the picture drawn anew (the picture's own pixels) and, if it moved on, the iteration.
    void refreshed(const QRect &dirty, std::optional<int> iteration);
    // A run wrote the wanted count, a new offset text, or ticked "alle 3 Würfel".
    void wantedCountChanged(int wanted);
    void offsetTextChanged(const QString &text);
    void alle3TickedChanged(bool ticked);
    // New dice are in use: whatever throws, enumerates or checks against them follows.
    void facesChanged(const dice::Faces &faces);
    // The runs and the duels go at another tempo (setTempo).
    void tempoChanged(RunStack::Tempo tempo);
    // "Anhalten nach" changed (setStopAfter).
    void stopAfterChanged(int throws);

private:
    // runs::Host
    void setWantedCount(int wanted) override;
    void showIteration(int k) override;
    void tickAlle3() override;

    // The run whose bars the picture shows, while it goes on and after it ended.
    struct ShownRun
    {
        QString caption;
        runs::Setup settings;
        rules::Distribution exact;
        bool random = false;
        bool alle3 = false;                  // the state of alle_3 the chances were worked out for
        dice::Faces faces = dice::kOwnFaces; // and the dice
        quint64 seed = 0;                    // the seed when it started
    };
    struct ShownChart
    {
        Chart draw;
        QString caption;
    };
    ShownRun shownRunOf(const runs::Body &body) const;
    Snapshot runSnapshot() const;
    void followTopRun();
    void runEnded(const runs::Body &body);
    // The dice or the dice mode changed: the chances of the run that goes on follow.
    void chancesChanged();
    void refresh();
    void publish(Snapshot snapshot, bool countsOnly);

    FormState m_form;
    quint64 m_seed = 0;
    Canvas m_canvas;
    std::unique_ptr<dice::SeededRandom> m_random;
    std::unique_ptr<RunStack> m_runs;
    std::unique_ptr<duel::DuelRun> m_duels;
    quint64 m_duelSeed = 0;
    std::unique_ptr<OwnThrowsRecord> m_ownThrows;
    RefreshPacer m_pacer;
    RunHistory m_history;
    // The counts of the run started last after 10, 100, 1000 and 10,000 throws.
    const runs::Body *m_staged = nullptr; // compared, never read: it may have ended
    std::vector<::comparison::Stage> m_stages;
    int m_stopAfter = 0;
    bool m_stoppedAtLimit = false;
    bool m_historyShown = false;
    bool m_historyBehind = false; // the run followed went on while nobody looked

    std::optional<ShownChart> m_chart; // drawn again with new dice; none after a run or "putzen"
    std::optional<ShownRun> m_shownRun;
    Snapshot m_shown; // as published last
    Snapshot m_lastResult;

    bool m_alle3Ticked = false;
    QString m_offsetText = QStringLiteral("0");
    int m_wanted = 90000;
    int m_iteration = 0;
    int m_iterated = 0; // the last iteration carried out, which m_iteration may be one ahead of
    bool m_iterationPending = false;
};

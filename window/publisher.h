#pragma once

#include "plot/formstate.h"
#include "plot/series.h"
#include "runs/runs.h"

#include <QObject>
#include <optional>

class RunStack;

// The figures behind what the window shows, and the one place they are made: the chart drawn
// last, or the run whose bars grow now, live while it goes on and as it ended. Whoever shows
// figures (the canvas widget, "Zahlen") hears of them through `published`.
class FiguresPublisher : public QObject
{
    Q_OBJECT

public:
    FiguresPublisher(const FormState &form, const RunStack &runs, QObject *parent = nullptr);

    // A chart was drawn; its figures are kept.
    void chartDrawn(Figures figures, const QString &caption);
    // The figures follow the run whose bars grow now, if any.
    void followTopRun();
    // A run ended or was halted; its figures are kept as it ended, and the run below, if any,
    // is followed.
    void runEnded(const runs::Body &body);
    // The screen was refreshed: the counts of the run that goes on, if any, are published.
    void refresh();

    // The figures behind the last chart drawn or run ended.
    const Figures &lastFigures() const { return m_lastFigures; }
    // The figures of the run on top now, live, or nothing when no run goes on.
    std::optional<Figures> liveFigures() const;

    // What was published last, as `published` told it.
    struct Published
    {
        Figures figures;
        QString title;
        QString run; // the run's caption, empty for a chart
        bool randomRun = false;
        dice::Faces faces = dice::kOwnFaces; // the dice the figures were made with
        bool allDice = false;                // and "alle 3 Würfel" as it was for them
    };
    const Published &lastPublished() const { return m_published; }

signals:
    // `live`: new counts of a run that goes on.
    void published(const Figures &figures, const QString &title, const QString &run, bool randomRun,
                   bool live);

private:
    // The run whose bars the window shows, while it goes on and after it ended.
    struct ShownRun
    {
        QString caption;
        runs::Settings settings;
        rules::Distribution exact;
        bool random = false;
        bool allDice = false;                // the state of alle_3 the chances were worked out for
        dice::Faces faces = dice::kOwnFaces; // and the dice
    };
    ShownRun shownRunOf(const runs::Body &body) const;
    Figures runFigures() const;
    void publish(Figures figures, const QString &title, const QString &run, bool live);

    const FormState &m_form;
    const RunStack &m_runs;
    Figures m_lastFigures;
    std::optional<ShownRun> m_shownRun;
    Published m_published;
};

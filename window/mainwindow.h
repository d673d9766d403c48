#pragma once

#include "canvas/canvas.h"
#include "dice/random.h"
#include "plot/formstate.h"
#include "plot/series.h"
#include "report/exports.h"
#include "report/printout.h"
#include "report/provenance.h"
#include "report/spreadsheet.h"
#include "runs/runs.h"
#include "runs/runstack.h"
#include "views/runhistory.h"
#include "window/publisher.h"
#include "window/refreshpacer.h"
#include "window/settings.h"

#include <QWidget>
#include <array>
#include <memory>
#include <optional>

class CanvasWidget;
class DuelsDialog;
class FiguresDialog;
class HistoryWindow;
namespace controls {
struct Control;
} // namespace controls
class QActionGroup;
class QCheckBox;
class QDialog;
class QLineEdit;
class QMenu;
class QPrinter;

// frm_Tarvosche_Wuerfel: the one window. It builds its controls and its canvas menu and wires
// them to the canvas, the runs, the figures and the windows beside it.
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
    CanvasWidget &canvasWidget() { return *m_canvasWidget; }
    // The figures behind the last chart drawn or run ended.
    const Figures &lastFigures() const { return m_publisher->lastFigures(); }
    // The figures behind what the canvas shows now, live during a run.
    Figures currentFigures() const;

    // Makes every random throw from now on reproducible.
    void setRandomSeed(quint64 seed);
    // The seed the random throws started from: chosen at start-up, or set since.
    quint64 randomSeed() const { return m_seed; }

    // The faces of III, IV and V every throw, walk, chart and duel uses. New dice apply at once:
    // the chart shown is drawn again with them, a run that goes on throws them from its next
    // iteration, and the window's title says when they are not the program's own. `remember`
    // keeps them for the next start.
    const dice::Faces &faces() const { return m_form.faces; }
    void setFaces(const dice::Faces &faces, bool remember);
    // "Eigene Würfel…": asks for the faces and uses them.
    void showFacesDialog();

    // "halt": every run ends, paced ones at once.
    void halt();
    // The pace of the runs; `remember` keeps it for the next start.
    void setTempo(RunStack::Tempo tempo, bool remember);

    // How large the window is shown, in percent of its own size: controls, fonts and the
    // picture, drawn again at the new size. The menu offers kZoomSteps; `remember` keeps it for
    // the next start.
    static constexpr std::array<int, 4> kZoomSteps{100, 125, 150, 200};
    void setZoom(int percent, bool remember);
    int zoom() const { return m_zoom; }
    // One step of kZoomSteps larger (+1) or smaller (-1).
    void stepZoom(int direction);

    // The control named `captionOrName` (its caption or its object name), or nullptr.
    QWidget *findControl(const QString &captionOrName) const;
    // Types text into the offset box txt_10_90_offs.
    void setOffsetText(const QString &text) override;

    // The canvas's context menu.
    QMenu *canvasMenu() const { return m_canvasMenu; }
    // Saves the picture as PNG, SVG or a PDF page by the path's suffix, or the figures as `type`
    // (by default by the suffix: .xlsx a workbook, anything else the CSV for programs); on
    // failure nothing is left at the path and the reason comes back.
    std::optional<QString> savePicture(const QString &path);
    std::optional<QString> saveFigures(const QString &path,
                                       std::optional<spreadsheet::Type> type = std::nullopt);
    // These figures as a file of this type; on failure nothing and the reason.
    std::optional<QByteArray> figuresFile(spreadsheet::Type type, const Figures &figures,
                                          QString *error) const;
    // The picture as a file of this format: a PDF page with its heading, its line and (when
    // printFigures()) the figures.
    QByteArray pictureFile(exports::Format format);
    void copyPicture();

    // What the picture shows: the chart or run, iterations, seed, dice mode, now.
    Provenance provenance() const;
    // The printed pages: the picture, and its figures when `withFigures`.
    printout::Content printContent(bool withFigures) const;
    // "Zahlen mitdrucken": the figures go on the pages after the picture's.
    bool printFigures() const { return m_settings.printFigures(); }
    void setPrintFigures(bool on) { m_settings.setPrintFigures(on); }
    void print();
    // Prints the pages; printed into a PDF file, writes it as a saved PDF. A reason when the
    // pages did not come out.
    std::optional<QString> printTo(QPrinter &printer, const printout::Content &content);
    void printPreview();
    // The "Zahlen" dialog, made when first wanted.
    FiguresDialog &figuresDialog();
    void showFiguresDialog();
    void showDuelsDialog();
    // "Verlauf", made when first wanted; it follows the run started last.
    HistoryWindow &historyWindow();
    void showHistoryWindow();
    const RunHistory &runHistory() const { return m_history; }
    void showHelp();

    // Shows what has been drawn and the current iteration now, not at the next refresh.
    void refreshNow() { m_pacer.refreshNow(); }
    // The shortest time between two refreshes of the screen during a run, in milliseconds.
    int refreshInterval() const { return m_pacer.interval(); }
    // Fires for each refresh during a run, at most once per refresh interval.
    const QTimer &refreshTimer() const { return m_pacer.timer(); }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // runs::Host
    void setWantedCount(int wanted) override;
    void showIteration(int k) override;
    QString offsetText() const override;
    void tickAlle3() override;

    void buildControls();
    // Draws the chart of this control and shows its figures.
    void drawChart(const controls::Control &control);
    // Connects the control's handler, or keeps the text box the window writes or reads.
    void wire(const controls::Control &control, QWidget *widget);
    void buildCanvasMenu();
    // Saves to the path and as the type the user chose, if any, and warns when that fails.
    void saveFiguresAs();
    void showFigures(const Figures &figures, const QString &title, const QString &run,
                     bool randomRun, bool live);
    void refresh();
    // The note over the picture while a run goes slowly or waits for its next step.
    void updateNote();

    Settings m_settings;
    FormState m_form;
    quint64 m_seed = 0;
    Canvas m_canvas;
    std::unique_ptr<dice::SeededRandom> m_random;
    std::unique_ptr<RunStack> m_runs;
    FiguresPublisher *m_publisher = nullptr;
    RefreshPacer m_pacer;

    CanvasWidget *m_canvasWidget = nullptr;
    FiguresDialog *m_figuresDialog = nullptr;
    HistoryWindow *m_historyWindow = nullptr;
    RunHistory m_history;
    DuelsDialog *m_duelsDialog = nullptr;
    QDialog *m_help = nullptr;
    QMenu *m_canvasMenu = nullptr;
    QActionGroup *m_tempoActions = nullptr;
    QActionGroup *m_zoomActions = nullptr;
    QLineEdit *m_wanted = nullptr;    // txt_Wuerfe
    QLineEdit *m_iteration = nullptr; // txt_Wuerfe_ist
    QLineEdit *m_offset = nullptr;    // txt_10_90_offs
    QCheckBox *m_alle3 = nullptr;     // check_alle_3
    // The chart the canvas shows, to draw again with new dice; none after a run or "putzen".
    const controls::Control *m_shownChart = nullptr;

    qreal m_screenRatio = 1.0; // the screen's device pixel ratio
    int m_zoom = 100;
    int m_shownIteration = 0;
    bool m_iterationPending = false;
    bool m_watchingExposes = false;
};

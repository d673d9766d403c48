#pragma once

#include "document/document.h"
#include "report/exports.h"
#include "report/printout.h"
#include "report/spreadsheet.h"
#include "window/settings.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class CanvasWidget;
class DuelWindow;
class OwnThrowsWindow;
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

// frm_Tarvosche_Wuerfel: the one window. It builds its controls and its canvas menu, wires them
// to the document it shows and keeps the windows beside it, the files and the printouts.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    // `settings`: what the window reads at its start and keeps when the user chooses.
    explicit MainWindow(Settings settings = Settings::user(), QWidget *parent = nullptr);
    ~MainWindow() override;

    Document &document() { return m_document; }
    Canvas &canvas() { return m_document.canvas(); }
    FormState &form() { return m_document.form(); }
    RunStack &runStack() { return m_document.runStack(); }
    CanvasWidget &canvasWidget() { return *m_canvasWidget; }
    // The figures behind the last chart drawn or run ended.
    const Figures &lastFigures() const { return m_document.lastResult().figures; }
    // The figures behind what the canvas shows now, live during a run.
    Figures currentFigures() const { return m_document.snapshot().figures; }

    // Makes every random throw from now on reproducible.
    void setRandomSeed(quint64 seed) { m_document.setSeed(seed); }
    // The seed the random throws started from: chosen at start-up, or set since.
    quint64 randomSeed() const { return m_document.seed(); }

    // The faces of III, IV and V every throw, walk, chart and duel uses. New dice apply at once:
    // the chart shown is drawn again with them, a run that goes on throws them from its next
    // iteration, and the window's title says when they are not the program's own. `remember`
    // keeps them for the next start.
    const dice::Faces &faces() const { return m_document.faces(); }
    void setFaces(const dice::Faces &faces, bool remember);
    // "Eigene Würfel…": asks for the faces and uses them.
    void showFacesDialog();

    // "halt": every run ends, paced ones at once.
    void halt();
    // The pace of the runs; `remember` keeps it for the next start.
    void setTempo(RunStack::Tempo tempo, bool remember);

    // "Anhalten nach": each run of random throws halts after this many throws (one of
    // kStopAfterSteps, or 0: never); `remember` keeps it for the next start.
    static constexpr std::array<int, 4> kStopAfterSteps{10, 100, 1000, 10000};
    void setStopAfter(int throws, bool remember);
    int stopAfter() const { return m_document.stopAfter(); }

    // How large the window is shown, in percent of its own size: controls, fonts and the
    // picture, drawn again at the new size. The menu offers kZoomSteps; `remember` keeps it for
    // the next start.
    static constexpr std::array<int, 4> kZoomSteps{100, 125, 150, 200};
    void setZoom(int percent, bool remember);
    int zoom() const { return m_zoom; }
    // One step of kZoomSteps larger (+1) or smaller (-1); larger only as far as the window
    // fits on its screen.
    void stepZoom(int direction);
    // Whether the window, with the panel if shown and its frame, fits on its screen at this zoom.
    bool zoomFits(int percent) const;
    // The largest step up to `atMost` that fits; 100 % when none does.
    int largestFittingZoom(int atMost) const;

    // The control named `captionOrName` (its caption or its object name), or nullptr.
    QWidget *findControl(const QString &captionOrName) const;
    // Types text into the offset box txt_10_90_offs.
    void setOffsetText(const QString &text);

    // The canvas's context menu.
    QMenu *canvasMenu() const { return m_canvasMenu; }
    // Saves the picture as PNG, SVG or a PDF page by the path's suffix, or the figures as `type`
    // (by default by the suffix: .xlsx a workbook, anything else the CSV for programs); on
    // failure nothing is left at the path and the reason comes back.
    std::optional<QString> savePicture(const QString &path);
    std::optional<QString> saveFigures(const QString &path,
                                       std::optional<spreadsheet::Type> type = std::nullopt);
    // The throws "Verlauf" keeps of the run followed (each of a run of up to
    // RunHistory::kKeptRows, the latest of a longer one), as a file of this type; on failure
    // nothing is left at the path and the reason comes back.
    std::optional<QString> saveThrows(const QString &path, spreadsheet::Type type);
    // The figures of this snapshot as a file of this type; on failure nothing and the reason.
    std::optional<QByteArray> figuresFile(spreadsheet::Type type, const Snapshot &shown,
                                          QString *error) const;
    // The picture as a file of this format: a PDF page with its heading, its line and (when
    // printFigures()) the figures.
    QByteArray pictureFile(exports::Format format);
    void copyPicture();

    // What the picture shows: the chart or run, iterations, seed, dice mode, now.
    Provenance provenance() const { return m_document.provenance(); }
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
    // "Duell": two dice thrown against each other, in a window of its own beside this one.
    DuelWindow &duelWindow();
    // "Duell" at 100 %, as the screen beside the main window allows.
    static constexpr QSize kDuelWindowSize{1100, 640};
    // The least it is made where there is less room beside the main window.
    static constexpr QSize kDuelWindowLeast{600, 560};
    void showDuelWindow();
    void printDuels();
    // "Eigene Würfe": a class's own throws beside the exact chances, made when first wanted with
    // the rows kept from the last time.
    OwnThrowsWindow &ownThrowsWindow();
    void showOwnThrowsWindow();
    // "Eigene Würfe" at 100 %, and the least it is made: the entry and the bars side by side.
    static constexpr QSize kOwnThrowsWindowSize{1200, 680};
    static constexpr QSize kOwnThrowsWindowLeast{900, 600};
    // "Verlauf" as a window of its own at 100 %, and the least it is made beside this one.
    static constexpr QSize kHistoryWindowSize{640, 480};
    static constexpr QSize kHistoryWindowLeast{400, 400};
    void printOwnThrows();
    // The dice nets of the dice in use, printed or as a PDF.
    void printNets();
    // Asks where to print one page and prints it there; into a PDF file, writes `pdf()`. Says
    // in a message over `owner` when the page did not come out.
    void printOnePage(QWidget &owner, QPrinter &printer, const QString &title,
                      const std::function<QByteArray()> &pdf,
                      const std::function<bool(QPrinter &)> &paintPage);
    void saveNets();
    // "Verlauf", made when first wanted; it follows the run started last.
    HistoryWindow &historyWindow();
    void showHistoryWindow();
    const RunHistory &runHistory() const { return m_document.history(); }
    // "Verlauf neben dem Bild": "Verlauf" as a panel right of the controls, the window wider by
    // it, so that the picture, the controls and the live plots are one view; closed, the window
    // is as without it. `remember` keeps it for the next start.
    void setHistoryPanelShown(bool on, bool remember);
    bool historyPanelShown() const { return m_historyPanel; }
    // The panel's size at 100 %; it grows with the zoom as the picture does.
    static constexpr QSize kPanelSize{560, 442};
    void showHelp();
    // What the empty picture says at a first start: which buttons draw, which run, where more is.
    static const QString &firstStartHint();

    // Shows what has been drawn and the current iteration now, not at the next refresh.
    void refreshNow() { m_document.refreshNow(); }
    // The shortest time between two refreshes of the screen during a run, in milliseconds.
    int refreshInterval() const { return m_document.pacer().interval(); }
    // Fires for each refresh during a run, at most once per refresh interval.
    const QTimer &refreshTimer() const { return m_document.pacer().timer(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    // Connects the control's handler, or keeps the text box the window writes or reads.
    void wire(const controls::Control &control, QWidget *widget);
    // The document's changes shown: the picture, the boxes, the figures.
    void mirrorDocument();
    void buildCanvasMenu();
    // The keys that work from every window of the program: F8, F1, Esc, F9 and the zoom's; they
    // are added to each window as it is made.
    void shareKeys(QWidget &window);
    // The window's fixed size: the picture, and the panel beside it when shown.
    void layoutWindow();
    // The zoom for every window of the program: its font, tooltips, and the size of the windows
    // shown beside this one (`before`: the zoom they were at).
    void zoomProgram(qreal zoom, qreal before);
    // The menu offers the steps that fit; the others say why not.
    void offerFittingZooms();
    QRect availableScreen() const;
    // The window's outer size at this zoom: the picture, the panel if asked for, the frame.
    QSize frameSizeAt(int percent, bool withPanel) const;
    // Whether a window of this frame fits the screen's available area.
    bool fitsScreen(QSize frame) const;
    // Moves the window back onto its screen if it reaches off it.
    void keepOnScreen(QWidget &window) const;
    // Shows a window of its own beside this one, `size` at 100 % where the screen has room, down
    // to `least`; where there is none, over the picture, leaving the controls in view.
    void placeBeside(QWidget &window, QSize size, QSize least);
    // Whether "Verlauf" marks the bar just hit: at "langsam" and "Einzelschritt".
    bool marksLatest() const;
    // Saves to the path and as the type the user chose, if any, and warns when that fails.
    void saveFiguresAs();
    void showSnapshot(const Snapshot &shown, bool countsOnly);
    void refreshed(const QRect &dirty, std::optional<int> iteration);
    // The note over the picture while a run goes slowly or waits for its next step.
    void updateNote();
    void showFirstStartHint();
    void dropFirstStartHint();

    Settings m_settings;
    Document m_document;

    CanvasWidget *m_canvasWidget = nullptr;
    FiguresDialog *m_figuresDialog = nullptr;
    HistoryWindow *m_historyWindow = nullptr;
    DuelsDialog *m_duelsDialog = nullptr;
    DuelWindow *m_duelWindow = nullptr;
    OwnThrowsWindow *m_ownThrowsWindow = nullptr;
    QDialog *m_help = nullptr;
    QMenu *m_canvasMenu = nullptr;
    QActionGroup *m_tempoActions = nullptr;
    QActionGroup *m_zoomActions = nullptr;
    QActionGroup *m_stopAfterActions = nullptr;
    QList<QAction *> m_sharedKeys;
    QAction *m_panelAction = nullptr;
    QLineEdit *m_wanted = nullptr;    // txt_Wuerfe
    QLineEdit *m_iteration = nullptr; // txt_Wuerfe_ist
    QLineEdit *m_offset = nullptr;    // txt_10_90_offs
    QCheckBox *m_alle3 = nullptr;     // check_alle_3
    qreal m_screenRatio = 1.0;        // the screen's device pixel ratio
    int m_zoom = 100;
    bool m_historyPanel = false;
    bool m_watchingExposes = false;
};

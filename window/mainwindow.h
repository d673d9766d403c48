#pragma once

#include "document/document.h"
#include "report/printout.h"
#include "window/settings.h"
#include "window/sidewindows.h"

#include <QWidget>
#include <array>
#include <functional>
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

// frm_Tarvosche_Wuerfel: the one window. It builds its controls and its canvas menu, wires them
// to the document it shows, and keeps the windows beside it (from their table) and the
// presentation: zoom, the panel, placement, printing of the picture.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    // `settings`: what the window reads at its start and keeps when the user chooses.
    explicit MainWindow(Settings settings = Settings::user(), QWidget *parent = nullptr);
    ~MainWindow() override;

    Document &document() { return m_document; }
    Settings &settings() { return m_settings; }
    CanvasWidget &canvasWidget() { return *m_canvasWidget; }
    // The windows beside this one ("Duell", "Eigene Würfe", "Verlauf"), from their table.
    SideWindows &sideWindows() { return m_sideWindows; }
    // The canvas's context menu.
    QMenu *canvasMenu() const { return m_canvasMenu; }
    // The control named `captionOrName` (its caption or its object name), or nullptr.
    QWidget *findControl(const QString &captionOrName) const;

    // The faces of III, IV and V every throw, walk, chart and duel uses. New dice apply at once
    // (Document::setFaces), and the window's title says when they are not the program's own.
    // `remember` keeps them for the next start.
    void setFaces(const dice::Faces &faces, bool remember);
    // The pace of the runs; `remember` keeps it for the next start.
    void setTempo(RunStack::Tempo tempo, bool remember);
    // "Anhalten nach": each run of random throws halts after this many throws (one of
    // kStopAfterSteps, or 0: never); `remember` keeps it for the next start.
    static constexpr std::array<int, 4> kStopAfterSteps{10, 100, 1000, 10000};
    void setStopAfter(int throws, bool remember);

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

    // "Verlauf neben dem Bild": "Verlauf" as a panel right of the controls, the window wider by
    // it, so that the picture, the controls and the live plots are one view; closed, the window
    // is as without it. `remember` keeps it for the next start.
    void setHistoryPanelShown(bool on, bool remember);
    bool historyPanelShown() const { return m_historyPanel; }
    // The panel's size at 100 %; it grows with the zoom as the picture does.
    static constexpr QSize kPanelSize{560, 442};

    // The "Zahlen" dialog, made when first wanted.
    FiguresDialog &figuresDialog();
    void showFiguresDialog();
    void showDuelsDialog();
    void showHelp();
    // The keys that work from every window of the program (F8, F1, Esc, F9 and the zoom's),
    // added to a window as it is made; closing it does not end the program.
    void shareKeys(QWidget &window);

    // "Zahlen mitdrucken": the figures go on the pages after the picture's.
    bool printFigures() const { return m_settings.printFigures(); }
    // Prints the pages; printed into a PDF file, writes it as a saved PDF. A reason when the
    // pages did not come out.
    std::optional<QString> printTo(QPrinter &printer, const printout::Content &content);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    // Connects the control's handler, or keeps the text box the window writes or reads.
    void wire(const controls::Control &control, QWidget *widget);
    // The document's changes shown: the picture, the boxes, the figures.
    void mirrorDocument();
    void buildCanvasMenu();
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
    // The tempo checked in the menu.
    void showTempo(RunStack::Tempo tempo);
    // The picture and its figures: saved, copied, printed, previewed; the dice nets.
    void saveFiguresAs();
    void print();
    void printPreview();
    void printNets();
    void showSnapshot(const Snapshot &shown, bool countsOnly);
    void refreshed(const QRect &dirty, std::optional<int> iteration);
    // The note over the picture while a run goes slowly or waits for its next step.
    void updateNote();

    Settings m_settings;
    Document m_document;
    SideWindows m_sideWindows{*this};

    CanvasWidget *m_canvasWidget = nullptr;
    FiguresDialog *m_figuresDialog = nullptr;
    DuelsDialog *m_duelsDialog = nullptr;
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
